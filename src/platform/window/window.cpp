#include "platform/window/window.h"
#include "platform/window/window_region.h"

#include "platform/window/application.h"
#include "platform/window/backend.h"
#include "platform/window/layered_window.h"
#include "platform/window/min_max_info.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <exception>
#include <map>
#include <unordered_map>

namespace win {
namespace detail {
namespace {

struct HookEntry {
  std::uint64_t id = 0;
  MessageHook hook;
  bool removed = false;
};

struct TimerEntry {
  std::uintptr_t id = 0;
  int backendTimer = 0;
};

struct WindowRecord {
  HWND hwnd = 0;
  HWND parent = 0;
  HWND owner = 0;
  std::u16string className;
  std::u16string text;
  std::uint32_t style = 0;
  std::uint32_t exStyle = 0;
  RECT rect; // in the parent's client pixels (screen pixels for top-level windows)
  bool visible = false;
  bool iconic = false; // an owned window minimised on its own (it has no place on the taskbar)
  bool enabled = true;
  bool alive = true;
  bool trackingLeave = false;
  WNDPROC procedure;
  std::vector<std::shared_ptr<HookEntry>> hooks;
  int dispatchDepth = 0;
  std::vector<HWND> children;
  std::vector<TimerEntry> timers;
  WindowSurface surface;
  WindowSideState side;
  std::unique_ptr<Peer> peer;
};

// Headless: windows exist and messages run, nothing is shown and timers never fire by themselves.
class HeadlessBackend final : public Backend {
public:
  std::unique_ptr<Peer> createPeer(HWND, const CreateParams&) override { return nullptr; }
  int startTimer(unsigned, std::function<void()>) override { return ++lastTimer_; }
  void stopTimer(int) override {}
  void schedulePostedMessages() override {}
  POINT cursorPos() const override { return {}; }
  RECT screenRect() const override { return {0, 0, 1024, 768}; }
  RECT workArea() const override { return {0, 0, 1024, 768}; }
  HWND windowAt(POINT) const override { return 0; }
  HWND focusWindow() const override { return focus_; }
  HWND activeWindow() const override { return active_; }
  void activate(HWND hwnd) override { active_ = hwnd; }
  HWND focus_ = 0;
  HWND active_ = 0;

private:
  int lastTimer_ = 0;
};

struct PostedMessage {
  HWND hwnd;
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
};

struct State {
  std::unique_ptr<Backend> backend = std::make_unique<HeadlessBackend>();
  std::unordered_map<HWND, std::shared_ptr<WindowRecord>> windows;
  HWND lastHandle = 0;
  std::uint64_t lastHookId = 0;
  std::deque<PostedMessage> posted;
  std::vector<ToolkitEvent*> toolkitEvents;
  int dispatchDepth = 0;
  HWND capture = 0;
  HCURSOR cursor = 0;
};

State& state() {
  static State s;
  return s;
}

std::shared_ptr<WindowRecord> find(HWND hwnd) {
  auto& w = state().windows;
  auto it = w.find(hwnd);
  return it == w.end() ? nullptr : it->second;
}

// Moves the kept part of each row to its place for the new width, within the buffer, and clears
// the rest. A row never overwrites one still to be moved: rows go first to last when they get
// no longer, last to first when they get longer.
void relayoutInPlace(WindowSurface& s, int width, int height) {
  const std::size_t count = std::size_t(width) * std::size_t(height);
  const int rows = std::min(height, s.height);
  const int cols = std::min(width, s.width);
  if (count > s.pixels.size())
    s.pixels.resize(count);
  std::uint32_t* p = s.pixels.data();
  const auto moveRow = [&](int y) {
    std::uint32_t* to = p + std::size_t(y) * std::size_t(width);
    std::memmove(to, p + std::size_t(y) * std::size_t(s.width), std::size_t(cols) * 4);
    std::fill(to + cols, to + width, 0u);
  };
  if (width <= s.width)
    for (int y = 0; y < rows; ++y)
      moveRow(y);
  else
    for (int y = rows - 1; y >= 0; --y)
      moveRow(y);
  std::fill(p + std::size_t(rows) * std::size_t(width), p + count, 0u);
  s.pixels.resize(count);
}

// The pixels come when someone asks for the surface (windowSurface): a window created at one
// size and placed at another before it is drawn, or never drawn, fills no buffer it drops.
void resizeSurface(WindowRecord& w) {
  const int width = std::max(0, w.rect.width());
  const int height = std::max(0, w.rect.height());
  WindowSurface& s = w.surface;
  if (s.width == width && s.height == height)
    return;
  const std::size_t count = std::size_t(width) * std::size_t(height);
  // Keep what was drawn where it still fits, so a resize does not flash. A surface that still
  // fits in its buffer, and fills at least half of it, is rearranged there: the frame and the
  // main window are made smaller while the program starts, and new memory costs a fault a page.
  if (!s.pixels.empty() && count <= s.pixels.capacity() && count * 2 >= s.pixels.capacity()) {
    relayoutInPlace(s, width, height);
  } else if (!s.pixels.empty()) {
    std::vector<std::uint32_t> resized(count, 0);
    for (int y = 0; y < std::min(height, s.height); ++y)
      std::copy_n(s.pixels.begin() + std::ptrdiff_t(std::size_t(y) * std::size_t(s.width)),
                  std::min(width, s.width),
                  resized.begin() + std::ptrdiff_t(std::size_t(y) * std::size_t(width)));
    s.pixels = std::move(resized);
  }
  s.width = width;
  s.height = height;
  s.fillWidth = std::min(s.fillWidth, width);
  s.fillHeight = std::min(s.fillHeight, height);
}

WindowSurface& materializedSurface(WindowRecord& w) {
  WindowSurface& s = w.surface;
  const size_t count = size_t(s.width) * size_t(s.height);
  if (s.pixels.size() != count) {
    const bool whole = s.fillWidth == s.width && s.fillHeight == s.height;
    s.pixels.assign(count, whole ? s.fill : 0u);
    if (!whole)
      for (int y = 0; y < s.fillHeight; ++y)
        std::fill_n(s.pixels.begin() + std::ptrdiff_t(std::size_t(y) * std::size_t(s.width)),
                    s.fillWidth, s.fill);
  }
  s.fillWidth = s.fillHeight = 0;
  return s;
}

void purgeRemovedHooks(WindowRecord& w) {
  std::erase_if(w.hooks, [](const std::shared_ptr<HookEntry>& h) { return h->removed; });
}

LRESULT deliver(const std::shared_ptr<WindowRecord>& w, UINT msg, WPARAM wParam, LPARAM lParam) {
  struct Depth {
    WindowRecord& w;
    explicit Depth(WindowRecord& r) : w(r) {
      ++w.dispatchDepth;
      ++state().dispatchDepth;
    }
    ~Depth() {
      --state().dispatchDepth;
      if (--w.dispatchDepth == 0)
        purgeRemovedHooks(w);
    }
  } depth(*w);
  // Hooks added while this message runs see only later messages: they go after the first
  // `count`. Nothing is erased from the list while a dispatch of the window runs (removal only
  // marks), so the indexes hold without copying the list for every message.
  const std::size_t count = w->hooks.size();
  const HWND hwnd = w->hwnd;
  LRESULT result = 0;
  for (std::size_t i = count; i-- > 0;) {
    const std::shared_ptr<HookEntry> h = w->hooks[i];
    if (h->removed || !h->hook.before)
      continue;
    bool handled = false;
    h->hook.before(handled, result, hwnd, msg, wParam, lParam);
    if (handled)
      return result;
  }
  result = CallWindowProc(w->procedure, hwnd, msg, wParam, lParam);
  for (std::size_t i = 0; i < count; ++i) {
    const std::shared_ptr<HookEntry> h = w->hooks[i];
    if (!h->removed && h->hook.after)
      h->hook.after(result, hwnd, msg, wParam, lParam);
  }
  return result;
}

} // namespace

Backend& backend() {
  return *state().backend;
}
void setBackend(std::unique_ptr<Backend> b) {
  state().backend = std::move(b);
}

Peer* peerOf(HWND hwnd) {
  auto w = find(hwnd);
  return w ? w->peer.get() : nullptr;
}

WindowSideState* sideState(HWND hwnd) {
  auto w = find(hwnd);
  return w ? &w->side : nullptr;
}

bool takeDialogKey(HWND focus, int virtualKey) {
  WindowSideState* side = sideState(GetAncestorRoot(focus));
  if (!side || !side->dialogKeys)
    return false;
  const DialogKeyHandler handler = side->dialogKeys; // the handler may end its window
  try {
    return handler(focus, virtualKey);
  } catch (...) {
    reportEscapedError("a dialog key");
    return true;
  }
}

SideStateCount sideStateCount() {
  SideStateCount count;
  for (const auto& [hwnd, w] : state().windows) {
    count.regions += w->side.region.has_value();
    count.layers += w->side.layer != nullptr;
    count.cursors += w->side.cursor != 0;
  }
  count.liveLayerStates = LayerState::live();
  return count;
}

void noteGeometry(HWND hwnd, int x, int y, int width, int height) {
  if (auto w = find(hwnd)) {
    w->rect = {x, y, x + width, y + height};
    resizeSurface(*w);
  }
}

RECT recordedRect(HWND hwnd) {
  const auto w = find(hwnd);
  return w ? w->rect : RECT{};
}

void noteVisible(HWND hwnd, bool visible) {
  if (auto w = find(hwnd))
    w->visible = visible;
}

void noteDestroyedByToolkit(HWND hwnd) {
  if (auto w = find(hwnd))
    w->peer.release(); // the toolkit already deleted it
}

LRESULT dispatchToolkit(ToolkitEvent& ev, WPARAM wParam, LPARAM lParam) {
  auto w = find(ev.hwnd);
  if (!w)
    return 0;
  ev.wParam = wParam;
  auto& stack = state().toolkitEvents;
  stack.push_back(&ev);
  LRESULT result = 0;
  try {
    result = deliver(w, ev.msg, wParam, lParam);
  } catch (...) {
    stack.pop_back();
    throw;
  }
  stack.pop_back();
  return result;
}

ToolkitEvent* currentToolkitEvent(HWND hwnd, UINT msg) {
  auto& stack = state().toolkitEvents;
  for (auto it = stack.rbegin(); it != stack.rend(); ++it)
    if ((*it)->hwnd == hwnd && (*it)->msg == msg)
      return *it;
  return nullptr;
}

int dispatchDepth() {
  return state().dispatchDepth;
}

namespace {
std::function<void(std::exception_ptr)>& errorReporter() {
  static std::function<void(std::exception_ptr)> reporter;
  return reporter;
}
} // namespace

void setErrorReporter(std::function<void(std::exception_ptr)> reporter) {
  errorReporter() = std::move(reporter);
}

void reportEscapedError(const char* where) {
  const std::exception_ptr error = std::current_exception();
  try {
    throw;
  } catch (const ProgramEnd&) {
    return; // the program is ending: nothing to report
  } catch (const std::exception& e) {
    std::fprintf(stderr, "sms-client: error in %s: %s\n", where, e.what());
  } catch (...) {
    std::fprintf(stderr, "sms-client: unknown error in %s\n", where);
  }
  static bool reporting = false; // an error inside the report is not reported again
  if (errorReporter() && !reporting) {
    reporting = true;
    try {
      errorReporter()(error);
    } catch (...) {
    }
    reporting = false;
  }
}

} // namespace detail

using detail::find;
using detail::state;

WNDPROC makeWindowProc(WindowProcedure procedure) {
  return std::make_shared<const WindowProcedure>(std::move(procedure));
}

HWND CreateWindowEx(const CreateParams& p) {
  static const bool dcs = (detail::installWindowDCs(), true); // GetDC(window) draws on its surface
  (void)dcs;
  auto& s = state();
  if (p.parent && !find(p.parent))
    return 0;
  auto w = std::make_shared<detail::WindowRecord>();
  w->hwnd = ++s.lastHandle;
  w->parent = p.parent;
  w->owner = p.parent ? 0 : p.owner;
  w->className = p.className;
  w->text = p.text;
  w->style = p.style;
  w->exStyle = p.exStyle;
  w->rect = {p.x, p.y, p.x + std::max(0, p.width), p.y + std::max(0, p.height)};
  w->enabled = (p.style & WS_DISABLED) == 0;
  w->procedure = p.procedure;
  detail::resizeSurface(*w);
  s.windows[w->hwnd] = w;
  if (p.parent)
    find(p.parent)->children.push_back(w->hwnd);
  w->peer = s.backend->createPeer(w->hwnd, p);
  if (w->peer) {
    w->peer->setGeometry(p.x, p.y, std::max(0, p.width), std::max(0, p.height));
    w->peer->setEnabled(w->enabled);
  }
  SendMessage(w->hwnd, WM_CREATE, 0, 0);
  if (p.style & WS_VISIBLE)
    ShowWindow(w->hwnd, SW_SHOW);
  return w->hwnd;
}

bool DestroyWindow(HWND hwnd) {
  auto w = find(hwnd);
  if (!w || !w->alive)
    return false;
  w->alive = false;
  SendMessage(hwnd, WM_DESTROY, 0, 0);
  for (HWND child : std::vector<HWND>(w->children))
    DestroyWindow(child);
  for (const auto& t : w->timers)
    state().backend->stopTimer(t.backendTimer);
  w->timers.clear();
  if (auto parent = find(w->parent))
    std::erase(parent->children, hwnd);
  if (state().capture == hwnd)
    state().capture = 0;
  std::erase_if(state().posted, [hwnd](const detail::PostedMessage& m) { return m.hwnd == hwnd; });
  state().windows.erase(hwnd);
  w->peer.reset();
  // A running dispatch may still hold the record: its side state goes now all the same.
  w->side = {};
  return true;
}

bool IsWindow(HWND hwnd) {
  return hwnd != 0 && find(hwnd) != nullptr;
}

WNDPROC GetWindowProc(HWND hwnd) {
  auto w = find(hwnd);
  return w ? w->procedure : nullptr;
}

WNDPROC SetWindowProc(HWND hwnd, WNDPROC procedure) {
  auto w = find(hwnd);
  if (!w)
    return nullptr;
  std::swap(w->procedure, procedure);
  return procedure;
}

LRESULT CallWindowProc(const WNDPROC& procedure, HWND hwnd, UINT msg, WPARAM wParam,
                       LPARAM lParam) {
  if (procedure && *procedure)
    return (*procedure)(hwnd, msg, wParam, lParam);
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto w = find(hwnd);
  if (!w)
    return 0;
  if (msg == WM_SYSCHAR && w->parent) {
    // Access keys belong to the window that holds the control.
    if (auto* ev = detail::currentToolkitEvent(hwnd, msg))
      ev->defaultReached = false;
    return SendMessage(w->parent, msg, wParam, lParam);
  }
  if (auto* ev = detail::currentToolkitEvent(hwnd, msg)) {
    ev->defaultReached = true;
    ev->wParam = wParam;
    return 0;
  }
  switch (msg) {
  case WM_CLOSE:
    DestroyWindow(hwnd);
    return 0;
  case WM_SETTEXT:
    return 0;
  case WM_NCLBUTTONDOWN:
    return detail::nonClientButtonDown(hwnd, wParam, lParam);
  default:
    break;
  }
  if (w->peer)
    return w->peer->classDefault(msg, wParam, lParam);
  return 0;
}

LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto w = find(hwnd);
  if (!w)
    return 0;
  return detail::deliver(w, msg, wParam, lParam);
}

