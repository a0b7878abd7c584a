/*
 * Checks that LayoutContent places a caption box and a picture box inside a button from their
 * sizes, the button's size and an alignment number. One test walks alignments 0 to 9 and a button
 * without a caption; the other places a caption with no picture.
 */
#include "controls/button/layout.h"

#include <gtest/gtest.h>

using namespace controls;

namespace {

struct LayoutCase {
  int alignment;
  bool caption;
  Box expectCaption;
  Box expectPicture;
};

// A 100 x 40 button with a 30 x 10 caption and a 16 x 16 picture, margins 4.
TEST(ButtonLayout, PlacesCaptionAndPictureForEachAlignment) {
  // Alignment 0 centres both boxes: the caption at (100 - 30) / 2 = 35, (40 - 10) / 2 = 15, and
  // the picture at 42, 12. Without a caption, the caption box collapses to zero width on the
  // middle row, y = 20.
  const LayoutCase cases[] = {
      {0, true, {35, 15, 65, 25}, {42, 12, 58, 28}}, {1, true, {35, 7, 65, 17}, {42, 20, 58, 36}},
      {2, true, {35, 7, 65, 17}, {42, 17, 58, 33}},  {3, true, {44, 15, 74, 25}, {4, 12, 20, 28}},
      {4, true, {44, 15, 74, 25}, {26, 12, 42, 28}}, {5, true, {26, 15, 56, 25}, {80, 12, 96, 28}},
      {6, true, {26, 15, 56, 25}, {58, 12, 74, 28}}, {7, true, {35, 23, 65, 33}, {42, 4, 58, 20}},
      {8, true, {35, 23, 65, 33}, {42, 7, 58, 23}},  {9, true, {35, 15, 65, 25}, {0, 0, 16, 16}},
      {4, false, {0, 20, 0, 20}, {42, 12, 58, 28}},
  };
  for (const auto& c : cases) {
    LayoutInput in;
    in.width = 100;
    in.height = 40;
    in.hasCaption = c.caption;
    in.captionWidth = c.caption ? 30 : 0;
    in.captionHeight = c.caption ? 10 : 0;
    in.hasPicture = true;
    in.pictureWidth = in.pictureHeight = 16;
    in.alignment = c.alignment;
    const ContentLayout out = LayoutContent(in);
    EXPECT_EQ(out.caption, c.expectCaption) << "alignment " << c.alignment;
    EXPECT_EQ(out.picture, c.expectPicture) << "alignment " << c.alignment;
  }
}

TEST(ButtonLayout, WithoutPictureOnlyTheCaptionIsCentred) {
  LayoutInput in;
  in.width = 75;
  in.height = 23;
  in.hasCaption = true;
  in.captionWidth = 40;
  in.captionHeight = 13;
  const ContentLayout out = LayoutContent(in);
  // (75 - 40) / 2 = 17.5 and (23 - 13) / 2 = 5 give the corner 17, 5. An absent picture leaves an
  // empty box.
  EXPECT_EQ(out.caption, (Box{17, 5, 57, 18}));
  EXPECT_EQ(out.picture, Box{});
}

} // namespace
