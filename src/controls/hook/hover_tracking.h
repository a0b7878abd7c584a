#pragma once
// Hover tracking: the probe for the platform's TrackMouseEvent service and the arming of a
// one-shot mouse-leave notice.
#include "platform/window/types.h"

#include <string_view>

namespace controls::hook {

// True when the module, already loaded or loaded for the test, exports the function.
bool IsApiExported(std::string_view function, std::string_view module);

// Asks for one WM_MOUSELEAVE when the cursor leaves the window (user32's service when
// `trackInUser32`, else comctl32's; both reach the window layer's tracking).
void TrackMouseLeave(win::HWND hwnd, bool trackInUser32);

} // namespace controls::hook
