#pragma once
// One line of the address book: the name, ": ", the number.
#include <cstddef>
#include <string>
#include <string_view>

namespace app {

inline constexpr std::u16string_view kContactSeparator = u": ";
// The longest contact line, in characters: far more than any name and number, little enough that
// the list never chokes on one.
inline constexpr std::size_t kContactLineMaxLength = 1000;

std::u16string ContactLine(std::u16string_view name, std::u16string_view number);

// The number of a contact line: what follows the last ": " (a number never holds one, a name may,
// so the name's own ": " stays with the name). A line without ": " gives the line from its second
// character on, as the address book always did for hand-edited lines.
std::u16string ContactNumber(std::u16string_view line);

} // namespace app
