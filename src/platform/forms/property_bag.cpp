/*
 * Keeps a control's design properties as an ordered list of key and value pairs and converts them
 * to and from typed values. Readers look a key up and parse it with the design parsers, falling
 * back to the caller's default when the key is missing or the parse fails. Writers format the
 * value as a design value, or remove the key when the value equals the default, so the list only
 * holds values that differ from their defaults.
 */
#include "platform/forms/property_bag.h"

#include "platform/codepage/codepage.h"
#include "platform/text/ascii.h"

#include <cmath>
#include <cstdio>

namespace forms {
namespace {

DesignValue numberValue(double v) {
  char buf[64];
  // Up to nine significant digits: 2.5 writes "2.5", 1e20 writes "1e+20" and 3.14159265358979
  // writes "3.14159265".
  std::snprintf(buf, sizeof buf, "%.9g", v);
  return bareValue(win::fromUtf8(buf));
}

} // namespace

const DesignValue* PropertyBag::find(std::u16string_view key) const {
  return findDesignValue(values_, key);
}

void PropertyBag::erase(std::u16string_view key) {
  // Keys match without regard to ASCII case, so erasing "backcolor" also drops "BackColor".
  std::erase_if(values_,
                [&](const auto& kv) { return win::equalsIgnoringAsciiCase(kv.first, key); });
}

void PropertyBag::WriteProperty(std::u16string_view key, const DesignValue& value) {
  // The first key that matches in any ASCII case takes the new value and keeps its place and
  // spelling; a new key goes at the end.
  for (auto& [k, v] : values_)
    if (win::equalsIgnoringAsciiCase(k, key)) {
      v = value;
      return;
    }
  values_.emplace_back(std::u16string(key), value);
}

bool PropertyBag::ReadProperty(std::u16string_view key, bool def) const {
  const DesignValue* v = find(key);
  return v ? designBool(*v).value_or(def) : def;
}

std::int32_t PropertyBag::ReadProperty(std::u16string_view key, std::int32_t def) const {
  const DesignValue* v = find(key);
  if (!v)
    return def;
  if (auto l = designLong(*v))
    return *l;
  // A boolean under an integer key reads as -1 for True and 0 for False.
  if (auto b = designBool(*v))
    return *b ? -1 : 0;
  return def;
}

std::uint32_t PropertyBag::ReadProperty(std::u16string_view key, std::uint32_t def) const {
  // Colours go through the signed reader and keep their bits, so a long of -1 reads as 0xFFFFFFFF.
  return std::uint32_t(ReadProperty(key, std::int32_t(def)));
}

double PropertyBag::ReadProperty(std::u16string_view key, double def) const {
  const DesignValue* v = find(key);
  return v ? designDouble(*v).value_or(def) : def;
}

float PropertyBag::ReadProperty(std::u16string_view key, float def) const {
  return float(ReadProperty(key, double(def)));
}

std::u16string PropertyBag::ReadProperty(std::u16string_view key, const std::u16string& def) const {
  const DesignValue* v = find(key);
  // The text comes back as stored, whether it was quoted or not.
  return v ? v->text : def;
}

Font PropertyBag::ReadProperty(std::u16string_view key, const Font& def) const {
  const DesignValue* v = find(key);
  return v ? designFont(*v).value_or(def) : def;
}

Picture PropertyBag::ReadProperty(std::u16string_view key, const Picture& def) const {
  const DesignValue* v = find(key);
  // designPicture loads the resource the value names, so each read of a Picture key loads and
  // decodes the image anew.
  return v ? designPicture(*v).value_or(def) : def;
}

void PropertyBag::WriteProperty(std::u16string_view key, bool value, bool def) {
  if (value == def)
    erase(key);
  else
    WriteProperty(key, bareValue(value ? u"True" : u"False"));
}

void PropertyBag::WriteProperty(std::u16string_view key, std::int32_t value, std::int32_t def) {
  if (value == def)
    erase(key);
  else
    WriteProperty(key, bareValue(win::fromUtf8(std::to_string(value))));
}

void PropertyBag::WriteProperty(std::u16string_view key, std::uint32_t value, std::uint32_t def) {
  if (value == def) {
    erase(key);
    return;
  }
  char buf[16];
  // Written as eight hexadecimal digits with the type mark: 0xFF00 becomes "&H0000FF00&".
  std::snprintf(buf, sizeof buf, "&H%08X&", value);
  WriteProperty(key, bareValue(win::fromUtf8(buf)));
}

void PropertyBag::WriteProperty(std::u16string_view key, double value, double def) {
  if (value == def)
    erase(key);
  else
    WriteProperty(key, numberValue(value));
}

void PropertyBag::WriteProperty(std::u16string_view key, float value, float def) {
  WriteProperty(key, double(value), double(def));
}

void PropertyBag::WriteProperty(std::u16string_view key, const std::u16string& value,
                                const std::u16string& def) {
  if (value == def)
    erase(key);
  else
    WriteProperty(key, quotedValue(value));
}

void PropertyBag::WriteProperty(std::u16string_view key, const Font& value, const Font& def) {
  if (value == def)
    erase(key);
  else
    WriteProperty(key, fontValue(value));
}

void PropertyBag::WriteProperty(std::u16string_view key, const Picture& value, const Picture& def) {
  // Pictures compare equal only when they share one data block, so a separately loaded copy of the
  // default is still written.
  if (value == def)
    erase(key);
  else
    WriteProperty(key, quotedValue(value.source()));
}

} // namespace forms
