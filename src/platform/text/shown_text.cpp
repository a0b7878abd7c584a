#include "platform/text/shown_text.h"

#include <algorithm>

namespace win {

std::u16string ShownText(std::u16string_view text, std::size_t maxLength, std::size_t maxLines) {
  std::size_t end = std::min(text.size(), maxLength);
  std::size_t lines = 1;
  for (std::size_t i = 0; i < end; ++i) {
    if (text[i] != u'\r' && text[i] != u'\n')
      continue;
    const std::size_t lineBreak = i;
    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
      ++i;
    if (++lines > maxLines) {
      end = lineBreak; // the break goes with the lines that are not shown
      break;
    }
  }
  if (end == text.size())
    return std::u16string(text);
  if (end > 0 && text[end - 1] >= 0xD800 && text[end - 1] < 0xDC00)
    --end; // a high half without its low half
  return std::u16string(text.substr(0, end)) + kCutMark;
}

} // namespace win