bool PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!IsWindow(hwnd))
    return false;
  auto& s = state();
  const bool wasEmpty = s.posted.empty();
  s.posted.push_back({hwnd, msg, wParam, lParam});
  if (wasEmpty)
    s.backend->schedulePostedMessages();
  return true;
}

void dispatchPostedMessages() {
  auto& s = state();
  // Messages posted while these run wait for the next round, as a message loop would do.
  std::deque<detail::PostedMessage> batch;
  batch.swap(s.posted);
  for (const auto& m : batch) {
    try {
      SendMessage(m.hwnd, m.msg, m.wParam, m.lParam);
    } catch (...) {
      detail::reportEscapedError("a posted message");
    }
  }
  if (!s.posted.empty())
    s.backend->schedulePostedMessages();
}

HookHandle::HookHandle(HookHandle&& other) noexcept : hwnd_(other.hwnd_), id_(other.id_) {
  other.id_ = 0;
}

HookHandle& HookHandle::operator=(HookHandle&& other) noexcept {
  if (this != &other) {
    reset();
    hwnd_ = other.hwnd_;
    id_ = other.id_;
    other.id_ = 0;
  }
  return *this;
}

HookHandle::~HookHandle() {
  reset();
}

void HookHandle::reset() {
  if (!id_)
    return;
  if (auto w = find(hwnd_)) {
    for (auto& h : w->hooks)
      if (h->id == id_)
        h->removed = true;
    if (w->dispatchDepth == 0)
      detail::purgeRemovedHooks(*w);
  }
  id_ = 0;
}

