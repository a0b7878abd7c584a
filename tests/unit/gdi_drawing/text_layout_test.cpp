/*
 * Checks layoutText with a fixed measure, so every width and position below is a multiple of 5 or
 * 10. It covers word breaking, explicit line breaks, access-key prefixes, alignment, the end
 * ellipsis and empty text.
 */
#include "platform/gdi/text_layout.h"

#include <gtest/gtest.h>

using namespace win;

namespace {

const FixedTextMeasure kMeasure(5, 10, 8); // 5 px a character, 10 px a line

std::vector<std::u16string> texts(const TextLayout& l) {
  std::vector<std::u16string> out;
  for (const auto& line : l.lines)
    out.push_back(line.text);
  return out;
}

TEST(TextLayout, WordBreakWrapsAtSpacesAndKeepsLongWordsWhole) {
  auto l = layoutText(kMeasure, u"one two three", 0, 0, 40, 100, DT_WORDBREAK);
  // "one two" is 35 pixels and fits in 40, but adding " three" would make 65, so the text wraps.
  // right is the widest line and bottom covers two 10-pixel lines.
  EXPECT_EQ(texts(l), (std::vector<std::u16string>{u"one two", u"three"}));
  EXPECT_EQ(l.right, 35);
  EXPECT_EQ(l.bottom, 20);
  EXPECT_EQ(l.height, 20);
  auto longWord = layoutText(kMeasure, u"abcdefghij k", 0, 0, 20, 100, DT_WORDBREAK);
  // A 50-pixel word in a 20-pixel box is not split; it gets a line of its own.
  EXPECT_EQ(texts(longWord), (std::vector<std::u16string>{u"abcdefghij", u"k"}));
  auto lines = layoutText(kMeasure, u"a\r\nb\nc", 0, 0, 100, 100, 0);
  EXPECT_EQ(texts(lines), (std::vector<std::u16string>{u"a", u"b", u"c"}));
}

TEST(TextLayout, PrefixesUnderlineTheAccessKey) {
  auto l = layoutText(kMeasure, u"&Send && go", 0, 0, 200, 20, 0);
  ASSERT_EQ(l.lines.size(), 1u);
  EXPECT_EQ(l.lines[0].text, u"Send & go");
  EXPECT_EQ(l.lines[0].underline, 0);
  auto none = layoutText(kMeasure, u"&Send", 0, 0, 200, 20, DT_NOPREFIX);
  EXPECT_EQ(none.lines[0].text, u"&Send");
  EXPECT_EQ(none.lines[0].underline, -1);
  auto wrapped = layoutText(kMeasure, u"ab c&d", 0, 0, 15, 100, DT_WORDBREAK);
  ASSERT_EQ(wrapped.lines.size(), 2u);
  EXPECT_EQ(wrapped.lines[1].text, u"cd");
  // Width 15 fits "ab" but not "ab c", so the second line is "cd", and its underline index counts
  // within that line.
  EXPECT_EQ(wrapped.lines[1].underline, 1);
}

TEST(TextLayout, AlignmentAndVerticalCentring) {
  auto c = layoutText(kMeasure, u"abcd", 10, 0, 60, 30, DT_CENTER | DT_VCENTER);
  // "abcd" is 20 wide inside 10..60, so centring puts it (50 - 20) / 2 = 15 from the left, at 25.
  EXPECT_EQ(c.lines[0].x, 25);
  EXPECT_EQ(c.lines[0].y, 0); // the vertical flag needs the single-line flag
  auto s = layoutText(kMeasure, u"abcd", 10, 0, 60, 30, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
  // DT_RIGHT puts the line at 60 - 20 = 40, and the single-line vertical centre in height 30 is
  // (30 - 10) / 2 = 10.
  EXPECT_EQ(s.lines[0].x, 40);
  EXPECT_EQ(s.lines[0].y, 10);
  EXPECT_EQ(s.height, 20);
}

TEST(TextLayout, EndEllipsisCutsATooLongLine) {
  auto l = layoutText(kMeasure, u"abcdefghij", 0, 0, 35, 10, DT_SINGLELINE | DT_END_ELLIPSIS);
  // Width 35 holds seven characters: four letters and the three dots.
  EXPECT_EQ(l.lines[0].text, u"abcd...");
  EXPECT_EQ(l.lines[0].width, 35);
  auto fits = layoutText(kMeasure, u"abc", 0, 0, 35, 10, DT_SINGLELINE | DT_END_ELLIPSIS);
  EXPECT_EQ(fits.lines[0].text, u"abc");
}

TEST(TextLayout, CalcRectOfEmptyTextIsEmpty) {
  auto l = layoutText(kMeasure, u"", 3, 4, 50, 50, DT_CALCRECT | DT_WORDBREAK);
  EXPECT_TRUE(l.lines.empty());
  // Empty text leaves right and bottom at left 3 and top 4.
  EXPECT_EQ(l.right, 3);
  EXPECT_EQ(l.bottom, 4);
}

} // namespace
