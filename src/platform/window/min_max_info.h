#pragma once
// Size limits of a top-level window, as its procedure chain gives them (WM_GETMINMAXINFO).
#include "platform/window/types.h"

namespace win {

struct MINMAXINFO {
  POINT ptReserved;
  POINT ptMaxSize;      // size when maximised
  POINT ptMaxPosition;  // top-left corner when maximised
  POINT ptMinTrackSize; // smallest size the user can give it
  POINT ptMaxTrackSize; // largest size the user can give it
};
static_assert(sizeof(MINMAXINFO) == 40);

// Sends WM_GETMINMAXINFO (lParam points to the record) with the platform's defaults filled in:
// maximised to the work area, tracking between 1 x 1 and the screen's size.
MINMAXINFO GetMinMaxInfo(HWND hwnd);

} // namespace win
