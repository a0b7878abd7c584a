#include "platform/forms/numeric.h"

namespace forms {
namespace {

bool isDigit(char16_t c) {
  return c >= u'0' && c <= u'9';
}
bool isHex(char16_t c) {
  return isDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}
bool isOctal(char16_t c) {
  return c >= u'0' && c <= u'7';
}
bool isBlank(char16_t c) {
  return c == u' ' || c == u'\t';
}

} // namespace

bool IsNumeric(std::u16string_view s) {
  while (!s.empty() && isBlank(s.front()))
    s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back()))
    s.remove_suffix(1);
  if (s.empty())
    return false;
  if (s.size() >= 2 && s[0] == u'&') {
    const char16_t kind = s[1];
    std::u16string_view digits = s.substr(2);
    if (!digits.empty() && digits.back() == u'&')
      digits.remove_suffix(1);
    if (digits.empty())
      return false;
    for (char16_t c : digits)
      if (!((kind == u'H' || kind == u'h')   ? isHex(c)
            : (kind == u'O' || kind == u'o') ? isOctal(c)
                                             : false))
        return false;
    return true;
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
  if (!currency && i < s.size() && s[i] == u'$') {
    currency = true;
    ++i;
    skipBlanks();
  }
  bool digits = false;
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
  if (!currency && i < s.size() && s[i] == u'$')
    ++i;
  return i == s.size();
}

} // namespace forms