HookHandle addMessageHook(HWND hwnd, MessageHook hook) {
  auto w = find(hwnd);
  if (!w)
    return {};
  auto entry = std::make_shared<detail::HookEntry>();
  entry->id = ++state().lastHookId;
  entry->hook = std::move(hook);
  w->hooks.push_back(entry);
  return HookHandle(hwnd, entry->id);
}

HWND GetParent(HWND hwnd) {
  auto w = find(hwnd);
  return w ? w->parent : 0;
}

std::vector<HWND> childWindows(HWND hwnd) {
  auto w = find(hwnd);
  return w ? w->children : std::vector<HWND>();
}

HWND childWindowAt(HWND hwnd, POINT& point) {
  auto w = find(hwnd);
  while (w) {
    std::shared_ptr<detail::WindowRecord> hit;
    for (auto it = w->children.rbegin(); it != w->children.rend() && !hit; ++it) {
      auto c = find(*it);
      if (c && c->visible && point.x >= c->rect.left && point.x < c->rect.right &&
          point.y >= c->rect.top && point.y < c->rect.bottom)
        hit = c;
    }
    if (!hit)
      return w->hwnd;
    point.x -= hit->rect.left;
    point.y -= hit->rect.top;
    w = hit;
  }
  return 0;
}

HWND GetAncestorRoot(HWND hwnd) {
  auto w = find(hwnd);
  while (w && w->parent)
    w = find(w->parent);
  return w ? w->hwnd : 0;
}

