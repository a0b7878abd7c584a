// The program on a real X server with a window manager (openbox), as a user meets it: what the
// screen shows after start, after minimise and restore, after hiding to the notification area
// and back, and where the keyboard focus is after a result box. Input goes through the X server
// (xdotool), pictures come from the screen itself, so stacking and mapping are the window
// manager's. Run by tests/e2e/window_manager/run, never on the offscreen platform.
#include "e2e/windows/windows_fixture.h"

#include "app/frame/frm_size.h"
#include "platform/window/qt_widget.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

namespace {

using namespace std::chrono_literals;
using app::FrmSize;

// A generous limit: the machine may be busy, and nothing here waits a fixed time.
constexpr auto kLimit = 30s;

class WindowManager : public WindowsTest {
protected:
  void SetUp() override {
    WindowsTest::SetUp();
    ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "needs an X server with openbox";
  }
  // The program's own start: the frame shows the main window, then the update check runs.
  FrmSize& startProgram() {
    startSim();
    auto& main = forms::instance<app::FrmMain2>();
    main.deferUpdateCheck();
    auto& frame = forms::instance<FrmSize>();
    frame.Show();
    main.runDeferredUpdateCheck();
    return frame;
  }
  static app::FrmMain2& mainWindow() { return forms::instance<app::FrmMain2>(); }
  static QWidget* widget(forms::Control& c) { return win::widgetOfWindow(c.hWnd()); }
  static QWidget* widget(forms::Form& f) { return win::widgetOfWindow(f.hWnd()); }

