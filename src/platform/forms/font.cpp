/*
 * Converts a design's Font value to a Font and back. designFont takes a quoted value as a name
 * alone. Otherwise it reads a quoted name, then comma-separated items: the first item is a point
 * size above 0 and at most 500, and the rest are attribute words, which may share one item.
 * fontValue writes the same form, with the size's trailing zeros trimmed.
 */
#include "platform/forms/font.h"
#include "platform/text/ascii.h"

#include "platform/codepage/codepage.h"

#include <cstdlib>

namespace forms {
namespace {

std::u16string trimmed(const std::u16string& s) {
  size_t a = s.find_first_not_of(u" \t");
  size_t b = s.find_last_not_of(u" \t");
  return a == std::u16string::npos ? std::u16string() : s.substr(a, b - a + 1);
}

} // namespace

std::optional<Font> designFont(const DesignValue& v) {
  Font f;
  std::u16string rest = v.text;
  if (v.quoted) {
    f.Name = v.text; // a name alone
    return f;
  }
  if (rest.empty() || rest[0] != u'"')
    return std::nullopt;
  const size_t close = rest.find(u'"', 1);
  if (close == std::u16string::npos)
    return std::nullopt;
  f.Name = rest.substr(1, close - 1);
  rest = rest.substr(close + 1);
  size_t part = 0;
  while (!trimmed(rest).empty()) {
    rest = trimmed(rest);
    if (rest[0] != u',')
      return std::nullopt;
    rest = rest.substr(1);
    const size_t comma = rest.find(u',');
    const std::u16string item = trimmed(rest.substr(0, comma));
    // rest keeps the next comma so the check at the loop's top finds it; with no comma left, rest
    // empties and the loop ends.
    rest = comma == std::u16string::npos ? std::u16string() : rest.substr(comma);
    if (part++ == 0) {
      const std::string s = win::toUtf8(item);
      char* end = nullptr;
      const double size = std::strtod(s.c_str(), &end);
      if (s.empty() || *end || size <= 0 || size > 500)
        return std::nullopt;
      f.Size = size;
      continue;
    }
    // Several attributes may share one item, separated by blanks.
    size_t p = 0;
    // The added blank makes every word end at a space, so find never gives npos here. A double
    // blank, as in "Bold  Italic", yields an empty word that is skipped.
    const std::u16string words = win::lowerAscii(item) + u" ";
    while (p < words.size()) {
      const size_t sp = words.find(u' ', p);
      const std::u16string w = words.substr(p, sp - p);
      p = sp + 1;
      if (w.empty())
        continue;
      if (w == u"bold")
        f.Bold = true;
      else if (w == u"italic")
        f.Italic = true;
      else if (w == u"underline")
        f.Underline = true;
      else if (w == u"strikethru" || w == u"strikethrough")
        f.Strikethrough = true;
      else
        return std::nullopt;
    }
  }
  return f;
}

DesignValue fontValue(const Font& f) {
  std::string size = std::to_string(f.Size);
  // std::to_string gives six decimals: 8.25 becomes 8.250000 and is trimmed to 8.25. 10 becomes
  // 10.000000, then 10; the loop stops once the dot goes, so the integer's own zeros stay.
  while (size.find('.') != std::string::npos && (size.back() == '0' || size.back() == '.')) {
    const bool dot = size.back() == '.';
    size.pop_back();
    if (dot)
      break;
  }
  std::u16string text = u"\"" + f.Name + u"\", " + win::fromUtf8(size);
  if (f.Bold)
    text += u", Bold";
  if (f.Italic)
    text += u", Italic";
  if (f.Underline)
    text += u", Underline";
  if (f.Strikethrough)
    text += u", Strikethru";
  return bareValue(text);
}

} // namespace forms
