#include "platform/window/busy_wait.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QObject>

#include <atomic>
#include <exception>
#include <thread>

namespace win {
namespace {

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
  // The busy cursor over every window of the program for the wait, as under a modal wait. Made
  // once the work has started: reading it from the cursor theme takes longer than a request on
  // a near server, and now the two run side by side.
  const bool cursor = qobject_cast<QGuiApplication*>(app) != nullptr;
  if (cursor)
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  while (!done)
    loop.exec();
  worker.join();
  --waitDepth();
  if (cursor)
    QGuiApplication::restoreOverrideCursor();
  app->removeEventFilter(&dropper);
  if (failure)
    std::rethrow_exception(failure);
}

} // namespace win