  // The distinct colours the screen shows inside the window's rectangle, a border left out.
  static int coloursOnScreen(QWidget* w) {
    const QRect r = QRect(w->mapToGlobal(QPoint(0, 0)), w->size()).adjusted(12, 12, -12, -12);
    const QImage shot = QGuiApplication::primaryScreen()
                            ->grabWindow(0, r.x(), r.y(), r.width(), r.height())
                            .toImage();
    std::set<QRgb> colours;
    for (int y = 0; y < shot.height(); y += 2)
      for (int x = 0; x < shot.width(); x += 2)
        colours.insert(shot.pixel(x, y));
    return int(colours.size());
  }
  // The main window's body as the screen shows it: its controls, not one plain colour.
  bool mainPainted() {
    QWidget* w = widget(mainWindow());
    return w && w->isVisible() && coloursOnScreen(w) > 20;
  }
  // Nothing of the program left where the frame stood: only the empty desktop.
  bool goneFromScreen(const QRect& frameOnScreen) {
    const QImage shot = QGuiApplication::primaryScreen()
                            ->grabWindow(0, frameOnScreen.x(), frameOnScreen.y(),
                                         frameOnScreen.width(), frameOnScreen.height())
                            .toImage();
    std::set<QRgb> colours;
    for (int y = 0; y < shot.height(); y += 2)
      for (int x = 0; x < shot.width(); x += 2)
        colours.insert(shot.pixel(x, y));
    return colours.size() <= 2;
  }
  static std::string activeWindowName() {
    QWidget* active = QApplication::activeWindow();
    return !active                          ? "no window"
           : active == widget(mainWindow()) ? "main window"
           : active == widget(forms::instance<FrmSize>())
               ? "frame"
               : "window " + active->objectName().toStdString();
  }
  // The keyboard focus is on the control or on the field inside it.
  static bool focusIn(forms::Control& c) {
    const win::HWND focus = win::GetFocus();
    return focus && (focus == c.hWnd() || win::IsChild(c.hWnd(), focus));
  }
  static QRect onScreen(QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

  // A real click through the X server at the middle of the control.
  static void xClick(forms::Control& c) {
    // As a user would: once the window has come up and it, or a window it owns, has taken the
    // focus the manager gives it.
    QWidget* window = widget(c)->window();
    pumpUntil(
        [&] {
          QWidget* active = QApplication::activeWindow();
          return active && (active == window || active->parentWidget() == window);
        },
        10s);
    const QPoint at = widget(c)->mapToGlobal(widget(c)->rect().center());
    xdotool("mousemove " + std::to_string(at.x()) + " " + std::to_string(at.y()) + " click 1");
  }
  static void xdotool(const std::string& args) {
    forms::DoEvents();
    ASSERT_EQ(std::system(("xdotool " + args).c_str()), 0) << args;
  }
  // The window manager brings the frame back, as a click on its taskbar entry would.
  static void activateByWindowManager(FrmSize& frame) {
    xdotool("windowactivate --sync " + std::to_string(widget(frame)->winId()));
  }
  static pid_t windowManagerPid() {
    const char* pid = std::getenv("SMS_WM_PID");
    return pid ? pid_t(std::atol(pid)) : 0;
  }
};

TEST_F(WindowManager, MainWindowIsPaintedOnScreenAndTakesClicks) {
  startProgram();
  auto& main = mainWindow();
  ASSERT_TRUE(pumpUntil([&] { return mainPainted(); }, kLimit))
      << "the main window's body is blank";
  xClick(main.cmdBalance);
  ASSERT_TRUE(pumpUntil([] { return !forms::msgbox_seam::records().empty(); }, kLimit))
      << "the click did not reach the main window";
  ASSERT_EQ(forms::msgbox_seam::records().size(), 1u);
  EXPECT_EQ(forms::msgbox_seam::records()[0].prompt, u"Вы не вошли!");
}

// The window manager is held while the program starts, so it meets every window of the start at
// once and late, as on a busy machine; whenever it maps them, the main window is shown whole and
// above the frame.
TEST_F(WindowManager, MainWindowIsPaintedWhenTheWindowManagerMapsLate) {
  const pid_t wm = windowManagerPid();
  ASSERT_NE(wm, 0) << "SMS_WM_PID names the window manager";
  for (int start = 0; start < 3; ++start) {
    SCOPED_TRACE("start " + std::to_string(start + 1));
    ASSERT_EQ(::kill(wm, SIGSTOP), 0);
    startProgram();
    pumpUntil([] { return false; }, 1500ms); // the program runs on; the manager does not
    ASSERT_EQ(::kill(wm, SIGCONT), 0);
    EXPECT_TRUE(pumpUntil([&] { return mainPainted(); }, kLimit))
        << "the main window's body is blank";
    forms::resetForTests();
  }
}

TEST_F(WindowManager, FrameAndMainWindowMinimiseAndComeBackAsOne) {
  for (const bool captionButton : {true, false}) {
    SCOPED_TRACE(captionButton ? "the caption's minimise button" : "hide to tray without a tray");
    win::shell::shell_seam::setNotificationArea(captionButton);
    auto& frame = startProgram();
    auto& main = mainWindow();
    ASSERT_TRUE(pumpUntil([&] { return mainPainted(); }, kLimit));
    const QRect frameRect = onScreen(widget(frame));
    xClick(captionButton ? static_cast<forms::Control&>(frame.LblMin)
                         : static_cast<forms::Control&>(main.cmdToTray));
    EXPECT_TRUE(pumpUntil([&] { return goneFromScreen(frameRect); }, kLimit))
        << "something of the program stayed on screen";
    EXPECT_EQ(frame.WindowState(), forms::vbMinimized);
    activateByWindowManager(frame);
    EXPECT_TRUE(pumpUntil([&] { return mainPainted(); }, kLimit)) << "the main window stayed away";
    EXPECT_EQ(frame.WindowState(), forms::vbNormal);
    EXPECT_EQ(main.WindowState(), forms::vbNormal);
    forms::resetForTests();
  }
}

// Dragged by its caption strip, the frame is moved by the window manager itself; the main
// window comes along into its place inside the frame.
TEST_F(WindowManager, MainWindowFollowsTheFrameDraggedByItsCaption) {
  auto& frame = startProgram();
  auto& main = mainWindow();
  ASSERT_TRUE(pumpUntil([&] { return mainPainted(); }, kLimit));
  const QPoint start = onScreen(widget(frame)).topLeft();
  const QPoint grab = widget(frame.FSize[2])->mapToGlobal(QPoint(100, 5));
  xdotool("mousemove " + std::to_string(grab.x()) + " " + std::to_string(grab.y()) +
          " mousedown 1");
  pumpUntil([] { return false; }, 300ms);
  for (int step = 0; step < 4; ++step) {
    xdotool("mousemove_relative -- -30 -20");
    pumpUntil([] { return false; }, 50ms);
  }
  xdotool("mouseup 1");
  const auto inPlace = [&] {
    const QPoint f = onScreen(widget(frame)).topLeft(), m = onScreen(widget(main)).topLeft();
    return f != start && m - f == QPoint(18, 42);
  };
  EXPECT_TRUE(pumpUntil(inPlace, kLimit))
      << "frame at " << onScreen(widget(frame)).x() << "," << onScreen(widget(frame)).y()
      << ", main window at " << onScreen(widget(main)).x() << "," << onScreen(widget(main)).y();
  EXPECT_TRUE(pumpUntil([&] { return mainPainted(); }, kLimit));
}

// The main window has no taskbar entry of its own, at start and back from the tray: a window
// manager that maps it before its owner must not list it.
TEST_F(WindowManager, MainWindowStaysOffTheTaskbarAfterTheTray) {
  win::shell::shell_seam::setNotificationArea(true);
  startProgram();
  auto& main = mainWindow();
  ASSERT_TRUE(pumpUntil([&] { return mainPainted(); }, kLimit));
  const auto offTaskbar = [&] {
    const std::string command =
        "xprop -id " + std::to_string(widget(main)->winId()) + " _NET_WM_STATE";
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
      char buffer[512];
      while (std::fgets(buffer, sizeof buffer, p))
        out += buffer;
      ::pclose(p);
    }
    return out.find("_NET_WM_STATE_SKIP_TASKBAR") != std::string::npos;
  };
  EXPECT_TRUE(offTaskbar()) << "at start";
  click(main.cmdToTray);
  ASSERT_TRUE(pumpUntil([&] { return !widget(main)->isVisible(); }, kLimit));
  win::shell::notifyIconEvent(main.Picture1.hWnd(), 1, win::WM_LBUTTONDOWN);
  ASSERT_TRUE(pumpUntil([&] { return mainPainted(); }, kLimit));
  EXPECT_TRUE(pumpUntil(offTaskbar, kLimit)) << "back from the tray";
}

TEST_F(WindowManager, HideToTrayAndBackLeavesNothingOnScreen) {

  win::shell::shell_seam::setNotificationArea(true);
  auto& frame = startProgram();
  auto& main = mainWindow();
  ASSERT_TRUE(pumpUntil([&] { return mainPainted(); }, kLimit));
  const QRect frameRect = onScreen(widget(frame));
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE("round " + std::to_string(round + 1));
    click(main.cmdToTray);
    ASSERT_TRUE(pumpUntil([&] { return goneFromScreen(frameRect); }, kLimit))
        << "the frame or the main window stayed on screen";
    EXPECT_FALSE(main.Visible() || frame.Visible());
    win::shell::notifyIconEvent(main.Picture1.hWnd(), 1, win::WM_LBUTTONDOWN);
    ASSERT_TRUE(pumpUntil([&] { return mainPainted(); }, kLimit)) << "the main window is blank";
  }
}

