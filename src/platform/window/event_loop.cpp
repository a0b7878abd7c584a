// The program's event loop and the layer's posted messages riding on it.
#include "platform/window/application.h"
#include "platform/window/window.h"

#include <QApplication>

namespace win {
namespace {

bool& loopRunning() {
  static bool running = false;
  return running;
}

} // namespace

int runEventLoop() {
  useQt();
  loopRunning() = true;
  const int code = QApplication::exec();
  loopRunning() = false;
  return code;
}

void quitEventLoop(int code) {
  if (QCoreApplication::instance())
    QCoreApplication::exit(code);
}

bool eventLoopRunning() {
  return loopRunning();
}

void processEvents() {
  if (!QCoreApplication::instance())
    return;
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  dispatchPostedMessages();
}

} // namespace win
