/*
 * Joins a name and a number into a contact line, and takes the number back out after the last
 * separator.
 */
#include "app/files/contact_line.h"

namespace app {

std::u16string ContactLine(std::u16string_view name, std::u16string_view number) {
  std::u16string line(name);
  line += kContactSeparator;
  line += number;
  return line;
}

std::u16string ContactNumber(std::u16string_view line) {
  const std::size_t at = line.rfind(kContactSeparator);
  if (at == std::u16string_view::npos)
    return std::u16string(line.substr(line.empty() ? 0 : 1));
  return std::u16string(line.substr(at + kContactSeparator.size()));
}

} // namespace app
