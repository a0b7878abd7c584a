#pragma once
// ASCII-only character rules for names, tags and protocol words: locale-free, so a Turkish or
// Cyrillic letter never changes how a MIME type, header or library name compares.
#include <string>
#include <string_view>

namespace win {

// 'A'..'Z' become 'a'..'z'; every other unit is kept.
std::string lowerAscii(std::string_view text);
std::u16string lowerAscii(std::u16string_view text);

// True when both read the same once ASCII letters are lower-cased.
bool equalsIgnoringAsciiCase(std::u16string_view a, std::u16string_view b);

// 0..15 for '0'-'9', 'A'-'F' and 'a'-'f'; -1 for every other unit.
int hexDigitValue(char16_t c);

} // namespace win
