#include "service_fixture.h"

#include "platform/settings/settings.h"

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const std::u16string kNoCodeBox =
    u"Не получен код состояния. Возможно, отсутствует подключение к сети интернет.";

// A listening socket on 127.0.0.1 that never accepts: the kernel completes the connection and
// the request then waits for an answer that never comes.
class SilentServer {
public:
  SilentServer() {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    listen(fd_, 8);
    socklen_t len = sizeof addr;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
  }
  ~SilentServer() { close(fd_); }
  int port() const { return port_; }

private:
  int fd_ = -1;
  int port_ = 0;
};

// A port where nothing listens: bound once, then released.
int closedPort() {
  SilentServer s;
  return s.port();
}

std::u16string localUrl(int port) {
  std::string s = "http://127.0.0.1:" + std::to_string(port) + "/";
  return std::u16string(s.begin(), s.end());
}

class TransportFaults : public ServiceTest {
protected:
  void SetUp() override {
    ServiceTest::SetUp();
    saved_ = win::settings();
    win::Settings fast = saved_;
    fast.connectTimeoutMs = 2000;
    fast.sendTimeoutMs = 300;
    fast.receiveTimeoutMs = 300;
    win::overrideSettingsForTests(fast);
    source_.login = u"demo";
    source_.password = u"s3cret-pw";
  }
  void TearDown() override {
    win::overrideSettingsForTests(saved_);
    ServiceTest::TearDown();
  }
  // The caller's steps: the code of the answer goes to the result-code box.
  void expectNoCodeBox(const std::u16string& answer) {
    forms::msgbox_seam::clearRecords();
    app::ShowResultCode(code(answer));
    ASSERT_EQ(forms::msgbox_seam::records().size(), 1u);
    EXPECT_EQ(forms::msgbox_seam::records()[0].prompt, kNoCodeBox);
  }
  // No error text names the address or the credentials.
  void expectNothingSecret(const std::u16string& answer) {
    EXPECT_EQ(answer.find(u"127.0.0.1"), std::u16string::npos) << narrow(answer);
    EXPECT_EQ(answer.find(u"s3cret"), std::u16string::npos) << narrow(answer);
  }

  win::Settings saved_;
};

TEST_F(TransportFaults, ConnectionRefusedGivesErrorText) {
  source_.server = localUrl(closedPort());
  std::u16string answer = app::ServiceRequest(u"balance", u"", true);
  EXPECT_EQ(answer, u"Error -2147012867 WinHttp.WinHttpRequest A connection with the server "
                    u"could not be established");
  expectNothingSecret(answer);
  expectNoCodeBox(answer);
}

TEST_F(TransportFaults, SilentServerTimesOut) {
  SilentServer silent;
  source_.server = localUrl(silent.port());
  auto start = std::chrono::steady_clock::now();
  std::u16string answer = app::ServiceRequest(u"balance", u"", true);
  auto took = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(answer, u"Error -2147012894 WinHttp.WinHttpRequest The operation timed out");
  EXPECT_LT(took, std::chrono::seconds(10));
  expectNothingSecret(answer);
  expectNoCodeBox(answer);
}

TEST_F(TransportFaults, RedirectIsNotFollowedAndItsLocationComesBack) {
  startSim({"--account", "demo:demo:1"});
  std::u16string answer =
      app::ServiceRequest(u"redirect", u"&to=http%3A%2F%2Fexample.test%2Fmoved%3Fa%3D1", false);
  EXPECT_EQ(answer, u"http://example.test/moved?a=1");
  ASSERT_EQ(sim_->logLines().size(), 1u); // the new place was not asked
  expectNoCodeBox(answer);
}

TEST_F(TransportFaults, EmptyAnswerWithoutLocationStaysEmpty) {
  startSim({});
  EXPECT_EQ(app::ServiceRequest(u"empty", u"", false), u"");
}

TEST_F(TransportFaults, ErrorPageBodyIsTheResult) {
  startSim({});
  // An unknown command: the body comes back whatever the HTTP status.
  EXPECT_EQ(app::ServiceRequest(u"nosuch", u"", false), u"<code>-1</code>");
}

TEST_F(TransportFaults, PostAndMultipartReachTheService) {
  startSim({"--account", "demo:demo:4"});
  const std::u16string url = sim_->baseUrl16() + u"balance.php?user=demo&password=demo";
  EXPECT_EQ(code(app::HttpRequest(url, u"POST", true, u"a=Привет", u"")), u"1");
  const std::u16string form =
      u"--b\r\nContent-Disposition: form-data; name=\"x\"\r\n\r\n1\r\n--b--\r\n";
  EXPECT_EQ(code(app::HttpRequest(url, u"Multipart", false, form, u"b")), u"1");
  EXPECT_EQ(sim_->logLines().size(), 2u);
}

// Failures before the exchange are not turned into text: the caller's handler reports them.
// Refused before anything is sent, yet answered like any transport failure: never an exception
// out of the request layer.
TEST_F(TransportFaults, UrlThatIsNotHttpGivesTheErrorText) {
  for (const char16_t* server : {u"file:///etc/", u""}) {
    source_.server = server;
    std::u16string answer;
    EXPECT_NO_THROW(answer = app::ServiceRequest(u"balance", u"", true));
    EXPECT_EQ(answer, u"Error -2147012890 WinHttp.WinHttpRequest The URL does not use a "
                      u"recognized protocol");
  }
}

TEST_F(TransportFaults, NameNotResolved) {
  source_.server = u"http://sms-service.invalid/";
  std::u16string answer = app::ServiceRequest(u"balance", u"", true);
  EXPECT_EQ(answer.rfind(u"Error -21470128", 0), 0u) << narrow(answer);
  EXPECT_EQ(answer.find(u"sms-service.invalid"), std::u16string::npos);
  EXPECT_EQ(answer.find(u"s3cret"), std::u16string::npos);
}

} // namespace
