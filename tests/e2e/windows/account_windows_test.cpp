// The account windows: top-up (purchase link, site), transfer and its balance, test message,
// registration. Requests as the simulator saw them, byte for byte, and every box.
#include "windows_fixture.h"

namespace {

using app::frmAbout;
using app::frmregister;
using app::frmTestSMS;
using app::frmTransfer;

// Logged in, the purchase button asks buy.php for a link and passes the returned URL to the shell
// seam without any box. Clicking the site label opens kSite as a second shell entry and recolours
// the label.
TEST_F(WindowsTest, PurchaseLinkGoesToTheShellAndSiteLabelOpensTheSite) {
  startLoggedIn();
  auto& w = open<frmAbout>();
  EXPECT_EQ(w.Caption(), u"Пополнить СМС баланс");
  EXPECT_EQ(w.Label1.Caption(), std::u16string(u"Сайт программы: ") + kSite);

  click(w.cmdBuySMS);
  // kCredentials is the fixture's query prefix carrying the logged-in pair, and get_link follows
  // it as a bare flag with no value.
  EXPECT_EQ(lastRequest(), "/buy.php" + kCredentials + "&get_link");
  EXPECT_TRUE(boxes().empty());
  EXPECT_TRUE(w.cmdBuySMS.Enabled());
  // ASSERT rather than EXPECT, so the [0] below is never read from an empty list.
  ASSERT_EQ(win::shell::shell_seam::opened().size(), 1u);
  EXPECT_EQ(win::toUtf8(win::shell::shell_seam::opened()[0]),
            sim_->baseUrl() + "site/buy?user=demo");

  // The colour is taken before the click, so the test shows a real change and not only a final
  // value that was already there.
  const auto before = w.Label1.ForeColor();
  click(w.Label1);
  ASSERT_EQ(win::shell::shell_seam::opened().size(), 2u);
  EXPECT_EQ(win::shell::shell_seam::opened()[1], kSite);
  EXPECT_NE(w.Label1.ForeColor(), before);
  EXPECT_EQ(w.Label1.ForeColor(), 0x8000000Du); // the system highlight colour

  // The window's other buttons: one shows frmTestSMS, and unload leaves the window no longer
  // loaded.
  click(w.cmdTestSMS);
  EXPECT_TRUE(forms::instance<frmTestSMS>().Visible());
  click(w.cmdUnload);
  EXPECT_FALSE(w.Loaded());
}

// Without a login, the purchase button is refused in the window itself and nothing is sent.
TEST_F(WindowsTest, PurchaseLinkNeedsALoginAndAFailingAnswerShowsItsCode) {
  auto& f = start();
  auto& w = open<frmAbout>();
  click(w.cmdBuySMS);
  EXPECT_EQ(boxes(), std::vector<std::string>{"Внимание|16|Вы не вошли!"});
  EXPECT_EQ(requestCount(), 1u); // the update check only

  // Logged in by caption only: the service refuses the empty credentials.
  clearBoxes();
  f.cmdLogin.Caption(u"Выйти");
  click(w.cmdBuySMS);
  // The main window's login and password boxes are still empty, so both keys go out with no value.
  EXPECT_EQ(lastRequest(), "/buy.php?user=&password=&get_link");
  EXPECT_EQ(boxes(), std::vector<std::string>{"Ошибка|16|Отсутствуют необходимые параметры."});
  // An error answer shows its box and sends nothing to the shell.
  EXPECT_TRUE(win::shell::shell_seam::opened().empty());
}

// A transfer carries two user/password pairs: the main window's pair through kCredentials, then
// the pair typed here. The count box is read as its leading number, so "5 шт" becomes count=5.
TEST_F(WindowsTest, TransferSendsBothPairsAndTheReceiverSeesTheCredits) {
  startLoggedIn();
  auto& w = open<frmTransfer>();
  EXPECT_EQ(w.Caption(), u"Трансфер СМС");
  w.txtLogin.Text(u"demo");
  w.txtPassword.Text(u"demo");
  w.txtReceiver.Text(u"bob");
  w.txtCount.Text(u"5 шт");
  click(w.cmdTransfer);
  EXPECT_EQ(lastRequest(),
            "/transmit.php" + kCredentials + "&recipient=bob&count=5&user=demo&password=demo");
  EXPECT_EQ(boxes(), std::vector<std::string>{"Информация|64|Смс успешно переведены."});
  EXPECT_TRUE(w.cmdTransfer.Enabled());

  clearBoxes();
  w.txtLogin.Text(u"bob");
  w.txtPassword.Text(u"pw");
  click(w.cmdBalance);
  // Balance uses noauth with only this window's pair, so it can query any account, here the
  // receiver's. The box shows the bare balance.
  EXPECT_EQ(lastRequest(), "/balance.php?noauth&user=bob&password=pw");
  EXPECT_EQ(boxes(), std::vector<std::string>{"Информация|64|5"});
  EXPECT_TRUE(w.cmdBalance.Enabled());

  // bob has 5: 7 more than that is refused by the service.
  clearBoxes();
  w.txtReceiver.Text(u"demo");
  w.txtCount.Text(u"7");
  click(w.cmdTransfer);
  // This refusal's box uses the application title and 0 in place of the Ошибка/16 pair the other
  // error answers use.
  EXPECT_EQ(boxes(), std::vector<std::string>{win::toUtf8(forms::appTitle()) +
                                              "|0|Недостаточно средств на балансе."});
}

// Logged out, the first pair goes out empty, and "abc" is read as 0. The request is still sent,
// and the service refuses it for missing parameters.
TEST_F(WindowsTest, TransferWithTheMainWindowLoggedOutCarriesAnEmptyFirstPair) {
  start();
  auto& w = open<frmTransfer>();
  w.txtLogin.Text(u"demo");
  w.txtPassword.Text(u"demo");
  w.txtReceiver.Text(u"bob");
  w.txtCount.Text(u"abc");
  click(w.cmdTransfer);
  EXPECT_EQ(lastRequest(), "/transmit.php?user=&password=&recipient=bob&"
                           "count=0&user=demo&password=demo");
  EXPECT_EQ(boxes(), std::vector<std::string>{"Ошибка|16|Отсутствуют необходимые параметры."});
}

// Each case blanks exactly one field, in the order the window checks them. A click shows only the
// first warning and sends nothing.
TEST_F(WindowsTest, TransferAndBalanceCheckTheirBoxesInOrder) {
  start();
  auto& w = open<frmTransfer>();
  const struct {
    const char16_t *login, *password, *receiver, *count;
    const char* box;
  } cases[] = {
      {u"", u"p", u"r", u"1", "Внимание|16|Введите Ваш логин"},
      {u"l", u"", u"r", u"1", "Внимание|16|Введите Ваш пароль"},
      {u"l", u"p", u"", u"1", "Внимание|16|Логин получателя не введен"},
      {u"l", u"p", u"r", u"", "Внимание|16|Укажите количество передаваемых СМС"},
  };
  for (const auto& c : cases) {
    clearBoxes();
    w.txtLogin.Text(c.login);
    w.txtPassword.Text(c.password);
    w.txtReceiver.Text(c.receiver);
    w.txtCount.Text(c.count);
    click(w.cmdTransfer);
    EXPECT_EQ(boxes(), std::vector<std::string>{c.box});
  }
  // Balance checks only login and password, so only the first two cases apply to it.
  for (int i = 0; i < 2; ++i) {
    clearBoxes();
    w.txtLogin.Text(cases[i].login);
    w.txtPassword.Text(cases[i].password);
    click(w.cmdBalance);
    EXPECT_EQ(boxes(), std::vector<std::string>{cases[i].box});
  }
  // The single request is the update check made at start, so none of the six refused clicks
  // reached the service.
  EXPECT_EQ(requestCount(), 1u);
}

// The simulator remembers numbers that already got a test message, so a second send to the same
// number comes back as an error answer. The button is enabled again after both sends.
TEST_F(WindowsTest, TestMessageIsSentOnceAndTheSecondIsRefused) {
  startLoggedIn();
  auto& w = open<frmTestSMS>();
  EXPECT_EQ(w.Text3.Text(), u"Zemtra");
  type(w.Text4, u"79001234567");
  // Typing only digits raises no hint.
  EXPECT_TRUE(boxes().empty());
  click(w.cmdSend);
  EXPECT_EQ(lastRequest(), "/testsms.php" + kCredentials + "&receiver=79001234567&sender=Zemtra");
  EXPECT_EQ(boxes(), std::vector<std::string>{"Информация|64|Сообщение успешно отправленно."});
  EXPECT_TRUE(w.cmdSend.Enabled());

  clearBoxes();
  click(w.cmdSend);
  EXPECT_EQ(boxes(),
            std::vector<std::string>{"Ошибка|16|Вы уже отправляли тестовое sms на этот номер."});
  EXPECT_TRUE(w.cmdSend.Enabled());

  click(w.cmdBuy);
  EXPECT_TRUE(forms::instance<frmAbout>().Visible());
}

// Each click fixes one more field, so three clicks give three different warnings in check order.
// The login check comes last and still sends nothing.
TEST_F(WindowsTest, TestMessageChecksRecipientFirstThenSenderThenLogin) {
  start();
  auto& w = open<frmTestSMS>();
  w.Text3.Text(u"");
  clearBoxes();
  click(w.cmdSend);
  w.Text4.Text(u"123");
  click(w.cmdSend);
  w.Text3.Text(u"Zemtra");
  click(w.cmdSend);
  EXPECT_EQ(boxes(), (std::vector<std::string>{"Внимание|16|Получатель не введен.",
                                               "Внимание|16|Отправитель не введен.",
                                               "Внимание|16|Вы не вошли!"}));
  EXPECT_EQ(requestCount(), 1u);
}

TEST_F(WindowsTest, TestMessageRecipientHintsAtEveryNonDigitText) {
  start();
  auto& w = open<frmTestSMS>();
  // Typing "7a": the hint comes once, at the "a"; the text stays as typed.
  type(w.Text4, u"7a");
  EXPECT_EQ(boxes(), std::vector<std::string>{"Ошибка|64|Вводить нужно только цифры, с кодом "
                                              "страны и БЕЗ знака '+' !"});
  EXPECT_EQ(w.Text4.Text(), u"7a");
  // Emptying the box hints too.
  clearBoxes();
  w.Text4.Text(u"");
  // Setting Text directly raises the hint as well, since an empty text is not all digits.
  EXPECT_EQ(boxes().size(), 1u);
}

// Registration percent-encodes the login's UTF-8 bytes and also encodes @ and . in the email. On
// success it unloads its window and shows the main window without logging in.
TEST_F(WindowsTest, RegistrationSendsTheLoginInUtf8AndTheNewAccountLogsIn) {
  auto& f = start();
  auto& w = open<frmregister>();
  EXPECT_EQ(w.Caption(), u"Регистрация");
  type(w.Text1, u"Пётр");
  type(w.Text2, u"secret");
  type(w.Text3, u"secret");
  type(w.Text4, u"petr@example.org");
  click(w.cmdRegister);
  EXPECT_EQ(lastRequest(), "/register.php?noauth&user=%D0%9F%D1%91%D1%82%D1%80"
                           "&password=secret&email=petr%40example%2Eorg");
  EXPECT_EQ(boxes(), std::vector<std::string>{"Информация|64|Успешная регистрация."});
  EXPECT_FALSE(w.Loaded());
  EXPECT_TRUE(f.Visible());
  EXPECT_EQ(f.cmdLogin.Caption(), u"Войти"); // registering logs nobody in

  // The main window's login goes without the UTF-8 step: the simulator
  // keeps the login as sent.
  clearBoxes();
  // The previous window was unloaded, so this one opens with empty boxes.
  auto& again = open<frmregister>();
  EXPECT_TRUE(again.Text1.Text().empty());
  type(again.Text1, u"petr");
  type(again.Text2, u"pw2");
  type(again.Text3, u"pw2");
  type(again.Text4, u"petr2@example.org");
  click(again.cmdRegister);
  EXPECT_EQ(boxes(), std::vector<std::string>{"Информация|64|Успешная регистрация."});
  clearBoxes();
  f.txtLogin.Text(u"petr");
  f.txtPassword.Text(u"pw2");
  // The main window's login sends the login as typed to balance.php without noauth. Success shows
  // no box and turns the caption to Выйти.
  click(f.cmdLogin);
  EXPECT_TRUE(boxes().empty());
  EXPECT_EQ(f.cmdLogin.Caption(), u"Выйти");
  EXPECT_EQ(lastRequest(), "/balance.php?user=petr&password=pw2");
}

// The second case blanks both password boxes, so the mismatch check cannot fire before the
// empty-password check. Only the fourth case differs in the repeat alone.
TEST_F(WindowsTest, RegistrationChecksItsBoxesAndReportsATakenLogin) {
  start();
  auto& w = open<frmregister>();
  const struct {
    const char16_t *login, *password, *again, *email;
    const char* box;
  } cases[] = {
      {u"", u"p", u"p", u"e@x", "Ошибка|16|Логин не введен."},
      {u"l", u"", u"", u"e@x", "Ошибка|16|Пароль не введен."},
      {u"l", u"p", u"p", u"", "Ошибка|16|E-Mail не введен."},
      {u"l", u"p", u"q", u"e@x", "Ошибка|16|Пароли не совпадают."},
  };
  for (const auto& c : cases) {
    clearBoxes();
    w.Text1.Text(c.login);
    w.Text2.Text(c.password);
    w.Text3.Text(c.again);
    w.Text4.Text(c.email);
    click(w.cmdRegister);
    EXPECT_EQ(boxes(), std::vector<std::string>{c.box});
  }
  // Still only the start-up check, because all four refusals were local.
  EXPECT_EQ(requestCount(), 1u);

  clearBoxes();
  w.Text1.Text(u"demo");
  w.Text2.Text(u"x");
  w.Text3.Text(u"x");
  w.Text4.Text(u"d@example.org");
  // demo already exists in the simulator. The taken-login answer keeps the window loaded with its
  // button enabled, so the user can try again.
  click(w.cmdRegister);
  EXPECT_EQ(boxes(),
            std::vector<std::string>{"Ошибка|16|Пользователь с таким именем уже существует."});
  EXPECT_TRUE(w.Loaded());
  EXPECT_TRUE(w.cmdRegister.Enabled());

  click(w.cmdTestSMS);
  EXPECT_TRUE(forms::instance<frmTestSMS>().Visible());
  click(w.cmdUnLoad);
  EXPECT_FALSE(w.Loaded());
}

TEST_F(WindowsTest, DeadServiceGivesTheNoCodeBoxAndTheButtonComesBack) {
  startLoggedIn();
  auto& w = open<frmTransfer>();
  // With no simulator, the request gets no status code at all, which gives the no-code box rather
  // than a service error.
  sim_.reset(); // the service goes away
  w.txtLogin.Text(u"demo");
  w.txtPassword.Text(u"demo");
  click(w.cmdBalance);
  EXPECT_EQ(boxes(), std::vector<std::string>{"Ошибка|16|Не получен код состояния. Возможно, "
                                              "отсутствует подключение к сети интернет."});
  EXPECT_TRUE(w.cmdBalance.Enabled());
}

} // namespace

