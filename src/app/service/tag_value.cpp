/*
 * Extracts the text between two tags. The closing tag is searched for only after the opening one,
 * so "<code>1</code>" yields "1".
 */
#include "app/service/request_layer.h"

namespace app {

std::u16string GetTagValue(const std::u16string& text, const std::u16string& openTag,
                           const std::u16string& closeTag) {
  size_t p = text.find(openTag);
  if (p == std::u16string::npos)
    return {};
  size_t start = p + openTag.size();
  size_t q = text.find(closeTag, start);
  if (q == std::u16string::npos)
    return {};
  return text.substr(start, q - start);
}

std::u16string ResultCodeOf(const std::u16string& answer) {
  return GetTagValue(answer, u"<code>", u"</code>");
}

} // namespace app
