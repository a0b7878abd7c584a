#pragma once
// What the stand-in controls share: each shows one of the layer's standard windows over its own
// client area, until the owner-drawn control replaces it.
#include "platform/forms/font.h"
#include "platform/window/window.h"

#include <string>

namespace controls {

// A child window of `parent` covering its client area.
win::HWND createInnerWindow(win::HWND parent, const std::u16string& className,
                            const std::u16string& text, std::uint32_t style, int inset = 0);
// Keeps the inner window over the client area after a resize.
void fitInnerWindow(win::HWND parent, win::HWND inner, int inset = 0);
// A one-pixel outline in 0x00BBGGRR on a window's surface, the inside left clear.
void drawOutline(win::HWND hwnd, std::uint32_t colorRef);
// The access key of a caption: the character after a single "&", lower case; 0 when none.
char16_t accessKeyOf(const std::u16string& caption);

} // namespace controls
