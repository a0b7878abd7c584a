#pragma once
// Inside the layer: the few X requests the layer makes itself, on the X11 platform's own
// connection, for what the toolkit has no call for. Elsewhere (offscreen, Wayland) they find no
// connection and do nothing.
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace win::detail::x11 {

// Whether the toolkit runs on an X server whose connection the layer can use.
bool connected();
std::optional<std::uint32_t> atom(const char* name);
// The window owning a selection, 0 for none.
std::optional<std::uint32_t> selectionOwner(std::uint32_t selection);
// A property of 32-bit items (at most `count`); empty when the window has none of that type.
std::vector<std::uint32_t> property32(std::uint32_t window, std::uint32_t property,
                                      std::uint32_t type, std::uint32_t count);
void replaceProperty32(std::uint32_t window, std::uint32_t property, std::uint32_t type,
                       const std::vector<std::uint32_t>& items);

// A window minimised by the program keeps "start iconic" in its hints after the window manager
// has brought it back; hidden and shown again, it would be mapped minimised. The hint goes back
// to "start normal" (before the window is mapped: requests keep their order).
void startNormal(std::uint32_t window);
// An owned window (and a message box) has no taskbar or pager entry of its own. Being transient for
// its owner says so only while the owner is mapped; a window manager that maps it first (back from
// the tray) would list it, so the state says it too, before each map (the manager drops it on a
// withdraw).
void skipTaskbar(std::uint32_t window);
// An owned window: no taskbar or pager entry, and none in the window manager's own window lists
// (IceWM's switcher and window list follow per-class options, not the window's states).
void keepOffWindowLists(std::uint32_t window);
// The same asked of the window manager for a window just mapped: a manager that was still
// withdrawing it (hidden and shown again at once) may have dropped the state set before the map.
void askSkipTaskbar(std::uint32_t window);
// The managed windows from the bottom up, as the window manager stacks them (empty when it does
// not say); `window` is any window on the screen.
std::vector<std::uint32_t> clientStacking(std::uint32_t window);
// Whether a mouse button is down, as the X server has it: also while the window manager holds
// the pointer (moving a window), when the toolkit hears nothing of the buttons.
bool pointerButtonHeld(std::uint32_t window);

// The window manager's frame around a window: its ancestor that is a child of the root window
// (the window itself without a reparenting manager); nothing when the window is gone.
std::optional<std::uint32_t> topLevelAncestor(std::uint32_t window);
// Asks for another window's structure events (its moves, reparenting and destruction) on the
// toolkit's connection, or for none any more; false when the window is gone.
bool selectStructureEvents(std::uint32_t window, bool select);
// Where the window's origin lies on the screen as the X server has it now.
std::optional<std::pair<int, int>> rootPosition(std::uint32_t window);
// Tells the toolkit one of its own top-level windows lies at x, y (width by height) on the
// screen, as a window manager tells a window it moved without touching it; false when the window
// is gone.
bool reportPlace(std::uint32_t window, int x, int y, int width, int height);
// Follows the window manager's frames around the toolkit's top-level windows, so that a window
// the manager moves by moving its frame alone hears of the move at every step.
void followWindowManagerFrames();

} // namespace win::detail::x11
