/*
 * Drives each service command end to end against a simulator started per test, through the same
 * request layer the windows call, and checks the answer codes and tagged values that come back.
 * The Protocol helpers build each command's parameters: message text and some logins become UTF-8
 * before URL encoding, while other fields are encoded as given. as() only changes the credential
 * source, so the new pair applies from the next request. Balances read between steps show what
 * each command charged or refunded.
 */
#include "service_fixture.h"

namespace {

// The service as the windows use it: the client's own encoders, the simulator's own decoders.
class Protocol : public ServiceTest {
protected:
  // Only the fixture's credential source changes; requests made with credentials read it when they
  // run.
  void as(const std::u16string& login, const std::u16string& password) {
    source_.login = login;
    source_.password = password;
  }
  // Reads the balance with the credential source's pair; the code must be 1, and the figure is the
  // text inside <resultstring>.
  std::u16string balance() {
    auto answer = app::ServiceRequest(u"balance", u"", true);
    // EXPECT rather than ASSERT: gtest's fatal assertions can only be used in functions returning
    // void, and this one returns the figure.
    EXPECT_EQ(code(answer), u"1");
    return app::GetTagValue(answer, u"<resultstring>", u"</resultstring>");
  }
  // The defaults give a valid receiver and sender and an immediate send, so each test varies only
  // the field it checks.
  std::u16string send(const std::u16string& message, const std::u16string& lang,
                      const std::u16string& receiver = u"79001234567",
                      const std::u16string& sender = u"Zemtra",
                      const std::u16string& later = u"0") {
    // The date parameters go out even for an immediate send; with send_later=1 they become the
    // record's date, 05.03.2030 in SendLaterWaitsUntilDeleted.
    return request(u"send",
                   u"&receiver=" + app::UrlEncode(receiver) + u"&sender=" + app::UrlEncode(sender) +
                       u"&message=" + app::UrlEncode(app::ToUtf8(message)) + u"&lang=" + lang +
                       u"&send_later=" + later + u"&day=5&&month=3&year=2030",
                   true);
  }
  // Sent without credentials; only the login is turned into UTF-8 before URL encoding, and the
  // password and e-mail are encoded as given.
  std::u16string registerAccount(const std::u16string& login, const std::u16string& password,
                                 const std::u16string& email) {
    return request(u"register",
                   u"&user=" + app::UrlEncode(app::ToUtf8(login)) + u"&password=" +
                       app::UrlEncode(password) + u"&email=" + app::UrlEncode(email),
                   false);
  }
  // The own login and password travel as parameters, next to the credential source's pair that the
  // request layer adds.
  std::u16string transmit(const std::u16string& recipient, const std::u16string& count,
                          const std::u16string& ownLogin, const std::u16string& ownPassword) {
    return request(u"transmit",
                   u"&recipient=" + app::UrlEncode(recipient) + u"&count=" + count + u"&user=" +
                       app::UrlEncode(app::ToUtf8(ownLogin)) + u"&password=" +
                       app::UrlEncode(ownPassword),
                   true);
  }
};

TEST_F(Protocol, RegisterThenLogIn) {
  // Each --account option reads as login:password:balance; here demo starts with 5 credits.
  startSim({"--account", "demo:demo:5"});
  EXPECT_EQ(registerAccount(u"Пётр", u"пароль 1", u"petr@example.ru"), u"1");
  // A taken login answers -67 whatever the e-mail; an e-mail already in use answers -68 even in
  // other letter case, as PETR@ against petr@ shows.
  EXPECT_EQ(registerAccount(u"Пётр", u"x", u"other@example.ru"), u"-67");
  EXPECT_EQ(registerAccount(u"Pyotr", u"x", u"PETR@example.ru"), u"-68");
  // An account given on the simulator's command line counts as taken too.
  EXPECT_EQ(registerAccount(u"demo", u"x", u"demo@example.ru"), u"-67");
  // An empty e-mail answers -1, and so does a request that has no password and no e-mail.
  EXPECT_EQ(registerAccount(u"Ivan", u"x", u""), u"-1");
  EXPECT_EQ(request(u"register", u"&user=Ivan", false), u"-1");

  // The main window sends its login in the code page, the registration sent it as UTF-8.
  as(u"Пётр", u"пароль 1");
  // A fresh account starts at zero credits.
  EXPECT_EQ(balance(), u"0");
  as(u"Пётр", u"пароль 2");
  // A wrong password answers -2 and an unknown login answers -3.
  EXPECT_EQ(request(u"balance", u"", true), u"-2");
  as(u"Nobody", u"x");
  EXPECT_EQ(request(u"balance", u"", true), u"-3");
  // The transfer window's balance: its own pair as parameters, without credentials.
  auto answer = app::ServiceRequest(
      u"balance", u"&user=" + app::UrlEncode(app::ToUtf8(u"demo")) + u"&password=demo", false);
  // demo's 5 credits come back although the source still holds Nobody, so the parameters alone
  // choose the account.
  EXPECT_EQ(code(answer), u"1");
  EXPECT_EQ(app::GetTagValue(answer, u"<resultstring>", u"</resultstring>"), u"5");
}

TEST_F(Protocol, SendCostsItsPartsUntilTheBalanceIsShort) {
  startSim({"--account", "demo:demo:6"});
  as(u"demo", u"demo");
  // Latin text (lang 1) is sent in parts of 160: 161 letters make 2 parts, so 6 credits fall to 4.
  EXPECT_EQ(send(std::u16string(161, u'a'), u"1"), u"1"); // 2 parts of 160
  EXPECT_EQ(balance(), u"4");
  // Cyrillic text (lang 2) is sent in parts of 70: 70 letters fit in one part, so 4 falls to 3.
  EXPECT_EQ(send(std::u16string(70, u'ж'), u"2"), u"1"); // 1 part of 70
  EXPECT_EQ(balance(), u"3");
  // 69 letters plus a line break counting two make 71, which is two parts, so 3 falls to 1.
  EXPECT_EQ(send(std::u16string(69, u'ж') + u"\n", u"2"), u"1"); // a line break counts two
  EXPECT_EQ(balance(), u"1");
  // 68 letters and CR LF fit in one part (1 falls to 0), so the pair counts two in all.
  EXPECT_EQ(send(std::u16string(68, u'ж') + u"\r\n", u"2"), u"1");
  EXPECT_EQ(balance(), u"0");
  // With no credit left the send answers -4 and charges nothing.
  EXPECT_EQ(send(u"hi", u"1"), u"-4");
  EXPECT_EQ(balance(), u"0");
}

TEST_F(Protocol, SendRejectsMalformedFields) {
  startSim({"--account", "demo:demo:100"});
  as(u"demo", u"demo");
  // Receivers with letters or too few digits answer -5; senders with spaces, punctuation or
  // Cyrillic answer -6.
  EXPECT_EQ(send(u"hi", u"1", u"12ab5678"), u"-5");
  EXPECT_EQ(send(u"hi", u"1", u"123"), u"-5");
  EXPECT_EQ(send(u"hi", u"1", u"79001234567", u"Zem tra!"), u"-6");
  EXPECT_EQ(send(u"hi", u"1", u"79001234567", u"Иван"), u"-6");
  // An empty message, an unknown lang, or a missing message and lang all answer -1.
  EXPECT_EQ(send(u"", u"1"), u"-1");
  EXPECT_EQ(send(u"hi", u"3"), u"-1");
  EXPECT_EQ(request(u"send", u"&receiver=79001234567&sender=Zemtra", true), u"-1");
  // None of the rejected sends cost anything.
  EXPECT_EQ(balance(), u"100");
}

TEST_F(Protocol, TestMessageOncePerNumber) {
  // Both accounts start at zero, so a test message needs no credit.
  startSim({"--account", "demo:demo:0", "--account", "bob:b:0"});
  as(u"demo", u"demo");
  EXPECT_EQ(request(u"testsms", u"&receiver=79001234567&sender=Zemtra", true), u"1");
  // A second test message to the same number answers -63, whether from the same account or from
  // another; a new number is still allowed.
  EXPECT_EQ(request(u"testsms", u"&receiver=79001234567&sender=Zemtra", true), u"-63");
  as(u"bob", u"b");
  EXPECT_EQ(request(u"testsms", u"&receiver=79001234567&sender=Zemtra", true), u"-63");
  EXPECT_EQ(request(u"testsms", u"&receiver=79007654321&sender=Zemtra", true), u"1");
  // A malformed receiver still answers -5, and a missing sender answers -1.
  EXPECT_EQ(request(u"testsms", u"&receiver=7x&sender=Zemtra", true), u"-5");
  EXPECT_EQ(request(u"testsms", u"&receiver=79001111111", true), u"-1");
}

TEST_F(Protocol, TransmitMovesCreditsFromTheOwnAccount) {
  startSim({"--account", "demo:demo:10", "--account", "Пётр:p:0"});
  // The main window is logged out: its pair is empty, the transfer window's own pair pays.
  as(u"", u"");
  // 3 of demo's 10 credits move to Пётр; asking for 8 more than the 7 left answers -4.
  EXPECT_EQ(transmit(u"Пётр", u"3", u"demo", u"demo"), u"1");
  EXPECT_EQ(transmit(u"Пётр", u"8", u"demo", u"demo"), u"-4");
  // A zero or fractional count answers -1, an unknown recipient -3, a wrong own password -2, and a
  // missing own pair -1.
  EXPECT_EQ(transmit(u"Пётр", u"0", u"demo", u"demo"), u"-1");
  EXPECT_EQ(transmit(u"Пётр", u"2,5", u"demo", u"demo"), u"-1");
  EXPECT_EQ(transmit(u"nobody", u"1", u"demo", u"demo"), u"-3");
  EXPECT_EQ(transmit(u"Пётр", u"1", u"demo", u"wrong"), u"-2");
  EXPECT_EQ(request(u"transmit", u"&recipient=demo&count=1", true), u"-1");
  as(u"demo", u"demo");
  // 7 and 3: only the first transfer went through.
  EXPECT_EQ(balance(), u"7");
  as(u"Пётр", u"p");
  EXPECT_EQ(balance(), u"3");
}

TEST_F(Protocol, HistoryListsAndClears) {
  startSim({"--account", "demo:demo:10"});
  as(u"demo", u"demo");
  // With no records yet, <col> is -1.
  auto empty = app::ServiceRequest(u"history", u"", true);
  EXPECT_EQ(code(empty), u"1");
  EXPECT_EQ(app::GetTagValue(empty, u"<col>", u"</col>"), u"-1");
  // The text holds '<' and ')' and must still come back exactly as sent.
  ASSERT_EQ(send(u"Привет :) <3", u"2", u"79001234567", u"Zemtra"), u"1");
  ASSERT_EQ(send(u"second", u"1", u"79007654321", u"Ivan-1"), u"1");
  auto list = app::ServiceRequest(u"history", u"", true);
  EXPECT_EQ(code(list), u"1");
  // "<col>" is the number of the last record: records 0 up to and including it.
  EXPECT_EQ(app::GetTagValue(list, u"<col>", u"</col>"), u"1");
  auto first = app::GetTagValue(list, u"<item=0>", u"</item>");
  EXPECT_EQ(app::GetTagValue(first, u"<sender>", u"</sender>"), u"Zemtra");
  EXPECT_EQ(app::GetTagValue(first, u"<receiver>", u"</receiver>"), u"79001234567");
  EXPECT_EQ(app::GetTagValue(first, u"<message>", u"</message>"), u"Привет :) <3");
  // The check only asks that a date is there, because its value is the moment of sending.
  EXPECT_FALSE(app::GetTagValue(first, u"<date>", u"</date>").empty());
  auto second = app::GetTagValue(list, u"<item=1>", u"</item>");
  EXPECT_EQ(app::GetTagValue(second, u"<sender>", u"</sender>"), u"Ivan-1");
  EXPECT_EQ(app::GetTagValue(second, u"<message>", u"</message>"), u"second");

  // &clear empties the history, and <col> returns to -1.
  EXPECT_EQ(request(u"history", u"&clear", true), u"1");
  EXPECT_EQ(app::GetTagValue(app::ServiceRequest(u"history", u"", true), u"<col>", u"</col>"),
            u"-1");
}

TEST_F(Protocol, SendLaterWaitsUntilDeleted) {
  startSim({"--account", "demo:demo:10"});
  as(u"demo", u"demo");
  ASSERT_EQ(send(u"later", u"1", u"79001234567", u"Zemtra", u"1"), u"1");
  // A delayed message is charged at once: 10 falls to 9.
  EXPECT_EQ(balance(), u"9");
  // A message sent later does not show in the history yet.
  EXPECT_EQ(app::GetTagValue(app::ServiceRequest(u"history", u"", true), u"<col>", u"</col>"),
            u"-1");
  auto list = app::ServiceRequest(u"send_later", u"", true);
  EXPECT_EQ(code(list), u"1");
  // <col> 0 means a single record, number 0.
  EXPECT_EQ(app::GetTagValue(list, u"<col>", u"</col>"), u"0");
  auto record = app::GetTagValue(list, u"<item=0>", u"</item>");
  EXPECT_EQ(app::GetTagValue(record, u"<state>", u"</state>"), u"0");
  // The date comes from the day, month and year parameters that send() adds.
  EXPECT_EQ(app::GetTagValue(record, u"<date>", u"</date>"), u"05.03.2030");
  EXPECT_EQ(app::GetTagValue(record, u"<message>", u"</message>"), u"later");
  std::u16string id = app::GetTagValue(record, u"<id>", u"</id>");
  // The id is the handle used below to delete the record.
  ASSERT_GT(app::LeadingNumber(id), 0);

  // An id that matches no record answers -1, and so does deleting the same record a second time.
  EXPECT_EQ(request(u"send_later", u"&del=0", true), u"-1");
  EXPECT_EQ(request(u"send_later", u"&del=" + id, true), u"1");
  EXPECT_EQ(request(u"send_later", u"&del=" + id, true), u"-1");
  EXPECT_EQ(app::GetTagValue(app::ServiceRequest(u"send_later", u"", true), u"<col>", u"</col>"),
            u"-1");
  EXPECT_EQ(balance(), u"10"); // a cancelled message costs nothing
}

TEST_F(Protocol, BuyGivesAPurchaseLink) {
  startSim({"--account", "demo:demo:0"});
  as(u"demo", u"demo");
  auto answer = app::ServiceRequest(u"buy", u"&get_link", true);
  EXPECT_EQ(code(answer), u"1");
  auto link = app::GetTagValue(answer, u"<resultstring>", u"</resultstring>");
  // rfind at position 0 checks that the link begins with the simulator's own address.
  EXPECT_EQ(link.rfind(sim_->baseUrl16(), 0), 0u) << narrow(link);
  // Without &get_link the request answers -1, and a wrong password answers -2.
  EXPECT_EQ(request(u"buy", u"", true), u"-1");
  as(u"demo", u"x");
  EXPECT_EQ(request(u"buy", u"&get_link", true), u"-2");
}

TEST_F(Protocol, UpdateOffersTheConfiguredBuild) {
  // The update check goes without credentials, so no account is needed.
  startSim({"--update-build", "1627", "--update-link", "http://example.test/sms.zip"});
  auto v = app::GetTagValue(app::ServiceRequest(u"update", u"", false), u"<update>", u"</update>");
  EXPECT_EQ(app::GetTagValue(v, u"<build>", u"</build>"), u"1627");
  EXPECT_EQ(app::GetTagValue(v, u"<link>", u"</link>"), u"http://example.test/sms.zip");

  // startSim replaces the first simulator; with no update options the <update> tag comes back
  // empty.
  startSim({});
  EXPECT_EQ(app::GetTagValue(app::ServiceRequest(u"update", u"", false), u"<update>", u"</update>"),
            u"");
}

TEST_F(Protocol, GarbageNeverBreaksTheSimulator) {
  startSim({"--account", "demo:demo:10"});
  // Raw URLs sent through HttpRequest skip the request layer's encoding, so the simulator meets
  // the bytes exactly as written.
  const std::u16string base = sim_->baseUrl16();
  // Bad or cut-off escapes, a 3000-character message, empty or missing parameters, a non-numeric
  // id and an id with more digits than a 64-bit integer holds: each must answer code -1.
  const std::u16string cases[] = {
      u"send.php?user=demo&password=demo&receiver=%G1&sender=a&message=b&lang=1",
      u"send.php?user=demo&password=demo&receiver=7900123456&sender=a&message=%E&lang=1",
      u"send.php?user=demo&password=demo&receiver=7900123456&sender=a&message=%FF%FE&lang=1",
      u"send.php?user=demo&password=demo&receiver=7900123456&sender=a&lang=1&message=" +
          std::u16string(3000, u'x'),
      u"balance.php?user=demo%",
      u"balance.php?%%%&&&===",
      u"balance.php?user=%98&password=demo",
      u"balance.php",
      u"history.php?user&password",
      u"send_later.php?user=demo&password=demo&del=abc",
      u"send_later.php?user=demo&password=demo&del=99999999999999999999",
  };
  for (const auto& c : cases)
    EXPECT_EQ(code(app::HttpRequest(base + c, u"GET", true, u"", u"")), u"-1") << narrow(c);
  // Past the server's own limit of a request line: refused, and the simulator lives on.
  app::HttpRequest(base + u"send.php?x=" + std::u16string(20000, u'y'), u"GET", true, u"", u"");
  as(u"demo", u"demo");
  // A normal request still answers 1, so the simulator has outlived every case above.
  EXPECT_EQ(code(app::ServiceRequest(u"balance", u"", true)), u"1");
}

} // namespace
