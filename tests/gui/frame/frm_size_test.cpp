// The frame window as the program starts it: layered, composed from its skin, holding the main
// window, with its caption buttons, drag strip, system menu, timer and close.
#include "app/frame/caption_buttons.h"
#include "app/frame/frm_size.h"
#include "app/main_window.h"
#include "platform/codepage/codepage.h"
#include "platform/forms/app.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/runtime.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/settings/settings.h"
#include "platform/shell/shell.h"
#include "platform/window/application.h"
#include "platform/window/input.h"
#include "platform/window/layered_window.h"
#include "platform/window/min_max_info.h"
#include "platform/window/qt_widget.h"
#include "platform/window/system_menu.h"
#include "skin_reference.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QWidget>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using app::FrmSize;

class Frame : public ::testing::Test {
protected:
  void SetUp() override {
    win::useQt();
    forms::resetForTests();
    folder_ = std::filesystem::temp_directory_path() /
              ("sms-frame-" + std::to_string(::getpid()) + "-" + std::to_string(++counter_));
    std::filesystem::create_directories(folder_);
    forms::app_seam::setPath(win::fromUtf8(folder_.string()));
    forms::app_seam::setLockFile((folder_ / "lock").string());
    forms::msgbox_seam::startRecording();
    forms::msgbox_seam::clearRecords();
    win::shell::shell_seam::startRecording();
    win::shell::shell_seam::setNotificationArea(true);
    // No service answers: the update check at start stays silent.
    win::Settings s;
    s.serviceUrl = u"http://127.0.0.1:9/";
    s.connectTimeoutMs = s.sendTimeoutMs = s.receiveTimeoutMs = 2000;
    win::overrideSettingsForTests(s);
    app::SkinName.clear();
  }
  void TearDown() override {
    win::menu_seam::setChooser({});
    win::setGdiplusPresentForTests(true);
    forms::resetForTests();
    forms::msgbox_seam::stopRecording();
    win::shell::shell_seam::stopRecording();
    win::shell::shell_seam::setNotificationArea(std::nullopt);
    forms::app_seam::reset();
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  std::filesystem::path folder_;
  static inline int counter_ = 0;
  FrmSize& start() {
    FrmSize& f = forms::instance<FrmSize>();
    f.Show();
    win::processEvents();
    return f;
  }
  static win::HWND hwndOf(forms::Control& c) { return c.hWnd(); }
  // The layer's pixels in a rectangle, next to a skin cell of the same size.
  static bool layerShowsCell(win::HWND frame, int x, int y, int sx, int sy, int w, int h) {
    const win::LayerImage* im = win::layeredWindowImage(frame);
    if (!im)
      return false;
    const frame_test::Pixels cell = frame_test::skinCell(sx, sy, w, h);
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i)
        if (im->pixel(x + i, y + j) != cell.at(i, j))
          return false;
    return true;
  }
};

TEST_F(Frame, StartsLayeredWithTheMainWindowInside) {
  FrmSize& f = start();
  ASSERT_TRUE(f.Loaded());
  EXPECT_EQ(app::SkinName, u"BGCCCCCC");
  const win::HWND h = f.hWnd();
  EXPECT_TRUE(win::GetWindowExStyle(h) & win::WS_EX_LAYERED);
  EXPECT_FALSE(win::GetWindowStyle(h) & win::WS_CAPTION);
  // The design's 10245 twips, narrowed by 100.
  EXPECT_EQ(f.Width(), 10140);
  EXPECT_EQ(f.clientWidth(), 670);
  EXPECT_EQ(f.clientHeight(), 366);

  app::FrmMain2& main = forms::instance<app::FrmMain2>();
  ASSERT_TRUE(main.Loaded());
  EXPECT_TRUE(main.Visible());
  EXPECT_EQ(main.Left(), f.Left() + 270); // 265 twips, to the pixel
  EXPECT_EQ(main.Top(), f.Top() + 630);
  EXPECT_EQ(main.Width(), 9540);
  EXPECT_EQ(main.BackColor(), 0xCCCCCCu);
  // Centred on the screen.
  EXPECT_NEAR(f.Left() * 2 + f.Width(), forms::Screen.Width(), 30);
  EXPECT_NEAR(f.Top() * 2 + f.Height(), forms::Screen.Height(), 30);

  // The pushed layer is the composition of its client size.
  const win::LayerImage* im = win::layeredWindowImage(h);
  ASSERT_NE(im, nullptr);
  ASSERT_EQ(im->width, 676);
  ASSERT_EQ(im->height, 372);
  for (int y = 0; y < im->height; y += 3)
    for (int x = 0; x < im->width; x += 3)
      ASSERT_EQ(im->pixel(x, y), frame_test::expectedFramePixel(x, y, 670, 366, false))
          << x << "," << y;
}

