#pragma once
// The system menu of a top-level window, opened where the window asks (a right click on a
// frameless window) rather than from a title bar.
#include "platform/window/types.h"

#include <functional>
#include <string>
#include <vector>

namespace win {

using HMENU = std::uint32_t; // 0 is no menu

inline constexpr UINT SC_SIZE = 0xF000;
inline constexpr UINT SC_MOVE = 0xF010;
inline constexpr UINT SC_MINIMIZE = 0xF020;
inline constexpr UINT SC_MAXIMIZE = 0xF030;
inline constexpr UINT SC_CLOSE = 0xF060;
inline constexpr UINT SC_RESTORE = 0xF120;

inline constexpr UINT TPM_LEFTBUTTON = 0x0000;
inline constexpr UINT TPM_RIGHTBUTTON = 0x0002;
inline constexpr UINT TPM_RETURNCMD = 0x0100;

struct MenuItem {
  UINT id = 0; // 0 for a separator
  std::u16string text;
  bool enabled = true;
};

// The window's system menu; `revert` has nothing to undo, as the menu is never changed.
HMENU GetSystemMenu(HWND hwnd, bool revert);
// Its items as the window's styles and state allow them now (move, size, minimise, maximise,
// restore, close).
std::vector<MenuItem> menuItems(HMENU menu);

// Shows the menu at a screen point until an item is chosen or the menu is dismissed. The chosen
// item is sent to `owner` as WM_COMMAND (wParam = its id) and the system command is then carried
// out on the menu's window; with TPM_RETURNCMD the id is returned instead and nothing is sent.
// Returns non-zero when an item was chosen.
int TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner,
                   const RECT* rect);

namespace menu_seam {
// Tests: instead of showing a menu, calls `choose` with the items and the screen point; its
// answer is the chosen id (0 dismisses). An empty function restores the real menu.
void setChooser(std::function<UINT(const std::vector<MenuItem>&, POINT)> choose);
} // namespace menu_seam

} // namespace win
