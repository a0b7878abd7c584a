/*
 * Checks the request layer's text helpers that build queries and read answers. They percent-encode
 * text through Windows-1251 or as UTF-8 bytes, convert UTF-16 to UTF-8, take a value from between
 * two tags, read a number off the start of text, and round up.
 */
#include "app/service/request_layer.h"

#include <gtest/gtest.h>

namespace {

struct EncodeCase {
  std::u16string text;
  std::u16string encoded;
};

TEST(UrlEncode, TextGoesThroughCp1251ByteByByte) {
  // Only ASCII letters and digits pass unchanged, and a space becomes '+'. Every other unit,
  // including '-', '_', '.' and '~', becomes its code-page byte written as %XX in uppercase hex.
  const EncodeCase cases[] = {
      {u"", u""},
      {u"abcXYZ019", u"abcXYZ019"},
      {u"a b&c", u"a+b%26c"},
      {u"x-y_z.w~", u"x%2Dy%5Fz%2Ew%7E"},
      {u"Иван", u"%C8%E2%E0%ED"},
      {u"№ё", u"%B9%B8"},
      {u"+7900", u"%2B7900"},
      {u"日本", u"%3F%3F"}, // not in the code page: its default character
      {u"\r\n", u"%0D%0A"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(app::UrlEncode(c.text), c.encoded);
}

// Given the UTF-8 byte string, the encoder escapes those bytes directly under the same rules, so a
// four-byte character gives four escapes.
TEST(UrlEncode, Utf8BytesStandAsTheyAre) {
  const EncodeCase cases[] = {
      {u"Привет", u"%D0%9F%D1%80%D0%B8%D0%B2%D0%B5%D1%82"},
      {u"№", u"%E2%84%96"},
      {u"Пётр", u"%D0%9F%D1%91%D1%82%D1%80"},
      {u"a b", u"a+b"},
      {u"<3 :)", u"%3C3+%3A%29"},
      {u"\U0001F600", u"%F0%9F%98%80"}, // a surrogate pair is one four-byte character
  };
  for (const auto& c : cases)
    EXPECT_EQ(app::UrlEncode(app::ToUtf8(c.text)), c.encoded);
}

TEST(ToUtf8, UnitsAtTheLengthBoundaries) {
  struct Case {
    std::u16string text;
    std::string bytes;
  };
  // Each pair brackets a change in encoded length: 0x7F takes one byte, 0x80 two, 0x7FF two and
  // 0x800 three. An unpaired surrogate half becomes U+FFFD, and conversion goes on with the next
  // unit.
  const Case cases[] = {
      {u"\u007F", "\x7F"},
      {u"\u0080", "\xC2\x80"},
      {u"\u07FF", "\xDF\xBF"},
      {u"\u0800", "\xE0\xA0\x80"},
      {u"\uFFFF", "\xEF\xBF\xBF"},
      {std::u16string(1, char16_t(0xD800)), "\xEF\xBF\xBD"}, // a lone half
      {std::u16string{char16_t(0xDC00), u'a'}, "\xEF\xBF\xBD"
                                               "a"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(app::ToUtf8(c.text), c.bytes);
}

TEST(GetTagValue, FirstOpeningTagThenNextClosingTag) {
  struct Case {
    std::u16string text, open, close, value;
  };
  // A missing opening or closing tag gives empty text, and a closing tag before the first opening
  // one is skipped. Matching is exact and case-sensitive, so <item=10> is not found at <item=1>.
  const Case cases[] = {
      {u"<a>x</a><a>y</a>", u"<a>", u"</a>", u"x"},
      {u"<a>x", u"<a>", u"</a>", u""},
      {u"x</a>", u"<a>", u"</a>", u""},
      {u"<code></code>", u"<code>", u"</code>", u""},
      {u"</b>x<b>y</b>", u"<b>", u"</b>", u"y"},
      {u"<CODE>1</CODE>", u"<code>", u"</code>", u""}, // case-sensitive
      {u"<code>1</code><resultstring>100</resultstring>", u"<resultstring>", u"</resultstring>",
       u"100"},
      {u"<item=1>a</item><item=10>b</item>", u"<item=10>", u"</item>", u"b"},
      {u"", u"<a>", u"</a>", u""},
      {u"<a><a>", u"<a>", u"<a>", u""}, // the closing tag is searched after the opening one
  };
  for (const auto& c : cases)
    EXPECT_EQ(app::GetTagValue(c.text, c.open, c.close), c.value)
        << std::string(c.text.begin(), c.text.end());
}

TEST(LeadingNumber, ReadsTheLongestLeadingNumber) {
  struct Case {
    std::u16string text;
    double value;
  };
  // Blanks, tabs and line feeds are skipped even inside the number (' 1 2' gives 12, '1 e 2' gives
  // 100), but a carriage return ends it. &H and &O read hex and octal up to the first digit
  // outside the base ('&O19' gives 1). D marks an exponent like E, and an exponent without digits
  // is ignored. One sign may come before the prefix, but not two.
  const Case cases[] = {
      {u"", 0},        {u"12abc", 12},     {u"05", 5},      {u"&H1F", 31}, {u"&h1f", 31},
      {u"&O17", 15},   {u"&O19", 1},       {u" 1 2", 12},   {u"1,5", 1},   {u"-3.5e1x", -35},
      {u"2.5", 2.5},   {u"1D2", 100},      {u"1e", 1},      {u"1e+", 1},   {u"+7", 7},
      {u"\t\n3", 3},   {u"abc", 0},        {u".5", 0.5},    {u"-", 0},     {u"5 шт", 5},
      {u"1.2.3", 1.2}, {u"\r5", 0},        {u"1 e 2", 100}, {u"&H", 0},    {u"-&H1F", -31},
      {u"+&o17", 15},  {u" - &H 10", -16}, {u"-&H", 0},     {u"--&H1", 0},
  };
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(app::LeadingNumber(c.text), c.value)
        << std::string(c.text.begin(), c.text.end());
}

// Overflow clamps to the largest finite double with its sign kept, even for a long hex run;
// underflow gives 0.
TEST(LeadingNumber, HugeValuesStayFinite) {
  EXPECT_EQ(app::LeadingNumber(u"1e400"), std::numeric_limits<double>::max());
  EXPECT_EQ(app::LeadingNumber(u"-1e400"), -std::numeric_limits<double>::max());
  EXPECT_EQ(app::LeadingNumber(u"&H" + std::u16string(400, u'F')),
            std::numeric_limits<double>::max());
  EXPECT_EQ(app::LeadingNumber(u"1e-400"), 0.0);
}

TEST(RoundUp, RaisesFractionsToTheNextWholeNumber) {
  struct Case {
    double value;
    int32_t result;
  };
  // Results are ceilings: 161 / 160 gives 2, while exactly 70 / 70 stays 1. Values beyond int32_t
  // clamp to its max, and NaN gives 0.
  const Case cases[] = {
      {0, 0},
      {1, 1},
      {161.0 / 160, 2},
      {70.0 / 70, 1},
      {1.25, 2},
      {0.5, 1},
      {2.5, 3},
      {71.0 / 70, 2},
      {1e12, std::numeric_limits<int32_t>::max()},
      {std::numeric_limits<double>::quiet_NaN(), 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(app::RoundUp(c.value), c.result) << c.value;
}

} // namespace
