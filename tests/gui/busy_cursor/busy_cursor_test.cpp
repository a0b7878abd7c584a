// A wait shows the busy cursor only once it has lasted long enough to be seen, and never leaves
// it behind.
#include "platform/window/application.h"
#include "platform/window/busy_wait.h"

#include <QCursor>
#include <QGuiApplication>
#include <QObject>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;

TEST(BusyCursor, ShowsOnlyForAWaitLongEnoughToBeSeen) {
  win::useQt();
  struct Case {
    std::chrono::milliseconds work;
    bool shown;
  };
  for (const Case c : {Case{30ms, false}, Case{400ms, true}}) {
    SCOPED_TRACE(c.work.count());
    bool seen = false;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
      const QCursor* cursor = QGuiApplication::overrideCursor();
      seen = seen || (cursor && cursor->shape() == Qt::WaitCursor);
    });
    look.start(5);
    win::waitWhileBusy([&] { std::this_thread::sleep_for(c.work); });
    look.stop();
    EXPECT_EQ(seen, c.shown);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the busy cursor stayed";
  }
}

} // namespace
