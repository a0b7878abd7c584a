#pragma once
// Layered top-level windows with per-pixel alpha, window styles changed at run time, the
// taskbar's rectangle and "drag by caption".
//
// A window that gains WS_EX_LAYERED shows only the image last pushed with UpdateLayeredWindow:
// on screen a frameless translucent window; its own surface and its children are not seen but
// still take the mouse. Without a compositing manager the window is masked by the image's alpha
// so that no black corners show.
#include "platform/gdi/gdi_types.h"
#include "platform/window/types.h"

#include <cstdint>
#include <vector>

namespace win {

inline constexpr int GWL_STYLE = -16;
inline constexpr int GWL_EXSTYLE = -20;

inline constexpr std::uint32_t ULW_COLORKEY = 0x1;
inline constexpr std::uint32_t ULW_ALPHA = 0x2;
inline constexpr std::uint32_t ULW_OPAQUE = 0x4;

// Non-client mouse messages and hit-test codes ("drag by caption").
inline constexpr UINT WM_NCLBUTTONDOWN = 0x00A1;
inline constexpr WPARAM HTCAPTION = 2;

// The window's style (GWL_STYLE) or extended style (GWL_EXSTYLE); 0 for other indexes.
std::int32_t GetWindowLong(HWND hwnd, int index);
// Sets it and returns the previous value. A top-level window without WS_CAPTION loses its
// title bar; one with WS_EX_LAYERED becomes a layered window.
std::int32_t SetWindowLong(HWND hwnd, int index, std::int32_t value);

// Shows `size` pixels of the source DC's surface from `sourcePoint` as the window's look (the
// window takes that size; `position`, when given, moves it), with per-pixel alpha under ULW_ALPHA
// (premultiplied pixels, the blend's constant alpha applied on top), opaque under ULW_OPAQUE, or
// with the colour key cut out under ULW_COLORKEY. Fails for a window that is not layered.
bool UpdateLayeredWindow(HWND hwnd, HDC destination, const POINT* position, const SIZE* size,
                         HDC source, const POINT* sourcePoint, COLORREF colorKey,
                         const BLENDFUNCTION* blend, std::uint32_t flags);

// What a layered window shows now: premultiplied B, G, R, A pixels, rows top-down; empty before
// the first push.
struct LayerImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
  std::uint32_t pixel(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
};
const LayerImage* layeredWindowImage(HWND hwnd);

// The taskbar's (panel's) rectangle in screen pixels, from the screen and its work area: the
// strip the work area leaves free at the bottom, top, left or right; empty when there is none.
RECT taskbarRect();

namespace detail {
// DefWindowProc's handling of WM_NCLBUTTONDOWN: with HTCAPTION the window follows the mouse
// until the left button is released (the window manager's move where there is one).
LRESULT nonClientButtonDown(HWND hwnd, WPARAM hitTest, LPARAM lParam);
} // namespace detail

} // namespace win
