/*
 * Small text rules the main window applies: number text for parameters and boxes, a
 * case-insensitive test for one sender text, and a test that a name is a single plain file name.
 */
#include "app/main_window_rules.h"

#include "platform/codepage/codepage.h"
#include "platform/text/ascii.h"

#include <cmath>
#include <cstdio>

namespace app {

std::u16string numberText(double value) {
  if (!std::isfinite(value))
    return u"0";
  char buf[40];
  // Whole values below 1e15 print without a fraction, so 5.0 gives "5". A value such as 2.5 goes
  // through %.15g and gives "2.5".
  if (value == std::trunc(value) && std::fabs(value) < 1e15)
    std::snprintf(buf, sizeof buf, "%.0f", value);
  else
    std::snprintf(buf, sizeof buf, "%.15g", value);
  return win::fromUtf8(buf);
}

bool isBlockedSender(std::u16string_view text) {
  return win::equalsIgnoringAsciiCase(text, u"korvane");
}

bool isPlainFileName(std::u16string_view name) {
  if (name.empty() || name == u"." || name == u".." || name.front() == u'-')
    return false;
  for (char16_t c : name)
    if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0) || c == u'/' || c == u'\\')
      return false;
  return true;
}

} // namespace app
