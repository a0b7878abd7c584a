// The program on a real X server with a window manager (openbox, then xfwm4), as a user meets
// it: what the screen shows after start, after minimise and restore, after hiding to the
// notification area and back, where the keyboard focus is after a result box, how the frame and
// the main window move, rise and close as one, and what the task list shows. Input goes through
// the X server (xdotool), pictures and places come from the screen and the X server themselves,
// so stacking and mapping are the window manager's. Run by tests/e2e/window_manager/run, never
// on the offscreen platform.
#include "e2e/windows/windows_fixture.h"

#include "app/frame/frm_size.h"
#include "platform/window/layered_window.h"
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

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using app::FrmSize;

// A generous limit: the machine may be busy, and nothing here waits a fixed time.
constexpr auto kLimit = 30s;

class WindowManager : public WindowsTest {
protected:
  void SetUp() override {
    WindowsTest::SetUp();
    ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "needs an X server with a window manager";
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
  // What a command prints.
  static std::string output(const std::string& command) {
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
      char buffer[4096];
      while (std::fgets(buffer, sizeof buffer, p))
        out += buffer;
      ::pclose(p);
    }
    return out;
  }
  static std::string id(QWidget* w) { return std::to_string(w->winId()); }
  // Where the X server has a window, whatever the toolkit believes.
  static QRect xGeometry(QWidget* w) {
    std::istringstream in(output("xwininfo -id " + id(w)));
    int x = 0, y = 0, width = 0, height = 0;
    for (std::string line; std::getline(in, line);) {
      const auto value = [&](const char* key, int& to) {
        if (const auto at = line.find(key); at != std::string::npos)
          to = std::atoi(line.c_str() + at + std::string(key).size());
      };
      value("Absolute upper-left X:", x);
      value("Absolute upper-left Y:", y);
      value("Width:", width);
      value("Height:", height);
    }
    return QRect(x, y, width, height);
  }
  // The windows a property of 32-bit items names, as xprop prints them ("# 0x400006, ...").
  static std::vector<unsigned long> windowList(const std::string& command) {
    std::vector<unsigned long> ids;
    const std::string out = output(command);
    const auto hash = out.find('#');
    if (hash == std::string::npos)
      return ids;
    std::istringstream in(out.substr(hash + 1));
    for (std::string item; std::getline(in, item, ',');)
      ids.push_back(std::strtoul(item.c_str(), nullptr, 16));
    return ids;
  }
  // The program's windows a task list or a pager shows: those without either skip state.
  static std::set<unsigned long> taskList() {
    std::set<unsigned long> listed;
    for (const unsigned long w : windowList("xprop -root _NET_CLIENT_LIST")) {
      const std::string state = output("xprop -id " + std::to_string(w) + " _NET_WM_STATE");
      if (state.find("_NET_WM_STATE_SKIP_TASKBAR") == std::string::npos ||
          state.find("_NET_WM_STATE_SKIP_PAGER") == std::string::npos)
        listed.insert(w);
    }
    return listed;
  }
  static std::string point(QPoint p) { return std::to_string(p.x()) + " " + std::to_string(p.y()); }
  static std::string describe(QRect r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) +
           "x" + std::to_string(r.height());
  }
  // The main window lies at its place in the frame, as the X server has them.
  bool mainInFrame() {
    return xGeometry(widget(mainWindow())).topLeft() -
               xGeometry(widget(forms::instance<FrmSize>())).topLeft() ==
           QPoint(18, 42);
  }
  std::string places() {
    return "frame at " + describe(xGeometry(widget(forms::instance<FrmSize>()))) +
           ", main window at " + describe(xGeometry(widget(mainWindow())));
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
    {
      // The manager is let go by the clock, not by this thread: stopped while it holds the X
      // server (xfwm4 grabs it now and then), it blocks the program's own requests, and with them
      // this thread, until it runs again.
      std::jthread resume([wm] {
        std::this_thread::sleep_for(1500ms);
        ::kill(wm, SIGCONT);
      });
      startProgram();
      pumpUntil([] { return false; }, 1500ms); // the program runs on; the manager does not
    }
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
    return output("xprop -id " + id(widget(main)) + " _NET_WM_STATE")
               .find("_NET_WM_STATE_SKIP_TASKBAR") != std::string::npos;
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

// Dragged by its caption strip, the frame takes the main window along at every step of the drag,
// not only once the button goes up.
TEST_F(WindowManager, CaptionDragKeepsTheMainWindowInPlaceAtEveryStep) {
  auto& frame = startProgram();
  ASSERT_TRUE(pumpUntil([&] { return mainPainted(); }, kLimit));
  xdotool("mousemove " + point(widget(frame.FSize[2])->mapToGlobal(QPoint(100, 5))) +
          " mousedown 1");
  pumpUntil([] { return false; }, 300ms);
  QPoint last = xGeometry(widget(frame)).topLeft();
  for (int step = 0; step < 4; ++step) {
    SCOPED_TRACE("step " + std::to_string(step + 1));
    xdotool("mousemove_relative -- 30 20");
    EXPECT_TRUE(
        pumpUntil([&] { return xGeometry(widget(frame)).topLeft() != last && mainInFrame(); }, 5s))
        << places();
    last = xGeometry(widget(frame)).topLeft();
  }
  xdotool("mouseup 1");
  EXPECT_TRUE(pumpUntil([&] { return mainInFrame(); }, 5s)) << places();
}

// The window manager's own gestures on the main window (Alt+drag moves, Alt+right-drag
// resizes): the main window stays in its frame and keeps its size.
TEST_F(WindowManager, WindowManagerMoveAndResizeLeaveTheMainWindowInItsFrame) {
  startProgram();
  auto& main = mainWindow();
  ASSERT_TRUE(pumpUntil([&] { return mainPainted(); }, kLimit));
  const QRect before = xGeometry(widget(main));
  for (const int button : {1, 3}) {
    SCOPED_TRACE(button == 1 ? "Alt+drag" : "Alt+right-drag");
    const QRect at = xGeometry(widget(main));
    xdotool("mousemove " + point(at.center()) + " keydown Alt_L");
    xdotool("mousedown " + std::to_string(button));
    for (int step = 0; step < 4; ++step) {
      pumpUntil([] { return false; }, 100ms);
      xdotool("mousemove_relative -- 30 20");
    }
    pumpUntil([] { return false; }, 100ms);
    xdotool("mouseup " + std::to_string(button) + " keyup Alt_L");
    EXPECT_TRUE(pumpUntil([&] { return mainInFrame(); }, 5s)) << places();
    pumpUntil([] { return false; }, 300ms);
    EXPECT_TRUE(mainInFrame()) << places();
    EXPECT_EQ(xGeometry(widget(main)).size(), before.size()) << places();
  }
}

// The window manager's own move (Alt+drag) of either window, the main window or the frame: the
// other comes along at every step of the drag, not only once the button goes up (openbox tells
// the moved window nothing until then). Also after both were hidden to the tray and shown again,
// when the manager has put them in new frames of its own.
TEST_F(WindowManager, WindowManagerDragOfEitherWindowKeepsThemTogetherAtEveryStep) {
  win::shell::shell_seam::setNotificationArea(true);
  auto& frame = startProgram();
  auto& main = mainWindow();
  ASSERT_TRUE(pumpUntil([&] { return mainPainted(); }, kLimit));
  enum class Drag { Main, Frame, MainBackFromTheTray };
  for (const Drag drag : {Drag::Main, Drag::Frame, Drag::MainBackFromTheTray}) {
    SCOPED_TRACE(drag == Drag::Main    ? "Alt+drag on the main window"
                 : drag == Drag::Frame ? "Alt+drag on the frame"
                                       : "Alt+drag on the main window back from the tray");
    if (drag == Drag::MainBackFromTheTray) {
      click(main.cmdToTray);
      ASSERT_TRUE(pumpUntil([&] { return !widget(main)->isVisible(); }, kLimit));
      win::shell::notifyIconEvent(main.Picture1.hWnd(), 1, win::WM_LBUTTONDOWN);
      ASSERT_TRUE(pumpUntil([&] { return mainPainted() && mainInFrame(); }, kLimit)) << places();
    }
    const bool onMain = drag != Drag::Frame;
    QWidget* dragged = onMain ? widget(main) : widget(frame);
    const QPoint grab = onMain ? xGeometry(widget(main)).center()
                               : widget(frame.FSize[2])->mapToGlobal(QPoint(100, 5));
    const std::string motion = onMain ? "30 20" : "-30 -20";
    xdotool("mousemove " + point(grab) + " keydown Alt_L");
    xdotool("mousedown 1");
    pumpUntil([] { return false; }, 300ms);
    // A first motion past the drag threshold starts the move (openbox moves nothing with it).
    xdotool(std::string("mousemove_relative -- ") + (onMain ? "10 10" : "-10 -10"));
    pumpUntil([] { return false; }, 300ms);
    QPoint last = xGeometry(dragged).topLeft();
    for (int step = 0; step < 4; ++step) {
      SCOPED_TRACE("step " + std::to_string(step + 1));
      xdotool("mousemove_relative -- " + motion);
      EXPECT_TRUE(
          pumpUntil([&] { return xGeometry(dragged).topLeft() != last && mainInFrame(); }, 5s))
          << places();
      last = xGeometry(dragged).topLeft();
    }
    xdotool("mouseup 1 keyup Alt_L");
    EXPECT_TRUE(pumpUntil([&] { return mainInFrame(); }, 5s)) << places();
  }
}

// A click in the main window brings the frame up with it: no other window (an open secondary
// window) lies between the two.
TEST_F(WindowManager, ClickInTheMainWindowRaisesTheFrameWithIt) {
  auto& frame = startProgram();
  auto& main = mainWindow();
  ASSERT_TRUE(pumpUntil([&] { return mainPainted(); }, kLimit));
  auto& history = open<app::frmhistory>();
  history.Move(0, 0); // over the frame's corner, clear of the spot clicked in the main window
  ASSERT_TRUE(pumpUntil(
      [&] {
        const auto s = windowList("xprop -root _NET_CLIENT_LIST_STACKING");
        return !s.empty() && s.back() == widget(history)->winId();
      },
      kLimit))
      << "the history window did not come up";
  xdotool("mousemove " + point(widget(main.Label6)->mapToGlobal(QPoint(5, 5))) + " click 1");
  const auto together = [&] {
    const auto s = windowList("xprop -root _NET_CLIENT_LIST_STACKING");
    const auto f = std::find(s.begin(), s.end(), widget(frame)->winId());
    const auto m = std::find(s.begin(), s.end(), widget(main)->winId());
    return f != s.end() && m != s.end() && m == f + 1 && m + 1 == s.end();
  };
  EXPECT_TRUE(pumpUntil(together, 5s))
      << output("xprop -root _NET_CLIENT_LIST_STACKING") << "frame " << widget(frame)->winId()
      << ", main window " << widget(main)->winId() << ", history " << widget(history)->winId();
}

// Only the frame stands for the program in task lists and pagers, also while a box is open; the
// box belongs to the window it came from and carries the program's icon.
TEST_F(WindowManager, TaskListHoldsTheFrameOnlyAndABoxBelongsToItsWindow) {
  auto& frame = startProgram();
  auto& main = mainWindow();
  ASSERT_TRUE(pumpUntil([&] { return mainPainted(); }, kLimit));
  EXPECT_EQ(taskList(), std::set<unsigned long>{widget(frame)->winId()});
  forms::msgbox_seam::stopRecording();
  bool seen = false;
  std::set<unsigned long> listed;
  std::vector<unsigned long> transientFor;
  std::string boxIcon;
  std::string clientsWithoutTheBox;
  int ticks = 0;
  QTimer watcher;
  QObject::connect(&watcher, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || seen)
      return;
    const auto clients = windowList("xprop -root _NET_CLIENT_LIST");
    if (std::find(clients.begin(), clients.end(), box->winId()) == clients.end()) {
      // Not managed yet; a box the manager never takes is closed all the same, unseen.
      if (++ticks > 100) {
        clientsWithoutTheBox = output("xprop -root _NET_CLIENT_LIST") + "box " + id(box);
        box->button(QMessageBox::Ok)->click();
      }
      return;
    }
    seen = true;
    listed = taskList();
    transientFor = windowList("xprop -id " + id(box) + " WM_TRANSIENT_FOR");
    boxIcon = output("xprop -id " + id(box) + " _NET_WM_ICON | md5sum");
    box->button(QMessageBox::Ok)->click();
  });
  watcher.start(100);
  xClick(main.cmdBalance);
  EXPECT_TRUE(pumpUntil([&] { return seen && !QApplication::activeModalWidget(); }, kLimit));
  watcher.stop();
  forms::msgbox_seam::startRecording();
  ASSERT_TRUE(seen) << "no box came to the window manager: " << clientsWithoutTheBox;
  EXPECT_EQ(listed, std::set<unsigned long>{widget(frame)->winId()});
  EXPECT_EQ(transientFor, std::vector<unsigned long>{widget(main)->winId()});
  EXPECT_EQ(boxIcon, output("xprop -id " + id(widget(frame)) + " _NET_WM_ICON | md5sum"));
  EXPECT_NE(output("xprop -id " + id(widget(frame)) + " _NET_WM_ICON").find("Icon"),
            std::string::npos);
}

