/*
 * Checks the Windows-1251 conversions in the win namespace: every byte value must come back
 * unchanged after fromAnsi then toAnsi, characters with no byte in the code page become question
 * marks, and UTF-8 must round-trip while truncated, overlong or invalid bytes are rejected or
 * replaced.
 */
#include "platform/codepage/codepage.h"

#include <gtest/gtest.h>

TEST(Codepage, EveryByteSurvivesARoundTrip) {
  std::string all;
  for (int b = 0; b < 256; ++b)
    all.push_back(static_cast<char>(b));
  EXPECT_EQ(win::toAnsi(win::fromAnsi(all)), all);
}

TEST(Codepage, CyrillicAndSignsMapToTheirBytesAndTheRestToQuestionMarks) {
  EXPECT_EQ(win::toAnsi(u"Иван"), "\xC8\xE2\xE0\xED");
  EXPECT_EQ(win::toAnsi(u"№ёЁ€"), "\xB9\xB8\xA8\x88");
  // Neither character has a Windows-1251 byte, so each one becomes a single question mark.
  EXPECT_EQ(win::toAnsi(u"\u4E2D\u00E9"), "??");
  EXPECT_EQ(win::fromAnsi("\xC8\xE2\xE0\xED"), u"Иван");
}

TEST(Codepage, Utf8RoundTripAndMalformedInputIsReplaced) {
  const std::u16string text = u"Привет, 😀!";
  EXPECT_EQ(win::fromUtf8(win::toUtf8(text)), text);
  EXPECT_TRUE(win::isValidUtf8(win::toUtf8(text)));
  EXPECT_FALSE(win::isValidUtf8("\xC3"));
  EXPECT_FALSE(win::isValidUtf8("\xE0\x80\x80")); // overlong
  EXPECT_EQ(win::fromUtf8("a\xFF"
                          "b"),
            u"a\uFFFDb");
}