bool IsChild(HWND parent, HWND hwnd) {
  for (HWND p = GetParent(hwnd); p; p = GetParent(p))
    if (p == parent)
      return true;
  return false;
}

std::u16string GetClassName(HWND hwnd) {
  auto w = find(hwnd);
  return w ? w->className : std::u16string();
}

std::uint32_t GetWindowStyle(HWND hwnd) {
  auto w = find(hwnd);
  return w ? w->style : 0;
}

std::uint32_t GetWindowExStyle(HWND hwnd) {
  auto w = find(hwnd);
  return w ? w->exStyle : 0;
}

void detail::setWindowStyles(HWND hwnd, std::uint32_t style, std::uint32_t exStyle) {
  if (auto w = find(hwnd)) {
    w->style = style;
    w->exStyle = exStyle;
  }
}

std::u16string GetWindowText(HWND hwnd) {
  auto w = find(hwnd);
  if (!w)
    return {};
  if (w->peer && w->peer->ownsText())
    return w->peer->text();
  return w->text;
}

bool SetWindowText(HWND hwnd, const std::u16string& text) {
  auto w = find(hwnd);
  if (!w)
    return false;
  w->text = text;
  if (w->peer)
    w->peer->setText(text);
  return true;
}

namespace {

std::vector<std::shared_ptr<detail::WindowRecord>> ownedBy(HWND owner) {
  std::vector<std::shared_ptr<detail::WindowRecord>> owned;
  for (const auto& [h, other] : detail::state().windows)
    if (owner && other->owner == owner && other->peer)
      owned.push_back(other);
  std::sort(owned.begin(), owned.end(),
            [](const auto& a, const auto& b) { return a->hwnd < b->hwnd; });
  return owned;
}

// An owned window is on the screen only while its owner is, shown and not minimised. So the
// window manager always meets the owner first and keeps the owned window above it, and the two
// minimise and come back as one whoever minimised them.
bool ownerOnScreen(const detail::WindowRecord& w) {
  auto owner = find(w.owner);
  return !owner || (owner->visible && !(owner->peer && owner->peer->isMinimized()));
}

bool onScreen(const detail::WindowRecord& w) {
  return w.visible && !w.iconic && ownerOnScreen(w);
}

// Owned windows stay above their owner, also where no window manager keeps them there.
void raiseOwned(HWND owner) {
  for (const auto& o : ownedBy(owner))
    if (o->peer && onScreen(*o))
      o->peer->raise();
}

// Brings the owned windows' toolkit side in line with their owner's state; an owner that comes
// back brings back those minimised with it.
void followOwner(HWND owner) {
  auto w = find(owner);
  if (!w)
    return;
  const bool ownerShown = w->visible && !(w->peer && w->peer->isMinimized());
  for (const auto& o : ownedBy(owner)) {
    if (ownerShown)
      o->iconic = false;
    if (o->peer)
      o->peer->setVisible(onScreen(*o));
  }
  if (ownerShown)
    raiseOwned(owner);
}

// The tracking size a top-level window's procedure allows (WM_GETMINMAXINFO), handed to the
// toolkit for the user's resizing as well; a minimum above the maximum gives way to it.
// A window with a title bar but no sizing border is not resized by the user: the window manager
// is told so by limits equal to its size (and then offers no maximise box either).
// A window with no border at all (nor system menu) is sized only by code, so it is fixed too.
bool fixedBorder(const detail::WindowRecord& w) {
  if (w.style & WS_THICKFRAME)
    return false;
  return (w.style & WS_CAPTION) == WS_CAPTION || !(w.style & (WS_CAPTION | WS_SYSMENU));
}

void fixUserSize(detail::WindowRecord& w, int width, int height) {
  if (w.peer && fixedBorder(w))
    w.peer->setSizeLimits({width, height}, {width, height});
}

std::pair<POINT, POINT> trackingLimits(HWND hwnd) {
  const MINMAXINFO info = GetMinMaxInfo(hwnd);
  const POINT max{std::max(0, info.ptMaxTrackSize.x), std::max(0, info.ptMaxTrackSize.y)};
  const POINT min{std::clamp(info.ptMinTrackSize.x, 0, max.x),
                  std::clamp(info.ptMinTrackSize.y, 0, max.y)};
  if (auto w = find(hwnd); w && w->peer) {
    if (fixedBorder(*w))
      fixUserSize(*w, w->rect.width(), w->rect.height());
    else
      w->peer->setSizeLimits(min, max);
  }
  return {min, max};
}

} // namespace