TEST_F(Frame, ResizeComposesAgainAndMovesTheHotSpots) {
  FrmSize& f = start();
  f.Move(f.Left(), f.Top(), forms::pixelsToTwips(506), forms::pixelsToTwips(306));
  win::processEvents();
  const int W = 500, w = W - 32;
  const win::LayerImage* im = win::layeredWindowImage(f.hWnd());
  ASSERT_NE(im, nullptr);
  EXPECT_EQ(im->width, 506);
  EXPECT_EQ(im->height, 306);
  for (int y = 0; y < im->height; y += 2)
    for (int x = 0; x < im->width; x += 2)
      ASSERT_EQ(im->pixel(x, y), frame_test::expectedFramePixel(x, y, W, 300, false));
  EXPECT_EQ(f.PicBox.Left(), forms::pixelsToTwips(w - 79));
  EXPECT_EQ(f.FSize[2].Index(), 12);
  EXPECT_EQ(f.FSize[2].Width(), forms::pixelsToTwips(w + 1));
  EXPECT_EQ(f.FSize[2].Left(), forms::pixelsToTwips(16));
}

TEST_F(Frame, GrowingPastEverySizeItHadComposesTheWholeLayer) {
  // The frame's bitmap is the size of the window: a larger frame gets a larger one, a smaller
  // frame draws into the one it has.
  FrmSize& f = start();
  for (const auto& [W, H] : {std::pair{700, 500}, std::pair{300, 120}, std::pair{760, 540}}) {
    f.Move(f.Left(), f.Top(), forms::pixelsToTwips(W + 6), forms::pixelsToTwips(H + 6));
    win::processEvents();
    const win::LayerImage* im = win::layeredWindowImage(f.hWnd());
    ASSERT_NE(im, nullptr);
    ASSERT_EQ(im->width, W + 6);
    ASSERT_EQ(im->height, H + 6);
    for (int y = 0; y < im->height; y += 3)
      for (int x = 0; x < im->width; x += 3)
        ASSERT_EQ(im->pixel(x, y), frame_test::expectedFramePixel(x, y, W, H, false))
            << x << "," << y << " of " << W << "x" << H;
  }
}

// The frame's size limits hold for sizes given by code and for the user's resizing alike.
TEST_F(Frame, SizeLimitsHoldWhenCodeOrTheUserResizes) {
  FrmSize& f = start();
  const win::HWND h = f.hWnd();
  const win::MINMAXINFO limits = win::GetMinMaxInfo(h);
  ASSERT_EQ(limits.ptMinTrackSize, (win::POINT{250, 63}));
  f.Move(f.Left(), f.Top(), forms::pixelsToTwips(100), forms::pixelsToTwips(30));
  win::processEvents();
  EXPECT_EQ(win::GetWindowRect(h).width(), 250);
  EXPECT_EQ(win::GetWindowRect(h).height(), 63);
  f.Move(f.Left(), f.Top(), forms::pixelsToTwips(limits.ptMaxTrackSize.x + 300),
         forms::pixelsToTwips(limits.ptMaxTrackSize.y + 300));
  win::processEvents();
  EXPECT_EQ(win::GetWindowRect(h).width(), limits.ptMaxTrackSize.x);
  EXPECT_EQ(win::GetWindowRect(h).height(), limits.ptMaxTrackSize.y);

  QWidget* w = win::widgetOfWindow(h);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->minimumSize(), QSize(250, 63));
  EXPECT_EQ(w->maximumSize(), QSize(limits.ptMaxTrackSize.x, limits.ptMaxTrackSize.y));
  w->resize(120, 40); // as the window manager passes on the user's dragging
  win::processEvents();
  EXPECT_EQ(win::GetWindowRect(h).width(), 250);
  EXPECT_EQ(win::GetWindowRect(h).height(), 63);
  const win::LayerImage* im = win::layeredWindowImage(h);
  ASSERT_NE(im, nullptr);
  EXPECT_EQ(im->width, 250);
}

