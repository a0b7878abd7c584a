#pragma once
// A window with a skinned scroll bar and a skinned list box on the offscreen platform, driven by
// Qt input events to the controls' widgets; a virtual clock stands in for the bar's timers.
#include "controls/aero_list_box.h"
#include "controls/aero_scrollbar.h"
#include "controls/scrollbar/control_timers.h"
#include "platform/forms/forms.h"
#include "platform/gdi/text.h"
#include "platform/window/application.h"
#include "platform/window/input.h"
#include "platform/window/window.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace win {
QWidget* widgetOfWindow(HWND hwnd); // the bridge's widget of a window
} // namespace win

namespace scrolltest {

// A 17 x 100 vertical bar and a list 212 pixels high in 13-pixel rows.
inline const char* kDesign = R"(Begin Form ScrollForm
  Caption = "Scroll"
  ClientWidth = 6000
  ClientHeight = 4500
  Font = "MS Sans Serif", 8.25
  Begin AeroScrollbar vsb
    Left = 150
    Top = 150
    Width = 255
    Height = 1500
    Max = 10
    LargeChange = 1
  End
  Begin AeroScrollbar hsb
    Left = 600
    Top = 150
    Width = 1500
    Height = 255
    Orientation = 1
  End
  Begin AeroListBox lst
    Left = 2400
    Top = 150
    Width = 3000
    Height = 3180
    Font = "MS Sans Serif", 8.25
    ItemHeight = 13
  End
End
)";

class ScrollForm : public forms::Form {
public:
  ScrollForm() : forms::Form(u"ScrollForm", kDesign) {
    vsb.Change = [this] { log += u"C"; };
    vsb.Scroll = [this] { log += u"S"; };
    lst.Click = [this] { log += u"k"; };
    lst.DblClick = [this] { log += u"d"; };
    lst.ListIndexChange = [this] { log += u"i"; };
    lst.Scroll = [this] { log += u"s"; };
    lst.TopIndexChange = [this] { log += u"t"; };
  }
  controls::AeroScrollbar vsb{this, u"vsb"};
  controls::AeroScrollbar hsb{this, u"hsb"};
  controls::AeroListBox lst{this, u"lst"};
  std::u16string log;
};

// Timers that fire only when the test moves the clock on, by WM_TIMER through the window's
// procedure chain as the window timers do.
class VirtualTimers final : public controls::ControlTimers {
public:
  void start(win::HWND hwnd, std::uintptr_t id, unsigned ms) override {
    timers_[{hwnd, id}] = {ms, now_ + ms};
    started.push_back({id, ms});
  }
  void stop(win::HWND hwnd, std::uintptr_t id) override { timers_.erase({hwnd, id}); }
  bool running(win::HWND hwnd, std::uintptr_t id) const { return timers_.count({hwnd, id}) != 0; }
  // Moves the clock on a millisecond at a time, firing what falls due.
  void advance(unsigned ms) {
    for (unsigned i = 0; i < ms; ++i) {
      ++now_;
      std::vector<Key> due;
      for (auto& [key, t] : timers_)
        if (t.due == now_) {
          t.due = now_ + t.period;
          due.push_back(key);
        }
      for (const Key& key : due)
        if (timers_.count(key))
          win::SendMessage(key.first, win::WM_TIMER, key.second, 0);
    }
  }
  std::vector<std::pair<std::uintptr_t, unsigned>> started;

private:
  using Key = std::pair<win::HWND, std::uintptr_t>;
  struct Timer {
    unsigned period;
    unsigned due;
  };
  std::map<Key, Timer> timers_;
  unsigned now_ = 0;
};

class ScrollListTest : public ::testing::Test {
protected:
  void SetUp() override {
    win::useQt();
    forms::msgbox_seam::startRecording();
    form().Show();
    win::SetForegroundWindow(form().hWnd());
    win::processEvents();
    form().vsb.useTimers(&timers);
    form().hsb.useTimers(&timers);
    form().log.clear();
  }
  void TearDown() override {
    form().vsb.useTimers(nullptr);
    form().hsb.useTimers(nullptr);
    forms::resetForTests();
    forms::msgbox_seam::stopRecording();
    forms::msgbox_seam::clearRecords();
  }
  static ScrollForm& form() { return forms::instance<ScrollForm>(); }

  static void mouse(win::HWND hwnd, QEvent::Type type, int x, int y, Qt::MouseButton button,
                    Qt::MouseButtons held, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWidget* w = win::widgetOfWindow(hwnd);
    ASSERT_NE(w, nullptr);
    const QPointF local(x, y);
    QMouseEvent e(type, local, w->mapToGlobal(local), button, held, mods);
    QCoreApplication::sendEvent(w, &e);
  }
  static void press(win::HWND h, int x, int y, Qt::MouseButton b = Qt::LeftButton) {
    mouse(h, QEvent::MouseButtonPress, x, y, b, b);
  }
  // A move with the left button held; the press's grab keeps sending moves outside the window.
  static void drag(win::HWND h, int x, int y) {
    mouse(h, QEvent::MouseMove, x, y, Qt::NoButton, Qt::LeftButton);
  }
  static void release(win::HWND h, int x, int y, Qt::MouseButton b = Qt::LeftButton) {
    mouse(h, QEvent::MouseButtonRelease, x, y, b, Qt::NoButton);
  }
  static void hoverAt(win::HWND h, int x, int y) {
    mouse(h, QEvent::MouseMove, x, y, Qt::NoButton, Qt::NoButton);
  }
  static void wheel(win::HWND h, int delta, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWidget* w = win::widgetOfWindow(h);
    ASSERT_NE(w, nullptr);
    const QPointF local(20, 20);
    QWheelEvent e(local, w->mapToGlobal(local), QPoint(), QPoint(0, delta), Qt::NoButton, mods,
                  Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(w, &e);
  }

public:
  // The pixel of a window's surface as 0x00BBGGRR.
  static std::uint32_t pixel(win::HWND hwnd, int x, int y) {
    const win::WindowSurface* s = win::windowSurface(hwnd);
    const std::uint32_t p = s->pixels[std::size_t(y) * std::size_t(s->width) + std::size_t(x)];
    return ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16);
  }

protected:
  VirtualTimers timers;
};

// Rows of a known height: every font measures 13 pixels a line (7 wide, 10 to the baseline).
class FixedMetricsScrollListTest : public ScrollListTest {
protected:
  void SetUp() override {
    win::setFixedTextMetricsForTests(7, 13, 10);
    ScrollListTest::SetUp();
  }
  void TearDown() override {
    ScrollListTest::TearDown();
    win::setFixedTextMetricsForTests(0, 0, 0);
  }
};

} // namespace scrolltest
