// Composing: the key rules, the counter, emoticons, clearing and saving.
#include "main_window_fixture.h"

#include "app/main_window_rules.h"

namespace {

// Typing "+7900" leaves "7900", so the plus is dropped. With "123abc" in the box, the key "5"
// replaces the whole text: the text before the key is not a number, so only "5" stays.
TEST_F(MainWindowTest, RecipientEmptiesWhenTheTextBeforeAKeyIsNotANumber) {
  auto& f = started();
  type(f.txtRecipient, u"+7900");
  EXPECT_EQ(f.txtRecipient.Text(), u"7900");
  f.txtRecipient.Text(u"123abc");
  type(f.txtRecipient, u"5");
  EXPECT_EQ(f.txtRecipient.Text(), u"5");
}

TEST_F(MainWindowTest, SenderDropsForbiddenSymbolsAndEmptiesOnTheBlockedName) {
  auto& f = started();
  EXPECT_EQ(f.txtSender.Text(), u"Zemtra");
  f.txtSender.Text(u"");
  // From "a*b=c!-d.e(f)" the characters *, =, !, ( and ) are dropped, while letters, '-' and '.'
  // are kept, giving "abc-d.ef".
  type(f.txtSender, u"a*b=c!-d.e(f)");
  EXPECT_EQ(f.txtSender.Text(), u"abc-d.ef");
  f.txtSender.Text(u"");
  type(f.txtSender, u"KorvaN");
  EXPECT_EQ(f.txtSender.Text(), u"KorvaN");
  // The key makes "KorvaNE", a blocked name. isBlockedSender ignores letter case, as the "kOrVaNe"
  // check below shows. So the box empties, and no message box appears.
  type(f.txtSender, u"E");
  EXPECT_EQ(f.txtSender.Text(), u"");
  EXPECT_TRUE(boxes().empty());
  // A text longer than the box allows (set by code) is cut at the next key, with a box.
  f.txtSender.Text(u"ABCDEFGHIJKLMNOP");
  // The 16 characters set by code become the first 14 ("ABCDEFGHIJKLMN"), and the typed 'x' is not
  // added.
  type(f.txtSender, u"x");
  EXPECT_EQ(f.txtSender.Text(), u"ABCDEFGHIJKLMN");
  EXPECT_EQ(boxes(), std::vector<std::string>{
                         "Ошибка|64|Поле 'Отправитель' может содержать ДО 10-ти букв или цифр"});
}

TEST_F(MainWindowTest, PartsCounterDividesByTheAlphabetsPartSize) {
  auto& f = started();
  EXPECT_EQ(f.Label6.Caption(), u"");
  // Each case clicks its alphabet first, so the part size is 70 for Cyrillic and 160 for Latin. In
  // the CR LF case, 34 + 2 + 35 = 71 characters, so the line break counts as two characters and
  // gives 2 parts.
  const struct {
    bool latin;
    std::u16string text;
    const char16_t* shown;
  } cases[] = {
      {false, std::u16string(70, u'я'), u"Частей: 1"},
      {false, std::u16string(71, u'я'), u"Частей: 2"},
      {false, std::u16string(34, u'я') + u"\r\n" + std::u16string(35, u'я'), u"Частей: 2"},
      {true, std::u16string(160, u'a'), u"Частей: 1"},
      {true, std::u16string(161, u'a'), u"Частей: 2"},
  };
  for (const auto& c : cases) {
    click(c.latin ? f.optLangLat : f.optLangCyr);
    f.txtMessage.Text(c.text);
    EXPECT_EQ(f.Label6.Caption(), c.shown);
  }
  // Choosing the alphabet counts again: 161 characters are three Cyrillic parts.
  click(f.optLangCyr);
  EXPECT_EQ(f.Label6.Caption(), u"Частей: 3");
  // Clearing empties sender, recipient and message. The counter then reads "Частей: 0", where a
  // fresh window shows an empty caption.
  click(f.cmdClear);
  EXPECT_EQ(f.Label6.Caption(), u"Частей: 0");
  EXPECT_EQ(f.txtSender.Text(), u"");
  EXPECT_EQ(f.txtRecipient.Text(), u"");
}

TEST_F(MainWindowTest, EmoticonGoesToTheCaretReplacingTheSelection) {
  auto& f = started();
  f.txtMessage.Text(u"hello world");
  f.txtMessage.SelStart(6);
  f.txtMessage.SelLength(5);
  // "<3" replaces the selected "world" at 6..11. The caret then stands after the inserted text, so
  // ">:O" goes after it and nothing is replaced.
  win::input::click(f.Image7.hWnd());
  EXPECT_EQ(f.txtMessage.Text(), u"hello <3");
  win::input::click(f.Image10.hWnd());
  EXPECT_EQ(f.txtMessage.Text(), u"hello <3>:O");
  EXPECT_EQ(f.Label6.Caption(), u"Частей: 1");
}

TEST_F(MainWindowTest, SaveWritesThreeAnsiLinesNamedAfterTheSender) {
  auto& f = started();
  f.txtRecipient.Text(u"79001234567");
  f.txtMessage.Text(u"Привет\r\nмир");
  click(f.cmdSave);
  EXPECT_EQ(boxes(),
            std::vector<std::string>{
                "Сохранено|64|Данные сохранены в текстовый файл. (В каталоге с программой.)"});
  // The file is named after the sender plus ".txt" and holds the three labelled lines in the code
  // page. The message keeps its own CR LF, and the file ends with CR LF.
  EXPECT_EQ(fileBytes(folder_ / "Zemtra.txt"),
            win::toAnsi(u"Отправитель: Zemtra\r\nПолучатель: 79001234567\r\n"
                        u"Текст сообщения: Привет\r\nмир\r\n"));
  EXPECT_FALSE(fs::exists(folder_ / "Zemtra.txt.new"));
}

TEST_F(MainWindowTest, SaveChecksItsBoxesAndRefusesASenderThatIsNoPlainFileName) {
  auto& f = started();
  f.txtSender.Text(u"");
  click(f.cmdSave);
  f.txtSender.Text(u"Zemtra");
  click(f.cmdSave);
  f.txtRecipient.Text(u"7900");
  click(f.cmdSave);
  // The checks run in order: sender, then recipient, then message, with one box a press. "7900"
  // passes as a recipient.
  EXPECT_EQ(boxes(), (std::vector<std::string>{"Ошибка|16|Отправитель не введен",
                                               "Ошибка|16|Получатель не введен",
                                               "Ошибка|16|Сообщение не введено"}));
  f.txtMessage.Text(u"text");
  // Each of these senders is refused before any file is touched: separators, dot names, a leading
  // '-' and a tab.
  for (const char16_t* sender : {u"../escape", u"a/b", u"a\\b", u".", u"..", u"-rf", u"a\tb"}) {
    forms::msgbox_seam::clearRecords();
    f.txtSender.Text(sender);
    click(f.cmdSave);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].rfind("Ошибка|16|Текст отправителя", 0), 0u) << boxes()[0];
  }
  // Nothing reached the file system: the folder holds only the lock file.
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder_))
    names.push_back(e.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"lock"});
  EXPECT_FALSE(fs::exists(folder_.parent_path() / "escape.txt"));
}