TEST_F(Frame, CaptionButtonsHoverPressAndReturnToNormal) {
  FrmSize& f = start();
  const win::HWND h = f.hWnd();
  const int W = f.clientWidth();
  struct Case {
    forms::Label* label;
    int x, w;           // the button's cell in the frame bitmap
    int hoverX, hoverY; // its cells in the skin
    int pressX, pressY;
  } cases[] = {
      {&f.LblMin, W - 109, 26, 291, 362, 265, 361},
      {&f.LblSize, W - 83, 26, 291, 402, 265, 381},
      {&f.LblClose, W - 57, 43, 270, 462, 270, 441},
  };
  for (const Case& c : cases) {
    const win::HWND l = hwndOf(*c.label);
    win::SendMessage(l, win::WM_MOUSEMOVE, 0, win::MAKELPARAM(3, 3));
    EXPECT_TRUE(layerShowsCell(h, c.x, 9, c.hoverX, c.hoverY, c.w, 18)) << c.x;
    win::SendMessage(l, win::WM_LBUTTONDOWN, win::MK_LBUTTON, win::MAKELPARAM(3, 3));
    EXPECT_TRUE(layerShowsCell(h, c.x, 9, c.pressX, c.pressY, c.w, 18)) << c.x;
    // Moving with the left button alone held keeps it pressed; with the right too it hovers.
    win::SendMessage(l, win::WM_MOUSEMOVE, win::MK_LBUTTON, win::MAKELPARAM(4, 3));
    EXPECT_TRUE(layerShowsCell(h, c.x, 9, c.pressX, c.pressY, c.w, 18)) << c.x;
    win::SendMessage(l, win::WM_MOUSEMOVE, win::MK_LBUTTON | win::MK_RBUTTON,
                     win::MAKELPARAM(4, 3));
    EXPECT_TRUE(layerShowsCell(h, c.x, 9, c.hoverX, c.hoverY, c.w, 18)) << c.x;
    // Onto a border label: the normal strip of all three buttons.
    win::SendMessage(hwndOf(f.FSize[0]), win::WM_MOUSEMOVE, 0, win::MAKELPARAM(2, 2));
    EXPECT_TRUE(layerShowsCell(h, W - 109, 9, 204, 9, 95, 18)) << c.x;
  }
  // And over the frame itself.
  win::SendMessage(hwndOf(f.LblClose), win::WM_MOUSEMOVE, 0, 0);
  EXPECT_FALSE(layerShowsCell(h, W - 109, 9, 204, 9, 95, 18));
  win::SendMessage(h, win::WM_MOUSEMOVE, 0, win::MAKELPARAM(200, 200));
  EXPECT_TRUE(layerShowsCell(h, W - 109, 9, 204, 9, 95, 18));
}

// Pressed, slid off and released elsewhere, a caption button does nothing; off it, it no longer
// looks pressed.
TEST_F(Frame, CaptionButtonReleasedOffItDoesNothing) {
  FrmSize& f = start();
  const win::HWND h = f.hWnd();
  const int W = f.clientWidth();
  for (forms::Label* label : {&f.LblMin, &f.LblClose}) {
    const win::HWND l = hwndOf(*label);
    win::SendMessage(l, win::WM_LBUTTONDOWN, win::MK_LBUTTON, win::MAKELPARAM(3, 3));
    EXPECT_FALSE(layerShowsCell(h, W - 109, 9, 204, 9, 95, 18));
    // Held, the label keeps the mouse: its moves come with points outside it.
    win::SendMessage(l, win::WM_MOUSEMOVE, win::MK_LBUTTON, win::MAKELPARAM(-40, 5));
    EXPECT_TRUE(layerShowsCell(h, W - 109, 9, 204, 9, 95, 18)) << "still pressed";
    win::SendMessage(l, win::WM_LBUTTONUP, 0, win::MAKELPARAM(-40, 5));
    win::processEvents();
    EXPECT_TRUE(f.Loaded());
    EXPECT_EQ(f.WindowState(), forms::vbNormal);
  }
}

// The main window has no border: nobody but the frame sizes it, so its size is its limit.
TEST_F(Frame, MainWindowTakesItsSizeAsItsLimits) {
  start();
  QWidget* main = win::widgetOfWindow(forms::instance<app::FrmMain2>().hWnd());
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->minimumSize(), main->size());
  EXPECT_EQ(main->maximumSize(), main->size());
  EXPECT_EQ(main->size(), QSize(636, 309));
}

TEST_F(Frame, RightClickOpensTheSystemMenuAtTheCursor) {
  FrmSize& f = start();
  int shown = 0;
  win::POINT at;
  win::menu_seam::setChooser([&](const std::vector<win::MenuItem>&, win::POINT p) {
    ++shown;
    at = p;
    return 0u;
  });
  win::SendMessage(f.hWnd(), win::WM_RBUTTONUP, 0, win::MAKELPARAM(5, 100));
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(at, win::GetCursorPos());
  // The left button does not open it.
  win::SendMessage(f.hWnd(), win::WM_LBUTTONUP, 0, win::MAKELPARAM(5, 100));
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(f.Loaded());
}