// A frame minimised by its caption button and brought back by the window manager still comes
// back from the tray whole, not minimised again as it is mapped.
TEST_F(WindowManager, TrayBringsTheProgramBackAfterAMinimiseAndRestore) {
  win::shell::shell_seam::setNotificationArea(true);
  auto& frame = startProgram();
  auto& main = mainWindow();
  ASSERT_TRUE(pumpUntil([&] { return mainPainted(); }, kLimit));
  const QRect frameRect = onScreen(widget(frame));
  xClick(frame.LblMin);
  ASSERT_TRUE(pumpUntil([&] { return goneFromScreen(frameRect); }, kLimit));
  activateByWindowManager(frame);
  ASSERT_TRUE(pumpUntil([&] { return mainPainted(); }, kLimit));
  xClick(main.cmdToTray);
  ASSERT_TRUE(pumpUntil([&] { return goneFromScreen(frameRect); }, kLimit));
  win::shell::notifyIconEvent(main.Picture1.hWnd(), 1, win::WM_LBUTTONDOWN);
  EXPECT_TRUE(pumpUntil([&] { return mainPainted(); }, kLimit)) << "the program stayed away";
  EXPECT_EQ(frame.WindowState(), forms::vbNormal);
}

// Whichever way the program leaves the screen and comes back, the keyboard focus is back on the
// control the user left it on, in the main window, not in the frame.
TEST_F(WindowManager, FocusComesBackToTheControlAfterMinimiseAndTray) {
  enum class Way { CaptionButton, WindowManager, Tray };
  for (const Way way : {Way::CaptionButton, Way::WindowManager, Way::Tray}) {
    SCOPED_TRACE(way == Way::CaptionButton   ? "the caption's minimise button"
                 : way == Way::WindowManager ? "minimised by the window manager"
                                             : "hidden to the tray");
    win::shell::shell_seam::setNotificationArea(way == Way::Tray);
    auto& frame = startProgram();
    auto& main = mainWindow();
    ASSERT_TRUE(pumpUntil([&] { return mainPainted(); }, kLimit));
    const QRect frameRect = onScreen(widget(frame));
    xClick(main.txtPassword);
    ASSERT_TRUE(pumpUntil([&] { return focusIn(main.txtPassword); }, kLimit));
    if (way == Way::CaptionButton)
      xClick(frame.LblMin);
    else if (way == Way::WindowManager)
      xdotool("windowminimize " + std::to_string(widget(frame)->winId()));
    else
      xClick(main.cmdToTray);
    ASSERT_TRUE(pumpUntil([&] { return goneFromScreen(frameRect); }, kLimit));
    // The button pressed to hide to the tray took the focus.
    forms::Control& leftOn = way == Way::Tray ? static_cast<forms::Control&>(main.cmdToTray)
                                              : static_cast<forms::Control&>(main.txtPassword);
    if (way == Way::Tray)
      win::shell::notifyIconEvent(main.Picture1.hWnd(), 1, win::WM_LBUTTONDOWN);
    else
      activateByWindowManager(frame);
    ASSERT_TRUE(pumpUntil([&] { return mainPainted(); }, kLimit));
    EXPECT_TRUE(pumpUntil(
        [&] { return QApplication::activeWindow() == widget(main) && focusIn(leftOn); }, kLimit))
        << "the focus is on window " << win::GetFocus() << " in the " << activeWindowName()
        << ", not where the user left it";
    forms::resetForTests();
  }
}

