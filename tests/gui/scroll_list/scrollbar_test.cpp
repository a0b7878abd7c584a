/*
 * Scroll bar tests that drive the bar with Qt mouse events and a virtual clock, then read back its
 * stored properties, thumb layout, drawn part states and the form's event log. The 17 x 100
 * vertical bar has a 64-pixel track from 18 to 82, and an 8-pixel thumb at 18 + 56 * Value / 10
 * while Max is 10. Each test starts with the log cleared and the clock at zero.
 */
#include "scroll_list_fixture.h"

#include <functional>

namespace scrolltest {
namespace {

using Bar = controls::AeroScrollbar;

// All cases share one bar and run in order, so later cases see what earlier ones stored: Min(50)
// is clamped to the Max of 10, and Max(-50) is then clamped up to that Min of 10.
TEST_F(ScrollListTest, SettersClampWhatTheyStore) {
  Bar& b = form().vsb;
  const struct {
    const char* what;
    std::function<void()> set;
    std::function<std::int32_t()> get;
    std::int32_t expected;
  } cases[] = {
      {"ChangeFrequency 10", [&] { b.ChangeFrequency(10); }, [&] { return b.ChangeFrequency(); },
       25},
      {"ChangeDelay -1", [&] { b.ChangeDelay(-1); }, [&] { return b.ChangeDelay(); }, 0},
      {"Orientation 7", [&] { b.Orientation(7); }, [&] { return b.Orientation(); }, 1},
      {"Orientation -3", [&] { b.Orientation(-3); }, [&] { return b.Orientation(); }, 0},
      {"SmallChange 0", [&] { b.SmallChange(0); }, [&] { return b.SmallChange(); }, 1},
      {"LargeChange -5", [&] { b.LargeChange(-5); }, [&] { return b.LargeChange(); }, 1},
      {"Value above Max", [&] { b.Value(99); }, [&] { return b.Value(); }, 10},
      {"Value below Min", [&] { b.Value(-4); }, [&] { return b.Value(); }, 0},
      {"Min above Max", [&] { b.Min(50); }, [&] { return b.Min(); }, 10},
      {"Max below Min", [&] { b.Max(-50); }, [&] { return b.Max(); }, 10},
  };
  for (const auto& c : cases) {
    c.set();
    EXPECT_EQ(c.get(), c.expected) << c.what;
  }
}

// Setting the same value twice logs one C. Max(3) pulls Value down to 3 without a C. The thumb
// then spans a quarter of the 64-pixel track, 16 pixels, ending at 82.
TEST_F(ScrollListTest, ValueChangesRaiseChangeButMaxLoweringValueDoesNot) {
  Bar& b = form().vsb;
  b.Value(7);
  b.Value(7);
  EXPECT_EQ(form().log, u"C");
  b.Max(3);
  EXPECT_EQ(b.Value(), 3);
  EXPECT_EQ(form().log, u"C");
  EXPECT_EQ(b.layout().thumbPos, 82 - 16); // at the end with the value, a quarter of the track
}

// The press steps once at once and starts the 500 ms delay timer, which hands over to a 50 ms
// repeat. Value runs 1, 2 at 50 ms and 4 at 150 ms. Off the arrow no steps happen, and back on it
// one more step gives 5, so the log shows five Changes.
TEST_F(ScrollListTest, HoldingAnArrowRepeatsOnTheClock) {
  Bar& b = form().vsb;
  const win::HWND h = b.hWnd();
  press(h, 8, 90);
  EXPECT_EQ(b.Value(), 1);
  EXPECT_EQ(b.drawnStates().second, 3); // pressed look
  ASSERT_FALSE(timers.started.empty());
  EXPECT_EQ(timers.started.back(), (std::pair<std::uintptr_t, unsigned>{Bar::kDelayTimer, 500}));
  timers.advance(499);
  EXPECT_EQ(b.Value(), 1);
  timers.advance(1); // the delay is over: auto-repeat every 50 ms
  EXPECT_EQ(timers.started.back(), (std::pair<std::uintptr_t, unsigned>{Bar::kRepeatTimer, 50}));
  timers.advance(50);
  EXPECT_EQ(b.Value(), 2);
  timers.advance(100);
  EXPECT_EQ(b.Value(), 4);
  drag(h, 8, 50); // off the button: it looks raised and stops stepping, the timer keeps going
  EXPECT_EQ(b.drawnStates().second, 0);
  timers.advance(100);
  EXPECT_EQ(b.Value(), 4);
  drag(h, 8, 95);
  timers.advance(50);
  EXPECT_EQ(b.Value(), 5);
  release(h, 8, 95);
  EXPECT_FALSE(timers.running(h, Bar::kRepeatTimer));
  timers.advance(1000);
  EXPECT_EQ(b.Value(), 5);
  EXPECT_EQ(form().log, u"CCCCC");
}

// At Min the step changes nothing and raises no Change. The repeat timer is not running after the
// delay either.
TEST_F(ScrollListTest, HoldingTheFirstArrowAtMinOnlyShowsThePress) {
  Bar& b = form().vsb;
  const win::HWND h = b.hWnd();
  press(h, 8, 5);
  EXPECT_EQ(b.drawnStates().first, 3);
  timers.advance(550);
  EXPECT_FALSE(timers.running(h, Bar::kRepeatTimer)); // its first step changed nothing
  release(h, 8, 5);
  EXPECT_EQ(form().log, u"");
  EXPECT_EQ(b.drawnStates().first, 0);
}

// Each page step adds the LargeChange of 1. At value 6 the thumb spans 18 + 33.6, rounded to
// 52..60, and covers the cursor at 60, so stepping stops. After the drag to 75 it continues up to
// 9, whose thumb 68..76 covers 75. That makes nine Changes.
TEST_F(ScrollListTest, HoldingAPageStepsUntilTheThumbReachesTheCursor) {
  Bar& b = form().vsb;
  const win::HWND h = b.hWnd();
  press(h, 8, 60);
  EXPECT_EQ(b.Value(), 1);
  timers.advance(500 + 50 * 20);
  EXPECT_EQ(b.Value(), 6); // thumb 52..60 reaches the cursor
  EXPECT_EQ(b.drawnStates().pageAfter, 0);
  drag(h, 8, 75);
  timers.advance(50 * 10);
  EXPECT_EQ(b.Value(), 9);
  release(h, 8, 75);
  EXPECT_EQ(form().log, u"CCCCCCCCC");
}

// The 28-pixel drag from 20 to 48 moves the thumb by 28 of its 56 free pixels, which is value 5.
// Each value change while dragging logs S, and the drag to 500 changes nothing so it logs none.
// The release logs C because 10 differs from the 0 held at the press.
TEST_F(ScrollListTest, DraggingTheThumbScrollsAndSnapsBackWhenStrayingTooFar) {
  Bar& b = form().vsb;
  const win::HWND h = b.hWnd();
  press(h, 8, 20); // thumb 18..26
  EXPECT_EQ(b.drawnStates().thumb, 2);
  EXPECT_EQ(form().log, u"");
  drag(h, 8, 48);
  EXPECT_EQ(b.Value(), 5);
  EXPECT_EQ(b.layout().thumbPos, 46);
  drag(h, 300, 48); // beyond 250 pixels sideways
  EXPECT_EQ(b.Value(), 0);
  EXPECT_EQ(b.layout().thumbPos, 18);
  drag(h, 8, 500); // more than 25 pixels past its end: still the value at the press
  EXPECT_EQ(b.Value(), 0);
  drag(h, 8, 110); // 10 below the bar: the thumb stops at the track's end
  EXPECT_EQ(b.Value(), 10);
  release(h, 8, 110);
  EXPECT_EQ(form().log, u"SSSC");

  // In the second drag the value at release equals the value at the press.
  form().log.clear();
  press(h, 8, 80);   // thumb 74..82
  drag(h, 8, 50);    // value 5
  drag(h, -300, 50); // snaps back to 10
  release(h, -300, 50);
  EXPECT_EQ(b.Value(), 10);
  EXPECT_EQ(form().log, u"SS"); // the release raises no Change
}

// With Min and Max both 0 the thumb takes the whole 64-pixel track and a drag cannot move the
// value.
TEST_F(ScrollListTest, AnEmptyRangeThumbFillsTheTrackAndStaysAtMin) {
  Bar& b = form().vsb;
  b.Max(0);
  EXPECT_EQ(b.layout().thumbSize, 64);
  press(b.hWnd(), 8, 50);
  drag(b.hWnd(), 8, 70);
  release(b.hWnd(), 8, 70);
  EXPECT_EQ(b.Value(), 0);
  EXPECT_EQ(form().log, u"");
}

// Each click of the pair steps the second arrow once, giving value 2 and two Changes.
TEST_F(ScrollListTest, TheSecondClickOfADoubleClickIsAPress) {
  win::input::doubleClick(form().vsb.hWnd(), 8, 90);
  EXPECT_EQ(form().vsb.Value(), 2);
  EXPECT_EQ(form().log, u"CC");
}

// The states checked are those of the first arrow and the thumb as the cursor moves over the bar,
// onto the first arrow, then onto the thumb at value 0, which spans 18..26.
TEST_F(ScrollListTest, HoverLightsOneButtonAtATime) {
  Bar& b = form().vsb;
  const win::HWND h = b.hWnd();
  hoverAt(h, 8, 50); // entering: over the bar, nothing hot yet
  EXPECT_EQ(b.drawnStates().first, 1);
  EXPECT_EQ(b.drawnStates().thumb, 0);
  EXPECT_TRUE(timers.running(h, Bar::kLeaveTimer));
  hoverAt(h, 8, 5);
  EXPECT_EQ(b.drawnStates().first, 2);
  EXPECT_TRUE(timers.running(h, Bar::kHotTimer));
  hoverAt(h, 8, 20);
  EXPECT_EQ(b.drawnStates().first, 1);
  EXPECT_EQ(b.drawnStates().thumb, 1);
}

// Disabling repaints both arrows, the page area and the thumb in their disabled states.
TEST_F(ScrollListTest, DisabledBarDrawsItsDisabledLook) {
  Bar& b = form().vsb;
  b.Enabled(false);
  EXPECT_EQ(b.drawnStates().first, 4);
  EXPECT_EQ(b.drawnStates().second, 4);
  EXPECT_EQ(b.drawnStates().pageBefore, 0);
  EXPECT_EQ(b.drawnStates().thumb, 3);
}

// The horizontal bar's second arrow takes the last 18 pixels. One page after value 1 lands on 11,
// so this bar's LargeChange, which its design does not set, is 10.
TEST_F(ScrollListTest, HorizontalBarStepsWithItsRightArrow) {
  Bar& b = form().hsb;
  EXPECT_EQ(b.layout().second, (win::RECT{82, 0, 100, 17}));
  win::input::click(b.hWnd(), 95, 8);
  EXPECT_EQ(b.Value(), 1);
  win::input::click(b.hWnd(), 60, 8); // the page after the thumb
  EXPECT_EQ(b.Value(), 11);
}

// The form here is a local object, not the shared instance, so the test unloads it itself before
// resetting. Max is clamped to Min 5 and Value to that Max, which leaves an empty range and a
// thumb filling the track.
TEST(ScrollbarStoreTest, StoredValuesOutsideTheLimitsAreClampedOnLoad) {
  win::useQt();
  struct Odd : forms::Form {
    Odd()
        : forms::Form(u"OddBar", R"(Begin Form OddBar
  Begin AeroScrollbar bar
    Width = 255
    Height = 1500
    Min = 5
    Max = -5
    Value = 99
    SmallChange = 0
    LargeChange = 0
    ChangeFrequency = 1
    ChangeDelay = -9
  End
End
)") {}
    controls::AeroScrollbar bar{this, u"bar"};
  };
  Odd odd;
  odd.Show();
  EXPECT_EQ(odd.bar.Max(), 5);
  EXPECT_EQ(odd.bar.Value(), 5);
  EXPECT_EQ(odd.bar.LargeChange(), 1);
  EXPECT_EQ(odd.bar.SmallChange(), 1);
  EXPECT_EQ(odd.bar.ChangeFrequency(), 25);
  EXPECT_EQ(odd.bar.ChangeDelay(), 0);
  EXPECT_EQ(odd.bar.layout().thumbSize, 64);
  odd.Unload();
  forms::resetForTests();
}

} // namespace
} // namespace scrolltest