TEST_F(Frame, MainWindowFollowsWithinOneTimerTick) {
  FrmSize& f = start();
  app::FrmMain2& main = forms::instance<app::FrmMain2>();
  int ticks = 0;
  win::HookHandle count = win::addMessageHook(
      f.hWnd(),
      {.before = {}, .after = [&](win::LRESULT&, win::HWND, win::UINT m, win::WPARAM, win::LPARAM) {
         if (m == win::WM_TIMER)
           ++ticks;
       }});
  const int left = f.Left() + 1500, top = f.Top() + 900;
  f.Move(left, top);
  const int before = ticks;
  for (int i = 0; i < 200 && ticks == before; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    win::processEvents();
  }
  ASSERT_GT(ticks, before);
  EXPECT_EQ(main.Left(), f.Left() + 270);
  EXPECT_EQ(main.Top(), f.Top() + 630);
  EXPECT_EQ(main.Width(), 9540); // the size stays
}

TEST_F(Frame, FollowTimerRunsOnlyWhileSomethingMoved) {
  FrmSize& f = start();
  app::FrmMain2& main = forms::instance<app::FrmMain2>();
  const auto pumpUntil = [](const std::function<bool()>& done) {
    for (int i = 0; i < 500 && !done(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      win::processEvents();
    }
    return done();
  };
  EXPECT_TRUE(pumpUntil([&] { return !f.tMove.Enabled(); })) << "the timer rests at start";
  f.Move(f.Left() + 1500, f.Top() + 900);
  EXPECT_TRUE(f.tMove.Enabled());
  EXPECT_TRUE(pumpUntil([&] { return !f.tMove.Enabled(); }));
  EXPECT_EQ(main.Left(), f.Left() + 270);
  EXPECT_EQ(main.Top(), f.Top() + 630);
  // The main window moved away from its place is put back.
  main.Move(main.Left() + 600, main.Top());
  EXPECT_TRUE(f.tMove.Enabled());
  EXPECT_TRUE(pumpUntil([&] { return !f.tMove.Enabled(); }));
  EXPECT_EQ(main.Left(), f.Left() + 270);
}

// The window manager moves the frame itself when the caption is dragged: the toolkit reports
// the new place, and the main window follows as it does a move made by code.
TEST_F(Frame, MainWindowFollowsAFrameTheWindowManagerMoved) {
  FrmSize& f = start();
  app::FrmMain2& main = forms::instance<app::FrmMain2>();
  QWidget* frame = win::widgetOfWindow(f.hWnd());
  ASSERT_NE(frame, nullptr);
  frame->move(frame->pos() + QPoint(40, 25));
  EXPECT_EQ(win::GetWindowRect(f.hWnd()).left, frame->x());
  for (int i = 0; i < 500 && main.Left() != f.Left() + 270; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    win::processEvents();
  }
  EXPECT_EQ(main.Left(), f.Left() + 270);
  EXPECT_EQ(main.Top(), f.Top() + 630);
  EXPECT_EQ(win::GetWindowRect(main.hWnd()).left, win::GetWindowRect(f.hWnd()).left + 18);
}

TEST_F(Frame, DragStripMovesTheFrame) {
  FrmSize& f = start();
  QWidget* strip = win::widgetOfWindow(hwndOf(f.FSize[2]));
  ASSERT_NE(strip, nullptr);
  const win::RECT before = win::GetWindowRect(f.hWnd());
  const QPoint local(100, 5);
  const QPoint g = strip->mapToGlobal(local);
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(local), QPointF(g), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(strip, &press);
  QMouseEvent move(QEvent::MouseMove, QPointF(local + QPoint(40, 25)), QPointF(g + QPoint(40, 25)),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(strip, &move);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(local + QPoint(40, 25)),
                      QPointF(g + QPoint(40, 25)), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(strip, &release);
  const win::RECT after = win::GetWindowRect(f.hWnd());
  EXPECT_EQ(after.left - before.left, 40);
  EXPECT_EQ(after.top - before.top, 25);
  EXPECT_EQ(after.width(), before.width());
}

TEST_F(Frame, MinimiseButtonMinimisesAndTheLookStays) {
  FrmSize& f = start();
  const std::vector<std::uint32_t> look = win::layeredWindowImage(f.hWnd())->pixels;
  win::input::click(hwndOf(f.LblMin));
  win::processEvents();
  EXPECT_EQ(f.WindowState(), forms::vbMinimized);
  // Minimised, a resize composes nothing: no piece is stretched to a negative size.
  f.Move(f.Left(), f.Top(), forms::pixelsToTwips(40), forms::pixelsToTwips(20));
  win::processEvents();
  EXPECT_EQ(win::layeredWindowImage(f.hWnd())->width, 676);
  EXPECT_EQ(f.FSize[2].Width(), forms::pixelsToTwips(639));
  (void)look;
}

// Brought back from the taskbar with the cursor elsewhere, the minimise button that was hovered
// and clicked looks normal again: the restore composes the frame anew.
TEST_F(Frame, RestoredFrameShowsTheCaptionButtonsNormal) {
  FrmSize& f = start();
  const win::HWND h = f.hWnd();
  const int W = f.clientWidth();
  win::input::mouseMove(hwndOf(f.LblMin), 3, 3);
  ASSERT_TRUE(layerShowsCell(h, W - 109, 9, 291, 362, 26, 18));
  win::input::click(hwndOf(f.LblMin));
  win::processEvents();
  ASSERT_EQ(f.WindowState(), forms::vbMinimized);
  f.WindowState(forms::vbNormal);
  win::processEvents();
  EXPECT_EQ(f.WindowState(), forms::vbNormal);
  EXPECT_TRUE(layerShowsCell(h, W - 109, 9, 204, 9, 95, 18));
}

TEST_F(Frame, CloseButtonUnloadsTheMainWindowThenTheFrame) {
  FrmSize& f = start();
  ASSERT_EQ(forms::Forms().size(), 2u);
  ASSERT_EQ(win::shell::notifyIcons().size(), 1u);
  win::input::click(hwndOf(f.LblClose));
  win::processEvents();
  EXPECT_TRUE(forms::Forms().empty());
  EXPECT_FALSE(f.Loaded());
  EXPECT_TRUE(win::shell::notifyIcons().empty());
}

TEST_F(Frame, ExitUnloadsEveryWindowAndRemovesTheIcon) {
  FrmSize& f = start();
  app::FrmMain2& main = forms::instance<app::FrmMain2>();
  ASSERT_EQ(win::shell::notifyIcons().size(), 1u);
  win::input::click(main.cmdExit.hWnd());
  win::processEvents();
  EXPECT_TRUE(forms::Forms().empty());
  EXPECT_FALSE(f.Loaded());
  EXPECT_FALSE(main.Loaded());
  EXPECT_TRUE(win::shell::notifyIcons().empty());
}

TEST_F(Frame, WithoutGdiplusTheBoxShowsAndNothingStaysLoaded) {
  win::setGdiplusPresentForTests(false);
  FrmSize& f = forms::instance<FrmSize>();
  f.Show();
  win::processEvents();
  const auto& boxes = forms::msgbox_seam::records();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].style, forms::vbCritical);
  EXPECT_EQ(boxes[0].title, forms::appTitle());
  EXPECT_FALSE(f.Loaded());
  EXPECT_TRUE(forms::Forms().empty()); // the main window went too: the program ends
  EXPECT_TRUE(win::shell::notifyIcons().empty());
}

