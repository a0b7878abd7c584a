// Logging in and out, sending, the balance: the requests the simulator saw, byte for byte.
#include "main_window_fixture.h"

namespace {

// Every request made after a login starts with this query, which carries the demo account's name
// and password.
const std::string kCredentials = "?user=demo&password=demo";

TEST_F(MainWindowTest, LoginWithAWrongPasswordStaysOutAndLogoutNeedsNoNetwork) {
  auto& f = started();
  login(f, u"wrong");
  EXPECT_EQ(boxes(), std::vector<std::string>{"Ошибка|16|Не правильный логин или пароль."});
  EXPECT_EQ(f.cmdLogin.Caption(), u"Войти");
  EXPECT_TRUE(f.txtLogin.Enabled());
  // The refused password stays in its box so it can be corrected.
  EXPECT_EQ(f.txtPassword.Text(), u"wrong");
  EXPECT_TRUE(f.cmdLogin.Enabled());

  forms::msgbox_seam::clearRecords();
  f.txtPassword.Text(u"demo");
  click(f.cmdLogin);
  EXPECT_TRUE(boxes().empty());
  EXPECT_EQ(f.cmdLogin.Caption(), u"Выйти");
  EXPECT_FALSE(f.txtLogin.Enabled());
  EXPECT_FALSE(f.txtPassword.Enabled());
  // A successful login shows up as a balance request with the credentials.
  EXPECT_EQ(requests().back(), "/balance.php" + kCredentials);

  const size_t before = requests().size();
  click(f.cmdLogin);
  EXPECT_EQ(f.cmdLogin.Caption(), u"Войти");
  EXPECT_TRUE(f.txtLogin.Enabled());
  // Logging out only flips the controls back; the request count stays the same.
  EXPECT_EQ(requests().size(), before);
}

TEST_F(MainWindowTest, LoginChecksItsBoxesFirst) {
  auto& f = started();
  click(f.cmdLogin);
  f.txtLogin.Text(u"demo");
  // The first press has both boxes empty and the second has only the password empty. Each press
  // stops at its first missing box, which gives one box per press.
  click(f.cmdLogin);
  EXPECT_EQ(boxes(), (std::vector<std::string>{"Внимание|16|Логин не введен!",
                                               "Внимание|16|Пароль не введен!"}));
  // The update check at start-up is the only request the simulator saw.
  EXPECT_EQ(requests().size(), 1u); // the update check only
  EXPECT_TRUE(f.cmdLogin.Enabled());
}

TEST_F(MainWindowTest, SendEncodesSenderInTheCodePageAndMessageInUtf8) {
  auto& f = started();
  login(f);
  // The sender box starts non-empty (the send-later test sends Zemtra without typing it), so it is
  // cleared before typing.
  f.txtSender.Text(u"");
  type(f.txtSender, u"Иван");
  type(f.txtRecipient, u"79001234567");
  type(f.txtMessage, u"Привет");
  forms::msgbox_seam::clearRecords();
  click(f.cmdSend);
  // The request is sent even though the service then refuses the sender. Each sender letter comes
  // out as one escaped byte and each message letter as two, and lang=2 is the default.
  EXPECT_EQ(requests().back(),
            "/send.php" + kCredentials +
                "&receiver=79001234567&sender=%C8%E2%E0%ED"
                "&message=%D0%9F%D1%80%D0%B8%D0%B2%D0%B5%D1%82&lang=2&send_later=0" +
                today());
  // The service takes Latin senders only.
  EXPECT_EQ(boxes(), std::vector<std::string>{"Ошибка|16|Неправильный формат поля 'Отправитель'"});
  EXPECT_TRUE(f.cmdSend.Enabled());

  forms::msgbox_seam::clearRecords();
  f.txtSender.Text(u"Zemtra");
  click(f.optLangLat);
  // Choosing Latin switches to lang=1, and the space in the message is sent as '+'.
  f.txtMessage.Text(u"Hi there");
  click(f.cmdSend);
  EXPECT_EQ(requests().back(), "/send.php" + kCredentials +
                                   "&receiver=79001234567&sender=Zemtra&message=Hi+there&lang=1"
                                   "&send_later=0" +
                                   today());
  EXPECT_EQ(boxes(), std::vector<std::string>{"Информация|64|Сообщение успешно отправленно."});
}

TEST_F(MainWindowTest, SendChecksItsFourConditionsInOrder) {
  auto& f = started();
  const struct {
    const char16_t* sender;
    const char16_t* recipient;
    const char16_t* message;
    const char* box;
  } cases[] = {
      {u"", u"", u"", "Внимание|16|Отправитель не введен."},
      {u"Zemtra", u"", u"text", "Внимание|16|Получатель не введен."},
      {u"Zemtra", u"123abc", u"text", "Внимание|16|Получатель не введен."},
      {u"Zemtra", u"79001234567", u"", "Внимание|16|Текст сообщения не введен."},
      {u"Zemtra", u"79001234567", u"text", "Внимание|16|Вы не вошли!"},
  };
  for (const auto& c : cases) {
    forms::msgbox_seam::clearRecords();
    f.txtSender.Text(c.sender);
    f.txtRecipient.Text(c.recipient);
    f.txtMessage.Text(c.message);
    click(f.cmdSend);
    EXPECT_EQ(boxes(), std::vector<std::string>{c.box});
    EXPECT_TRUE(f.cmdSend.Enabled());
  }
  // None of the five presses reached the service; only the update check did.
  EXPECT_EQ(requests().size(), 1u);
}

TEST_F(MainWindowTest, SendLaterSendsTheTypedDateAndTodaysWhenNotSet) {
  auto& f = started();
  login(f);
  f.txtRecipient.Text(u"79001234567");
  f.txtMessage.Text(u"later");
  EXPECT_FALSE(f.txtDay.Enabled());
  click(f.chkSendLater);
  EXPECT_EQ(f.chkSendLater.Value(), 1);
  EXPECT_TRUE(f.txtDay.Enabled());
  EXPECT_EQ(f.txtDay.Text(), u"");
  // The typed "05" is later sent as day=5, without its leading zero.
  type(f.txtDay, u"05");
  type(f.txtMonth, u"3");
  type(f.txtYear, u"20135"); // four characters at most
  EXPECT_EQ(f.txtYear.Text(), u"2013");
  click(f.cmdSend);
  EXPECT_EQ(requests().back(), "/send.php" + kCredentials +
                                   "&receiver=79001234567&sender=Zemtra&message=later&lang=2"
                                   "&send_later=1&day=5&&month=3&year=2013");
  // Unchecking disables the date boxes again, and the next send uses send_later=0 with today's
  // date instead of the typed one.
  click(f.chkSendLater);
  EXPECT_FALSE(f.txtDay.Enabled());
  forms::msgbox_seam::clearRecords();
  click(f.cmdSend);
  EXPECT_EQ(requests().back(), "/send.php" + kCredentials +
                                   "&receiver=79001234567&sender=Zemtra&message=later&lang=2"
                                   "&send_later=0" +
                                   today());
}

TEST_F(MainWindowTest, BalanceNeedsALoginAndShowsTheResultString) {
  auto& f = started();
  click(f.cmdBalance);
  EXPECT_EQ(boxes(), std::vector<std::string>{"Внимание|16|Вы не вошли!"});
  login(f);
  forms::msgbox_seam::clearRecords();
  click(f.cmdBalance);
  // Style 64 with the simulator's balance of 100 as the text.
  EXPECT_EQ(boxes(), std::vector<std::string>{"Информация|64|100"});
  EXPECT_TRUE(f.cmdBalance.Enabled());
  click(f.cmdTestSMS); // logged in: opens its window, no box
  // The count is still one, meaning the balance box only.
  EXPECT_EQ(boxes().size(), 1u);
}

TEST_F(MainWindowTest, DeadServiceGivesTheNoCodeBoxAndReenablesTheButton) {
  auto& f = started();
  login(f);
  f.txtRecipient.Text(u"79001234567");
  f.txtMessage.Text(u"text");
  // The simulator is stopped after the login, so the send finds nothing listening.
  sim_.reset();
  forms::msgbox_seam::clearRecords();
  click(f.cmdSend);
  EXPECT_EQ(boxes(), std::vector<std::string>{
                         "Ошибка|16|Не получен код состояния. Возможно, отсутствует подключение к "
                         "сети интернет."});
  EXPECT_TRUE(f.cmdSend.Enabled());
}

} // namespace
