#include "platform/window/busy_wait.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QObject>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <exception>
#include <thread>

namespace win {
namespace {

// How long a wait goes on before the busy cursor shows.
constexpr std::chrono::milliseconds kBusyCursorDelay{100};

int& waitDepth() {
  static int depth = 0;
  return depth;
}

bool isUserInput(const QEvent* e) {
  switch (e->type()) {
  case QEvent::MouseButtonPress:
  case QEvent::MouseButtonRelease:
  case QEvent::MouseButtonDblClick:
  case QEvent::MouseMove:
  case QEvent::Wheel:
  case QEvent::KeyPress:
  case QEvent::KeyRelease:
  case QEvent::ShortcutOverride:
  case QEvent::Shortcut:
  case QEvent::InputMethod:
  case QEvent::ContextMenu:
  case QEvent::TouchBegin:
  case QEvent::TouchUpdate:
  case QEvent::TouchEnd:
  case QEvent::TouchCancel:
  case QEvent::TabletPress:
  case QEvent::TabletMove:
  case QEvent::TabletRelease:
  case QEvent::NonClientAreaMouseButtonPress:
  case QEvent::NonClientAreaMouseButtonRelease:
  case QEvent::NonClientAreaMouseButtonDblClick:
  case QEvent::Drop:
    return true;
  case QEvent::Close:
    // The window manager's close button is input too; closing from code still works.
    return e->spontaneous();
  default:
    return false;
  }
}

// Swallows user input for every object while installed on the application.
class InputDropper : public QObject {
public:
  bool eventFilter(QObject*, QEvent* e) override {
    if (!isUserInput(e))
      return false;
    if (e->type() == QEvent::Close)
      e->ignore();
    return true;
  }
};

} // namespace

bool busyWaiting() {
  return waitDepth() > 0;
}

void waitWhileBusy(const std::function<void()>& work) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) {
    work();
    return;
  }
  std::exception_ptr failure;
  std::atomic<bool> done{false};
  QEventLoop loop;
  InputDropper dropper;
  app->installEventFilter(&dropper);
  ++waitDepth();
  std::thread worker([&] {
    try {
      work();
    } catch (...) {
      failure = std::current_exception();
    }
    done = true;
    // Queued, so it lands even when the loop has not started yet.
    QMetaObject::invokeMethod(
        &loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
  });
  // The busy cursor over every window of the program, as under a modal wait, once the wait has
  // lasted long enough to be seen. A request to a near server ends sooner than the animated
  // cursor is read from the theme, and a cursor shown for a few milliseconds is only a flicker.
  bool cursor = false;
  QTimer showCursor;
  if (qobject_cast<QGuiApplication*>(app)) {
    showCursor.setSingleShot(true);
    QObject::connect(&showCursor, &QTimer::timeout, [&] {
      if (done)
        return;
      QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
      cursor = true;
    });
    showCursor.start(kBusyCursorDelay);
  }
  while (!done)
    loop.exec();
  showCursor.stop();
  worker.join();
  --waitDepth();
  if (cursor)
    QGuiApplication::restoreOverrideCursor();
  app->removeEventFilter(&dropper);
  if (failure)
    std::rethrow_exception(failure);
}

} // namespace win