namespace detail {
void noteWindowState(HWND hwnd) {
  followOwner(hwnd);
}
void noteActivated(HWND hwnd) {
  // The program's windows come forward as one, as an owned window brings its owner along: the
  // owner goes right under it, so that no other window lies between them.
  if (auto w = find(hwnd); w && w->peer)
    if (auto owner = find(w->owner); owner && owner->peer && onScreen(*owner))
      owner->peer->stackUnder(*w->peer);
  raiseOwned(hwnd);
}
} // namespace detail

bool ShowWindow(HWND hwnd, int command) {
  auto w = find(hwnd);
  if (!w)
    return false;
  const bool was = w->visible;
  const bool show = command != SW_HIDE;
  const bool minimize = command == SW_MINIMIZE || command == SW_SHOWMINIMIZED;
  if (show != was)
    SendMessage(hwnd, WM_SHOWWINDOW, show ? 1 : 0, 0);
  w = find(hwnd);
  if (!w)
    return was;
  w->visible = show;
  if (show && !was && !w->parent) {
    trackingLimits(hwnd);
    if (!(w = find(hwnd)))
      return was;
  }
  if (w->owner) {
    // Minimised alone it leaves the screen: there is no taskbar button to bring it back by, so
    // it comes back when shown again or when its owner comes back.
    w->iconic = show && minimize;
    if (w->peer)
      w->peer->setVisible(onScreen(*w));
  } else if (w->peer) {
    if (minimize)
      w->peer->showMinimized();
    else
      w->peer->setVisible(show);
  }
  if (!w->parent)
    followOwner(hwnd);
  return was;
}