// A caption button pressed and slid off before the release does nothing, and looks pressed only
// while the mouse is over it.
TEST_F(WindowManager, CaptionButtonReleasedOffItDoesNothing) {
  auto& frame = startProgram();
  auto& main = mainWindow();
  ASSERT_TRUE(pumpUntil([&] { return mainPainted(); }, kLimit));
  const auto strip = [&] {
    const win::LayerImage* im = win::layeredWindowImage(frame.hWnd());
    std::vector<std::uint32_t> pixels;
    const int x0 = frame.clientWidth() - 109;
    for (int y = 9; im && y < 27; ++y)
      for (int x = x0; x < x0 + 95; ++x)
        pixels.push_back(im->pixel(x, y));
    return pixels;
  };
  const QPoint off = widget(frame.FSize[2])->mapToGlobal(QPoint(100, 5));
  xdotool("mousemove " + point(off));
  pumpUntil([] { return false; }, 200ms);
  const std::vector<std::uint32_t> normal = strip();
  for (forms::Label* button : {&frame.LblClose, &frame.LblMin}) {
    SCOPED_TRACE(win::toUtf8(button->Name()));
    xdotool("mousemove " + point(widget(*button)->mapToGlobal(widget(*button)->rect().center())) +
            " mousedown 1");
    EXPECT_TRUE(pumpUntil([&] { return strip() != normal; }, 5s)) << "no pressed look";
    xdotool("mousemove " + point(off));
    EXPECT_TRUE(pumpUntil([&] { return strip() == normal; }, 5s)) << "the pressed look stayed";
    xdotool("mouseup 1");
    pumpUntil([] { return false; }, 500ms);
    ASSERT_TRUE(frame.Loaded() && main.Loaded()) << "the program closed";
    EXPECT_EQ(frame.WindowState(), forms::vbNormal);
    EXPECT_TRUE(mainPainted());
  }
}

// Alt+F4 on the main window ends the program as the frame's close button does: no empty frame
// stays behind.
TEST_F(WindowManager, AltF4OnTheMainWindowEndsTheProgram) {
  win::shell::shell_seam::setNotificationArea(true);
  startProgram();
  auto& main = mainWindow();
  ASSERT_TRUE(pumpUntil([&] { return mainPainted(); }, kLimit));
  xClick(main.txtLogin);
  ASSERT_TRUE(pumpUntil([&] { return QApplication::activeWindow() == widget(main); }, kLimit));
  ASSERT_EQ(win::shell::notifyIcons().size(), 1u);
  xdotool("key alt+F4");
  EXPECT_TRUE(pumpUntil([] { return forms::Forms().empty(); }, kLimit))
      << forms::Forms().size() << " windows still loaded";
  EXPECT_TRUE(win::shell::notifyIcons().empty());
}

} // namespace
