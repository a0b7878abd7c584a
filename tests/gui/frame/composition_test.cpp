// The frame composed from the real skin through the layer's GDI and GDI+, pixel by pixel.
#include "skin_reference.h"

#include <gtest/gtest.h>

namespace {

struct Size {
  int W, H;
  bool maximised;
};

class Composition : public ::testing::TestWithParam<Size> {};

TEST_P(Composition, EveryPixelComesFromItsPieceOfTheSkin) {
  const Size s = GetParam();
  ASSERT_EQ(frame_test::referenceSkin().width, 319);
  const frame_test::Pixels frame = frame_test::composeThroughBitmaps(s.W, s.H, s.maximised);
  ASSERT_EQ(frame.width, s.W + 6);
  ASSERT_EQ(frame.height, s.H + 6);
  int wrong = 0;
  for (int y = 0; y < frame.height && wrong < 5; ++y)
    for (int x = 0; x < frame.width && wrong < 5; ++x)
      if (frame.at(x, y) != frame_test::expectedFramePixel(x, y, s.W, s.H, s.maximised)) {
        ADD_FAILURE() << "pixel " << x << "," << y << " of " << s.W << "x" << s.H;
        ++wrong;
      }
  // The skin is not uniform, so the check above can tell pieces apart: a corner differs from the
  // centre, and a caption button from the caption ground.
  EXPECT_NE(frame.at(0, 0), frame.at(s.W / 2, s.H / 2));
  EXPECT_NE(frame.at(s.W - 57 + 21, 17), frame.at(s.W / 2, 17));
}

INSTANTIATE_TEST_SUITE_P(Sizes, Composition,
                         ::testing::Values(Size{670, 366, false}, Size{244, 57, false},
                                           Size{1003, 611, false}, Size{1914, 1034, true}));

} // namespace
