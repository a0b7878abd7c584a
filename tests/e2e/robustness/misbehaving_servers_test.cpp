// The main window against servers that misbehave: each failure ends in its message box within
// the stall time-out, the program stays up and the button can be pressed again.
#include "e2e/main_window/main_window_fixture.h"
#include "support/scripted_server.h"

#include <chrono>

namespace {

using Connection = ScriptedServer::Connection;
using namespace std::chrono_literals;

// This box is the outcome of every failure where no usable code came back.
const std::string kNoCode = "Ошибка|16|Не получен код состояния. Возможно, отсутствует "
                            "подключение к сети интернет.";
// The send and receive time-outs are set to this value in startAgainst, so each stall fails after
// about 400 ms.
constexpr long kStallMs = 400;

// More body than the client keeps in memory.
void sendOversizedBody(Connection& c) {
  // 65 MiB, sent in blocks of 64 KiB until all of it is out or a send fails once the client has
  // given up.
  constexpr std::size_t kBody = 65u * 1024u * 1024u;
  // If even the head cannot be sent, the body is not tried.
  if (!c.send("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
              std::to_string(kBody) + "\r\n\r\n<code>1</code>"))
    return;
  const std::string block(1 << 16, 'x');
  for (std::size_t sent = 0; sent < kBody && c.send(block); sent += block.size()) {
  }
}

struct Case {
  const char* what;
  ScriptedServer::Script script;
  std::string box;
  // Stalls end after the stall time-out; a body that keeps coming takes as long as its bytes do.
  std::chrono::seconds limit = std::chrono::seconds(5);
};

const Case kCases[] = {
    {"accepts and never answers", [](Connection& c) { c.stall(); }, kNoCode},
    {"stalls in the middle of the body",
     [](Connection& c) {
       if (c.send("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\n"
                  "Content-Length: 100\r\n\r\n<code>1</co"))
         c.stall();
     },
     kNoCode},
    {"stalls in the middle of the head",
     [](Connection& c) {
       if (c.send("HTTP/1.1 200 OK\r\nContent-Ty"))
         c.stall();
     },
     kNoCode},
    {"sends a body over the size limit", sendOversizedBody, kNoCode, std::chrono::seconds(60)},
    {"closes before answering", [](Connection&) {}, kNoCode},
    {"speaks no HTTP", [](Connection& c) { c.send("\x16\x03\x01garbage\0\xff\r\n\r\n"); }, kNoCode},
    {"redirects elsewhere",
     [](Connection& c) {
       c.send("HTTP/1.1 302 Found\r\nLocation: http://127.0.0.1:9/balance.php\r\n"
              "Content-Length: 0\r\n\r\n");
     },
     kNoCode},
    {"fails with 500 and a code in the body",
     [](Connection& c) {
       // Even with a 500 status, the code in the body is still read, which gives the wrong-login
       // box.
       c.send(ScriptedServer::httpAnswer("<code>-2</code>", "500 Internal Server Error"));
     },
     "Ошибка|16|Не правильный логин или пароль."},
    {"fails with 500 and an error page",
     [](Connection& c) {
       c.send(ScriptedServer::httpAnswer("<html><h1>Internal error</h1></html>",
                                         "500 Internal Server Error"));
     },
     kNoCode},
    {"declares UTF-8 and sends invalid bytes",
     [](Connection& c) { c.send(ScriptedServer::httpAnswer("\xff\xfe<code>-4</code>\xc0\x80")); },
     "Анонимная отправка СМС|0|Недостаточно средств на балансе."},
    {"sends invalid UTF-8 without a charset",
     [](Connection& c) {
       // Without a charset the invalid bytes do not matter either, and the code still gives the
       // wrong-login box.
       c.send(ScriptedServer::httpAnswer("<code>-3</code>\xe9\xff", "200 OK",
                                         "Content-Type: text/html\r\n"));
     },
     "Ошибка|16|Не правильный логин или пароль."},
};

class MisbehavingServers : public MainWindowTest {
protected:
  app::FrmMain2& startAgainst(const ScriptedServer& server) {
    // The window is started against the simulator first, and only then are the time-outs shortened
    // to the stall time.
    auto& f = started();
    win::Settings s = win::settings();
    s.connectTimeoutMs = 2000;
    s.sendTimeoutMs = kStallMs;
    s.receiveTimeoutMs = kStallMs;
    win::overrideSettingsForTests(s);
    // The server box decides where the login goes, so it goes to the scripted server instead of
    // the simulator.
    f.txtServer.Text(server.baseUrl());
    f.txtLogin.Text(u"demo");
    f.txtPassword.Text(u"demo");
    return f;
  }
  // Presses the login button and tells how long it took until the window took input again.
  static std::chrono::milliseconds pressLogin(app::FrmMain2& f) {
    // steady_clock is used so a change to the wall clock cannot distort the measured time.
    const auto start = std::chrono::steady_clock::now();
    click(f.cmdLogin);
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 start);
  }
  static void expectReadyForAnotherTry(app::FrmMain2& f) {
    EXPECT_TRUE(f.cmdLogin.Enabled());
    EXPECT_EQ(f.cmdLogin.Caption(), u"Войти"); // still logged out
    EXPECT_TRUE(f.txtLogin.Enabled());
  }
};

TEST_F(MisbehavingServers, EachFailureGivesItsBoxInTimeAndTheButtonBack) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    ScriptedServer server(c.script);
    ASSERT_TRUE(server.ok());
    auto& f = startAgainst(server);
    const auto took = pressLogin(f);
    EXPECT_EQ(boxes(), std::vector<std::string>{c.box});
    EXPECT_LT(took, c.limit);
    expectReadyForAnotherTry(f);
    // One connection per case shows that a failure is not retried and that the 302 is not
    // followed.
    EXPECT_EQ(server.connections(), 1); // no retry, and a redirect is not followed
    // All cases run inside one test, so TearDown and SetUp are called by hand to give the next
    // case a new folder, window and records.
    TearDown();
    SetUp();
  }
}

TEST_F(MisbehavingServers, RefusedConnectionGivesTheBoxAndTheNextTryWorks) {
  int closedPort;
  {
    ScriptedServer gone(ScriptedServer::answer(""));
    closedPort = gone.port();
  }
  ScriptedServer good(ScriptedServer::answer("<code>1</code><balance>7</balance>"));
  auto& f = startAgainst(good);
  f.txtServer.Text(u"http://127.0.0.1:" + win::fromUtf8(std::to_string(closedPort)) + u"/");
  EXPECT_LT(pressLogin(f), 5s);
  EXPECT_EQ(boxes(), std::vector<std::string>{kNoCode});
  expectReadyForAnotherTry(f);

  forms::msgbox_seam::clearRecords();
  f.txtServer.Text(good.baseUrl());
  // The same window then logs in against a working server, and no box appears.
  pressLogin(f);
  EXPECT_TRUE(boxes().empty());
  EXPECT_EQ(f.cmdLogin.Caption(), u"Выйти");
}

} // namespace
