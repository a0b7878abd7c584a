// The history and delayed-message windows: list rendering from the service's list answer,
// clearing the history and cancelling a delayed message.
#include "windows_fixture.h"

namespace {

using app::frmhistory;
using app::frmsend_later;

// The separator line that closes every record in both list windows.
const std::string kHyphens(182, '-');

bool startsWith(const std::string& s, const std::string& prefix) {
  return s.rfind(prefix, 0) == 0;
}

// Each sent message becomes three lines: sender and recipient, date and text, then hyphens.
TEST_F(WindowsTest, HistoryShowsThreeLinesPerMessageAndClears) {
  auto& f = startLoggedIn();
  sendFromMain(f, u"79001112233", u"Первое");
  sendFromMain(f, u"79004445566", u"Second one");
  auto& w = open<frmhistory>();
  EXPECT_EQ(w.Caption(), u"История отправленных СМС сообщений");
  EXPECT_EQ(w.list1.ListCount(), 0); // nothing is loaded on opening

  click(w.cmdReloadHistory);
  // The query carries the demo account that startLoggedIn logged in with.
  EXPECT_EQ(lastRequest(), "/history.php" + kCredentials);
  EXPECT_TRUE(boxes().empty());
  const auto lines = items(w.list1);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], "Отправитель:Zemtra Получатель:79001112233");
  // The date is whatever the simulator stamped, so only the prefix and the message part of the
  // line are checked.
  EXPECT_TRUE(startsWith(lines[1], "Дата:")) << lines[1];
  EXPECT_NE(lines[1].find(" Сообщение:Первое"), std::string::npos) << lines[1];
  EXPECT_EQ(lines[2], kHyphens);
  EXPECT_EQ(lines[3], "Отправитель:Zemtra Получатель:79004445566");
  EXPECT_NE(lines[4].find(" Сообщение:Second one"), std::string::npos);
  EXPECT_EQ(lines[5], kHyphens);
  EXPECT_TRUE(w.cmdClearHistory.Enabled());

  // Loading again replaces the list.
  click(w.cmdReloadHistory);
  EXPECT_EQ(w.list1.ListCount(), 6);

  click(w.cmdClearHistory);
  // Clearing is the same request with "&clear" added.
  EXPECT_EQ(lastRequest(), "/history.php" + kCredentials + "&clear");
  EXPECT_EQ(boxes(), std::vector<std::string>{"Информация|64|История очищена."});
  EXPECT_EQ(w.list1.ListCount(), 0);
  EXPECT_TRUE(w.cmdClearHistory.Enabled());

  clearBoxes();
  click(w.cmdReloadHistory);
  EXPECT_EQ(w.list1.ListCount(), 0); // "<col>" -1: no record
  EXPECT_TRUE(boxes().empty());
}

// Without a login both buttons only warn. After logging in, clearing an empty list is refused
// locally, which leaves the login's balance request as the last one sent.
TEST_F(WindowsTest, HistoryNeedsALoginAndALoadedListBeforeClearing) {
  auto& f = start();
  auto& w = open<frmhistory>();
  click(w.cmdReloadHistory);
  click(w.cmdClearHistory);
  EXPECT_EQ(boxes(),
            (std::vector<std::string>{"Внимание|16|Вы не вошли!", "Внимание|16|Вы не вошли!"}));
  login(f);
  clearBoxes();
  click(w.cmdClearHistory);
  EXPECT_EQ(boxes(), std::vector<std::string>{"Ошибка|16|Список истории пуст! Удалять нечего!"});
  EXPECT_EQ(lastRequest(), "/balance.php" + kCredentials); // no history request went out
}

TEST_F(WindowsTest, HistoryWithAFailingAnswerShowsTheCodeAndStaysEmpty) {
  auto& f = start();
  f.txtLogin.Text(u"demo");
  f.txtPassword.Text(u"wrong");
  // The window judges the login by this caption, so the request goes out with the wrong password
  // and the service's refusal is shown as a box.
  f.cmdLogin.Caption(u"Выйти"); // logged in as far as the window can tell
  auto& w = open<frmhistory>();
  click(w.cmdReloadHistory);
  EXPECT_EQ(lastRequest(), "/history.php?user=demo&password=wrong");
  EXPECT_EQ(boxes(), std::vector<std::string>{"Ошибка|16|Не правильный логин или пароль."});
  EXPECT_EQ(w.list1.ListCount(), 0);
  EXPECT_TRUE(w.cmdClearHistory.Enabled());
}

