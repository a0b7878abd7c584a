/*
 * Percent-encodes bytes for query strings. The text overload first converts to the ANSI code page,
 * while bytes from ToUtf8 are encoded as they are.
 */
#include "app/service/request_layer.h"

#include "platform/codepage/codepage.h"

namespace app {

std::u16string UrlEncode(const std::string& bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::u16string out;
  out.reserve(bytes.size() * 3);
  for (char c : bytes) {
    auto b = static_cast<unsigned char>(c);
    // Only ASCII letters and digits stay as they are; "-", "." and "_" are escaped too. So "a.b c"
    // becomes "a%2Eb+c".
    if ((b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z')) {
      out.push_back(b);
    } else if (b == ' ') {
      out.push_back(u'+');
    } else {
      out.push_back(u'%');
      out.push_back(static_cast<char16_t>(kHex[b >> 4]));
      out.push_back(static_cast<char16_t>(kHex[b & 0x0F]));
    }
  }
  return out;
}

std::u16string UrlEncode(const std::u16string& text) {
  return UrlEncode(win::toAnsi(text));
}

std::string ToUtf8(const std::u16string& text) {
  return win::toUtf8(text);
}

} // namespace app
