// The settings the variables give: each one a value it cannot use is refused at start with a box
// that names the variable and the value, before any request; good values are taken as they are.
#include "main_window_fixture.h"

#include <map>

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
    {"SMS_HTTP_CONNECT_TIMEOUT_MS", "1", false},
    {"SMS_HTTP_TOTAL_TIMEOUT_MS", "86400000", false},
    {"SMS_SITE_URL", "https://example.org/site", false},
};

TEST_F(MainWindowTest, EachSettingRefusesAValueItCannotUseAtStartByName) {
  for (const auto& c : kSettingCases) {
    SCOPED_TRACE(std::string(c.variable) + "=" + c.value);
    startSim();
    const win::Settings sim = win::settings();
    const std::map<std::string, std::string> env = {
        {"SMS_SERVICE_URL", win::toUtf8(sim.serviceUrl)}, {c.variable, c.value}};
    win::Settings read = win::readSettings([&](const char* name) -> const char* {
      const auto it = env.find(name);
      return it == env.end() ? nullptr : it->second.c_str();
    });
    win::overrideSettingsForTests(read);
    auto& f = show();
    const auto shown = boxes();
    if (c.refused) {
      ASSERT_EQ(shown.size(), 1u);
      EXPECT_EQ(shown[0].rfind("Ошибка|16|", 0), 0u) << shown[0];
      EXPECT_NE(shown[0].find(c.variable), std::string::npos) << shown[0];
      EXPECT_NE(shown[0].find(std::string("«") + c.value + "»"), std::string::npos) << shown[0];
      if (std::string(c.value) == "abc")
        EXPECT_EQ(shown[0], "Ошибка|16|Время ожидания в переменной окружения "
                            "SMS_HTTP_RECEIVE_TIMEOUT_MS задано неверно: «abc».\r\nНужно целое "
                            "число миллисекунд от 1 до 86400000, только цифры. Программа будет "
                            "закрыта.");
      if (std::string(c.value) == "ftp://127.0.0.1/site/")
        EXPECT_EQ(shown[0], "Ошибка|16|Адрес сайта в переменной окружения SMS_SITE_URL задан "
                            "неверно: «ftp://127.0.0.1/site/».\r\nНужен полный адрес, который "
                            "начинается с http:// или https://, например "
                            "http://127.0.0.1:8470/site/. Программа будет закрыта.");
      EXPECT_TRUE(requests().empty());
      EXPECT_TRUE(forms::programEnded());
      EXPECT_FALSE(f.Loaded());
    } else {
      EXPECT_TRUE(shown.empty()) << shown[0];
      EXPECT_FALSE(forms::programEnded());
      const std::string variable = c.variable;
      if (variable == "SMS_SITE_URL")
        EXPECT_EQ(win::toUtf8(read.siteUrl), c.value);
      else if (variable == "SMS_HTTP_CONNECT_TIMEOUT_MS")
        EXPECT_EQ(std::to_string(read.connectTimeoutMs), c.value);
      else
        EXPECT_EQ(std::to_string(read.totalTimeoutMs), c.value);
    }
    forms::resetForTests();
    forms::msgbox_seam::clearRecords();
  }
}

} // namespace
