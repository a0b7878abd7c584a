// The address book ("contakts.txt", "DATA.txt") and the ready-made texts ("sms/K.txt"): real
// files in the test's program folder, real windows.
#include "windows_fixture.h"

namespace {

using app::Form1;
using app::frmContactAdd;
using app::frmContacts;

// Turns test text into the bytes the program reads and writes on disk, through win::toAnsi, so
// every file the tests write or expect is in that code page.
std::string cp1251(const std::u16string& text) {
  return win::toAnsi(text);
}

// Unsorted, one line ending in a lone LF, and a name that holds ": " itself.
const std::string kBook = cp1251(u"Иван: 79001234567\r\nборис: 380501112233\nАнна: 7\r\n"
                                 u"ООО: Ромашка: 74951234567\r\nигорь: 8\r\n");
// The expected list order ignores letter case ("Иван" before "игорь" because "ив" < "иг", and
// "борис" between "Анна" and "Иван"). The entry with a lone LF is still its own line, and the name
// holding ": " keeps its whole line. The strings are UTF-8 because items() converts each list line
// to UTF-8.
const std::vector<std::string> kSorted = {"Анна: 7", "борис: 380501112233", "Иван: 79001234567",
                                          "игорь: 8", "ООО: Ромашка: 74951234567"};

// rfind starting at position 0 can only match at the very start, so this is a prefix test that
// never scans the rest of the string.
bool startsWith(const std::string& s, const std::string& prefix) {
  return s.rfind(prefix, 0) == 0;
}

// Builds the bytes a rewritten contact file should hold: each UTF-8 line is converted to UTF-16
// and then to the code page, and CRLF ends every line, including the last.
std::string crlfLines(const std::vector<std::string>& utf8Lines) {
  std::string out;
  for (const auto& l : utf8Lines)
    out += cp1251(win::fromUtf8(l)) + "\r\n";
  return out;
}

// The count in Label2 appears only once the timer has fired, so it is awaited with pumpUntil
// rather than checked at once.
TEST_F(WindowsTest, AddressBookLoadsTheFileSortedAndCountsIt) {
  start();
  writeFile("contakts.txt", kBook);
  auto& w = open<frmContacts>();
  EXPECT_EQ(w.Caption(), u"Адресная книга");
  EXPECT_EQ(items(w.List1), kSorted);
  EXPECT_TRUE(pumpUntil([&] { return w.Label2.Caption() == u"5"; }))
      << win::toUtf8(w.Label2.Caption());
  EXPECT_TRUE(boxes().empty());
}

// Timer1 is on only while the window is visible: Hide turns it off and Show turns it back on.
TEST_F(WindowsTest, AddressBookCountsOnlyWhileShown) {
  start();
  writeFile("contakts.txt", kBook);
  auto& w = open<frmContacts>();
  EXPECT_TRUE(w.Timer1.Enabled());
  EXPECT_TRUE(pumpUntil([&] { return w.Label2.Caption() == u"5"; }));
  w.Hide();
  EXPECT_FALSE(w.Timer1.Enabled());
  w.Show();
  EXPECT_TRUE(w.Timer1.Enabled());
}

// The key handler searches with the text as it stood before the new key. After "и" it searches ""
// and lands on index 0. After "в" it searches "и" and finds "Иван" (2) ahead of "игорь" (3). After
// "x" it searches "ив", still 2. After "y", "ивx" matches nothing, giving -1.
TEST_F(WindowsTest, AddressBookSearchUsesTheTextBeforeEachKey) {
  start();
  writeFile("contakts.txt", kBook);
  auto& w = open<frmContacts>();
  EXPECT_EQ(w.AeroTextBox1.Text(), u"имя контакта");
  click(w.AeroTextBox1);
  EXPECT_EQ(w.AeroTextBox1.Text(), u"");
  EXPECT_EQ(w.List1.ListIndex(), -1); // emptying the placeholder searches nothing
  type(w.AeroTextBox1, u"и");
  EXPECT_EQ(w.List1.ListIndex(), 0); // the empty text fits the first contact
  type(w.AeroTextBox1, u"в");
  EXPECT_EQ(w.List1.ListIndex(), 2); // "и": the first of "Иван", "игорь"
  type(w.AeroTextBox1, u"x");
  EXPECT_EQ(w.List1.ListIndex(), 2); // "ив"
  type(w.AeroTextBox1, u"y");
  EXPECT_EQ(w.List1.ListIndex(), -1); // "ивx": nobody
}

// With nothing selected the button only shows an error box (style 16). The box strings read
// "title|style|prompt".
TEST_F(WindowsTest, AddressBookPutsTheNumberIntoTheRecipientBox) {
  auto& f = start();
  writeFile("contakts.txt", kBook + cp1251(u"Петя\r\n"));
  auto& w = open<frmContacts>();
  click(w.cmdSelect);
  EXPECT_EQ(boxes(), std::vector<std::string>{"Ошибка|16|Контакт не выбран"});

  // Indices into kSorted plus "Петя", which sorts last at 5. The number is the text after the last
  // ": ", so the name containing ": " still gives its number. The line without ": " gives "етя".
  const struct {
    int index;
    const char16_t* number;
  } cases[] = {{2, u"79001234567"}, {4, u"74951234567"}, {5, u"етя"}};
  for (const auto& c : cases) {
    // Cleared on each pass so that every case checks only its own box.
    clearBoxes();
    w.List1.ListIndex(c.index);
    click(w.cmdSelect);
    EXPECT_EQ(f.txtRecipient.Text(), c.number);
    EXPECT_EQ(boxes(),
              std::vector<std::string>{"Информация|64|Контакт добавлен в поле 'Получатель'"});
  }
}

TEST_F(WindowsTest, AddressBookDeletesOneOrAllAndRewritesTheFile) {
  start();
  writeFile("contakts.txt", kBook);
  auto& w = open<frmContacts>();
  click(w.cmdDeleteContact);
  EXPECT_EQ(boxes(), std::vector<std::string>{"Ошибка|16|Контакт не выбран"});

  clearBoxes();
  w.List1.ListIndex(1);
  click(w.cmdDeleteContact);
  EXPECT_EQ(boxes(), std::vector<std::string>{"Выполнено|64|Контакт удален"});
  // Index 1 is "борис", so that entry is what should be gone from both the list and the file.
  std::vector<std::string> left = kSorted;
  left.erase(left.begin() + 1);
  EXPECT_EQ(items(w.List1), left);
  // The file is rewritten from the list in sorted order with CRLF after every line, so the
  // source's lone LF no longer appears.
  EXPECT_EQ(fileBytes(folder_ / "contakts.txt"), crlfLines(left));

  // No: the list stays and the file is written again with the same contacts.
  clearBoxes();
  // The file is removed first so that its reappearance proves the "No" path still writes it.
  fs::remove(folder_ / "contakts.txt");
  // Queues the value the next MsgBox returns, so no real dialog waits for input.
  forms::msgbox_seam::scriptAnswers({forms::vbNo});
  click(w.cmdClearContacts);
  // The question uses the program's title and style 4 (Yes/No).
  EXPECT_EQ(boxes(), std::vector<std::string>{win::toUtf8(forms::appTitle()) +
                                              "|4|Удалить весь список контактов?"});
  EXPECT_EQ(items(w.List1), left);
  EXPECT_EQ(fileBytes(folder_ / "contakts.txt"), crlfLines(left));

  clearBoxes();
  forms::msgbox_seam::scriptAnswers({forms::vbYes});
  click(w.cmdClearContacts);
  // "Yes" leads to two boxes: the question, then the confirmation.
  ASSERT_EQ(boxes().size(), 2u);
  EXPECT_EQ(boxes()[1], "Выполнено|64|Список контактов удален");
  EXPECT_EQ(w.List1.ListCount(), 0);
  // Clearing leaves an empty file behind rather than deleting it.
  EXPECT_TRUE(fs::exists(folder_ / "contakts.txt"));
  EXPECT_EQ(fileBytes(folder_ / "contakts.txt"), "");

  clearBoxes();
  // No answer is scripted here because an empty list is refused before any question is asked.
  click(w.cmdClearContacts);
  EXPECT_EQ(boxes(), std::vector<std::string>{"Ошибка|16|Список контактов пуст!"});
}

TEST_F(WindowsTest, AddressBookExportWritesTheListToDataTxt) {
  start();
  writeFile("contakts.txt", kBook);
  auto& w = open<frmContacts>();
  click(w.cmdExport);
  EXPECT_EQ(boxes(), std::vector<std::string>{
                         "Выполнено|64|Контакты сохранены в текстовой файл 'DATA.txt'"});
  // DATA.txt gets the list in its sorted order, written as CRLF lines.
  EXPECT_EQ(fileBytes(folder_ / "DATA.txt"), crlfLines(kSorted));
  EXPECT_EQ(fileBytes(folder_ / "contakts.txt"), kBook); // the book itself is left as it was
}

TEST_F(WindowsTest, AddressBookReportsAFailedWriteAndKeepsTheOldFile) {
  start();
  writeFile("contakts.txt", kBook);
  // Writes go through "contakts.txt.new" first. A directory under that name makes the write fail
  // before the book is touched, so the old bytes must survive.
  fs::create_directory(folder_ / "contakts.txt.new"); // the new file cannot be made
  auto& w = open<frmContacts>();
  w.List1.ListIndex(0);
  click(w.cmdDeleteContact);
  ASSERT_EQ(boxes().size(), 1u);
  // Only the prefix is compared because the box goes on after this first sentence.
  EXPECT_TRUE(startsWith(boxes()[0], "Ошибка|16|Не удалось записать файл 'contakts.txt'."))
      << boxes()[0];
  EXPECT_EQ(fileBytes(folder_ / "contakts.txt"), kBook);
}

// Adding a contact loads the address book window without showing it. The new line is inserted in
// sorted order, and the dialog unloads itself on success.
TEST_F(WindowsTest, ContactAddLoadsTheBookUnseenAndWritesTheLineInOrder) {
  start();
  writeFile("contakts.txt", cp1251(u"Яна: 5\r\nАнна: 7\r\n"));
  auto& add = open<frmContactAdd>();
  EXPECT_EQ(add.Caption(), u"Добавление контакта");
  type(add.AeroTextBox1, u"Иван");
  type(add.AeroTextBox2, u"123");
  click(add.cmdContactAdd);
  EXPECT_EQ(boxes(), std::vector<std::string>{"Информация|64|Контакт сохранен в списке контактов"});
  EXPECT_FALSE(add.Loaded());
  // forms::instance hands back the same frmContacts the add dialog loaded.
  auto& book = forms::instance<frmContacts>();
  EXPECT_TRUE(book.Loaded());
  EXPECT_FALSE(book.Visible());
  EXPECT_EQ(fileBytes(folder_ / "contakts.txt"), cp1251(u"Анна: 7\r\nИван: 123\r\nЯна: 5\r\n"));

  // A sign is numeric text; hyphens are not, and the dialog stays open for a correction.
  clearBoxes();
  auto& again = open<frmContactAdd>();
  again.AeroTextBox1.Text(u"Борис");
  again.AeroTextBox2.Text(u"8-900-123");
  click(again.cmdContactAdd);
  EXPECT_EQ(boxes(),
            std::vector<std::string>{
                "Ошибка|16|Номер контакта вводится в международном формате и без знака '+'"});
  EXPECT_TRUE(again.Loaded());
  clearBoxes();
  again.AeroTextBox2.Text(u"+123");
  click(again.cmdContactAdd);
  EXPECT_EQ(boxes(), std::vector<std::string>{"Информация|64|Контакт сохранен в списке контактов"});
  // The second add went into the same hidden list, so "Борис" sits between "Анна" and "Иван".
  EXPECT_EQ(items(book.List1),
            (std::vector<std::string>{"Анна: 7", "Борис: +123", "Иван: 123", "Яна: 5"}));
}

// A missing name shows an error, and the dialog closes anyway without creating the file.
TEST_F(WindowsTest, ContactAddWithoutANameClosesWithoutAdding) {
  start();
  auto& add = open<frmContactAdd>();
  add.AeroTextBox1.Text(u"");
  add.AeroTextBox2.Text(u"123");
  click(add.cmdContactAdd);
  EXPECT_EQ(boxes(), std::vector<std::string>{"Ошибка|16|Введите Имя контакта"});
  EXPECT_FALSE(add.Loaded());
  EXPECT_FALSE(fs::exists(folder_ / "contakts.txt"));
}

// Button k-1 loads "sms/k.txt" with its CRLF kept. A missing file leaves the box unchanged, and an
// empty file empties it.
TEST_F(WindowsTest, ReadyTextsPresentMissingAndEmptyFiles) {
  start();
  writeFile("sms/7.txt", cp1251(u"Привет,\r\nмир!"));
  writeFile("sms/13.txt", cp1251(u"Тринадцать"));
  writeFile("sms/1.txt", "");
  auto& w = open<Form1>();
  EXPECT_EQ(w.Caption(), u"СМС Тексты");
  click(*w.numberButtons[6]);
  EXPECT_EQ(w.AeroTextBox1.Text(), u"Привет,\r\nмир!");
  click(*w.numberButtons[1]); // no file: the text stays
  EXPECT_EQ(w.AeroTextBox1.Text(), u"Привет,\r\nмир!");
  click(*w.numberButtons[12]); // "13" is AeroButton17
  EXPECT_EQ(w.numberButtons[12]->Caption(), u"13");
  EXPECT_EQ(w.AeroTextBox1.Text(), u"Тринадцать");
  click(*w.numberButtons[0]); // an empty file empties the box
  EXPECT_EQ(w.AeroTextBox1.Text(), u"");
  EXPECT_TRUE(boxes().empty());

  // This button only reports that its function is unfinished.
  click(w.AeroButton15);
  EXPECT_EQ(boxes(), std::vector<std::string>{"Информация|64|Функция в разработке..."});
}

// Insert replaces the main window's message rather than appending to it. It refreshes the part
// count in Label6 and unloads Form1.
TEST_F(WindowsTest, ReadyTextInsertReplacesTheMessageAndCloses) {
  auto& f = start();
  writeFile("sms/7.txt", cp1251(u"Готовый текст"));
  auto& w = open<Form1>();
  click(*w.numberButtons[6]);
  f.txtMessage.Text(u"old");
  click(w.AeroButton13);
  EXPECT_EQ(f.txtMessage.Text(), u"Готовый текст");
  EXPECT_EQ(f.Label6.Caption(), u"Частей: 1");
  EXPECT_EQ(boxes(), std::vector<std::string>{"Добавлено|64|Текст СМС сообщения успешно добавлен"});
  EXPECT_FALSE(w.Loaded());

  clearBoxes();
  // AeroButton16 empties the text. Inserting nothing then gives an error, leaves the main message
  // unchanged and still unloads the window.
  auto& again = open<Form1>();
  click(*again.numberButtons[6]);
  click(again.AeroButton16);
  EXPECT_EQ(again.AeroTextBox1.Text(), u"");
  click(again.AeroButton13);
  EXPECT_EQ(boxes(), std::vector<std::string>{"Ошибка|16|Сообщение не выбрано"});
  EXPECT_EQ(f.txtMessage.Text(), u"Готовый текст");
  EXPECT_FALSE(again.Loaded());
}

TEST_F(WindowsTest, SampleTextsAreShippedNextToTheProgram) {
  // Checks the shipped samples in the source tree. Numbers without a file are skipped, but at
  // least three must exist.
  const fs::path samples = fs::path(SMS_SOURCE_DIR) / "resources" / "sms-samples";
  int count = 0;
  for (int k = 1; k <= app::kReadyTextCount; ++k) {
    const fs::path file = samples / (std::to_string(k) + ".txt");
    if (!fs::exists(file))
      continue;
    ++count;
    const std::u16string text = win::fromAnsi(fileBytes(file));
    EXPECT_FALSE(text.empty());
    // Each sample must survive a round trip through the code page, so no byte falls outside it.
    EXPECT_EQ(win::toAnsi(text), fileBytes(file)) << file; // all in the code page
  }
  EXPECT_GE(count, 3);
}

} // namespace