bool IsWindowVisible(HWND hwnd) {
  for (auto w = find(hwnd); w; w = find(w->parent)) {
    if (!w->visible)
      return false;
    if (!w->parent)
      return true;
  }
  return false;
}

bool EnableWindow(HWND hwnd, bool enable) {
  auto w = find(hwnd);
  if (!w)
    return false;
  const bool wasDisabled = !w->enabled;
  if (w->enabled != enable) {
    w->enabled = enable;
    if (w->peer)
      w->peer->setEnabled(enable);
    SendMessage(hwnd, WM_ENABLE, enable ? 1 : 0, 0);
  }
  return wasDisabled;
}

bool IsWindowEnabled(HWND hwnd) {
  auto w = find(hwnd);
  return w && w->enabled;
}

bool SetForegroundWindow(HWND hwnd) {
  auto w = find(GetAncestorRoot(hwnd));
  if (!w)
    return false;
  if (w->peer)
    w->peer->raise();
  state().backend->activate(w->hwnd);
  raiseOwned(w->hwnd);
  return true;
}

bool SetWindowOwner(HWND hwnd, HWND owner) {
  auto w = find(hwnd);
  if (!w || w->parent || owner == hwnd)
    return false;
  if (w->owner == owner)
    return true;
  w->owner = owner;
  w->iconic = false;
  if (w->peer) {
    w->peer->setOwner(detail::peerOf(owner));
    w->peer->setVisible(onScreen(*w));
  }
  return true;
}

