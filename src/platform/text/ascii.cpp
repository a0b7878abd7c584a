/*
 * One template per operation serves both the narrow and the UTF-16 forms. Only 'A'..'Z' move, by a
 * fixed offset, so every other unit passes through unchanged whatever the locale.
 */
#include "platform/text/ascii.h"

namespace win {
namespace {

template <typename Char> Char lowerUnit(Char c) {
  return (c >= Char('A') && c <= Char('Z')) ? Char(c + ('a' - 'A')) : c;
}

template <typename Char> std::basic_string<Char> lowered(std::basic_string_view<Char> text) {
  std::basic_string<Char> out(text);
  for (Char& c : out)
    c = lowerUnit(c);
  return out;
}

} // namespace

std::string lowerAscii(std::string_view text) {
  return lowered(text);
}

std::u16string lowerAscii(std::u16string_view text) {
  return lowered(text);
}

bool equalsIgnoringAsciiCase(std::u16string_view a, std::u16string_view b) {
  // Differing lengths are unequal at once; otherwise units compare one by one, so "Content-Type"
  // matches "content-type".
  if (a.size() != b.size())
    return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lowerUnit(a[i]) != lowerUnit(b[i]))
      return false;
  return true;
}

int hexDigitValue(char16_t c) {
  if (c >= u'0' && c <= u'9')
    return c - u'0';
  if (c >= u'A' && c <= u'F')
    return c - u'A' + 10;
  // Both letter cases give the same value, for example 'c' and 'C' both give 12.
  if (c >= u'a' && c <= u'f')
    return c - u'a' + 10;
  return -1;
}

} // namespace win
