#include "app/files/list_order.h"

#include <algorithm>

namespace app {
namespace {

char16_t foldCase(char16_t c) {
  if (c >= u'A' && c <= u'Z')
    return c + 0x20;
  if (c >= 0x0410 && c <= 0x042F) // А..Я
    return c + 0x20;
  if (c >= 0x0400 && c <= 0x040F) // Ѐ..Џ (Ё, Ђ, Є, І, Ї, Ј, Љ, Њ, Ћ, Ќ, Ў, Џ)
    return c + 0x50;
  if (c == 0x0490) // Ґ
    return 0x0491;
  return c;
}

// Sort weight: case folded, with ё right after е as a Russian reader expects.
unsigned weight(char16_t c) {
  const char16_t f = foldCase(c);
  if (f == 0x0451)
    return 2u * 0x0435 + 1;
  return 2u * f;
}

} // namespace

int CompareListText(std::u16string_view a, std::u16string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned wa = weight(a[i]);
    const unsigned wb = weight(b[i]);
    if (wa != wb)
      return wa < wb ? -1 : 1;
  }
  if (a.size() != b.size())
    return a.size() < b.size() ? -1 : 1;
  return 0;
}

bool StartsWithIgnoringCase(std::u16string_view text, std::u16string_view prefix) {
  if (prefix.size() > text.size())
    return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (foldCase(text[i]) != foldCase(prefix[i]))
      return false;
  return true;
}

} // namespace app
