// The history window with two hundred sent messages from the simulator: the skinned list holds
// their six hundred lines and scrolls by mouse, wheel and keys. With SMS_HISTORY_SHOT set to a
// file name, a picture of the window on the screen is saved there (run under Xvfb for a real one).
#include "app/service/request_layer.h"
#include "e2e/windows/windows_fixture.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QWheelEvent>
#include <QWidget>

#include <cstdlib>

namespace win {
QWidget* widgetOfWindow(HWND hwnd); // the bridge's widget of a window
} // namespace win

namespace {

using app::frmhistory;

constexpr int kMessages = 200;

void wheelNotch(win::HWND hwnd, int delta) {
  QWidget* w = win::widgetOfWindow(hwnd);
  ASSERT_NE(w, nullptr);
  const QPointF local(40, 40);
  QWheelEvent e(local, w->mapToGlobal(local), QPoint(), QPoint(0, delta), Qt::NoButton,
                Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(w, &e);
}

void saveShotIfAsked(win::HWND hwnd) {
  const char* path = std::getenv("SMS_HISTORY_SHOT");
  if (!path || !*path)
    return;
  // Let the window be shown and painted first.
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(800);
  while (std::chrono::steady_clock::now() < end) {
    forms::DoEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  const win::RECT r = win::GetWindowRect(hwnd);
  QScreen* screen = QGuiApplication::primaryScreen();
  ASSERT_NE(screen, nullptr);
  QPixmap shot = screen->grabWindow(0, r.left, r.top, r.width(), r.height());
  if (shot.isNull() || QGuiApplication::platformName() == "offscreen")
    shot = win::widgetOfWindow(hwnd)->grab();
  ASSERT_TRUE(shot.save(QString::fromLocal8Bit(path), "PNG")) << path;
}

TEST_F(WindowsTest, TwoHundredSentMessagesScrollInTheSkinnedList) {
  startLoggedIn({"--account", "demo:demo:1000"});
  for (int i = 0; i < kMessages; ++i) {
    const std::u16string n = win::fromUtf8(std::to_string(1000 + i));
    const std::u16string answer =
        app::ServiceRequest(u"send",
                            u"&receiver=7900111" + n + u"&sender=Zemtra&message=Message+number+" +
                                n + u"&lang=1&send_later=0&day=1&&month=1&year=2027",
                            true);
    ASSERT_NE(answer.find(u"<code>1</code>"), std::u16string::npos) << win::toUtf8(answer);
  }
  auto& w = open<frmhistory>();
  click(w.cmdReloadHistory);
  controls::AeroListBox& list = w.list1;
  ASSERT_EQ(list.ListCount(), 3 * kMessages);
  const int rows = list.visibleRows();
  ASSERT_GT(rows, 5);
  EXPECT_TRUE(list.Bar.Visible());
  EXPECT_EQ(list.Bar.Max(), 3 * kMessages - rows);

  // Mouse: a click selects its row; the bar's down arrow scrolls one row.
  win::input::click(list.hWnd(), 60, 2 + list.rowHeight() + 3);
  EXPECT_EQ(list.ListIndex(), 1);
  const win::RECT bar = win::GetClientRect(list.Bar.hWnd());
  win::input::click(list.Bar.hWnd(), bar.width() / 2, bar.height() - 5);
  EXPECT_EQ(list.TopIndex(), 1);
  // The wheel: one row a notch.
  wheelNotch(list.hWnd(), -120);
  wheelNotch(list.hWnd(), -120);
  EXPECT_EQ(list.TopIndex(), 3);
  wheelNotch(list.hWnd(), 120);
  EXPECT_EQ(list.TopIndex(), 2);
  // Keys page through the list and reach its end.
  win::input::pressKey(list.hWnd(), win::VK_NEXT);
  EXPECT_EQ(list.ListIndex(), 1 + rows - 1);
  win::input::pressKey(list.hWnd(), win::VK_END);
  EXPECT_EQ(list.ListIndex(), 3 * kMessages - 1);
  EXPECT_EQ(list.TopIndex(), 3 * kMessages - rows);
  win::input::pressKey(list.hWnd(), win::VK_HOME);
  EXPECT_EQ(list.TopIndex(), 0);
  for (int i = 0; i < 7; ++i)
    win::input::pressKey(list.hWnd(), win::VK_NEXT);
  EXPECT_GT(list.TopIndex(), 0);
  EXPECT_TRUE(boxes().empty());
  saveShotIfAsked(w.hWnd());
}

} // namespace
