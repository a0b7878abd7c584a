#pragma once
// The runtime's number test: whether the locale-aware number conversion accepts a whole text.
// The program's locale writes "." as the decimal separator, "," between thousands and "$" as
// the currency symbol.
#include <optional>
#include <string_view>

namespace forms {

// A number written with the runtime's "&H" (hexadecimal) or "&O" (octal) prefix, either case.
struct RadixNumber {
  int base;                   // 16 or 8
  std::u16string_view digits; // what follows the prefix, without a closing "&" type mark
};
// Nothing when the text does not start with either prefix.
std::optional<RadixNumber> radixNumber(std::u16string_view text);
// The value of c as a digit of base (up to 16), -1 when it is not one.
int digitValue(char16_t c, int base);

// Blanks around it, an optional sign, digits with the separators, an optional exponent (E or D),
// an optional currency symbol, or a "&H" / "&O" number; an empty text is not numeric.
bool IsNumeric(std::u16string_view text);

} // namespace forms
