#include "controls/button/access_key.h"

namespace controls {

char16_t lowerLetter(char16_t c) {
  if (c >= u'A' && c <= u'Z')
    return char16_t(c + 32);
  if (c >= 0x0410 && c <= 0x042F) // А..Я
    return char16_t(c + 32);
  if (c >= 0x0400 && c <= 0x040F) // Ѐ..Џ
    return char16_t(c + 80);
  return c;
}

char16_t GetAccessKey(const std::u16string& caption) {
  if (caption.size() < 2)
    return 0;
  for (int i = static_cast<int>(caption.size()) - 2; i >= 0;) {
    if (caption[i] != u'&') {
      --i;
      continue;
    }
    if (i > 0 && caption[i - 1] == u'&') {
      i -= 2; // a literal ampersand; go on before the pair
      continue;
    }
    if (caption[i + 1] == u'&') {
      --i; // the first half of a pair that ends the caption
      continue;
    }
    return lowerLetter(caption[i + 1]);
  }
  return 0;
}

} // namespace controls
