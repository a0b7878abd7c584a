#pragma once
// The property store of a user control: the values its window design holds, read by key with a
// default (a missing or unreadable key gives the default) and written back omitting a value that
// equals its default.
#include "platform/forms/design.h"
#include "platform/forms/font.h"
#include "platform/forms/picture.h"

#include <string>
#include <vector>

namespace forms {

class PropertyBag {
public:
  PropertyBag() = default;
  explicit PropertyBag(DesignProperties values) : values_(std::move(values)) {}

  bool ReadProperty(std::u16string_view key, bool def) const;
  std::int32_t ReadProperty(std::u16string_view key, std::int32_t def) const;
  std::uint32_t ReadProperty(std::u16string_view key, std::uint32_t def) const; // colours
  double ReadProperty(std::u16string_view key, double def) const;
  float ReadProperty(std::u16string_view key, float def) const;
  std::u16string ReadProperty(std::u16string_view key, const std::u16string& def) const;
  std::u16string ReadProperty(std::u16string_view key, const char16_t* def) const {
    return ReadProperty(key, std::u16string(def));
  }
  Font ReadProperty(std::u16string_view key, const Font& def) const;
  Picture ReadProperty(std::u16string_view key, const Picture& def) const;

  // With a default: the key is left out when the value equals it.
  void WriteProperty(std::u16string_view key, bool value, bool def);
  void WriteProperty(std::u16string_view key, std::int32_t value, std::int32_t def);
  void WriteProperty(std::u16string_view key, std::uint32_t value, std::uint32_t def);
  void WriteProperty(std::u16string_view key, double value, double def);
  void WriteProperty(std::u16string_view key, float value, float def);
  void WriteProperty(std::u16string_view key, const std::u16string& value,
                     const std::u16string& def);
  void WriteProperty(std::u16string_view key, const Font& value, const Font& def);
  void WriteProperty(std::u16string_view key, const Picture& value, const Picture& def);
  // Without a default: always written.
  void WriteProperty(std::u16string_view key, const DesignValue& value);

  bool contains(std::u16string_view key) const { return find(key) != nullptr; }
  const DesignProperties& values() const { return values_; }

private:
  const DesignValue* find(std::u16string_view key) const;
  void erase(std::u16string_view key);
  DesignProperties values_;
};

} // namespace forms