namespace {

// Each window must be hidden before its button is clicked and visible after. instance<> yields the
// same form object the button shows.
TEST_F(WindowsTest, MainWindowButtonsOpenEachWindow) {
  auto& f = startLoggedIn();
  const struct {
    controls::AeroButton& button;
    forms::Form& window;
  } cases[] = {
      {f.cmdBuy, forms::instance<app::frmAbout>()},
      {f.cmdRegister, forms::instance<app::frmregister>()},
      {f.cmdTransfer, forms::instance<app::frmTransfer>()},
      {f.cmdTestSMS, forms::instance<app::frmTestSMS>()},
      {f.cmdHistory, forms::instance<app::frmhistory>()},
      {f.cmdSendLater, forms::instance<app::frmsend_later>()},
      {f.cmdContacts, forms::instance<app::frmContacts>()},
      {f.cmdSMSTexts, forms::instance<app::Form1>()},
  };
  for (const auto& c : cases) {
    // Streaming the window's name identifies which case failed inside the loop.
    EXPECT_FALSE(c.window.Visible()) << win::toUtf8(c.window.Name());
    click(c.button);
    EXPECT_TRUE(c.window.Visible()) << win::toUtf8(c.window.Name());
  }
  EXPECT_TRUE(boxes().empty());
}

} // namespace
