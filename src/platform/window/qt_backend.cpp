// The backend over Qt: peers by class name, timers, the posted-message queue's wake-up, the
// screen, the cursor, focus and activation.
#include "platform/kernel/heap_warm_up.h"
#include "platform/qt/qt_font.h"
#include "platform/qt/qt_peer.h"
#include "platform/qt/x11_requests.h"
#include "platform/window/application.h"
#include "platform/window/qt_widget.h"

#include <QApplication>
#include <QCursor>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <map>

namespace win {
namespace detail {
namespace {

QtPeer* qtPeerOf(HWND hwnd) {
  return dynamic_cast<QtPeer*>(peerOf(hwnd));
}

std::unique_ptr<QtPeer> makePeer(HWND hwnd, const CreateParams& p, QWidget* parent) {
  const std::u16string cls = QString::fromStdU16String(p.className).toUpper().toStdU16String();
  if (cls == u"EDIT")
    return makeEditPeer(hwnd, p, parent);
  if (cls == u"BUTTON")
    return makeButtonPeer(hwnd, p, parent);
  if (cls == u"STATIC")
    return makeStaticPeer(hwnd, p, parent);
  if (cls == u"LISTBOX")
    return makeListPeer(hwnd, p, parent);
  return makePlainPeer(hwnd, p, parent);
}

class QtBackend final : public Backend {
public:
  std::unique_ptr<Peer> createPeer(HWND hwnd, const CreateParams& p) override {
    QWidget* parent = nullptr;
    if (QtPeer* pp = qtPeerOf(p.parent ? p.parent : p.owner))
      parent = pp->widget();
    std::unique_ptr<QtPeer> peer = makePeer(hwnd, p, parent);
    QWidget* w = peer->widget();
    if (!p.parent) {
      Qt::WindowFlags flags = Qt::Window;
      flags |= titleBarFlags(p.style);
      if (p.exStyle & WS_EX_TOOLWINDOW)
        flags |= Qt::Tool;
      w->setWindowFlags(flags);
      w->setWindowTitle(QString::fromStdU16String(p.text));
    }
    w->hide();
    return peer;
  }
  int startTimer(unsigned ms, std::function<void()> onTimeout) override {
    auto* t = new QTimer(qApp);
    // Never early, as the platform's window timers: a coarse timer may fire up to 5 % before
    // its time, and a step waiting for its delay would then wait a whole period more.
    t->setTimerType(Qt::PreciseTimer);
    t->setInterval(int(ms));
    QObject::connect(t, &QTimer::timeout, t, std::move(onTimeout));
    t->start();
    timers_[++lastTimer_] = t;
    return lastTimer_;
  }
  void stopTimer(int timer) override {
    auto it = timers_.find(timer);
    if (it == timers_.end())
      return;
    if (it->second) {
      it->second->stop();
      it->second->deleteLater(); // it may be inside its own timeout
    }
    timers_.erase(it);
  }
  void schedulePostedMessages() override {
    QMetaObject::invokeMethod(
        qApp, [] { dispatchPostedMessages(); }, Qt::QueuedConnection);
  }
  POINT cursorPos() const override {
    const QPoint p = QCursor::pos();
    return {p.x(), p.y()};
  }
  RECT screenRect() const override {
    const QRect r = QGuiApplication::primaryScreen()->geometry();
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
  }
  RECT workArea() const override {
    const QRect r = QGuiApplication::primaryScreen()->availableGeometry();
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
  }
  HWND windowAt(POINT p) const override {
    return hwndOfWidget(QApplication::widgetAt(QPoint(p.x, p.y)));
  }
  HWND focusWindow() const override { return hwndOfWidget(QApplication::focusWidget()); }
  HWND activeWindow() const override { return hwndOfWidget(QApplication::activeWindow()); }
  void activate(HWND hwnd) override {
    if (QtPeer* pp = qtPeerOf(hwnd); pp && pp->widget())
      pp->widget()->activateWindow();
  }

private:
  std::map<int, QPointer<QTimer>> timers_;
  int lastTimer_ = 0;
};

// Without a session bus (none named, none at the usual place), the toolkit's first look for one
// has the bus library fork a dbus-launch in the middle of the start, and every page written after
// it is copied once more. A bus address that names no bus makes that look fail at once instead.
void keepOffAbsentSessionBus() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address && *address)
    return;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::error_code ec;
  if (runtime && *runtime && std::filesystem::exists(std::filesystem::path(runtime) / "bus", ec))
    return;
  ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
}

} // namespace
} // namespace detail

QWidget* widgetOfWindow(HWND hwnd) {
  detail::QtPeer* pp = detail::qtPeerOf(hwnd);
  return pp ? pp->widget() : nullptr;
}

void useQt() {
  if (usingQt())
    return;
  if (!QApplication::instance()) {
    static int argc = 1;
    static char name[] = "sms-client";
    static char* argv[] = {name, nullptr};
    detail::startHeapWarmUp();
    detail::startFontConfigurationLoad();
    detail::keepOffAbsentSessionBus();
    // Outlives every window: it is never destroyed, so no widget ever outlives it.
    auto* app = new QApplication(argc, argv);
    app->setQuitOnLastWindowClosed(false);
  }
  detail::setBackend(std::make_unique<detail::QtBackend>());
  detail::x11::followWindowManagerFrames();
}

void useOffscreenGui() {
  if (QCoreApplication::instance())
    return;
  // The command line's platform wins over QT_QPA_PLATFORM, so no display is ever needed.
  static int argc = 3;
  static char name[] = "sms-offscreen", option[] = "-platform", platform[] = "offscreen";
  static char* argv[] = {name, option, platform, nullptr};
  // Never destroyed, like the program's own: pictures drawn until exit keep their fonts.
  static QGuiApplication* const app = new QGuiApplication(argc, argv);
  (void)app;
}

bool usingQt() {
  return dynamic_cast<detail::QtBackend*>(&detail::backend()) != nullptr;
}

} // namespace win
