// The window manager's frames around the toolkit's top-level windows. A reparenting manager
// moves a window by moving its frame, and tells the window only as it pleases: openbox says
// nothing until the button of a drag goes up, so the toolkit, and every window kept beside the
// moved one, stays behind for the whole drag. The layer watches each frame (any client may ask for
// another's structure events) and tells the toolkit of each move it has not heard of.
#include "platform/qt/x11_requests.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QWindow>

#include <deque>
#include <map>

namespace win::detail::x11 {
namespace {

constexpr std::uint8_t kDestroyNotify = 17;
constexpr std::uint8_t kReparentNotify = 21;
constexpr std::uint8_t kConfigureNotify = 22;
constexpr std::uint8_t kSentBit = 0x80; // the event came from a client, not from the server

// The leading fields of the three events, as the X protocol lays them out.
struct EventHead {
  std::uint8_t responseType, pad;
  std::uint16_t sequence;
  std::uint32_t event, window;
};
struct ConfigureEvent {
  EventHead head;
  std::uint32_t aboveSibling;
  std::int16_t x, y;
};

using Place = std::pair<int, int>;

QWindow* toolkitWindow(std::uint32_t id) {
  for (QWindow* w : QGuiApplication::topLevelWindows())
    if (w->handle() && w->winId() == id) // handle() first: winId() would create a native window
      return w;
  return nullptr;
}

Place placeOf(const QWindow& w) {
  return {w.x(), w.y()};
}

class FrameWatch final : public QAbstractNativeEventFilter {
public:
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t")
      return false;
    const auto& head = *static_cast<const EventHead*>(message);
    // Only events about the window itself (StructureNotify), not about a child of it.
    if (head.event != head.window)
      return false;
    switch (head.responseType & ~kSentBit) {
    case kReparentNotify:
      if (const auto frame = frames_.find(head.window); frame != frames_.end())
        watch(frame->second); // the frame went into another: the outermost one counts
      else if (toolkitWindow(head.window))
        watch(head.window);
      break;
    case kConfigureNotify:
      if (const auto frame = frames_.find(head.window); frame != frames_.end())
        frameMoved(frame->second);
      else if (const auto client = clients_.find(head.window); client != clients_.end())
        toldDirectly(client->second, *static_cast<const ConfigureEvent*>(message));
      break;
    case kDestroyNotify:
      if (const auto frame = frames_.find(head.window); frame != frames_.end())
        unwatch(frame->second);
      else
        unwatch(head.window);
      break;
    }
    return false; // the toolkit handles its windows' events as ever
  }

private:
  struct Client {
    std::uint32_t frame = 0;
    // Where the toolkit last heard the window is, from the server, the manager or the layer;
    // unknown until it has.
    std::optional<Place> heard;
    // Places the layer told the toolkit that it has not read yet, oldest first.
    std::deque<Place> told;
  };

  // A window put in a frame of the manager's, or back on the root window (the manager left, or
  // the window was withdrawn); a manager that starts or restarts later frames it again.
  void watch(std::uint32_t client) {
    unwatch(client);
    const std::optional<std::uint32_t> frame = topLevelAncestor(client);
    if (!frame || *frame == client || frames_.count(*frame) || !selectStructureEvents(*frame, true))
      return;
    frames_[*frame] = client;
    clients_[client] = {*frame, rootPosition(client), {}};
  }

  void unwatch(std::uint32_t client) {
    const auto c = clients_.find(client);
    if (c == clients_.end())
      return;
    frames_.erase(c->second.frame);
    selectStructureEvents(c->second.frame, false); // quietly refused when the frame is gone
    clients_.erase(c);
  }

  // A ConfigureNotify on the window itself: the manager's word (sent, in screen coordinates) or
  // the server's (relative to the frame, so the toolkit asks where the window is now).
  void toldDirectly(Client& c, const ConfigureEvent& e) {
    if (!(e.head.responseType & kSentBit)) {
      c.heard = rootPosition(e.head.window);
      return;
    }
    const Place place{e.x, e.y};
    if (!c.told.empty() && c.told.front() == place)
      c.told.pop_front();
    c.heard = place;
  }

  void frameMoved(std::uint32_t client) {
    Client& c = clients_[client];
    const QWindow* w = toolkitWindow(client);
    const std::optional<Place> now = rootPosition(client);
    if (!w || !now)
      return;
    if (!c.told.empty()) {
      // The toolkit is still to hear where the window went: it hears the newest place next.
      if (c.told.back() != *now)
        tell(client, c, *now, *w);
      return;
    }
    const Place believed = placeOf(*w);
    if (believed == *now) {
      c.heard = *now;
      return;
    }
    // The program moved the window since the toolkit last heard of it: the frame's moves until
    // then are the manager carrying out that request, or an older one, and the manager answers
    // it itself.
    if (c.heard != believed)
      return;
    tell(client, c, *now, *w);
  }

  static void tell(std::uint32_t client, Client& c, Place place, const QWindow& w) {
    if (!reportPlace(client, place.first, place.second, w.width(), w.height()))
      return;
    c.told.push_back(place);
    if (c.told.size() > 64) // never read back (the toolkit dropped them): forget the oldest
      c.told.pop_front();
  }

  std::map<std::uint32_t, Client> clients_;       // by the toolkit's window
  std::map<std::uint32_t, std::uint32_t> frames_; // the frame's window to the toolkit's
};

} // namespace

void followWindowManagerFrames() {
  if (!connected())
    return;
  static FrameWatch* const watch = [] {
    auto* w = new FrameWatch; // lives as long as the application, which is never destroyed
    qApp->installNativeEventFilter(w);
    return w;
  }();
  (void)watch;
}

} // namespace win::detail::x11
