#pragma once
// The system's text for an error number, in the program's language, as the platform words the
// reasons it reports (Russian); a number without a text of its own is given with the C library's.
#include <string>

namespace win {

std::u16string systemErrorText(int errnoValue);

} // namespace win
