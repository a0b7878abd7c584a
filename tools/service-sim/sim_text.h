#pragma once
// The simulator's own text handling: percent-decoding of query values, Windows-1251 and UTF-8.
// Written apart from the client's encoders so that a fault on one side shows on the other.
#include <optional>
#include <string>
#include <string_view>

namespace sim {

// "+" is a space, "%XY" a byte; a broken escape gives nothing.
std::optional<std::string> percentDecode(std::string_view raw);
// Windows-1251 bytes to UTF-8; the one undefined byte (0x98) gives nothing.
std::optional<std::string> cp1251ToUtf8(std::string_view bytes);
// UTF-8 to Windows-1251; a character the page lacks becomes "?".
std::string utf8ToCp1251(std::string_view utf8);
bool validUtf8(std::string_view bytes);
// Number of 16-bit units the UTF-8 text takes (a character beyond the BMP takes two).
size_t utf16Length(std::string_view utf8);
// Percent-encodes every byte but ASCII letters and digits (for links the simulator builds).
std::string percentEncode(std::string_view bytes);

} // namespace sim