TEST_F(MainWindowTest, AFailedSaveIsReportedNotCalledSaved) {
  auto& f = started();
  // The program path now points to a folder that does not exist, so the write cannot succeed.
  forms::app_seam::setPath(win::fromUtf8((folder_ / "missing" / "folder").string()));
  f.txtRecipient.Text(u"7900");
  f.txtMessage.Text(u"text");
  click(f.cmdSave);
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(boxes()[0].rfind("Ошибка|16|Не удалось сохранить файл «Zemtra.txt»", 0), 0u)
      << boxes()[0];
}

TEST(MainWindowRules, NumbersAndFileNames) {
  // Whole numbers print without a decimal point, and 2.5 keeps its fraction.
  EXPECT_EQ(app::numberText(5), u"5");
  EXPECT_EQ(app::numberText(0), u"0");
  EXPECT_EQ(app::numberText(2.5), u"2.5");
  EXPECT_EQ(app::numberText(-3), u"-3");
  EXPECT_TRUE(app::isBlockedSender(u"kOrVaNe"));
  // Only the exact name is blocked, whatever its case; a trailing character makes it allowed.
  EXPECT_FALSE(app::isBlockedSender(u"korvane1"));
  EXPECT_TRUE(app::isPlainFileName(u"Zemtra"));
  // Cyrillic letters and a dot are allowed in a file name; an empty name is not.
  EXPECT_TRUE(app::isPlainFileName(u"Иван.ru"));
  EXPECT_FALSE(app::isPlainFileName(u""));
}

} // namespace
