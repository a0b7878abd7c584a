/*
 * Converts between UTF-16 and two byte encodings: the Windows-1251 ANSI page, through the
 * high-half table and a reverse map built from it once, and UTF-8, through one shared decoder.
 * toAnsi and firstNonAnsi apply the same test of what fits. fromAnsi reads the undefined byte as
 * U+0098, which toAnsi writes back unchanged. The UTF-8 side never fails: what it cannot decode or
 * encode becomes U+FFFD.
 */
#include "platform/codepage/codepage.h"

#include <array>
#include <cstdint>
#include <unordered_map>

namespace win {
namespace {

// Units of the bytes 0x80..0xFF of Windows-1251; 0 marks the one byte the page leaves undefined.
constexpr std::array<char16_t, 128> kHighHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039,
    0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408,
    0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB,
    0x0458, 0x0405, 0x0455, 0x0457, 0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423,
    0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A, 0x043B,
    0x043C, 0x043D, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

// Built on the first call and kept for the program's life; a function-local static is initialised
// only once, even with threads. The zero entry is skipped, so the undefined byte gets no reverse
// entry and is handled by the U+0098 rule instead. emplace keeps the first byte for a unit that
// appears twice.
const std::unordered_map<char16_t, unsigned char>& reverseTable() {
  static const auto table = [] {
    std::unordered_map<char16_t, unsigned char> t;
    for (unsigned i = 0; i < kHighHalf.size(); ++i)
      if (kHighHalf[i] != 0)
        t.emplace(kHighHalf[i], static_cast<unsigned char>(0x80 + i));
    return t;
  }();
  return table;
}

} // namespace

// One output byte per input unit, so each half of a surrogate pair, which is not in the table,
// becomes its own '?'.
std::string toAnsi(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  const auto& reverse = reverseTable();
  for (char16_t u : text) {
    if (u < 0x80 || u == 0x98) {
      // U+0098 is what the undefined byte 0x98 reads as; writing it back keeps files byte-exact.
      out.push_back(static_cast<char>(u));
    } else if (auto it = reverse.find(u); it != reverse.end()) {
      out.push_back(static_cast<char>(it->second));
    } else {
      out.push_back('?');
    }
  }
  return out;
}

// Must apply exactly toAnsi's test, or text it passes could still be changed by toAnsi. A real '?'
// in the text is not reported, since it maps to itself.
std::size_t firstNonAnsi(std::u16string_view text) {
  const auto& reverse = reverseTable();
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t u = text[i];
    if (u >= 0x80 && u != 0x98 && !reverse.count(u))
      return i;
  }
  return std::u16string_view::npos;
}

// No byte fails here: a zero table entry falls back to the byte value itself, so 0x98 reads as
// U+0098.
std::u16string fromAnsi(std::string_view bytes) {
  std::u16string out;
  out.reserve(bytes.size());
  for (char c : bytes) {
    auto b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      out.push_back(b);
    } else {
      char16_t u = kHighHalf[b - 0x80];
      out.push_back(u != 0 ? u : char16_t(b));
    }
  }
  return out;
}

namespace {

// Decodes one code point at i; returns false (and leaves i) on malformed input.
bool decodeUtf8(std::string_view s, size_t& i, char32_t& cp) {
  auto b0 = static_cast<unsigned char>(s[i]);
  // The lead byte's high bits give the number of continuation bytes and the smallest code point
  // that length may encode. A stray continuation byte (10xxxxxx) or a lead of five or more bytes
  // is rejected.
  int extra;
  char32_t min;
  if (b0 < 0x80) {
    cp = b0;
    ++i;
    return true;
  } else if ((b0 & 0xE0) == 0xC0) {
    extra = 1, cp = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2, cp = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3, cp = b0 & 0x07, min = 0x10000;
  } else {
    return false;
  }
  // Every continuation byte must lie inside the string: with 3 bytes left from i, extra may be at
  // most 2.
  if (i + extra >= s.size())
    return false;
  for (int k = 1; k <= extra; ++k) {
    auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80)
      return false;
    // Each continuation adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
    cp = (cp << 6) | (b & 0x3F);
  }
  // Rejects overlong forms (C0 80 would give 0, below min 0x80), values past the Unicode range and
  // surrogate halves, which UTF-8 must not carry.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
    return false;
  // Only a successful decode moves i, so each caller decides how far to skip after a failure.
  i += extra + 1;
  return true;
}

} // namespace

// Stops at the first malformed sequence; an empty string is valid.
bool isValidUtf8(std::string_view bytes) {
  size_t i = 0;
  char32_t cp;
  while (i < bytes.size())
    if (!decodeUtf8(bytes, i, cp))
      return false;
  return true;
}

std::u16string fromUtf8(std::string_view bytes) {
  // Never more units than bytes: written in place, as answers may be tens of megabytes.
  std::u16string out(bytes.size(), u'\0');
  char16_t* o = out.data();
  size_t i = 0;
  while (i < bytes.size()) {
    // ASCII bytes skip the decoder call.
    if (static_cast<unsigned char>(bytes[i]) < 0x80) {
      *o++ = char16_t(bytes[i++]);
      continue;
    }
    char32_t cp;
    // A bad sequence costs one U+FFFD and one byte, so decoding restarts at the very next byte and
    // each invalid byte gets its own replacement.
    if (!decodeUtf8(bytes, i, cp)) {
      *o++ = u'\uFFFD';
      ++i;
      continue;
    }
    // Above U+FFFF the value splits into a surrogate pair: U+1F600 leaves 0xF600, giving D83D and
    // DE00. Four input bytes give two units, so the byte-sized buffer is never outrun.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      *o++ = char16_t(0xD800 + (cp >> 10));
      *o++ = char16_t(0xDC00 + (cp & 0x3FF));
    } else {
      *o++ = char16_t(cp);
    }
  }
  // Trims the unused tail of the buffer sized to the byte count.
  out.resize(size_t(o - out.data()));
  return out;
}

std::string toUtf8(std::u16string_view text) {
  std::string out;
  // Only a guess: push_back grows the string past it for three- and four-byte sequences.
  out.reserve(text.size() * 2);
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t cp = text[i];
    // A high surrogate followed by a low one combines into one code point: D83D DE00 gives 0x10000
    // + (0x3D << 10) + 0x200 = 0x1F600, and both units are consumed.
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;
    }
    if (cp < 0x80) {
      out.push_back(char(cp));
    } else if (cp < 0x800) {
      // Two bytes hold up to 11 bits: U+00E9 gives C3 A9.
      out.push_back(char(0xC0 | (cp >> 6)));
      out.push_back(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(char(0xE0 | (cp >> 12)));
      out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(char(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(char(0xF0 | (cp >> 18)));
      out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(char(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

} // namespace win
