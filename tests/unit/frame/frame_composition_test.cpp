/*
 * Fixes the blit tables that draw the skinned window frame. composeFrame returns the layer size
 * and the list of SkinBlit pieces, while captionPressed and captionHover return the pieces drawn
 * over the caption buttons for each frame state. The expected values are fixed numbers, so any
 * change to the skin layout has to update these tables together.
 */
#include "app/frame/caption_buttons.h"
#include "app/frame/frame_composition.h"

#include <gtest/gtest.h>

namespace {

using app::SkinBlit;

// The layer is the client plus 6 each way: 670 + 6 = 676 and 366 + 6 = 372. w is 676 less the 17
// and 21 pixel side edges, which is 638; h is 372 less the 41 pixel top and 21 pixel bottom, which
// is 310.
TEST(FrameComposition, NinePartTableForAClientOf670By366) {
  const auto c = app::composeFrame(670, 366, false);
  EXPECT_EQ(c.layerWidth, 676);
  EXPECT_EQ(c.layerHeight, 372);
  // w = 638, h = 310
  const std::vector<SkinBlit> expected = {
      {17, 0, 545, 41, 17, 0, 1, 41},       {17, 351, 638, 41, 17, 335, 1, 41},
      {0, 41, 17, 310, 0, 41, 17, 1},       {655, 41, 21, 310, 298, 41, 21, 1},
      {0, 0, 17, 41, 0, 0, 17, 41},         {562, 0, 114, 41, 205, 0, 114, 41},
      {561, 9, 95, 18, 204, 9, 95, 18},     {0, 351, 17, 21, 0, 335, 17, 21},
      {655, 351, 21, 21, 298, 336, 21, 21}, {17, 41, 638, 310, 17, 41, 1, 1},
      {15, 12, 22, 21, 170, 12, 22, 21},
  };
  EXPECT_EQ(c.parts, expected);
}

// Maximised adds a single piece, the restore glyph, at index 7 just after the button strip. The
// strip sits 115 pixels left of the layer's right edge (1926 - 115 = 1811), and the glyph sits 26
// further right at 1837.
TEST(FrameComposition, MaximisedAddsTheRestoreGlyphAfterTheButtons) {
  const auto c = app::composeFrame(1920, 1034, true);
  ASSERT_EQ(c.parts.size(), 12u);
  EXPECT_EQ(c.parts[6], (SkinBlit{1811, 9, 95, 18, 204, 9, 95, 18}));
  EXPECT_EQ(c.parts[7], (SkinBlit{1837, 9, 26, 18, 277, 422, 26, 18}));
}

// Clients at or below the border sizes, including negative ones, must still give a layer at least
// 6 each way and no piece with a zero or negative target size.
TEST(FrameComposition, TinyOrMinimisedClientNeverStretchesWithNegativeSizes) {
  for (auto [W, H] : {std::pair{0, 0}, {10, 10}, {125, 56}, {126, 57}, {-40, -80}}) {
    const auto c = app::composeFrame(W, H, false);
    EXPECT_GE(c.layerWidth, 6);
    EXPECT_GE(c.layerHeight, 6);
    for (const SkinBlit& b : c.parts) {
      EXPECT_GT(b.dw, 0) << W << "x" << H;
      EXPECT_GT(b.dh, 0) << W << "x" << H;
    }
  }
  // At the smallest tracking size every piece is still there.
  EXPECT_EQ(app::composeFrame(244, 57, false).parts.size(), 11u);
}

// Each pressed cell covers one button: minimise at the strip's x, maximise 26 to the right of it,
// and close 52 to the right and 43 wide. Maximise picks its source cell by state, and Minimised
// uses the same cell as Maximised.
TEST(CaptionButtons, PressedCells) {
  using app::CaptionButton;
  using app::FrameState;
  const int W = 670;
  EXPECT_EQ(app::captionPressed(CaptionButton::Minimise, W, FrameState::Normal),
            (std::vector<SkinBlit>{{561, 9, 26, 18, 265, 361, 26, 18}}));
  EXPECT_EQ(app::captionPressed(CaptionButton::Maximise, W, FrameState::Normal),
            (std::vector<SkinBlit>{{587, 9, 26, 18, 265, 381, 26, 18}}));
  EXPECT_EQ(app::captionPressed(CaptionButton::Maximise, W, FrameState::Maximised),
            (std::vector<SkinBlit>{{587, 9, 26, 18, 265, 402, 26, 18}}));
  EXPECT_EQ(app::captionPressed(CaptionButton::Maximise, W, FrameState::Minimised),
            (std::vector<SkinBlit>{{587, 9, 26, 18, 265, 402, 26, 18}}));
  EXPECT_EQ(app::captionPressed(CaptionButton::Close, W, FrameState::Normal),
            (std::vector<SkinBlit>{{613, 9, 43, 18, 270, 441, 43, 18}}));
  // Holding the left button while moving keeps the pressed look.
  for (auto b : {CaptionButton::Minimise, CaptionButton::Maximise, CaptionButton::Close})
    EXPECT_EQ(app::captionHover(b, W, FrameState::Normal, true),
              app::captionPressed(b, W, FrameState::Normal));
}

// With the button not held, hover first redraws the normal strip, or only its first 52 pixels for
// Close. It then adds the restore glyph when maximised and draws the hovered cell last, so the
// cell lands on top. Maximise while maximised uses its own cell instead of the glyph.
TEST(CaptionButtons, HoverCellsOverTheNormalLook) {
  using app::CaptionButton;
  using app::FrameState;
  const int W = 670;
  const SkinBlit strip{561, 9, 95, 18, 204, 9, 95, 18};
  const SkinBlit restore{587, 9, 26, 18, 277, 422, 26, 18};
  EXPECT_EQ(app::captionHover(CaptionButton::Minimise, W, FrameState::Normal, false),
            (std::vector<SkinBlit>{strip, {561, 9, 26, 18, 291, 362, 26, 18}}));
  EXPECT_EQ(app::captionHover(CaptionButton::Minimise, W, FrameState::Maximised, false),
            (std::vector<SkinBlit>{strip, restore, {561, 9, 26, 18, 291, 362, 26, 18}}));
  EXPECT_EQ(app::captionHover(CaptionButton::Maximise, W, FrameState::Normal, false),
            (std::vector<SkinBlit>{strip, {587, 9, 26, 18, 291, 402, 26, 18}}));
  EXPECT_EQ(app::captionHover(CaptionButton::Maximise, W, FrameState::Maximised, false),
            (std::vector<SkinBlit>{strip, {587, 9, 26, 18, 291, 382, 26, 18}}));
  EXPECT_EQ(app::captionHover(CaptionButton::Close, W, FrameState::Normal, false),
            (std::vector<SkinBlit>{{561, 9, 52, 18, 204, 9, 52, 18},
                                   {613, 9, 43, 18, 270, 462, 43, 18}}));
  EXPECT_EQ(app::captionHover(CaptionButton::Close, W, FrameState::Maximised, false),
            (std::vector<SkinBlit>{
                {561, 9, 52, 18, 204, 9, 52, 18}, restore, {613, 9, 43, 18, 270, 462, 43, 18}}));
}

} // namespace
