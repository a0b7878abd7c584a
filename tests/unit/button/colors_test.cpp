#include "controls/button/access_key.h"
#include "controls/button/colors.h"
#include "controls/button/gradient.h"

#include <gtest/gtest.h>

#include <vector>

using namespace controls;

namespace {

std::int32_t grey(int v) {
  return ChannelsToColor(v, v, v);
}

TEST(ButtonColors, ShiftColorMovesByRoundedSteps) {
  // -0.1 x 255 lies a little below -25.5 in single precision, so the step is 26.
  EXPECT_EQ(ShiftColor(grey(230), -0.1f), grey(204));
  EXPECT_EQ(ShiftColor(grey(231), -0.1f), grey(205));
  EXPECT_EQ(ShiftColor(grey(20), -0.1f), grey(0));
  EXPECT_EQ(ShiftColor(grey(230), 0.08f), grey(250));
  EXPECT_EQ(ShiftColor(grey(230), 0.02f), grey(235));
  EXPECT_EQ(ShiftColor(grey(250), 0.08f), grey(255));
}

TEST(ButtonColors, ChannelsRoundTripAndMix) {
  const Channels c = ColorToChannels(0x123456);
  EXPECT_EQ(c.red, 0x56);
  EXPECT_EQ(c.green, 0x34);
  EXPECT_EQ(c.blue, 0x12);
  EXPECT_EQ(ChannelsToColor(c.red, c.green, c.blue), 0x123456);
  // Disabled back of the default face: 230 + 0.8 x 25 = 250.
  EXPECT_EQ(MixColors(grey(230), grey(255), 0.8f), grey(250));
  EXPECT_EQ(MixPixel(100, 200, 0.5f), 150);
  EXPECT_EQ(MixPixel(0, 5, 0.5f), 2); // 2.5 rounds to the even 2
  EXPECT_EQ(ClampValue(150, 10, 100), 100);
  EXPECT_EQ(ClampValue(5, 10, 100), 10);
  EXPECT_EQ(roundHalfEven(0.5), 0);
  EXPECT_EQ(roundHalfEven(1.5), 2);
  EXPECT_EQ(roundHalfEven(242.5), 242);
  EXPECT_EQ(roundHalfEven(-25.5), -26);
}

TEST(ButtonColors, BlendColorDarkensTowardBlack) {
  const std::int32_t c = ChannelsToColor(77, 0, 0);
  EXPECT_EQ(BlendColor(c, -100), ChannelsToColor(7, 0, 0));
  EXPECT_EQ(BlendColor(c, -350), 0);
  EXPECT_EQ(BlendColor(c, -200), 0);
  EXPECT_EQ(BlendColor(grey(100), 300), grey(255));
}

struct GradientCase {
  std::int32_t c1, c2;
  int y1, y2;
  std::vector<std::pair<int, int>> rowValue; // row, grey level
};

TEST(ButtonGradient, NormalLookOfTheDefaultFaceAtHeight25) {
  const std::vector<GradientCase> cases = {
      // Upper band: 250 to 235, middle 242 (242.5 to even), split 6.5.
      {grey(250), grey(235), 2, 12, {{2, 248}, {6, 243}, {7, 241}, {12, 235}}},
      // Lower band: 230 to 204, middle 217, split 17; its row 12 starts part of the way.
      {grey(230), grey(204), 12, 23, {{12, 221}, {17, 217}, {23, 204}}},
  };
  for (const auto& c : cases) {
    const auto rows = GradientRowColors(c.c1, c.c2, 50, c.y1, c.y2);
    ASSERT_EQ(rows.size(), std::size_t(c.y2 - c.y1 + 1));
    for (auto [y, v] : c.rowValue)
      EXPECT_EQ(rows[y - c.y1], grey(v)) << "row " << y;
  }
}

TEST(ButtonGradient, PercentIsLimitedAndAZeroSplitBecomesOne) {
  // Rows 0..1 at 50 percent: split 0 becomes 1, row 0 is the first colour, row 1 the middle.
  auto rows = GradientRowColors(grey(0), grey(100), 50, 0, 1);
  EXPECT_EQ(rows, (std::vector<std::int32_t>{grey(0), grey(50)}));
  EXPECT_EQ(GradientRowColors(grey(0), grey(100), 500, 0, 3),
            GradientRowColors(grey(0), grey(100), 100, 0, 3));
  EXPECT_EQ(GradientRowColors(grey(9), grey(100), 50, 5, 2).size(), 1u); // y2 below y1
}

TEST(ButtonAccessKey, FollowsTheLastSingleAmpersand) {
  const std::vector<std::pair<std::u16string, char16_t>> cases = {
      {u"A&&B", 0},  {u"&Send", u's'},  {u"A&&B &Copy", u'c'}, {u"&", 0},  {u"", 0},
      {u"Text&", 0}, {u"&Войти", u'в'}, {u"O&K", u'k'},        {u"&&", 0},
  };
  for (const auto& [caption, key] : cases)
    EXPECT_EQ(GetAccessKey(caption), key) << std::string(caption.begin(), caption.end());
}

} // namespace
