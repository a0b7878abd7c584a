// The simulator's rules that the client's tests lean on: credentials, charging by parts, the
// decoding of query values, lists, refunds and the test aids, straight through Service::handle.
#include "sim_options.h"
#include "sim_service.h"
#include "sim_text.h"

#include <gtest/gtest.h>

namespace {

const std::string kDemo = "user=demo&password=demo";

class ServiceSim : public ::testing::Test {
protected:
  // The base URL is what the default redirect target and the buy link are built from.
  ServiceSim() : service_(options()) { service_.setBaseUrl("http://127.0.0.1:8470/"); }
  static sim::Options options() {
    sim::Options o;
    // "иван" (UTF-8) with 3 credits; demo with 10.
    o.accounts = {{"demo", "demo", 10}, {"\xD0\xB8\xD0\xB2\xD0\xB0\xD0\xBD", "pw", 3}};
    return o;
  }
  // Requests '/<command>.php' and keeps only the body; tests that need the status or location call
  // handle directly.
  std::string body(const std::string& command, const std::string& query) {
    return service_.handle("/" + command + ".php", query).body;
  }
  sim::Service service_;
};

// The right pair answers code 1 with the balance. A wrong password gives -2, an unknown user -3,
// and an empty, missing or badly escaped value -1. The second account's login is accepted either
// as Windows-1251 or as UTF-8 percent bytes.
TEST_F(ServiceSim, CredentialsAndTheirCodes) {
  const struct {
    const char* query;
    const char* answer;
  } cases[] = {
      {"user=demo&password=demo", "<code>1</code><resultstring>10</resultstring>"},
      {"user=demo&password=wrong", "<code>-2</code>"},
      {"user=nobody&password=demo", "<code>-3</code>"},
      {"user=&password=demo", "<code>-1</code>"},
      {"password=demo", "<code>-1</code>"},
      {"user=demo&password=de%zz", "<code>-1</code>"}, // a broken escape is no value
      {"user=%E8%E2%E0%ED&password=pw", "<code>1</code><resultstring>3</resultstring>"}, // 1251
      {"noauth&user=%D0%B8%D0%B2%D0%B0%D0%BD&password=pw", // UTF-8 login without credentials
       "<code>1</code><resultstring>3</resultstring>"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(body("balance", c.query), c.answer) << c.query;
}

// Credits carry over from case to case, so the order of the list matters. Demo goes 10 - 1 (160
// Latin letters, one part) - 2 (161) - 1 - 2 (71 Cyrillic letters, over 70) - 2 (a CR LF plus 69
// letters makes 71) = 2. The 400-letter message needs three parts, so its -4 charges nothing, and
// neither do the refused fields.
TEST_F(ServiceSim, SendChargesByPartsAndRefusesBadFields) {
  const std::string kSend = kDemo + "&receiver=79001234567&sender=Test";
  const struct {
    std::string params;
    const char* code;
    int creditsAfter;
  } cases[] = {
      {"&message=" + std::string(160, 'a') + "&lang=1", "1", 9},
      {"&message=" + std::string(161, 'a') + "&lang=1", "1", 7},
      {"&message=%D0%B6&lang=2", "1", 6},                             // one Cyrillic letter
      {"&message=" + std::string(71, 'a') + "&lang=2", "1", 4},       // 70 per part in Cyrillic
      {"&message=%0D%0A" + std::string(69, 'a') + "&lang=2", "1", 2}, // a line break counts two
      {"&message=" + std::string(400, 'a') + "&lang=1", "-4", 2},     // three parts, two credits
      {"&message=hi&lang=3", "-1", 2},
      {"&message=&lang=1", "-1", 2},
      {"&message=%FF&lang=1", "-1", 2}, // not UTF-8
  };
  for (const auto& c : cases) {
    EXPECT_EQ(body("send", kSend + c.params), "<code>" + std::string(c.code) + "</code>")
        << c.params;
    EXPECT_EQ(service_.credits("demo"), c.creditsAfter) << c.params;
  }
  EXPECT_EQ(body("send", kDemo + "&receiver=123&sender=Test&message=x&lang=1"), "<code>-5</code>");
  EXPECT_EQ(body("send", kDemo + "&receiver=79001234567&sender=Twelve.Chars&message=x&lang=1"),
            "<code>-6</code>");
}

TEST_F(ServiceSim, ListsRefundsAndOneTestMessagePerNumber) {
  const std::string kSend = kDemo + "&receiver=79001234567&sender=A&message=%D0%9F&lang=2";
  // Each send costs one part, taking demo from 10 to 8; the second send is deferred to the given
  // day, month and year.
  ASSERT_EQ(body("send", kSend), "<code>1</code>");
  ASSERT_EQ(body("send", kSend + "&send_later=1&day=5&month=3&year=2031"), "<code>1</code>");
  EXPECT_EQ(service_.credits("demo"), 8);

  // History begins with the immediate message. It is checked only as a prefix because its date is
  // the time of sending. col is 0 with one item and -1 with none, as the emptied lists below show.
  const std::string history = body("history", kDemo);
  EXPECT_EQ(history.rfind("<code>1</code><col>0</col><item=0><sender>A</sender>"
                          "<receiver>79001234567</receiver><date>",
                          0),
            0u)
      << history;
  EXPECT_NE(history.find("<message>\xD0\x9F</message></item>"), std::string::npos);
  EXPECT_EQ(body("send_later", kDemo),
            "<code>1</code><col>0</col><item=0><sender>A</sender><receiver>79001234567</receiver>"
            "<date>05.03.2031</date><message>\xD0\x9F</message><state>0</state><id>2</id></item>");

  // Cancelling the deferred message by its id refunds its part; the same id a second time gives
  // -1.
  EXPECT_EQ(body("send_later", kDemo + "&del=2"), "<code>1</code>");
  EXPECT_EQ(service_.credits("demo"), 9); // the cancelled message's part came back
  EXPECT_EQ(body("send_later", kDemo + "&del=2"), "<code>-1</code>");
  EXPECT_EQ(body("send_later", kDemo), "<code>1</code><col>-1</col>");
  EXPECT_EQ(body("history", kDemo + "&clear"), "<code>1</code>");
  EXPECT_EQ(body("history", kDemo), "<code>1</code><col>-1</col>");

  // A test message goes only once per receiver; a second one to the same number gives -63.
  EXPECT_EQ(body("testsms", kDemo + "&receiver=79005554433&sender=T"), "<code>1</code>");
  EXPECT_EQ(body("testsms", kDemo + "&receiver=79005554433&sender=T"), "<code>-63</code>");
}

TEST_F(ServiceSim, TransferRegistrationAndTheTestAids) {
  // The second pair pays; the recipient's login is in Windows-1251.
  EXPECT_EQ(body("transmit", "user=&password=&user=demo&password=demo&recipient=%E8%E2%E0%ED"
                             "&count=4"),
            "<code>1</code>");
  // The transfer of 4 moves credits from demo (10 to 6) to the second account (3 to 7). Asking for
  // 99 is refused with -4.
  EXPECT_EQ(service_.credits("demo"), 6);
  EXPECT_EQ(service_.credits("\xD0\xB8\xD0\xB2\xD0\xB0\xD0\xBD"), 7);
  EXPECT_EQ(body("transmit", kDemo + "&user=demo&password=demo&recipient=demo&count=99"),
            "<code>-4</code>");

  // A taken login gives -67 and a taken email gives -68, with emails compared without regard to
  // case. An email without '@' gives -1.
  EXPECT_EQ(body("register", "noauth&user=new&password=p&email=A%40b.c"), "<code>1</code>");
  EXPECT_EQ(body("register", "noauth&user=new&password=p&email=x%40b.c"), "<code>-67</code>");
  EXPECT_EQ(body("register", "noauth&user=other&password=p&email=a%40B.C"), "<code>-68</code>");
  EXPECT_EQ(body("register", "noauth&user=other&password=p&email=nomail"), "<code>-1</code>");

  // Redirect answers 302 to the decoded 'to' value, or to the base URL plus 'site/' when 'to' is
  // absent. An unknown .php gives 404 with code -1, a path without .php gives a plain 'Not found'
  // body, and buy builds its link from the base URL and the user.
  const sim::Reply redirect = service_.handle("/redirect.php", "to=http%3A%2F%2Fx.test%2F");
  EXPECT_EQ(redirect.status, 302);
  EXPECT_EQ(redirect.location, "http://x.test/");
  EXPECT_EQ(service_.handle("/redirect.php", "").location, "http://127.0.0.1:8470/site/");
  EXPECT_EQ(service_.handle("/nosuch.php", "").status, 404);
  EXPECT_EQ(service_.handle("/nosuch.php", "").body, "<code>-1</code>");
  EXPECT_EQ(service_.handle("/balance", kDemo).body, "Not found");
  EXPECT_EQ(body("buy", kDemo + "&get_link"),
            "<code>1</code><resultstring>http://127.0.0.1:8470/site/buy?user=demo</resultstring>");
}

TEST(ServiceSimText, DecodersAndEncoders) {
  const struct {
    const char* raw;
    std::optional<std::string> decoded;
  } cases[] = {
      {"a+b%20c", "a b c"}, {"%41%4a%4B", "AJK"},  {"%", std::nullopt},
      {"%4", std::nullopt}, {"%G1", std::nullopt}, {"", ""},
  };
  // percentDecode turns '+' into a space and reads hex in either case. A cut-off or non-hex escape
  // gives nullopt. The checks after it cover a byte that cp1251ToUtf8 refuses, an unmappable
  // character becoming '?', UTF-16 length counting a surrogate pair as two (1 + 1 + 2), and UTF-8
  // that is overlong or encodes a surrogate.
  for (const auto& c : cases)
    EXPECT_EQ(sim::percentDecode(c.raw), c.decoded) << c.raw;
  EXPECT_EQ(sim::cp1251ToUtf8("\xCF\xF0\xE8\xE2\xE5\xF2"), "Привет");
  EXPECT_EQ(sim::cp1251ToUtf8("\x98"), std::nullopt);
  EXPECT_EQ(sim::utf8ToCp1251("Привет €"), "\xCF\xF0\xE8\xE2\xE5\xF2 \x88");
  EXPECT_EQ(sim::utf8ToCp1251("\xF0\x9F\x98\x80"), "?");
  EXPECT_EQ(sim::utf16Length("a\xD0\x9F\xF0\x9F\x98\x80"), 4u);
  EXPECT_FALSE(sim::validUtf8("\xC0\x80"));
  EXPECT_FALSE(sim::validUtf8("\xED\xA0\x80"));
  // Unlike the client's encoder, this one writes a space as %20 and escapes '/'.
  EXPECT_EQ(sim::percentEncode("a b/ж"), "a%20b%2F%D0%B6");
}

TEST(ServiceSimOptions, BadCommandLinesAreRefusedWithAReason) {
  // A flag missing its value, a non-numeric port, an account with no colons and an unknown flag
  // each give no options and a non-empty reason.
  for (const std::vector<std::string> args : {std::vector<std::string>{"--port"},
                                              {"--port", "x"},
                                              {"--account", "nocolons"},
                                              {"--bogus"}}) {
    std::string error;
    EXPECT_FALSE(sim::parseOptions(args, error).has_value()) << args[0];
    EXPECT_FALSE(error.empty());
  }
  std::string error;
  // In a valid line, port 0 is accepted, an account is written login:password:credits, and
  // --cp1251 sets cp1251Body.
  const auto o = sim::parseOptions({"--port", "0", "--account", "a:b:5", "--cp1251"}, error);
  ASSERT_TRUE(o.has_value()) << error;
  EXPECT_EQ(o->port, 0);
  ASSERT_EQ(o->accounts.size(), 1u);
  EXPECT_EQ(o->accounts[0].credits, 5);
  EXPECT_TRUE(o->cp1251Body);
}

} // namespace
