// The one access-key rule of captions: the drawing and the push button read the same key, and
// the option button and check box keep their own first-two-ampersands rule.
#include "controls/button/access_key.h"
#include "controls/mark_control.h"
#include "platform/gdi/text_layout.h"
#include "platform/text/access_key.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string narrow(std::u16string_view s) {
  return std::string(s.begin(), s.end());
}

struct Case {
  const char16_t* caption;
  const char16_t* shown; // the caption as drawn
  int key;               // index of the underlined character in `shown`, -1 for none
  char16_t lowerKey;     // the access key
};

const Case kCases[] = {
    {u"", u"", -1, 0},
    {u"&", u"", -1, 0},
    {u"x", u"x", -1, 0},
    {u"&Send", u"Send", 0, u's'},
    {u"O&K", u"OK", 1, u'k'},
    {u"Text&", u"Text", -1, 0}, // a lone "&" at the end marks nothing
    {u"&&", u"&", -1, 0},       // one doubled pair: a literal ampersand
    {u"A&&B", u"A&B", -1, 0},
    {u"a&&", u"a&", -1, 0},
    {u"A&&B &Copy", u"A&B Copy", 4, u'c'},
    {u"&a&b", u"ab", 1, u'b'}, // the last single "&" marks the key
    {u"&&&b", u"&b", 1, u'b'}, // a pair, then a mark
    {u"&&&&&x", u"&&x", 2, u'x'},
    {u"&&&&x", u"&&x", -1, 0},
    {u"&Войти", u"Войти", 0, u'в'},
    {u"&Ёлка", u"Ёлка", 0, u'ё'},
    {u"Caf&\u00C9", u"Caf\u00C9", 3, u'\u00E9'},
    {u"&1", u"1", 0, u'1'},
};

TEST(AccessKey, PrefixesAndKeyFollowOneRule) {
  for (const Case& c : kCases) {
    const win::PrefixedText p = win::takeAccessKeyPrefixes(c.caption);
    EXPECT_EQ(p.text, c.shown) << narrow(c.caption);
    EXPECT_EQ(p.key, c.key) << narrow(c.caption);
    EXPECT_EQ(win::accessKeyOf(c.caption), c.lowerKey) << narrow(c.caption);
    EXPECT_EQ(controls::GetAccessKey(c.caption), c.lowerKey) << narrow(c.caption);
  }
}

TEST(AccessKey, TheButtonsKeyIsTheCharacterItsDrawingUnderlines) {
  const win::FixedTextMeasure measure(7, 13, 10);
  for (const Case& c : kCases) {
    const win::TextLayout layout = win::layoutText(measure, c.caption, 0, 0, 500, 20, 0);
    const win::TextLine* line = layout.lines.empty() ? nullptr : &layout.lines.front();
    const int underline = line ? line->underline : -1;
    EXPECT_EQ(underline, c.key) << narrow(c.caption);
    const char16_t drawnKey =
        underline < 0 ? 0 : win::lowerAccessKey(line->text[std::size_t(underline)]);
    EXPECT_EQ(controls::GetAccessKey(c.caption), drawnKey) << narrow(c.caption);
  }
}

TEST(AccessKey, DrawingFlagsHideOrKeepTheMarks) {
  const win::FixedTextMeasure measure(7, 13, 10);
  const win::TextLayout plain =
      win::layoutText(measure, u"A&&B &Copy", 0, 0, 500, 20, win::DT_NOPREFIX);
  ASSERT_EQ(plain.lines.size(), 1u);
  EXPECT_EQ(plain.lines[0].text, u"A&&B &Copy");
  EXPECT_EQ(plain.lines[0].underline, -1);
  const win::TextLayout hidden =
      win::layoutText(measure, u"A&&B &Copy", 0, 0, 500, 20, win::DT_HIDEPREFIX);
  ASSERT_EQ(hidden.lines.size(), 1u);
  EXPECT_EQ(hidden.lines[0].text, u"A&B Copy");
  EXPECT_EQ(hidden.lines[0].underline, -1);
}

// The option button and check box look at the first two ampersand places only.
TEST(AccessKey, MarkControlsKeepTheirFirstAmpersandRule) {
  const std::pair<const char16_t*, char16_t> cases[] = {
      {u"&a&b", u'a'}, {u"&&&b", u'b'}, {u"&&&&&x", 0}, {u"&Ёлка", u'ё'}, {u"A&&B &Copy", u'c'}};
  for (const auto& [caption, key] : cases)
    EXPECT_EQ(controls::markAccessKey(caption), key) << narrow(caption);
}

} // namespace
