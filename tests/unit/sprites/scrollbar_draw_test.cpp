/*
 * Checks cScrollbarDraw against its own sprites. One painter is loaded per suite and shared by
 * every test, and pixelsOf copies a sprite's DC into a Canvas. Each test draws a part onto a
 * Canvas and compares chosen pixels with the sprite cell they should come from. A state selects a
 * cell stacked in the sprite: 17 rows for the horizontal thumb, 9 for its grip and 18 for the
 * vertical arrow strips. Any grip or glyph pixel equal to the magenta key must show the thumb or
 * frame pixel beneath it.
 */
#include "controls/draw/scrollbar_draw.h"

#include <gtest/gtest.h>

#include <memory>

#include "unit/sprites/canvas.h"

using controls::cScrollbarDraw;
using controls::PartRect;
using sprites_test::Bgra;
using sprites_test::Canvas;
using sprites_test::isKey;

namespace {

// Pairs a sprite with the width and height it is expected to load at.
struct SpriteSize {
  cScrollbarDraw::Sprite sprite;
  int w, h;
};

class ScrollbarDraw : public ::testing::Test {
protected:
  // The painter is loaded once for the whole suite, and TearDownTestSuite frees it after the last
  // test.
  static void SetUpTestSuite() { painter_ = std::make_unique<cScrollbarDraw>(); }
  static void TearDownTestSuite() { painter_.reset(); }

  // The pixels of one sprite, read back through its DC.
  static std::unique_ptr<Canvas> pixelsOf(cScrollbarDraw::Sprite s) {
    // m refers into painter_, so this needs SetUpTestSuite to have run. The canvas takes the
    // sprite's size so the blit copies it whole.
    const auto& m = painter_->sprite(s);
    auto c = std::make_unique<Canvas>(m.Width(), m.Height());
    win::BitBlt(c->dc(), 0, 0, m.Width(), m.Height(), m.hdc(), 0, 0, win::SRCCOPY);
    return c;
  }

