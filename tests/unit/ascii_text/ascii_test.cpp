/*
 * Checks the ASCII-only case helpers on narrow and UTF-16 text. Lowering changes only A to Z and
 * leaves every other byte or unit alone. The case-blind comparison matches only strings of equal
 * length whose ASCII letters differ in case.
 */
#include <gtest/gtest.h>

#include "platform/text/ascii.h"

namespace {

TEST(AsciiText, LowerCaseTouchesOnlyAsciiLetters) {
  EXPECT_EQ(win::lowerAscii(std::string_view("Content-Type: IMAGE/PNG @[`{")),
            "content-type: image/png @[`{");
  // Latin-1 and Cyrillic capitals stay as they are: names compare by the ASCII rule alone.
  EXPECT_EQ(win::lowerAscii(std::u16string_view(u"Tahoma ÀÉ ШРИФТ")), u"tahoma ÀÉ ШРИФТ");
  // Bytes above 0x7F are not letters to the ASCII rule, so they pass through unchanged.
  EXPECT_EQ(win::lowerAscii(std::string_view("\xC0\xDF")), "\xC0\xDF");
}

TEST(AsciiText, CaseBlindEquality) {
  struct Case {
    std::u16string_view a, b;
    bool equal;
  } cases[] = {
      {u"image/PNG", u"image/png", true},   {u"", u"", true},
      {u"image/png", u"image/pn", false},   {u"Ш", u"ш", false},
      {u"image/jpeg", u"image/png", false}, {u"@", u"`", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(win::equalsIgnoringAsciiCase(c.a, c.b), c.equal) << "case " << (&c - cases);
}

} // namespace
