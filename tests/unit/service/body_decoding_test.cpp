/*
 * Checks how the bytes of an HTTP answer become UTF-16 text. charsetOf pulls the charset parameter
 * out of a Content-Type value. decodeBody uses that label whenever the converter knows it;
 * otherwise it takes the bytes as UTF-8 if they are valid and as Windows-1251 if not, dropping a
 * leading byte-order mark.
 */
#include "platform/http/body_decoding.h"

#include <gtest/gtest.h>

namespace {

TEST(BodyDecoding, CharsetOfContentType) {
  struct Case {
    std::string contentType, charset;
  };
  // The parameter name matches in any case. Surrounding quotes and a trailing blank are dropped,
  // the value comes back lowercase, and a name without '=' gives empty text.
  const Case cases[] = {
      {"text/html; charset=utf-8", "utf-8"},
      {"text/html;charset=UTF-8", "utf-8"},
      {"text/html; Charset=\"windows-1251\"", "windows-1251"},
      {"text/html; q=1; charset=cp1251 ", "cp1251"},
      {"text/html", ""},
      {"", ""},
      {"text/html; charset", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(win::charsetOf(c.contentType), c.charset) << c.contentType;
}

TEST(BodyDecoding, ByCharsetElseUtf8WhenValidElseCp1251) {
  const std::string utf8 = "<m>\xD0\x9F\xD1\x80\xD0\xB8</m>"; // "<m>При</m>"
  const std::string cp1251 = "<m>\xCF\xF0\xE8</m>";
  struct Case {
    std::string body, contentType;
    std::u16string text;
  };
  // A known label wins even over valid UTF-8: UTF-8 bytes labelled windows-1251 decode one
  // character per byte. An unknown label falls back to the guess from the bytes.
  const Case cases[] = {
      {utf8, "text/html; charset=utf-8", u"<m>При</m>"},
      {utf8, "text/html", u"<m>При</m>"},
      {cp1251, "text/html", u"<m>При</m>"},
      {cp1251, "text/html; charset=windows-1251", u"<m>При</m>"},
      {utf8, "text/html; charset=windows-1251", u"<m>\u0420\u045F\u0421\u0402\u0420\u0451</m>"},
      {cp1251, "text/html; charset=x-unknown", u"<m>При</m>"},
      {"\xEF\xBB\xBF"
       "1",
       "text/plain", u"1"}, // a byte-order mark is not text
      {"", "text/html", u""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(win::decodeBody(c.body, c.contentType), c.text) << c.contentType;
}

} // namespace

namespace {

// An answer "<code>1</code><m>Баланс: 5</m>" in each charset a service may label it with: the
// label decides whenever the toolkit's converter knows it.
TEST(BodyDecoding, EveryCharsetTheConverterKnowsDecidesTheText) {
  const std::u16string text = u"<code>1</code><m>Баланс: 5</m>";
  const std::string head = "<code>1</code><m>";
  struct Case {
    std::string body, contentType;
  };
  const Case cases[] = {
      {head + "\xE2\xC1\xCC\xC1\xCE\xD3: 5</m>", "text/html; charset=koi8-r"},
      {head + "\xE2\xC1\xCC\xC1\xCE\xD3: 5</m>", "text/html; charset=KOI8-R"},
      {head + "\x81\xA0\xAB\xA0\xAD\xE1: 5</m>", "text/html; charset=ibm866"},
      {head + "\x81\xA0\xAB\xA0\xAD\xE1: 5</m>", "text/html; charset=cp866"},
      {head + "\xB1\xD0\xDB\xD0\xDD\xE1: 5</m>", "text/html; charset=iso-8859-5"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(win::decodeBody(c.body, c.contentType), text) << c.contentType;

  // UTF-16 in both byte orders, told by the byte-order mark or by the label.
  std::string be = "\xFE\xFF", le = "\xFF\xFE", plainLe;
  // Builds the same text as UTF-16 bytes three ways: big-endian and little-endian, each behind its
  // byte-order mark, and little-endian with no mark.
  for (char16_t u : text) {
    be += {char(u >> 8), char(u & 0xFF)};
    le += {char(u & 0xFF), char(u >> 8)};
    plainLe += {char(u & 0xFF), char(u >> 8)};
  }
  EXPECT_EQ(win::decodeBody(be, "text/html; charset=utf-16"), text);
  EXPECT_EQ(win::decodeBody(le, "text/html; charset=utf-16"), text);
  // With no mark, only the utf-16le label tells the decoder the byte order.
  EXPECT_EQ(win::decodeBody(plainLe, "text/html; charset=utf-16le"), text);
}

TEST(BodyDecoding, AnUnknownLabelKeepsTheGuessFromTheBytes) {
  const std::string cp1251 = "<m>\xCF\xF0\xE8</m>";
  const std::string utf8 = "<m>\xD0\x9F\xD1\x80\xD0\xB8</m>";
  // An unknown name, an empty quoted value and another unknown name must each leave the guess from
  // the bytes in charge.
  for (const char* type : {"text/html; charset=x-no-such-charset", "text/html; charset=\"\"",
                           "text/html; charset=klingon"}) {
    EXPECT_EQ(win::decodeBody(cp1251, type), u"<m>При</m>") << type;
    EXPECT_EQ(win::decodeBody(utf8, type), u"<m>При</m>") << type;
  }
}

} // namespace
