// A request the request object refuses before sending anything comes back as the "Error" text,
// as a transport failure does: it never leaves the request layer as an exception.
#include "app/service/request_layer.h"

#include <gtest/gtest.h>

namespace {

TEST(HttpRequest, RefusedBeforeSendingGivesTheErrorText) {
  const struct {
    const char16_t* url;
    const char16_t* method;
    const char* text;
  } cases[] = {
      {u"ftp://127.0.0.1/update.php", u"GET",
       "Error -2147012890 WinHttp.WinHttpRequest The URL does not use a recognized protocol"},
      {u"127.0.0.1:8470/update.php", u"GET",
       "Error -2147012890 WinHttp.WinHttpRequest The URL does not use a recognized protocol"},
      {u"http://127.0.0.1:8470/a b/update.php", u"GET",
       "Error -2147012891 WinHttp.WinHttpRequest The URL is invalid"},
      {u"http://127.0.0.1:9/x.php", u"BAD VERB", "Error "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::u16string answer;
    EXPECT_NO_THROW(answer = app::HttpRequest(c.url, c.method, true, u"", u""));
    const std::u16string expected(c.text, c.text + std::char_traits<char>::length(c.text));
    EXPECT_EQ(answer.substr(0, expected.size()), expected);
  }
}

} // namespace
