#pragma once
// Turns a response body into text: by the charset of its Content-Type, else UTF-8 when the bytes
// are valid UTF-8, else the system ANSI code page.
#include <string>
#include <string_view>

namespace win {

// The charset parameter of a Content-Type value, lower case; empty when there is none.
std::string charsetOf(std::string_view contentType);
std::u16string decodeBody(std::string_view body, std::string_view contentType);

} // namespace win