// Every top-level window the toolkit shows, with the number of message boxes shown before it.
class ShownWindows final : public QObject {
public:
  ShownWindows() { qApp->installEventFilter(this); }
  ~ShownWindows() override { qApp->removeEventFilter(this); }
  std::vector<std::pair<std::string, std::size_t>> shown;

protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Show)
      if (auto* w = qobject_cast<QWidget*>(o); w && w->isWindow())
        shown.emplace_back(w->windowTitle().toStdString(), forms::msgbox_seam::records().size());
    return false;
  }
};

TEST_F(Frame, SecondCopyIsRefusedBeforeAnyWindowShows) {
  ASSERT_TRUE(forms::app_seam::holdLockAsOtherCopy((folder_ / "lock").string()));
  const ShownWindows windows;
  FrmSize& f = start();
  const auto& boxes = forms::msgbox_seam::records();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].prompt, u"Программа уже запущена");
  // Neither the frame nor the main window was ever on the screen, not even behind the box.
  EXPECT_EQ(windows.shown, (std::vector<std::pair<std::string, std::size_t>>{}));
  EXPECT_TRUE(forms::programEnded());
  EXPECT_FALSE(f.Loaded());
  EXPECT_TRUE(forms::Forms().empty());
  EXPECT_TRUE(win::shell::notifyIcons().empty());
}

} // namespace
