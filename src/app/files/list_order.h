#pragma once
// The order and prefix search of the address book's list: alphabetical, letter case ignored, for
// the letters of the system's ANSI code page (Latin and Cyrillic).
#include <string_view>

namespace app {

// Negative, zero or positive as a sorts before, with or after b.
int CompareListText(std::u16string_view a, std::u16string_view b);
// True when text begins with prefix, letter case ignored (an empty prefix fits every text).
bool StartsWithIgnoringCase(std::u16string_view text, std::u16string_view prefix);

} // namespace app
