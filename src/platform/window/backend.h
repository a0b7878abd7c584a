#pragma once
// Inside the layer: what a window needs from the toolkit that shows it. The dispatch logic in
// window.cpp talks only to these interfaces; qt_backend.cpp and the peers implement them over Qt.
#include "platform/gdi/region_shape.h"
#include "platform/window/window.h"

#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace win::detail {

// The toolkit side of one window.
class Peer {
public:
  virtual ~Peer() = default;
  virtual void setGeometry(int x, int y, int width, int height) = 0;
  virtual void setVisible(bool visible) = 0;
  virtual void setEnabled(bool enabled) = 0;
  virtual void setText(const std::u16string& text) = 0;
  // The class keeps the text itself (an edit field): nullopt-like flag by return.
  virtual bool ownsText() const { return false; }
  virtual std::u16string text() const { return {}; }
  virtual void setFocus() = 0;
  virtual bool hasFocus() const = 0;
  virtual void update() = 0;
  virtual void raise() = 0;
  // Stacks a shown top-level window right under `above` (also shown), unless it lies there
  // already; neither is activated.
  virtual void stackUnder(Peer& above) {}
  virtual void setCursor(HCURSOR cursor) = 0;
  virtual void showMinimized() {}
  virtual void setOwner(Peer* owner) {}
  virtual bool isMinimized() const { return false; }
  // The smallest and largest size the user can give a top-level window.
  virtual void setSizeLimits(POINT min, POINT max) {}
  virtual POINT mapToScreen(POINT p) const = 0;
  // The class's default for a message no Qt event stands behind (a synthetic key or char).
  virtual LRESULT classDefault(UINT msg, WPARAM wParam, LPARAM lParam) { return 0; }
};

class Backend {
public:
  virtual ~Backend() = default;
  virtual std::unique_ptr<Peer> createPeer(HWND hwnd, const CreateParams& params) = 0;
  // A repeating timer; the callback runs on the event loop.
  virtual int startTimer(unsigned ms, std::function<void()> onTimeout) = 0;
  virtual void stopTimer(int timer) = 0;
  // The queue of posted messages has something; arrange for dispatchPostedMessages().
  virtual void schedulePostedMessages() = 0;
  virtual POINT cursorPos() const = 0;
  virtual RECT screenRect() const = 0;
  virtual RECT workArea() const = 0;
  virtual HWND windowAt(POINT screenPoint) const = 0;
  virtual HWND focusWindow() const = 0;
  virtual HWND activeWindow() const = 0;
  virtual void activate(HWND hwnd) = 0;
};

// The backend in use (a headless one until useQt() installs Qt's).
Backend& backend();
void setBackend(std::unique_ptr<Backend> backend);

Peer* peerOf(HWND hwnd);

// What a layered window keeps besides its record's fields (the shown image, its overlay).
class LayerState {
public:
  LayerState() { ++live_; }
  LayerState(const LayerState&) = delete;
  LayerState& operator=(const LayerState&) = delete;
  virtual ~LayerState() { --live_; }
  static std::size_t live() { return live_; }

private:
  inline static std::size_t live_ = 0;
};
// State other parts of the layer keep for one window: held in its record and dropped when the
// window is destroyed, so nothing outlives it.
struct WindowSideState {
  std::optional<RegionShape> region; // SetWindowRgn
  std::unique_ptr<LayerState> layer; // WS_EX_LAYERED
  HCURSOR cursor = 0;                // setWindowCursor
  DialogKeyHandler dialogKeys;       // setDialogKeyHandler
};
// nullptr for a window that does not exist.
WindowSideState* sideState(HWND hwnd);
// How many windows hold each kind of side state, and how many layer states exist at all (a
// test sees that destroying a window leaves none behind).
struct SideStateCount {
  std::size_t regions = 0;
  std::size_t layers = 0;
  std::size_t cursors = 0;
  std::size_t liveLayerStates = 0;
};
SideStateCount sideStateCount();
// Called by the bridge when the toolkit changed a window on its own (the user resized it).
void noteGeometry(HWND hwnd, int x, int y, int width, int height);
// The rectangle the window's record holds (in its parent's client area, or on the screen for a
// top-level window); the toolkit's geometry may be newer when the window manager moved it.
RECT recordedRect(HWND hwnd);
void noteVisible(HWND hwnd, bool visible);
void noteDestroyedByToolkit(HWND hwnd);
// The toolkit minimised or restored a top-level window (its owned windows follow it), or
// activated one (its owners come up under it and its owned windows above it).
void noteWindowState(HWND hwnd);
void noteActivated(HWND hwnd);
// The message chain for a message behind which a toolkit event stands. Returns the result and
// sets `defaultReached` when the chain came down to DefWindowProc (the event then goes on).
struct ToolkitEvent {
  HWND hwnd = 0;
  UINT msg = 0;
  bool defaultReached = false;
  void* event = nullptr; // the toolkit's event object
  WPARAM wParam = 0;     // the values as sent, to see whether the chain changed them
};
LRESULT dispatchToolkit(ToolkitEvent& ev, WPARAM wParam, LPARAM lParam);
// The toolkit event whose chain is running for (hwnd, msg), if any.
ToolkitEvent* currentToolkitEvent(HWND hwnd, UINT msg);
// How many messages are being dispatched right now (0 outside every handler).
int dispatchDepth();
// Stores a window's styles as they are now (SetWindowLong applies what they change).
void setWindowStyles(HWND hwnd, std::uint32_t style, std::uint32_t exStyle);
// Who shows an exception that escaped a handler (the form runtime's error box); it must not throw.
void setErrorReporter(std::function<void(std::exception_ptr)> reporter);
// Reports an exception that escaped a window's handler (never into the event loop).
void reportEscapedError(const char* where);
// Offers Enter or Esc pressed in `focus` to its root window's dialog-key handler; true when the
// handler took it.
bool takeDialogKey(HWND focus, int virtualKey);

} // namespace win::detail
