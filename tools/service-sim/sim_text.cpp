/*
 * Converts query text with hand-written routines: percent-decoding, Windows-1251 to and from
 * UTF-8, UTF-8 validation and UTF-16 length. Windows-1251 goes through one 64-entry table for
 * bytes 0x80..0xBF plus arithmetic for the letter block. nextCodePoint is the single UTF-8 reader
 * behind validation, re-encoding and counting, so its rules on malformed input decide all three.
 */
#include "sim_text.h"

#include <array>
#include <cstdint>

namespace sim {
namespace {

// Code points of the bytes 0x80..0xBF of Windows-1251 (0 where the page has none); the bytes
// 0xC0..0xFF are the letters U+0410..U+044F in order.
constexpr std::array<uint16_t, 64> kUpper = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409,
    0x2039, 0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0,
    0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB,
    0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6,
    0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};

// Writes cp as 1 to 4 bytes chosen by its range; for example U+0410 becomes 0xD0 0x90.
void appendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

int hexValue(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  return -1;
}

// Reads one code point at i (advancing i); false on malformed UTF-8.
bool nextCodePoint(std::string_view s, size_t& i, uint32_t& cp) {
  auto b = static_cast<unsigned char>(s[i]);
  int more;
  uint32_t min;
  if (b < 0x80) {
    cp = b;
    ++i;
    return true;
  } else if ((b & 0xE0) == 0xC0) {
    more = 1, cp = b & 0x1F, min = 0x80;
  } else if ((b & 0xF0) == 0xE0) {
    more = 2, cp = b & 0x0F, min = 0x800;
  } else if ((b & 0xF8) == 0xF0) {
    more = 3, cp = b & 0x07, min = 0x10000;
  } else {
    return false;
  }
  for (int k = 1; k <= more; ++k) {
    // A sequence cut short by the end of the text is malformed.
    if (i + k >= s.size())
      return false;
    auto c = static_cast<unsigned char>(s[i + k]);
    if ((c & 0xC0) != 0x80)
      return false;
    cp = (cp << 6) | (c & 0x3F);
  }
  // Refuses overlong forms, values past U+10FFFF and UTF-16 surrogates; for example 0xC0 0x80
  // decodes to 0, below min 0x80. Lead bytes 0x80..0xBF and 0xF8 and up already failed above.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
    return false;
  i += more + 1;
  return true;
}

} // namespace

std::optional<std::string> percentDecode(std::string_view raw) {
  std::string out;
  out.reserve(raw.size());
  for (size_t i = 0; i < raw.size(); ++i) {
    char c = raw[i];
    // "+" is a space, so a literal plus arrives only as "%2B".
    if (c == '+') {
      out.push_back(' ');
    } else if (c == '%') {
      // An escape needs two more characters: "%41" gives "A", while a trailing "%4" or "%" gives
      // nothing.
      if (i + 2 >= raw.size())
        return std::nullopt;
      int hi = hexValue(raw[i + 1]), lo = hexValue(raw[i + 2]);
      if (hi < 0 || lo < 0)
        return std::nullopt;
      out.push_back(static_cast<char>(hi * 16 + lo));
      i += 2;
    } else {
      out.push_back(c);
    }
  }
  return out;
}

std::optional<std::string> cp1251ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() * 2);
  for (char c : bytes) {
    auto b = static_cast<unsigned char>(c);
    uint32_t cp = b < 0x80 ? b : b >= 0xC0 ? 0x410 + (b - 0xC0) : kUpper[b - 0x80];
    // ASCII passes unchanged. A table entry of 0 marks the byte the page leaves undefined, and the
    // whole text is then refused.
    if (b >= 0x80 && cp == 0)
      return std::nullopt;
    appendUtf8(out, cp);
  }
  return out;
}

std::string utf8ToCp1251(std::string_view utf8) {
  std::string out;
  size_t i = 0;
  while (i < utf8.size()) {
    uint32_t cp;
    // A malformed byte becomes one "?", and decoding resumes at the next byte.
    if (!nextCodePoint(utf8, i, cp)) {
      out.push_back('?');
      ++i;
      continue;
    }
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
      continue;
    }
    char byte = '?';
    if (cp >= 0x410 && cp <= 0x44F)
      byte = static_cast<char>(0xC0 + (cp - 0x410));
    // cp is at least 0x80 here, so the table's 0 entry can never match.
    for (size_t k = 0; k < kUpper.size(); ++k)
      if (kUpper[k] == cp)
        byte = static_cast<char>(0x80 + k);
    out.push_back(byte);
  }
  return out;
}

bool validUtf8(std::string_view bytes) {
  size_t i = 0;
  uint32_t cp;
  while (i < bytes.size())
    if (!nextCodePoint(bytes, i, cp))
      return false;
  return true;
}

size_t utf16Length(std::string_view utf8) {
  size_t i = 0, n = 0;
  uint32_t cp;
  while (i < utf8.size()) {
    // A malformed byte counts as one unit: "a" followed by U+1F600 gives 3, and a lone 0xFF gives
    // 1.
    if (!nextCodePoint(utf8, i, cp)) {
      ++i;
      ++n;
      continue;
    }
    n += cp >= 0x10000 ? 2 : 1;
  }
  return n;
}

std::string percentEncode(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char c : bytes) {
    auto b = static_cast<unsigned char>(c);
    // Even "-", ".", "_" and "~" are escaped, in uppercase hex: a space gives "%20", and 0xD0 0x96
    // gives "%D0%96".
    if ((b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z')) {
      out.push_back(c);
    } else {
      out.push_back('%');
      out.push_back(kHex[b >> 4]);
      out.push_back(kHex[b & 15]);
    }
  }
  return out;
}

} // namespace sim
