#include "platform/http/body_decoding.h"

#include <gtest/gtest.h>

namespace {

TEST(BodyDecoding, CharsetOfContentType) {
  struct Case {
    std::string contentType, charset;
  };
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
