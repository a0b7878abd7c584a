/*
 * Reads the value at the start of a text. Blanks are removed first, then an optional sign is
 * taken. A number that forms::radixNumber recognises is then summed digit by digit in its base;
 * otherwise digits, a fraction and an E/D exponent are copied into ASCII and parsed in the C
 * locale. Every result passes through finite, so callers never see infinity or NaN.
 */
#include "app/service/request_layer.h"

#include "platform/forms/numeric.h"

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>

namespace app {
namespace {

bool isBlank(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\n';
}
bool isDigit(char16_t c) {
  return c >= u'0' && c <= u'9';
}

// Infinity clamps to plus or minus DBL_MAX, and NaN becomes 0.
double finite(double v) {
  if (std::isinf(v))
    return v > 0 ? DBL_MAX : -DBL_MAX;
  return std::isnan(v) ? 0.0 : v;
}

// The decimal point is "." whatever the user's locale says.
double parseDecimal(const std::string& ascii) {
  // The C locale is created once and reused, so "." is the decimal point whatever the user's
  // locale is.
  static locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
  return strtod_l(ascii.c_str(), nullptr, c);
}

} // namespace

double LeadingNumber(const std::u16string& text) {
  // Blanks count nowhere, so reading works on the text without them.
  std::u16string s;
  s.reserve(text.size());
  for (char16_t c : text)
    if (!isBlank(c))
      s.push_back(c);

  size_t i = 0;
  std::string ascii;
  if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
    ascii.push_back(static_cast<char>(s[i++]));

  // The sign stands before a hexadecimal or octal number as before a decimal one.
  if (const auto number = forms::radixNumber(std::u16string_view(s).substr(i))) {
    double v = 0;
    // Digits add up until the first one digitValue rejects. With base 16 and digits "1F", v
    // becomes 1, then 1*16+15 = 31.
    for (char16_t c : number->digits) {
      const int d = forms::digitValue(c, number->base);
      if (d < 0)
        break;
      v = v * number->base + d;
    }
    // The minus sign is applied only to a nonzero value.
    return finite(ascii == "-" && v != 0 ? -v : v);
  }

  size_t digits = 0;
  while (i < s.size() && isDigit(s[i])) {
    ascii.push_back(static_cast<char>(s[i++]));
    ++digits;
  }
  if (i < s.size() && s[i] == u'.') {
    ascii.push_back('.');
    ++i;
    while (i < s.size() && isDigit(s[i])) {
      ascii.push_back(static_cast<char>(s[i++]));
      ++digits;
    }
  }
  // A text with no digit before or after the point, such as "-." or "abc", gives 0.
  if (digits == 0)
    return 0.0;
  // D is read like E, so "1.5D2" becomes "1.5e2", which is 150. An exponent letter without digits
  // is dropped, so "3E" reads as 3.
  if (i < s.size() && (s[i] == u'E' || s[i] == u'e' || s[i] == u'D' || s[i] == u'd')) {
    size_t j = i + 1;
    std::string exponent = "e";
    if (j < s.size() && (s[j] == u'+' || s[j] == u'-'))
      exponent.push_back(static_cast<char>(s[j++]));
    size_t expDigits = 0;
    while (j < s.size() && isDigit(s[j])) {
      exponent.push_back(static_cast<char>(s[j++]));
      ++expDigits;
    }
    if (expDigits > 0)
      ascii += exponent;
  }
  return finite(parseDecimal(ascii));
}

} // namespace app