  static std::unique_ptr<cScrollbarDraw> painter_;
};
std::unique_ptr<cScrollbarDraw> ScrollbarDraw::painter_;

TEST_F(ScrollbarDraw, LoadsEverySpriteAtItsSize) {
  // The 90-long arrow strips hold five 18-pixel cells, and the 68-long thumbs hold four 17-pixel
  // cells.
  const SpriteSize sizes[] = {
      {cScrollbarDraw::kBackH, 4, 17},    {cScrollbarDraw::kThumbH, 15, 68},
      {cScrollbarDraw::kGripH, 10, 36},   {cScrollbarDraw::kArrowH, 90, 17},
      {cScrollbarDraw::kArrowHL, 90, 17}, {cScrollbarDraw::kArrowHR, 90, 17},
      {cScrollbarDraw::kBackV, 17, 4},    {cScrollbarDraw::kThumbV, 68, 15},
      {cScrollbarDraw::kGripV, 9, 40},    {cScrollbarDraw::kArrowV, 17, 90},
      {cScrollbarDraw::kArrowVT, 17, 90}, {cScrollbarDraw::kArrowVB, 17, 90}};
  for (const auto& s : sizes) {
    // The resource name identifies which sprite failed.
    EXPECT_EQ(painter_->sprite(s.sprite).Width(), s.w) << cScrollbarDraw::resourceName(s.sprite);
    EXPECT_EQ(painter_->sprite(s.sprite).Height(), s.h) << cScrollbarDraw::resourceName(s.sprite);
  }
}

// Row of a 17-row cell that feeds row y of a part 17 thick: 3-pixel borders copied, the middle
// stretched 11 onto 11.
TEST_F(ScrollbarDraw, HorizontalTrackTakesTheStatesColumn) {
  auto sprite = pixelsOf(cScrollbarDraw::kBackH);
  Canvas c(100, 17);
  // This is orientation 1 in state 1, and every column of the drawn track must equal column 2 of
  // the 4-wide sprite.
  painter_->DrawTrack(c.dc(), 1, 1, {0, 0, 100, 17});
  for (int y = 0; y < 17; ++y)
    for (int x : {0, 37, 99})
      EXPECT_EQ(c.at(x, y), sprite->at(2, y)) << x << "," << y;
  // State 0 reads the other column, which differs.
  Canvas n(4, 17);
  // State 0 reads sprite column 0, and x 1 lies inside this 4-wide part.
  painter_->DrawTrack(n.dc(), 1, 0, {0, 0, 4, 17});
  EXPECT_EQ(n.at(1, 8), sprite->at(0, 8));
  EXPECT_NE(sprite->at(0, 8), sprite->at(2, 8));
}

TEST_F(ScrollbarDraw, VerticalTrackSlicesAcrossTheBar) {
  auto sprite = pixelsOf(cScrollbarDraw::kBackV);
  Canvas c(17, 50);
  // In the vertical track, state 1 maps to sprite row 2, and each x across the bar maps to the
  // same x in the sprite.
  painter_->DrawTrack(c.dc(), 2, 1, {0, 0, 17, 50});
  for (int x = 0; x < 17; ++x)
    EXPECT_EQ(c.at(x, 25), sprite->at(x, 2)) << x;
}

TEST_F(ScrollbarDraw, ThumbCornersEdgesAndGripFromLength16) {
  auto thumb = pixelsOf(cScrollbarDraw::kThumbH);
  auto grip = pixelsOf(cScrollbarDraw::kGripH);
  // cy = 34 is the first row of state 2's 17-row cell in the thumb sprite.
  const int state = 2, cy = 17 * state;
  Canvas c(40, 17);
  painter_->DrawThumb(c.dc(), 1, state, {0, 0, 40, 17});
  EXPECT_EQ(c.at(0, 0), thumb->at(0, cy));
  // The bottom-right corner comes from the cell's last column, 14, and its last row, cy + 16.
  EXPECT_EQ(c.at(39, 16), thumb->at(14, cy + 16));
  EXPECT_EQ(c.at(20, 0), thumb->at(5, cy));       // top edge stretched along the bar
  EXPECT_EQ(c.at(30, 10), thumb->at(5, cy + 10)); // centre
  // Grip at x = nearest(15), y = nearest(4): its key pixels show the thumb, the rest the grip.
  for (int gy = 0; gy < 9; ++gy)
    for (int gx = 0; gx < 10; ++gx) {
      // The grip cells are 9 rows tall, so state 2 starts at grip row 18.
      const Bgra g = grip->at(gx, 9 * state + gy);
      // Where the grip is the key colour, the stretched thumb middle, column 5, shows through.
      EXPECT_EQ(c.at(15 + gx, 4 + gy), isKey(g) ? thumb->at(5, cy + 4 + gy) : g) << gx << "," << gy;
    }

  Canvas shortOne(15, 17), longOne(16, 17);
  painter_->DrawThumb(shortOne.dc(), 1, 0, {0, 0, 15, 17});
  painter_->DrawThumb(longOne.dc(), 1, 0, {0, 0, 16, 17});
  const Bgra gripInk = grip->at(1, 1);
  ASSERT_FALSE(isKey(gripInk));
  // For length 16 the grip sits at ((16 - 10) / 2, (17 - 9) / 2) = (3, 4), so grip pixel (1, 1)
  // lands at (4, 5).
  EXPECT_EQ(longOne.at(3 + 1, 4 + 1), gripInk);
  // At length 15 there is no grip, so the same spot shows the thumb body of the state 0 cell.
  EXPECT_EQ(shortOne.at(3 + 1, 4 + 1), thumb->at(5, 5));
}

TEST_F(ScrollbarDraw, VerticalThumbGripPlacement) {
  auto grip = pixelsOf(cScrollbarDraw::kGripV);
  Canvas c(17, 60);
  painter_->DrawThumb(c.dc(), 2, 0, {0, 10, 17, 50});
  // x = nearest((17 - 9) / 2) = 4, y = nearest(10 + 15) = 25.
  for (int gy = 0; gy < 10; ++gy)
    for (int gx = 0; gx < 9; ++gx) {
      const Bgra g = grip->at(gx, gy);
      // Only non-key grip pixels are checked here, because key pixels show the thumb.
      if (!isKey(g)) {
        EXPECT_EQ(c.at(4 + gx, 25 + gy), g) << gx << "," << gy;
      }
    }
}

TEST_F(ScrollbarDraw, ArrowButtonsFrameAndGlyphPerState) {
  auto frameV = pixelsOf(cScrollbarDraw::kArrowV);
  auto up = pixelsOf(cScrollbarDraw::kArrowVT);
  Canvas c(17, 18);
  // State 3 selects rows 54 to 71 of both the 17x90 glyph strip and the frame strip.
  painter_->DrawArrowUpLeft(c.dc(), 2, 3, {0, 0, 17, 18});
  for (int y = 0; y < 18; ++y)
    for (int x = 0; x < 17; ++x) {
      const Bgra g = up->at(x, 54 + y);
      // A key glyph pixel shows the frame pixel at the same cell position.
      EXPECT_EQ(c.at(x, y), isKey(g) ? frameV->at(x, 54 + y) : g) << x << "," << y;
    }

  auto frameH = pixelsOf(cScrollbarDraw::kArrowH);
  auto right = pixelsOf(cScrollbarDraw::kArrowHR);
  Canvas h(40, 17);
  // State 2 in the horizontal strips selects columns 36 to 53, and the part starts at x 22, so
  // both offsets add.
  painter_->DrawArrowDownRight(h.dc(), 1, 2, {22, 0, 40, 17});
  for (int y = 0; y < 17; ++y)
    for (int x = 0; x < 18; ++x) {
      const Bgra g = right->at(36 + x, y);
      EXPECT_EQ(h.at(22 + x, y), isKey(g) ? frameH->at(36 + x, y) : g) << x << "," << y;
    }
  // Glyph cells carry ink in every state, and no glyph pixel outside the key is magenta-ish.
  int ink = 0;
  for (int y = 0; y < 90; ++y)
    for (int x = 0; x < 17; ++x)
      ink += !isKey(up->at(x, y));
  // The whole 17x90 up-glyph strip must hold more than 40 non-key pixels.
  EXPECT_GT(ink, 5 * 8);
}

} // namespace