bool IsIconic(HWND hwnd) {
  auto w = find(hwnd);
  if (!w)
    return false;
  if (w->owner)
    return w->iconic;
  return w->peer && w->peer->isMinimized();
}

void setDialogKeyHandler(HWND root, DialogKeyHandler handler) {
  if (detail::WindowSideState* side = detail::sideState(root))
    side->dialogKeys = std::move(handler);
}

bool MoveWindow(HWND hwnd, int x, int y, int width, int height, bool repaint) {
  auto w = find(hwnd);
  if (!w)
    return false;
  width = std::max(0, width);
  height = std::max(0, height);
  if (!w->parent && !IsIconic(hwnd) && (w->rect.width() != width || w->rect.height() != height)) {
    const auto [min, max] = trackingLimits(hwnd);
    w = find(hwnd); // the window's procedure may have ended it
    if (!w)
      return false;
    width = std::clamp(width, min.x, max.x);
    height = std::clamp(height, min.y, max.y);
  }
  const bool sized = w->rect.width() != width || w->rect.height() != height;
  const bool moved = w->rect.left != x || w->rect.top != y;
  w->rect = {x, y, x + width, y + height};
  detail::resizeSurface(*w);
  if (!w->parent && sized)
    fixUserSize(*w, width, height); // before the toolkit's geometry, which keeps to the limits
  if (w->peer)
    w->peer->setGeometry(x, y, width, height);
  // Told at once, shown or not: the toolkit's own report of this move finds the place taken.
  if (moved && IsWindow(hwnd))
    SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(x, y));
  // The toolkit's own resize report finds the rectangle already taken, so the size change is
  // told here, for shown and headless windows alike.
  if (sized && IsWindow(hwnd))
    SendMessage(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(width, height));
  if (repaint)
    InvalidateRect(hwnd);
  return true;
}

RECT GetWindowRect(HWND hwnd) {
  auto w = find(hwnd);
  if (!w)
    return {};
  POINT origin{0, 0};
  ClientToScreen(hwnd, origin);
  return {origin.x, origin.y, origin.x + w->rect.width(), origin.y + w->rect.height()};
}

RECT GetClientRect(HWND hwnd) {
  auto w = find(hwnd);
  return w ? RECT{0, 0, w->rect.width(), w->rect.height()} : RECT{};
}

bool ClientToScreen(HWND hwnd, POINT& point) {
  auto w = find(hwnd);
  if (!w)
    return false;
  if (w->peer) {
    point = w->peer->mapToScreen(point);
    return true;
  }
  for (; w; w = find(w->parent)) {
    point.x += w->rect.left;
    point.y += w->rect.top;
  }
  return true;
}

bool ScreenToClient(HWND hwnd, POINT& point) {
  POINT origin{0, 0};
  if (!ClientToScreen(hwnd, origin))
    return false;
  point.x -= origin.x;
  point.y -= origin.y;
  return true;
}

HWND WindowFromPoint(POINT screenPoint) {
  return state().backend->windowAt(screenPoint);
}

bool InvalidateRect(HWND hwnd) {
  auto w = find(hwnd);
  if (!w)
    return false;
  // Drawn while the window handles its own paint: this paint shows it already, and asking for
  // another would repaint the window again and again.
  if (detail::currentToolkitEvent(hwnd, WM_PAINT))
    return true;
  if (w->peer)
    w->peer->update();
  return true;
}

bool UpdateWindow(HWND hwnd) {
  return InvalidateRect(hwnd);
}

HWND SetFocus(HWND hwnd) {
  const HWND previous = GetFocus();
  auto w = find(hwnd);
  if (!w)
    return previous;
  if (w->peer)
    w->peer->setFocus();
  else if (auto* headless = dynamic_cast<detail::HeadlessBackend*>(state().backend.get())) {
    headless->focus_ = hwnd;
    if (previous)
      SendMessage(previous, WM_KILLFOCUS, hwnd, 0);
    SendMessage(hwnd, WM_SETFOCUS, previous, 0);
  }
  return previous;
}

