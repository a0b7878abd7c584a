#pragma once
// The runtime's font object, as designs and controls hold it.
#include "platform/forms/design.h"
#include "platform/window/window.h"

#include <optional>
#include <string>

namespace forms {

struct Font {
  std::u16string Name = u"MS Sans Serif";
  double Size = 8.25; // points
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool Strikethrough = false;
  int Charset = 204; // Cyrillic
  friend bool operator==(const Font&, const Font&) = default;

  win::FontSpec spec() const { return {Name, Size, Bold, Italic, Underline, Strikethrough}; }
};

// "Name", size[, Bold][, Italic][, Underline][, Strikethru] in a design; nullopt when malformed.
std::optional<Font> designFont(const DesignValue& v);
DesignValue fontValue(const Font& f);

} // namespace forms