// After a result box the keyboard focus is on the button that raised it, in the main window:
// Space presses it again.
TEST_F(WindowManager, FocusGoesBackToTheButtonAfterAResultBox) {
  startProgram();
  auto& main = mainWindow();
  ASSERT_TRUE(pumpUntil([&] { return mainPainted(); }, kLimit));
  login(main);
  ASSERT_EQ(main.cmdLogin.Caption(), u"Выйти");
  main.txtRecipient.Text(u"79001234567");
  main.txtMessage.Text(u"test");
  forms::msgbox_seam::stopRecording();
  for (controls::AeroButton* button : {&main.cmdBalance, &main.cmdSend}) {
    SCOPED_TRACE(win::toUtf8(button->Caption()));
    bool boxSeen = false;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        boxSeen = true;
        box->button(QMessageBox::Ok)->click();
      }
    });
    closer.start(100);
    xClick(*button);
    const bool back = pumpUntil(
        [&] {
          return boxSeen && QApplication::activeModalWidget() == nullptr &&
                 win::GetFocus() == button->hWnd() && QApplication::activeWindow() == widget(main);
        },
        kLimit);
    closer.stop();
    EXPECT_TRUE(boxSeen);
    EXPECT_TRUE(back) << "the focus is on window " << win::GetFocus() << ", not on the button";
  }
  forms::msgbox_seam::startRecording();
}

} // namespace
