#pragma once
// Cursors beyond the arrow, beam, wait and hand: the sizing shapes and cursors from the program's
// resources (resources/CURSOR/<NAME>.cur).
#include "platform/window/types.h"

#include <string>
#include <string_view>

namespace win {

inline constexpr int IDC_SIZENWSE = 32642;
inline constexpr int IDC_SIZENESW = 32643;
inline constexpr int IDC_SIZEWE = 32644;
inline constexpr int IDC_SIZENS = 32645;
inline constexpr int IDC_CROSS = 32515;
inline constexpr int IDC_UPARROW = 32516;
inline constexpr int IDC_SIZEALL = 32646;
inline constexpr int IDC_NO = 32648;
inline constexpr int IDC_APPSTARTING = 32650;
inline constexpr int IDC_HELP = 32651;

// The cursor resource of that name; 0 when there is none or it does not read as a cursor.
HCURSOR loadCursorResource(std::string_view name);
// A cursor made from picture bytes: a cursor file keeps its hot spot, any other image (an icon)
// points with its centre. 0 when the bytes are empty.
HCURSOR cursorFromImage(const std::string& bytes);
// The cursor a control's mouse pointer asks for: 0 the window's default, 1 to 15 the standard
// shapes, 99 the custom one made from `customIcon` (the default when there is none).
HCURSOR cursorForMousePointer(int mousePointer, const std::string& customIcon);

} // namespace win