HWND GetFocus() {
  return state().backend->focusWindow();
}
HWND GetActiveWindow() {
  return state().backend->activeWindow();
}

HWND SetCapture(HWND hwnd) {
  const HWND previous = state().capture;
  if (IsWindow(hwnd))
    state().capture = hwnd;
  return previous;
}

bool ReleaseCapture() {
  state().capture = 0;
  return true;
}

HWND GetCapture() {
  return state().capture;
}

bool TrackMouseLeave(HWND hwnd) {
  auto w = find(hwnd);
  if (!w)
    return false;
  w->trackingLeave = true;
  return true;
}

namespace detail {
// The bridge asks this when the cursor left a window: true once per arming.
bool takeMouseLeave(HWND hwnd) {
  auto w = find(hwnd);
  if (!w || !w->trackingLeave)
    return false;
  w->trackingLeave = false;
  return true;
}
HCURSOR currentCursor() {
  return state().cursor;
}
} // namespace detail

std::uintptr_t SetTimer(HWND hwnd, std::uintptr_t id, unsigned ms) {
  auto w = find(hwnd);
  if (!w)
    return 0;
  KillTimer(hwnd, id);
  // The original platform's timers tick at its clock resolution, about 15.6 ms: a shorter
  // interval fires at that pace, so a 1 ms timer does not poll a thousand times a second.
  constexpr unsigned kTimerResolutionMs = 16;
  const int timer = state().backend->startTimer(std::max(kTimerResolutionMs, ms), [hwnd, id] {
    try {
      SendMessage(hwnd, WM_TIMER, id, 0);
    } catch (...) {
      detail::reportEscapedError("a timer");
    }
  });
  w->timers.push_back({id, timer});
  return id ? id : 1;
}

bool KillTimer(HWND hwnd, std::uintptr_t id) {
  auto w = find(hwnd);
  if (!w)
    return false;
  auto it = std::find_if(w->timers.begin(), w->timers.end(),
                         [id](const detail::TimerEntry& t) { return t.id == id; });
  if (it == w->timers.end())
    return false;
  state().backend->stopTimer(it->backendTimer);
  w->timers.erase(it);
  return true;
}

HCURSOR LoadCursor(int id) {
  switch (id) {
  case IDC_ARROW:
  case IDC_IBEAM:
  case IDC_WAIT:
  case IDC_HAND:
    return HCURSOR(id);
  default:
    return 0;
  }
}

HCURSOR SetCursor(HCURSOR cursor) {
  const HCURSOR previous = state().cursor;
  state().cursor = cursor;
  HWND target = GetCapture();
  if (!target)
    target = WindowFromPoint(GetCursorPos());
  if (auto w = find(target); w && w->peer)
    w->peer->setCursor(cursor);
  return previous;
}

void setWindowCursor(HWND hwnd, HCURSOR cursor) {
  auto w = find(hwnd);
  if (!w)
    return;
  w->side.cursor = cursor;
  if (w->peer)
    w->peer->setCursor(cursor);
}

POINT GetCursorPos() {
  return state().backend->cursorPos();
}

int GetSystemMetrics(int index) {
  const RECT r = state().backend->screenRect();
  switch (index) {
  case SM_CXSCREEN:
    return r.width();
  case SM_CYSCREEN:
    return r.height();
  default:
    return 0;
  }
}

RECT workArea() {
  return state().backend->workArea();
}

WindowSurface* windowSurface(HWND hwnd) {
  auto w = find(hwnd);
  return w ? &detail::materializedSurface(*w) : nullptr;
}

const WindowSurface* peekWindowSurface(HWND hwnd) {
  auto w = find(hwnd);
  return w ? &w->surface : nullptr;
}

void fillWindowSurface(HWND hwnd, std::uint32_t pixel) {
  auto w = find(hwnd);
  if (!w)
    return;
  WindowSurface& s = w->surface;
  if (s.holdsPixels() || (pixel >> 24) != 0xFF) {
    WindowSurface& made = detail::materializedSurface(*w);
    std::fill(made.pixels.begin(), made.pixels.end(), pixel);
  } else {
    s.fill = pixel;
    s.fillWidth = s.width;
    s.fillHeight = s.height;
  }
  InvalidateRect(hwnd);
}

} // namespace win
