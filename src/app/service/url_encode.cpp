#include "app/service/request_layer.h"

#include "platform/codepage/codepage.h"

namespace app {

std::u16string UrlEncode(const std::string& bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::u16string out;
  out.reserve(bytes.size() * 3);
  for (char c : bytes) {
    auto b = static_cast<unsigned char>(c);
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
  std::string out;
  out.reserve(text.size() * 3);
  auto put = [&out](unsigned v) { out.push_back(static_cast<char>(v)); };
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned u = text[i];
    if (u < 0x80) {
      put(u);
    } else if (u < 0x800) {
      put(0xC0 + (u >> 6));
      put(0x80 + (u & 0x3F));
    } else if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
               text[i + 1] <= 0xDFFF) {
      // A surrogate pair is one character: its four-byte form, not two three-byte halves.
      unsigned cp = 0x10000 + ((u - 0xD800) << 10) + (text[++i] - 0xDC00);
      put(0xF0 + (cp >> 18));
      put(0x80 + ((cp >> 12) & 0x3F));
      put(0x80 + ((cp >> 6) & 0x3F));
      put(0x80 + (cp & 0x3F));
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      // A lone half has no UTF-8 form; the replacement character stands for it.
      put(0xEF);
      put(0xBF);
      put(0xBD);
    } else {
      put(0xE0 + (u >> 12));
      put(0x80 + ((u >> 6) & 0x3F));
      put(0x80 + (u & 0x3F));
    }
  }
  return out;
}

} // namespace app
