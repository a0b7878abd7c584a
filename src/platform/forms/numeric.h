#pragma once
// The runtime's number test: whether the locale-aware number conversion accepts a whole text.
// The program's locale writes "." as the decimal separator, "," between thousands and "$" as
// the currency symbol.
#include <string_view>

namespace forms {

// Blanks around it, an optional sign, digits with the separators, an optional exponent (E or D),
// an optional currency symbol, or a "&H" / "&O" number; an empty text is not numeric.
bool IsNumeric(std::u16string_view text);

} // namespace forms
