// The settings as the environment gives them to a starting program: each variable set to a value
// it cannot use is refused at start with a box that names the variable and the value, before any
// request; good values are taken as they are. Each case starts this test program again with the
// variable set, so the program reads its environment as it does when it is run.
#include "main_window_fixture.h"

#include <array>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct SettingCase {
  const char* variable;
  const char* value;
  bool refused;
};

const SettingCase kSettingCases[] = {
    {"SMS_HTTP_CONNECT_TIMEOUT_MS", "99999999999999999999999", true},
    {"SMS_HTTP_CONNECT_TIMEOUT_MS", "0", true},
    {"SMS_HTTP_SEND_TIMEOUT_MS", "-5", true},
    {"SMS_HTTP_RECEIVE_TIMEOUT_MS", "abc", true},
    {"SMS_HTTP_TOTAL_TIMEOUT_MS", "86400001", true},
    {"SMS_HTTP_TOTAL_TIMEOUT_MS", "1.5", true},
    {"SMS_HTTP_SEND_TIMEOUT_MS", " 100", true},
    {"SMS_SITE_URL", "ftp://127.0.0.1/site/", true},
    {"SMS_SITE_URL", "javascript:alert(1)", true},
    {"SMS_SITE_URL", "127.0.0.1/site/", true},
    {"SMS_SITE_URL", "http://127.0.0.1/a b/", true},
    {"SMS_HTTP_CONNECT_TIMEOUT_MS", "2500", false},
    {"SMS_HTTP_TOTAL_TIMEOUT_MS", "86400000", false},
    {"SMS_SITE_URL", "https://example.org/site", false},
};

constexpr char kChildFilter[] = "--gtest_filter=MainWindowTest.DISABLED_StartWithTheEnvironment";

// Line breaks of a box's text written as \r\n, so each box is one line of the child's output.
std::string oneLine(std::string text) {
  for (std::size_t p = 0; (p = text.find("\r\n", p)) != std::string::npos;)
    text.replace(p, 2, "\\r\\n");
  return text;
}

// The program started with the environment as it is: what it showed and what it read.
TEST_F(MainWindowTest, DISABLED_StartWithTheEnvironment) {
  auto& f = show();
  for (const auto& box : boxes())
    std::printf("BOX %s\n", oneLine(box).c_str());
  const win::Settings& s = win::settings();
  std::printf("ENDED %d LOADED %d\n", forms::programEnded() ? 1 : 0, f.Loaded() ? 1 : 0);
  std::printf("READ SMS_HTTP_CONNECT_TIMEOUT_MS=%ld SMS_HTTP_TOTAL_TIMEOUT_MS=%ld "
              "SMS_SITE_URL=%s\n",
              s.connectTimeoutMs, s.totalTimeoutMs, win::toUtf8(s.siteUrl).c_str());
  std::fflush(stdout);
}

// Runs the test above in a new copy of this program with `variable`=`value` and the simulator
// as the service; its output lines.
std::vector<std::string> startWith(const std::string& serviceUrl, const char* variable,
                                   const char* value) {
  int out[2];
  EXPECT_EQ(::pipe(out), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(out[1], 1);
    ::close(out[0]);
    ::close(out[1]);
    ::setenv("SMS_SERVICE_URL", serviceUrl.c_str(), 1);
    ::setenv(variable, value, 1);
    ::execl("/proc/self/exe", "settings-child", kChildFilter, "--gtest_also_run_disabled_tests",
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(out[1]);
  std::string text;
  std::array<char, 4096> buf{};
  for (ssize_t n; (n = ::read(out[0], buf.data(), buf.size())) > 0;)
    text.append(buf.data(), std::size_t(n));
  ::close(out[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << text;
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("BOX ", 0) == 0 || line.rfind("ENDED ", 0) == 0 || line.rfind("READ ", 0) == 0)
      lines.push_back(line);
  return lines;
}

TEST_F(MainWindowTest, EachSettingRefusesAValueItCannotUseAtStartByName) {
  startSim();
  const std::string service = win::toUtf8(win::settings().serviceUrl);
  for (const auto& c : kSettingCases) {
    SCOPED_TRACE(std::string(c.variable) + "=" + c.value);
    const std::size_t before = requests().size();
    const auto lines = startWith(service, c.variable, c.value);
    ASSERT_EQ(lines.size(), c.refused ? 3u : 2u) << ::testing::PrintToString(lines);
    if (c.refused) {
      const std::string& box = lines[0];
      EXPECT_EQ(box.rfind("BOX Ошибка|16|", 0), 0u) << box;
      EXPECT_NE(box.find(c.variable), std::string::npos) << box;
      EXPECT_NE(box.find(std::string("«") + c.value + "»"), std::string::npos) << box;
      EXPECT_EQ(lines[1], "ENDED 1 LOADED 0");
      EXPECT_EQ(requests().size(), before); // not even the update check
    } else {
      EXPECT_EQ(lines[0], "ENDED 0 LOADED 1");
      EXPECT_NE(lines[1].find(std::string(c.variable) + "=" + c.value), std::string::npos)
          << lines[1];
      EXPECT_EQ(requests().size(), before + 1); // the update check
    }
  }
}

TEST_F(MainWindowTest, TheRefusalSaysWhatTheSettingAccepts) {
  startSim();
  const std::string service = win::toUtf8(win::settings().serviceUrl);
  EXPECT_EQ(startWith(service, "SMS_HTTP_RECEIVE_TIMEOUT_MS", "abc")[0],
            "BOX Ошибка|16|Время ожидания в переменной окружения SMS_HTTP_RECEIVE_TIMEOUT_MS "
            "задано неверно: «abc».\\r\\nНужно целое число миллисекунд от 1 до 86400000, только "
            "цифры. Программа будет закрыта.");
  EXPECT_EQ(startWith(service, "SMS_SITE_URL", "ftp://127.0.0.1/site/")[0],
            "BOX Ошибка|16|Адрес сайта в переменной окружения SMS_SITE_URL задан неверно: "
            "«ftp://127.0.0.1/site/».\\r\\nНужен полный адрес, который начинается с http:// или "
            "https://, например http://127.0.0.1:8470/site/. Программа будет закрыта.");
}

} // namespace
