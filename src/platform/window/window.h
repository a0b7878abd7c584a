#pragma once
// Windows and messages of the layer.
//
// A window is a non-zero handle with a class ("" for a plain window that shows its retained
// surface, "EDIT", "BUTTON", "STATIC", "LISTBOX"), a parent, a rectangle in its parent's client
// pixels, a text, a style, and one window procedure. Every message to a window runs through:
//
//   message hooks (addMessageHook: before-passes newest first, then the procedure, then
//   after-passes oldest first)  ->  the current procedure (SetWindowProc; a replaced procedure
//   reaches the one it replaced through CallWindowProc)  ->  ...  ->  DefWindowProc, the class's
//   default: for a window shown by Qt it hands the original Qt event to the widget (typing into an
//   edit field, clicking a push button); without a Qt event it does the class's own default.
//
// A message that never reaches DefWindowProc is swallowed: the Qt event it came from is dropped.
// SendMessage runs the chain at once; PostMessage queues the message for the event loop.
// The dispatch logic has no Qt in it: without the Qt backend (useQt()) windows are headless.
#include "platform/window/messages.h"
#include "platform/window/types.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace win {

using WindowProcedure = std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)>;
// A window procedure as handed out by Get/SetWindowProc; empty means DefWindowProc.
using WNDPROC = std::shared_ptr<const WindowProcedure>;
WNDPROC makeWindowProc(WindowProcedure procedure);

struct CreateParams {
  std::u16string className; // "", "EDIT", "BUTTON", "STATIC", "LISTBOX"
  std::u16string text;
  std::uint32_t style = 0;   // WS_*, ES_*, BS_*, LBS_*
  std::uint32_t exStyle = 0; // WS_EX_*
  int x = 0, y = 0, width = 0, height = 0;
  HWND parent = 0; // 0 makes a top-level window
  HWND owner = 0;  // top-level windows only: stays above its owner
  // The window's own procedure, set before WM_CREATE; empty means DefWindowProc.
  WNDPROC procedure;
};

HWND CreateWindowEx(const CreateParams& params);
// Sends WM_DESTROY, destroys the children first, then the window; its handle is never reused.
bool DestroyWindow(HWND hwnd);
bool IsWindow(HWND hwnd);

