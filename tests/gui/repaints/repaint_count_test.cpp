// The list box and its scroll bar paint once for a change and not at all at rest: drawing done
// while a window shows its surface must not ask for the window to be shown again.
#include "gui/scroll_list/scroll_list_fixture.h"
#include "platform/gdi/text.h"

#include <chrono>
#include <thread>

namespace scrolltest {
namespace {

// Counts the paints a window gets, seen before any of its hooks can take them.
class PaintCounter {
public:
  explicit PaintCounter(win::HWND hwnd)
      : hook_(win::addMessageHook(
            hwnd, {.before = [this](bool&, win::LRESULT&, win::HWND, win::UINT& msg, win::WPARAM&,
                                    win::LPARAM&) { count_ += msg == win::WM_PAINT; },
                   .after = {}})) {}
  PaintCounter(const PaintCounter&) = delete;
  PaintCounter& operator=(const PaintCounter&) = delete;
  // The paints since the last call.
  int take() { return std::exchange(count_, 0); }

private:
  int count_ = 0;
  win::HookHandle hook_;
};

class RepaintTest : public FixedMetricsScrollListTest {
protected:
  // Several turns of the event loop: what a change asked for has been painted by then, and a
  // paint that asks for another paint would have gone round many times.
  static void settle() {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(80);
    while (std::chrono::steady_clock::now() < end) {
      win::processEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  static int rowY(int row) { return 2 + row * 13 + 6; }
};

// A change shows in at most this many paints of a window (Qt folds the requests of one turn
// into one paint; a second may follow when the change spans a turn).
constexpr int kPaintsPerChange = 2;

TEST_F(RepaintTest, ListAndBarPaintOncePerChangeAndNotAtRest) {
  controls::AeroListBox& list = form().lst;
  for (int i = 0; i < 40; ++i)
    list.AddItem(u"item " + std::u16string(1, char16_t(u'A' + i % 26)));
  settle();
  PaintCounter listPaints(list.hWnd());
  PaintCounter barPaints(list.Bar.hWnd());
  settle();
  EXPECT_EQ(listPaints.take(), 0) << "at rest after the items";
  EXPECT_EQ(barPaints.take(), 0) << "at rest after the items";

  struct Step {
    const char* name;
    std::function<void()> change;
    bool barChanges;
  };
  const Step steps[] = {
      {"scroll by the wheel", [&] { wheel(list.hWnd(), -120); }, true},
      {"scroll by the bar", [&] { win::input::click(list.Bar.hWnd(), 8, 205); }, true},
      {"select a row", [&] { win::input::click(list.hWnd(), 50, rowY(3)); }, false},
      {"select by key", [&] { win::input::pressKey(list.hWnd(), win::VK_DOWN); }, false},
      {"resize", [&] { list.Move(list.Left(), list.Top(), list.Width() - 300, 3180 - 13 * 15); },
       true},
  };
  for (const Step& step : steps) {
    step.change();
    settle();
    const int paints = listPaints.take();
    EXPECT_GE(paints, 1) << step.name;
    EXPECT_LE(paints, kPaintsPerChange) << step.name;
    const int bar = barPaints.take();
    if (step.barChanges) {
      EXPECT_GE(bar, 1) << step.name;
    }
    EXPECT_LE(bar, kPaintsPerChange) << step.name;
    settle();
    EXPECT_EQ(listPaints.take(), 0) << "at rest after: " << step.name;
    EXPECT_EQ(barPaints.take(), 0) << "at rest after: " << step.name;
  }
}

TEST_F(RepaintTest, StandaloneBarPaintsOncePerChangeAndNotAtRest) {
  controls::AeroScrollbar& bar = form().vsb;
  settle();
  PaintCounter paints(bar.hWnd());
  settle();
  EXPECT_EQ(paints.take(), 0);
  const std::pair<const char*, std::function<void()>> steps[] = {
      {"hover", [&] { hoverAt(bar.hWnd(), 8, 50); }},
      {"step by the arrow", [&] { win::input::click(bar.hWnd(), 8, 92); }},
      {"set the value", [&] { bar.Value(7); }},
      {"resize", [&] { bar.Move(bar.Left(), bar.Top(), bar.Width(), 1200); }},
  };
  for (const auto& [name, change] : steps) {
    change();
    settle();
    const int n = paints.take();
    EXPECT_GE(n, 1) << name;
    EXPECT_LE(n, kPaintsPerChange) << name;
    settle();
    EXPECT_EQ(paints.take(), 0) << "at rest after: " << name;
  }
}

} // namespace
} // namespace scrolltest
