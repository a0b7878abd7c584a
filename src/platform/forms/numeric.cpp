/*
 * Decides whether a whole text reads as a number under the program's fixed locale, and splits out
 * the "&H"/"&O" radix form, whose digits IsNumeric checks one by one through digitValue. Decimal
 * texts are scanned once from left to right: currency and sign, digits with thousands commas,
 * fraction, exponent, then trailing blanks and currency. The scan must end exactly at the end of
 * the text.
 */
#include "platform/forms/numeric.h"

#include "platform/text/ascii.h"

#include <algorithm>

namespace forms {
namespace {

bool isDigit(char16_t c) {
  return c >= u'0' && c <= u'9';
}
bool isBlank(char16_t c) {
  return c == u' ' || c == u'\t';
}

} // namespace

std::optional<RadixNumber> radixNumber(std::u16string_view text) {
  if (text.size() < 2 || text[0] != u'&')
    return std::nullopt;
  const char16_t kind = text[1];
  const int base = (kind == u'H' || kind == u'h') ? 16 : (kind == u'O' || kind == u'o') ? 8 : 0;
  if (base == 0)
    return std::nullopt;
  std::u16string_view digits = text.substr(2);
  // A trailing "&" type mark is dropped, so "&HFF&" gives digits "FF"; "&H" alone gives empty
  // digits, which IsNumeric rejects.
  if (!digits.empty() && digits.back() == u'&')
    digits.remove_suffix(1);
  return RadixNumber{base, digits};
}

int digitValue(char16_t c, int base) {
  const int d = win::hexDigitValue(c);
  // Comparing with base turns a digit too big for it, such as "8" in an octal number, into -1.
  return d < base ? d : -1;
}

bool IsNumeric(std::u16string_view s) {
  while (!s.empty() && isBlank(s.front()))
    s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back()))
    s.remove_suffix(1);
  if (s.empty())
    return false;
  if (s.front() == u'&') {
    const auto number = radixNumber(s);
    return number && !number->digits.empty() &&
           std::all_of(number->digits.begin(), number->digits.end(),
                       [&](char16_t c) { return digitValue(c, number->base) >= 0; });
  }
  size_t i = 0;
  auto skipBlanks = [&] {
    while (i < s.size() && isBlank(s[i]))
      ++i;
  };
  bool currency = false;
  if (s[i] == u'$') {
    currency = true;
    ++i;
    skipBlanks();
  }
  if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) {
    ++i;
    skipBlanks();
  }
  // The currency symbol may come before or after the sign, as in "$-5" or "-$5", but only once.
  if (!currency && i < s.size() && s[i] == u'$') {
    currency = true;
    ++i;
    skipBlanks();
  }
  bool digits = false;
  // A comma counts only after a digit has been seen, so "1,000" passes and ",5" does not.
  while (i < s.size() && (isDigit(s[i]) || (digits && s[i] == u','))) {
    digits = digits || isDigit(s[i]);
    ++i;
  }
  if (i < s.size() && s[i] == u'.') {
    ++i;
    while (i < s.size() && isDigit(s[i])) {
      digits = true;
      ++i;
    }
  }
  // A lone sign, "$" or "." has no digits and fails; ".5" and "5." both pass.
  if (!digits)
    return false;
  if (i < s.size() && (s[i] == u'E' || s[i] == u'e' || s[i] == u'D' || s[i] == u'd')) {
    ++i;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
      ++i;
    bool expDigits = false;
    while (i < s.size() && isDigit(s[i])) {
      expDigits = true;
      ++i;
    }
    if (!expDigits)
      return false;
  }
  skipBlanks();
  // A trailing "$" is allowed only when none came earlier, so "5$" passes and "$5$" fails.
  if (!currency && i < s.size() && s[i] == u'$')
    ++i;
  return i == s.size();
}

} // namespace forms