WNDPROC GetWindowProc(HWND hwnd);
// Makes `procedure` the window's procedure and returns the one it replaces.
WNDPROC SetWindowProc(HWND hwnd, WNDPROC procedure);
LRESULT CallWindowProc(const WNDPROC& procedure, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Queues the message; false when the window does not exist.
bool PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Runs every queued message (the event loop calls it; tests without a loop may too).
void dispatchPostedMessages();

// One hook on one window's messages (the controls' message hooks build on it).
struct MessageHook {
  // Before the window's procedure; setting `handled` returns `result` and skips the procedure,
  // every older hook and every after-pass.
  std::function<void(bool& handled, LRESULT& result, HWND, UINT&, WPARAM&, LPARAM&)> before;
  // After the procedure; `result` holds its result and may be changed.
  std::function<void(LRESULT& result, HWND, UINT, WPARAM, LPARAM)> after;
};
// Removes the hook when destroyed; removal during a dispatch takes effect when the outermost
// dispatch of that window ends, so hooks can end in any order.
class HookHandle {
public:
  HookHandle() = default;
  HookHandle(HWND hwnd, std::uint64_t id) : hwnd_(hwnd), id_(id) {}
  HookHandle(HookHandle&& other) noexcept;
  HookHandle& operator=(HookHandle&& other) noexcept;
  HookHandle(const HookHandle&) = delete;
  HookHandle& operator=(const HookHandle&) = delete;
  ~HookHandle();
  void reset();
  explicit operator bool() const { return id_ != 0; }

private:
  HWND hwnd_ = 0;
  std::uint64_t id_ = 0;
};
HookHandle addMessageHook(HWND hwnd, MessageHook hook);

HWND GetParent(HWND hwnd);
// Direct children, bottom to top.
std::vector<HWND> childWindows(HWND hwnd);
// The deepest visible window at a point of `hwnd`'s client area (hwnd itself when no child
// lies there); the point comes back in that window's client pixels.
HWND childWindowAt(HWND hwnd, POINT& point);
// The top-level window that holds `hwnd` (itself when top-level).
HWND GetAncestorRoot(HWND hwnd);
bool IsChild(HWND parent, HWND hwnd);
std::u16string GetClassName(HWND hwnd);
std::uint32_t GetWindowStyle(HWND hwnd);
std::uint32_t GetWindowExStyle(HWND hwnd);

std::u16string GetWindowText(HWND hwnd);
bool SetWindowText(HWND hwnd, const std::u16string& text);

bool ShowWindow(HWND hwnd, int command);
bool IsWindowVisible(HWND hwnd); // the window and every parent shown
bool EnableWindow(HWND hwnd, bool enable);
bool IsWindowEnabled(HWND hwnd);
// Top-level windows: raises it above the others and activates it.
bool SetForegroundWindow(HWND hwnd);
// Top-level windows: keeps `hwnd` above `owner` (0 makes it free again).
bool SetWindowOwner(HWND hwnd, HWND owner);
bool IsIconic(HWND hwnd);

bool MoveWindow(HWND hwnd, int x, int y, int width, int height, bool repaint = true);
// True while a top-level window hears WM_MOVE for a move the user makes through the window
// manager (dragging it, a mouse button held); false for moves made by code, for the program's
// own drag by caption and for where the manager placed it.
bool movedByUser(HWND hwnd);
// In screen pixels.
RECT GetWindowRect(HWND hwnd);
// (0, 0, width, height) of the client area in pixels.
RECT GetClientRect(HWND hwnd);
bool ScreenToClient(HWND hwnd, POINT& point);
bool ClientToScreen(HWND hwnd, POINT& point);
HWND WindowFromPoint(POINT screenPoint);

bool InvalidateRect(HWND hwnd);
bool UpdateWindow(HWND hwnd);

HWND SetFocus(HWND hwnd);
HWND GetFocus();
// Enter and Esc go first to the dialog-key handler of the focus window's root window, when that
// window has one (the form runtime's default and cancel buttons); a handler that returns true
// takes the key press and its character.
using DialogKeyHandler = std::function<bool(HWND focus, int virtualKey)>;
void setDialogKeyHandler(HWND root, DialogKeyHandler handler);
HWND GetActiveWindow();
HWND SetCapture(HWND hwnd);
bool ReleaseCapture();
HWND GetCapture();
// One WM_MOUSELEAVE when the cursor next leaves the window.
bool TrackMouseLeave(HWND hwnd);

// Timers post WM_TIMER with wParam = id to the window every `ms` milliseconds.
std::uintptr_t SetTimer(HWND hwnd, std::uintptr_t id, unsigned ms);
bool KillTimer(HWND hwnd, std::uintptr_t id);

HCURSOR LoadCursor(int id);        // IDC_*; 0 when unknown
HCURSOR SetCursor(HCURSOR cursor); // the cursor of the window under the mouse
// The cursor a window shows while the mouse is over it (0 = the class's default).
void setWindowCursor(HWND hwnd, HCURSOR cursor);
POINT GetCursorPos();

int GetSystemMetrics(int index);
// The screen area not covered by panels (the taskbar's top is its bottom edge).
RECT workArea();

} // namespace win

namespace win {

// The retained 32-bpp surface of a plain window: rows top-down, each pixel premultiplied
// B, G, R, A in memory (QImage::Format_ARGB32_Premultiplied). Drawing goes here; the screen
// copies it at the next paint. Resized (and cleared) with the window.
struct WindowSurface {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
  // Until its pixels are first asked for, a surface holds no memory: it is `fill` within the
  // top-left fillWidth x fillHeight and transparent elsewhere.
  std::uint32_t fill = 0;
  int fillWidth = 0;
  int fillHeight = 0;
  bool holdsPixels() const { return !pixels.empty(); }
};
// The surface with its pixels made (a window's memory comes on the first call).
WindowSurface* windowSurface(HWND hwnd);
// The surface as it stands, its pixels not made when they were not asked for yet.
const WindowSurface* peekWindowSurface(HWND hwnd);
// Every pixel of the surface set to an opaque `pixel`; a surface whose pixels were not made yet
// stays without them, so a window that is only ever one colour takes no memory for it.
void fillWindowSurface(HWND hwnd, std::uint32_t pixel);

} // namespace win

namespace win {

// Looks of the standard classes (our own additions; the platform's used messages for these).
struct FontSpec {
  std::u16string name = u"MS Sans Serif";
  double size = 8.25; // points
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikethrough = false;
};
void setWindowFont(HWND hwnd, const FontSpec& font);
// Colours are 0x00BBGGRR; `fillBack` false leaves the background transparent.
void setWindowColors(HWND hwnd, std::uint32_t foreColor, std::uint32_t backColor, bool fillBack);
void setToolTip(HWND hwnd, const std::u16string& text);
// A push button's picture from image bytes, at width x height pixels (0 = its own size).
void setButtonImage(HWND hwnd, const std::string& imageBytes, int width, int height);
// Top-level windows: the title-bar and task-switcher icon, from image bytes (PNG, ICO, BMP).
void setWindowIcon(HWND hwnd, const std::string& imageBytes);

} // namespace win
