#include "platform/text/shown_text.h"

namespace win {
namespace {

bool highHalf(char16_t c) {
  return c >= 0xD800 && c < 0xDC00;
}

// Ends the shown part with the mark, not after the first half of a pair.
void markCut(std::u16string& out) {
  if (out.ends_with(kCutMark))
    return;
  if (!out.empty() && highHalf(out.back()))
    out.pop_back();
  out += kCutMark;
}

} // namespace

std::u16string ShownText(std::u16string_view text, std::size_t maxLength, std::size_t maxLines,
                         std::size_t maxRun) {
  std::u16string out;
  std::size_t lines = 1;
  std::size_t run = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u'\r' || c == u'\n') {
      const bool crLf = c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n';
      if (++lines > maxLines || out.size() + (crLf ? 2 : 1) > maxLength) {
        markCut(out);
        return out;
      }
      out += c;
      if (crLf)
        out += text[++i];
      run = 0;
      continue;
    }
    if (c == u' ' || c == u'\t') {
      run = 0;
    } else if (++run > maxRun) {
      if (run == maxRun + 1)
        markCut(out); // the rest of the run is left out, the text goes on after it
      continue;
    }
    if (out.size() >= maxLength) {
      markCut(out);
      return out;
    }
    out += c;
  }
  return out;
}

} // namespace win
