// A request to a server that never answers, or trickles, keeps the window painting and its
// timers running, drops what the user does meanwhile, shows the busy cursor and ends by its
// deadline with the no-code box, like any lost connection.
#include "e2e/main_window/main_window_fixture.h"
#include "platform/window/qt_widget.h"
#include "support/scripted_server.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>

#include <chrono>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr char kNoCodeBox[] =
    "Ошибка|16|Не получен код состояния. Возможно, отсутствует подключение к сети интернет.";

class PaintCounter : public QObject {
public:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint)
      ++paints;
    return false;
  }
  int paints = 0;
};

class BusyWaitTest : public MainWindowTest {
protected:
  app::FrmMain2& showAgainst(const ScriptedServer& server, long receiveMs, long totalMs) {
    win::Settings s;
    s.serviceUrl = server.baseUrl();
    s.connectTimeoutMs = 2000;
    s.sendTimeoutMs = 2000;
    s.receiveTimeoutMs = receiveMs;
    s.totalTimeoutMs = totalMs;
    win::overrideSettingsForTests(s);
    auto& f = show(); // its update check fails quietly by the same limits
    forms::msgbox_seam::clearRecords();
    return f;
  }
};

TEST_F(BusyWaitTest, WindowPaintsAndDropsInputWhileTheRequestWaits) {
  for (const bool trickles : {false, true}) {
    SCOPED_TRACE(trickles ? "trickles" : "never answers");
    ScriptedServer server([trickles](ScriptedServer::Connection& c) {
      if (trickles)
        c.trickle("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\n"
                  "Content-Length: 1000000\r\n\r\n",
                  50ms);
      else
        c.stall();
    });
    ASSERT_TRUE(server.ok());
    // Trickling never stalls, so only the total deadline ends it; silence ends by the stall.
    auto& f = showAgainst(server, trickles ? 10000 : 1200, trickles ? 1200 : 10000);
    f.txtLogin.Text(u"demo");
    f.txtPassword.Text(u"demo");
    f.txtSender.Text(u"Zemtra");
    f.txtMessage.Text(u"keep me");

    QWidget* window = win::widgetOfWindow(f.hWnd());
    ASSERT_NE(window, nullptr);
    PaintCounter counter;
    window->installEventFilter(&counter);
    QTimer repaint;
    QObject::connect(&repaint, &QTimer::timeout, window, [window] { window->update(); });
    repaint.start(20);

    int paintsBeforeInput = -1;
    bool loginDisabledDuringWait = false;
    bool busyCursorDuringWait = false;
    QTimer::singleShot(300, window, [&] {
      paintsBeforeInput = counter.paints;
      loginDisabledDuringWait = !f.cmdLogin.Enabled();
      const QCursor* shown = QGuiApplication::overrideCursor();
      busyCursorDuringWait = shown && shown->shape() == Qt::WaitCursor;
      // What the user does now must never reach the window, not even after the wait.
      type(f.txtSender, u"XYZ");
      click(f.cmdClear);
    });

    const auto started = Clock::now();
    click(f.cmdLogin);
    const auto waited = Clock::now() - started;
    window->removeEventFilter(&counter);

    EXPECT_GT(paintsBeforeInput, 3) << "the window did not repaint during the wait";
    EXPECT_GT(counter.paints, paintsBeforeInput);
    EXPECT_TRUE(loginDisabledDuringWait);
    EXPECT_TRUE(busyCursorDuringWait);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the busy cursor stayed";
    EXPECT_GE(waited, 1200ms);
    EXPECT_LT(waited, 1200ms + 1500ms);
    EXPECT_EQ(boxes(), std::vector<std::string>{kNoCodeBox});
    forms::DoEvents();
    EXPECT_EQ(f.txtSender.Text(), u"Zemtra");
    EXPECT_EQ(f.txtMessage.Text(), u"keep me");
    EXPECT_TRUE(f.cmdLogin.Enabled());
    EXPECT_EQ(f.cmdLogin.Caption(), u"Войти");
    forms::resetForTests();
    forms::msgbox_seam::clearRecords();
  }
}

} // namespace
