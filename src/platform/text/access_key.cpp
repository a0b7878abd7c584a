/*
 * Strips access-key marks from a caption in one pass; accessKeyOf lowers the marked character with
 * Qt's case mapping.
 */
#include "platform/text/access_key.h"

#include <QChar>

namespace win {

PrefixedText takeAccessKeyPrefixes(std::u16string_view caption) {
  PrefixedText p;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] != u'&') {
      p.text += caption[i];
      continue;
    }
    if (i + 1 >= caption.size())
      break; // a lone "&" at the end shows nothing
    if (caption[i + 1] == u'&') {
      p.text += u'&';
      ++i;
      continue;
    }
    // A later single "&" overwrites the key, so "&a&b" gives text "ab" with key 1.
    p.key = static_cast<int>(p.text.size());
  }
  return p;
}

char16_t accessKeyOf(std::u16string_view caption) {
  const PrefixedText p = takeAccessKeyPrefixes(caption);
  return p.key < 0 ? 0 : lowerAccessKey(p.text[static_cast<std::size_t>(p.key)]);
}

char16_t lowerAccessKey(char16_t c) {
  return QChar(c).toLower().unicode();
}

} // namespace win