// Each record takes three lines. Its first two carry the message number in ItemData and the hyphen
// line carries 0.
TEST_F(WindowsTest, DelayedMessagesShowTheirStatusAndCancelReloadsTheList) {
  auto& f = startLoggedIn();
  sendFromMain(f, u"79001112233", u"Later one", u"05.03.2031");
  sendFromMain(f, u"79004445566", u"Later two", u"06.03.2031");
  auto& w = open<frmsend_later>();
  EXPECT_EQ(w.Caption(), u"Отложенная отправка");
  click(w.cmdReload);
  EXPECT_EQ(lastRequest(), "/send_later.php" + kCredentials);
  EXPECT_EQ(items(w.List1),
            (std::vector<std::string>{
                "Отправитель:Zemtra Получатель:79001112233 Статус:Сообщение еще не отправленно.",
                "Дата:05.03.2031 Сообщение:Later one", kHyphens,
                "Отправитель:Zemtra Получатель:79004445566 Статус:Сообщение еще не отправленно.",
                "Дата:06.03.2031 Сообщение:Later two", kHyphens}));
  const std::int32_t firstId = w.List1.ItemData(0);
  const std::int32_t secondId = w.List1.ItemData(3);
  EXPECT_NE(firstId, 0);
  EXPECT_EQ(w.List1.ItemData(1), firstId);
  EXPECT_EQ(w.List1.ItemData(2), 0);
  EXPECT_EQ(w.List1.ItemData(4), secondId);
  EXPECT_TRUE(w.cmdReload.Enabled());

  // The second line of a record cancels that record's message; the list loads again.
  w.List1.ListIndex(4);
  const std::size_t before = requestCount();
  click(w.cmdUndoSMS);
  const auto r = requests();
  ASSERT_EQ(r.size(), before + 2);
  EXPECT_EQ(r[before], "/send_later.php" + kCredentials + "&del=" + std::to_string(secondId));
  EXPECT_EQ(r[before + 1], "/send_later.php" + kCredentials);
  EXPECT_EQ(boxes(), std::vector<std::string>{"Информация|64|Сообщение #" +
                                              std::to_string(secondId) + " удалено."});
  // One record remains after the cancel, which makes three lines.
  EXPECT_EQ(w.List1.ListCount(), 3);
  EXPECT_TRUE(w.cmdUndoSMS.Enabled());

  // A hyphen line carries 0: the service refuses it, and the list is loaded again anyway.
  clearBoxes();
  w.List1.ListIndex(2);
  click(w.cmdUndoSMS);
  const auto r2 = requests();
  EXPECT_EQ(r2[r2.size() - 2], "/send_later.php" + kCredentials + "&del=0");
  EXPECT_EQ(r2.back(), "/send_later.php" + kCredentials);
  EXPECT_EQ(boxes(), std::vector<std::string>{"Ошибка|16|Отсутствуют необходимые параметры."});
  EXPECT_EQ(w.List1.ListCount(), 3);
}

TEST_F(WindowsTest, CancelWithoutASelectionDoesNothingAndBothNeedALogin) {
  auto& f = start();
  auto& w = open<frmsend_later>();
  click(w.cmdReload);
  click(w.cmdUndoSMS);
  EXPECT_EQ(boxes(),
            (std::vector<std::string>{"Внимание|16|Вы не вошли!", "Внимание|16|Вы не вошли!"}));
  login(f);
  clearBoxes();
  // With nothing selected the cancel sends no request and shows no box.
  const std::size_t before = requestCount();
  click(w.cmdUndoSMS);
  EXPECT_TRUE(boxes().empty());
  EXPECT_EQ(requestCount(), before);
  EXPECT_TRUE(w.cmdUndoSMS.Enabled());
}

} // namespace
