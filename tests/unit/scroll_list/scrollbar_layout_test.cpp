/*
 * Checks the scrollbar geometry. CalcLayout splits a bar into two buttons and a track by
 * orientation: 0 is vertical, 1 is horizontal, and any other value gives empty rectangles. The
 * thumb helpers map a value range onto that track and back. CalcPartRects then turns thumb size
 * and position into the thumb and page rectangles that HitTest reads, so it must run only after
 * thumbSize and thumbPos are set.
 */
#include "controls/scrollbar/scrollbar_layout.h"

#include <gtest/gtest.h>

#include <climits>

using namespace controls::scrollbar;

namespace {

// One layout expectation: the two button rectangles, whether a thumb fits between them, and the
// strip left between the buttons when it does not, which is empty when nothing is left over.
struct LayoutCase {
  const char* name;
  int width, height, orientation;
  bool buttons;
  win::RECT first, second;
  bool thumbUsable;
  win::RECT emptyTrack;
};

class ScrollbarLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(ScrollbarLayoutTest, PlacesButtonsAndTrack) {
  const LayoutCase& c = GetParam();
  const Layout l = CalcLayout(c.width, c.height, c.orientation, c.buttons);
  EXPECT_EQ(l.first, c.first);
  EXPECT_EQ(l.second, c.second);
  EXPECT_EQ(l.thumbUsable, c.thumbUsable);
  EXPECT_EQ(l.emptyTrack, c.emptyTrack);
  EXPECT_EQ(l.thumb, win::RECT{}); // no thumb before the part rectangles are made
}

// In SplitInHalves, 35 is less than two 18-pixel buttons, so each button gets 35 / 2 = 17 rows and
// row 17..18 is the leftover strip. At a height of 20 the halves are 10 and 10 with nothing left.
// WithoutButtons puts zero-length buttons at 0 and 100, so all 100 pixels are track.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScrollbarLayoutTest,
    ::testing::Values(
        LayoutCase{"TallVertical", 17, 100, 0, true, {0, 0, 17, 18}, {0, 82, 17, 100}, true, {}},
        // 36 < 43 < 44: buttons at both ends, a 7-pixel strip and no thumb.
        LayoutCase{"NoRoomForThumb",
                   17,
                   43,
                   0,
                   true,
                   {0, 0, 17, 18},
                   {0, 25, 17, 43},
                   false,
                   {0, 18, 17, 25}},
        // Shorter than two buttons: halves, the odd middle row left over.
        LayoutCase{"SplitInHalves",
                   17,
                   35,
                   0,
                   true,
                   {0, 0, 17, 17},
                   {0, 18, 17, 35},
                   false,
                   {0, 17, 17, 18}},
        LayoutCase{"EvenHalves", 17, 20, 0, true, {0, 0, 17, 10}, {0, 10, 17, 20}, false, {}},
        LayoutCase{"Horizontal", 100, 17, 1, true, {0, 0, 18, 17}, {82, 0, 100, 17}, true, {}},
        LayoutCase{"WithoutButtons", 17, 100, 0, false, {0, 0, 17, 0}, {0, 100, 17, 100}, true, {}},
        LayoutCase{"UnknownOrientation", 17, 100, 7, true, {}, {}, false, {}},
        LayoutCase{"Empty", 0, 0, 0, true, {}, {}, false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

struct ThumbCase {
  const char* name;
  std::int32_t min, max, largeChange, value;
  std::int32_t size, position;
};

class ThumbTest : public ::testing::TestWithParam<ThumbCase> {};

// A vertical bar 17 x 100 with buttons: track 18..82, 64 pixels.
TEST_P(ThumbTest, SizeAndPositionFollowTheValue) {
  const ThumbCase& c = GetParam();
  Layout l = CalcLayout(17, 100, 0, true);
  // The range is widened to 64 bits because INT_MAX minus INT_MIN is 2^32 - 1, which does not fit
  // in int32_t.
  const std::int64_t range = std::int64_t(c.max) - c.min;
  l.thumbSize = CalcThumbSize(l, range, c.largeChange);
  EXPECT_EQ(l.thumbSize, c.size);
  l.thumbPos = ThumbPosFromValue(l, c.min, range, c.value);
  EXPECT_EQ(l.thumbPos, c.position);
  EXPECT_EQ(ValueFromThumbPos(l, c.min, range, l.thumbPos), c.value);
  CalcPartRects(l);
  EXPECT_EQ(l.thumb, (win::RECT{0, c.position, 17, c.position + c.size}));
  EXPECT_EQ(l.pageBefore, (win::RECT{0, 18, 17, c.position}));
  EXPECT_EQ(l.pageAfter, (win::RECT{0, c.position + c.size, 17, 82}));
}

// NegativeRange traced: the range is 10, so the size is 64 x 5 / 15 = 21. That leaves 64 - 21 = 43
// pixels of free track. Value -15 is 5 above min, so 43 x 5 / 10 = 21.5, and the expected top of
// 40 = 18 + 22 shows it rounded up. In HalfTrack, 64 x 1 / 2 = 32, and the max value puts the top
// at 18 + 32 = 50.
INSTANTIATE_TEST_SUITE_P(Cases, ThumbTest,
                         ::testing::Values(
                             // 64 \ 11 = 5, raised to 8; 18 + 56 / 10 x 5 = 46.
                             ThumbCase{"RaisedToEight", 0, 10, 1, 5, 8, 46},
                             ThumbCase{"AtMin", 0, 10, 1, 0, 8, 18},
                             ThumbCase{"AtMax", 0, 10, 1, 10, 8, 74},
                             ThumbCase{"HalfTrack", 0, 1, 1, 1, 32, 50},
                             ThumbCase{"EmptyRangeFillsTrack", 5, 5, 10, 5, 64, 18},
                             ThumbCase{"NegativeRange", -20, -10, 5, -15, 21, 40},
                             // The full 32-bit range neither overflows nor divides by zero.
                             ThumbCase{"WholeIntRange", INT_MIN, INT_MAX, 1, INT_MAX, 8, 74},
                             ThumbCase{"LargeChangeZeroTakenAsOne", 0, 10, 0, 10, 8, 74}),
                         [](const auto& info) { return std::string(info.param.name); });

// With a thumb of 8, a position before the track clamps to min and one past it clamps to max. A
// thumb filling all 64 pixels leaves no travel, so any position then gives min.
TEST(ScrollbarValueTest, ValueStaysInRangeAndAtMinWithoutFreeTrack) {
  Layout l = CalcLayout(17, 100, 0, true);
  l.thumbSize = 8;
  EXPECT_EQ(ValueFromThumbPos(l, 0, 10, 0), 0);     // before the track
  EXPECT_EQ(ValueFromThumbPos(l, 0, 10, 1000), 10); // past it
  l.thumbSize = 64;                                 // no free track
  EXPECT_EQ(ValueFromThumbPos(l, 3, 10, 40), 3);
}

// Rectangles are half-open. Row 17 is still the first button and row 18 is the page. The thumb at
// 46 with size 8 covers rows 46..53. Column 17 and row 100, the right and bottom edges, hit
// nothing.
TEST(ScrollbarHitTest, PartsInTheirOrder) {
  Layout l = CalcLayout(17, 100, 0, true);
  l.thumbSize = 8;
  l.thumbPos = 46;
  CalcPartRects(l);
  const struct {
    win::POINT p;
    int part;
  } cases[] = {{{0, 0}, kFirstButton},   {{16, 17}, kFirstButton}, {{5, 18}, kPageBefore},
               {{5, 45}, kPageBefore},   {{5, 46}, kThumb},        {{5, 53}, kThumb},
               {{5, 54}, kPageAfter},    {{5, 81}, kPageAfter},    {{5, 82}, kSecondButton},
               {{5, 99}, kSecondButton}, {{17, 50}, kNone},        {{5, 100}, kNone},
               {{-1, 50}, kNone}};
  for (const auto& c : cases)
    EXPECT_EQ(HitTest(l, c.p), c.part) << c.p.x << "," << c.p.y;
}

// For the 17 x 100 vertical bar, the limit reaches 250 pixels beyond each side across the bar
// (-250 and 17 + 250) but only 25 beyond each end along it (-25 and 100 + 25). The horizontal bar
// swaps the axes.
TEST(ScrollbarLayoutTest, DragLimitsAreWideAcrossAndNarrowAlong) {
  EXPECT_EQ(CalcLayout(17, 100, 0, true).dragLimit, (win::RECT{-250, -25, 267, 125}));
  EXPECT_EQ(CalcLayout(100, 17, 1, true).dragLimit, (win::RECT{-25, -250, 125, 267}));
}

} // namespace
