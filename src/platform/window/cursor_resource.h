#pragma once
// Cursors beyond the arrow, beam, wait and hand: the sizing shapes and cursors from the program's
// resources (resources/CURSOR/<NAME>.cur).
#include "platform/window/types.h"

#include <string_view>

namespace win {

inline constexpr int IDC_SIZENWSE = 32642;
inline constexpr int IDC_SIZENESW = 32643;
inline constexpr int IDC_SIZEWE = 32644;
inline constexpr int IDC_SIZENS = 32645;

// The cursor resource of that name; 0 when there is none or it does not read as a cursor.
HCURSOR loadCursorResource(std::string_view name);

} // namespace win
