/*
 * Checks the exact URL the request layer builds for each command by comparing it with the line the
 * simulator logs. The path is /<command>.php, followed either by the source's login and password
 * or by noauth, and then by the command's parameters as given. Further tests show that credentials
 * are read from the source at every call, even when they are empty, and that a Cyrillic answer
 * decodes the same under each of the simulator's charset options.
 */
#include "service_fixture.h"

namespace {

class RequestUrls : public ServiceTest {};

// The simulator logs the raw path and query: these are the exact bytes the client sent.
TEST_F(RequestUrls, EachCommandFormsItsUrl) {
  startSim({"--account", "demo:demo:100"});
  source_.login = u"a b&c";
  source_.password = u"Иван-1";
  // In the login the space becomes + and & becomes %26; the Cyrillic password takes one escape per
  // letter, where the UTF-8 login in the third case takes two.
  const std::string creds = "user=a+b%26c&password=%C8%E2%E0%ED%2D1";
  struct Case {
    std::u16string command, params;
    // When false, noauth takes the place of user and password.
    bool withCredentials;
    std::string logged;
  };
  const Case cases[] = {
      {u"update", u"", false, "/update.php?noauth"},
      {u"balance", u"", true, "/balance.php?" + creds},
      {u"balance",
       u"&user=" + app::UrlEncode(app::ToUtf8(u"Пётр")) + u"&password=" + app::UrlEncode(u"p w"),
       false, "/balance.php?noauth&user=%D0%9F%D1%91%D1%82%D1%80&password=p+w"},
      {u"send",
       u"&receiver=79001234567&sender=" + app::UrlEncode(u"Иван") + u"&message=" +
           app::UrlEncode(app::ToUtf8(u"Привет")) +
           u"&lang=2&send_later=0&day=5&&month=3&year=2013",
       true,
       "/send.php?" + creds +
           "&receiver=79001234567&sender=%C8%E2%E0%ED&message=%D0%9F%D1%80%D0%B8%D0%B2%D0%B5%D1%82"
           "&lang=2&send_later=0&day=5&&month=3&year=2013"},
      {u"testsms", u"&receiver=7900&sender=Zemtra", true,
       "/testsms.php?" + creds + "&receiver=7900&sender=Zemtra"},
      {u"transmit", u"&recipient=bob&count=5&user=demo&password=demo", true,
       "/transmit.php?" + creds + "&recipient=bob&count=5&user=demo&password=demo"},
      {u"register", u"&user=new&password=pw&email=" + app::UrlEncode(u"a@b.c"), false,
       "/register.php?noauth&user=new&password=pw&email=a%40b%2Ec"},
      {u"buy", u"&get_link", true, "/buy.php?" + creds + "&get_link"},
      {u"history", u"", true, "/history.php?" + creds},
      {u"history", u"&clear", true, "/history.php?" + creds + "&clear"},
      {u"send_later", u"", true, "/send_later.php?" + creds},
      {u"send_later", u"&del=12", true, "/send_later.php?" + creds + "&del=12"},
  };
  // Each case makes one request and is checked against the newest log line.
  for (const auto& c : cases) {
    app::ServiceRequest(c.command, c.params, c.withCredentials);
    EXPECT_EQ(sim_->lastLogLine(), c.logged);
  }
  // One log line per case: no command made a second request.
  EXPECT_EQ(sim_->logLines().size(), std::size(cases));
}

TEST_F(RequestUrls, EmptyBoxesGiveEmptyCredentials) {
  // No account is needed, because the test checks the URL, not the answer.
  startSim({});
  app::ServiceRequest(u"transmit", u"&recipient=bob&count=1&user=x&password=y", true);
  // Empty boxes still give user= and password=, followed by the parameters' own user and password.
  EXPECT_EQ(sim_->lastLogLine(),
            "/transmit.php?user=&password=&recipient=bob&count=1&user=x&password=y");
}

TEST_F(RequestUrls, CredentialsAreReadAtEveryCall) {
  startSim({"--account", "demo:demo:7"});
  source_.login = u"demo";
  source_.password = u"wrong";
  EXPECT_EQ(request(u"balance", u"", true), u"-2");
  // Only the field changes, and the very next request uses it.
  source_.password = u"demo";
  auto answer = app::ServiceRequest(u"balance", u"", true);
  EXPECT_EQ(code(answer), u"1");
  EXPECT_EQ(app::GetTagValue(answer, u"<resultstring>", u"</resultstring>"), u"7");
}

// The same Cyrillic answer, whatever the service says or does not say about its charset.
TEST_F(RequestUrls, AnswerDecodedWithAndWithoutCharset) {
  // Each variant restarts the simulator with a different way of sending its answer; the trace
  // names the variant.
  const std::vector<std::vector<std::string>> variants = {
      {}, {"--no-charset"}, {"--cp1251"}, {"--cp1251", "--no-charset"}};
  for (const auto& variant : variants) {
    std::vector<std::string> options = {"--account", "demo:demo:10"};
    options.insert(options.end(), variant.begin(), variant.end());
    startSim(options);
    source_.login = u"demo";
    source_.password = u"demo";
    ASSERT_EQ(request(u"send",
                      u"&receiver=79001234567&sender=Zemtra&message=" +
                          app::UrlEncode(app::ToUtf8(u"Привет, мир №1")) +
                          u"&lang=2&send_later=0&day=1&&month=1&year=2024",
                      true),
              u"1");
    auto answer = app::ServiceRequest(u"history", u"", true);
    EXPECT_EQ(app::GetTagValue(answer, u"<message>", u"</message>"), u"Привет, мир №1")
        << (variant.empty() ? "utf-8" : variant[0]);
  }
}

} // namespace
