#include "platform/text/shown_text.h"

#include <gtest/gtest.h>

namespace {

using win::ShownText;

// Small limits (length 10, 3 lines, runs of 4) show each rule on a short text.
TEST(ShownText, CutsLengthLinesAndRunsWithAMark) {
  struct Case {
    std::u16string text, shown;
  };
  const Case cases[] = {
      {u"", u""},
      {u"ab cd efgh", u"ab cd efgh"},          // exactly the length, runs within the limit
      {u"ab cd efg h", u"ab cd efg …"},        // one past the length
      {u"abcdefg hi", u"abcd… hi"},            // a long run, then the text goes on
      {u"a\r\nb\nc\rd", u"a\r\nb\nc…"},        // the fourth line is not shown
      {u"a\r\nb\r\nc", u"a\r\nb\r\nc"},        // CR LF is one line break
      {u"abcd abcd abcd", u"abcd abcd …"},     // no second mark for the length
      {u"abc\U0001F600d", u"abc…"},            // a run cut before the pair, not inside it
      {u"ab cd efg\U0001F600", u"ab cd efg…"}, // the length reached inside a pair
  };
  for (const auto& c : cases)
    EXPECT_EQ(ShownText(c.text, 10, 3, 4), c.shown) << std::string(c.text.begin(), c.text.end());
}

TEST(ShownText, AMegabyteTextIsShownAsItsReadableStart) {
  const std::u16string code(1 << 20, u'9');
  const std::u16string shown = ShownText(u"#" + code);
  EXPECT_EQ(shown, u"#" + std::u16string(win::kShownTextMaxRun - 1, u'9') + win::kCutMark);
  std::u16string words;
  for (int i = 0; i < 100000; ++i)
    words += u"слово ";
  EXPECT_EQ(ShownText(words).size(), win::kShownTextMaxLength + 1);
}

} // namespace
