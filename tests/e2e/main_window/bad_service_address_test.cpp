// A service address the request object cannot use: the program refuses it at start, naming the
// setting, and a request that still meets one fails like any other, inside its handler.
#include "main_window_fixture.h"

namespace {

const char16_t* const kBadAddresses[] = {u"ftp://127.0.0.1/", u"127.0.0.1:8470/",
                                         u"http://127.0.0.1:8470/a b/", u"http://127.0.0.1:8470"};

TEST_F(MainWindowTest, MalformedServiceSettingIsRefusedAtStartByName) {
  for (const char16_t* address : kBadAddresses) {
    SCOPED_TRACE(win::toUtf8(address));
    startSim();
    win::Settings s = win::settings();
    s.serviceUrl = address;
    win::overrideSettingsForTests(s);
    auto& f = show();
    const auto shown = boxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("SMS_SERVICE_URL"), std::string::npos) << shown[0];
    EXPECT_NE(shown[0].find(win::toUtf8(address)), std::string::npos) << shown[0];
    EXPECT_EQ(shown[0].rfind("Ошибка|16|", 0), 0u) << shown[0];
    EXPECT_TRUE(requests().empty());
    EXPECT_TRUE(win::shell::notifyIcons().empty());
    EXPECT_TRUE(forms::programEnded());
    EXPECT_FALSE(f.Loaded());
    forms::resetForTests();
    forms::msgbox_seam::clearRecords();
  }
}

// The address reaches the request layer at every call from the server box: a request that
// cannot even be opened shows the no-code box and gives the button back.
TEST_F(MainWindowTest, RequestThatCannotBeOpenedFailsInsideItsHandler) {
  for (const char16_t* address : kBadAddresses) {
    SCOPED_TRACE(win::toUtf8(address));
    auto& f = started();
    f.txtServer.Text(address);
    f.txtLogin.Text(u"demo");
    f.txtPassword.Text(u"demo");
    click(f.cmdLogin);
    EXPECT_EQ(boxes(), std::vector<std::string>{"Ошибка|16|Не получен код состояния. Возможно, "
                                                "отсутствует подключение к сети интернет."});
    EXPECT_TRUE(f.cmdLogin.Enabled());
    EXPECT_EQ(f.cmdLogin.Caption(), u"Войти");
    forms::resetForTests();
    forms::msgbox_seam::clearRecords();
  }
}

} // namespace
