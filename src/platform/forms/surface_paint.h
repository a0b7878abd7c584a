#pragma once
// Inside the runtime: how its standard controls draw into their windows' surfaces.
#include "platform/forms/font.h"
#include "platform/forms/picture.h"
#include "platform/window/window.h"

namespace forms::detail {

void fillSurface(win::HWND hwnd, std::uint32_t colorRef);
// The platform's frame: an etched border with the caption cut into its top edge.
void paintFrame(win::HWND hwnd, const std::u16string& caption, const Font& font,
                std::uint32_t foreColor, std::uint32_t backColor, bool border);
// The picture at the top-left corner, or stretched over the window; the rest left transparent.
void paintPicture(win::HWND hwnd, const Picture& picture, bool stretch);
void paintLine(win::HWND hwnd, int x1, int y1, int x2, int y2, int width, std::uint32_t color);

} // namespace forms::detail
