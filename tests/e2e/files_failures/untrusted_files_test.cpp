// Files nobody here wrote: a FIFO, a link to an endless device, a huge file or an endless line in
// place of the address book or a ready-made text; text the code page cannot hold; a book that is a
// link; writes that fail half-way. Each time a clear box, no freeze, and the window's list as the
// file holds it.
#include "e2e/windows/windows_fixture.h"

#include "platform/window/qt_widget.h"

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>

#include <sys/stat.h>

namespace {

using app::Form1;
using app::frmContactAdd;
using app::frmContacts;

const std::string kBook = win::toAnsi(u"Анна: 7\r\nборис: 380501112233\r\nИван: 79001234567\r\n");
const std::vector<std::string> kBookItems = {"Анна: 7", "борис: 380501112233", "Иван: 79001234567"};

bool startsWith(const std::string& s, const std::string& prefix) {
  return s.rfind(prefix, 0) == 0;
}

class UntrustedFiles : public WindowsTest {
protected:
  // Puts something other than a file of our own under `name` in the program folder.
  void makeFifo(const std::string& name) const {
    fs::create_directories((folder_ / name).parent_path());
    ASSERT_EQ(::mkfifo((folder_ / name).c_str(), 0600), 0);
  }
  void makeLink(const std::string& name, const fs::path& to) const {
    fs::create_directories((folder_ / name).parent_path());
    fs::create_symlink(to, folder_ / name);
  }
};

TEST_F(UntrustedFiles, AddressBookThatIsNoPlainSmallFileIsRefusedByName) {
  const std::string longLine = std::string(1001, 'x') + ": 1\r\n";
  const struct {
    const char* what;
    std::function<void()> make;
    const char* reason;
  } cases[] = {
      {"FIFO", [this] { makeFifo("contakts.txt"); }, "Это не обычный файл."},
      {"link to /dev/zero", [this] { makeLink("contakts.txt", "/dev/zero"); },
       "Это не обычный файл."},
      {"over 1 MB",
       [this] {
         std::string big;
         while (big.size() <= 1024 * 1024)
           big += "Контакт: 79001234567\r\n";
         writeFile("contakts.txt", big);
       },
       "Файл больше 1 МБ и не будет прочитан."},
      {"an endless line", [&] { writeFile("contakts.txt", longLine); },
       "В файле есть строка длиннее 1000 знаков."},
  };
  start();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.make();
    clearBoxes();
    auto& w = open<frmContacts>();
    EXPECT_EQ(boxes(), std::vector<std::string>{
                           std::string("Ошибка|16|Не удалось прочитать файл 'contakts.txt'.\r\n") +
                           c.reason});
    EXPECT_EQ(w.List1.ListCount(), 0);
    w.Unload();
    EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(folder_ / "contakts.txt")) &&
                 fs::file_size(folder_ / "contakts.txt") == 0)
        << "the file was rewritten";
    fs::remove(folder_ / "contakts.txt");
  }
}

TEST_F(UntrustedFiles, ReadyTextIsReadOnlyFromAPlainFileWithinTheMessageLimit) {
  start();
  makeFifo("sms/3.txt");
  makeLink("sms/4.txt", "/dev/zero");
  writeFile("sms/5.txt", std::string(app::kMessageMaxLength, 'a'));
  writeFile("sms/6.txt", std::string(64 * 1024, 'b')); // one unbroken word, laid out for seconds
  auto& w = open<Form1>();
  click(*w.numberButtons[4]);
  EXPECT_EQ(w.AeroTextBox1.Text().size(), std::size_t(app::kMessageMaxLength));
  click(*w.numberButtons[2]); // a FIFO and a device are no texts: nothing changes, no box
  click(*w.numberButtons[3]);
  EXPECT_TRUE(boxes().empty());
  click(*w.numberButtons[5]);
  EXPECT_EQ(boxes(), std::vector<std::string>{"Ошибка|16|Не удалось прочитать файл 'sms/6.txt'."
                                              "\r\nФайл больше 2000 байт и не будет прочитан."});
  EXPECT_EQ(w.AeroTextBox1.Text().size(), std::size_t(app::kMessageMaxLength));
}

TEST_F(UntrustedFiles, MessageBoxTakesNoMoreThanTheServiceAcceptsAndSaysSo) {
  auto& f = start();
  auto* edit = qobject_cast<QPlainTextEdit*>(win::widgetOfWindow(f.txtMessage.hWnd()));
  ASSERT_NE(edit, nullptr);
  // A long run without a single space, pasted: cut at the limit at once, with a box.
  QApplication::clipboard()->setText(QString(100 * 1000, 'w'));
  edit->setFocus();
  edit->paste();
  EXPECT_EQ(f.txtMessage.Text().size(), std::size_t(app::kMessageMaxLength));
  EXPECT_EQ(boxes(), std::vector<std::string>{"Ошибка|16|Сообщение может содержать не больше "
                                              "2000 знаков. Не поместившийся текст не вставлен."});
  // At the limit a typed key and an emoticon are refused the same way; deleting makes room.
  clearBoxes();
  type(f.txtMessage, u"z");
  f.txtMessage.SelText(u":)"); // what an emoticon puts in
  EXPECT_EQ(boxes().size(), 2u);
  EXPECT_EQ(f.txtMessage.Text().size(), std::size_t(app::kMessageMaxLength));
  EXPECT_EQ(f.txtMessage.Text().find(u'z'), std::u16string::npos);
  f.txtMessage.Text(u"ab");
  f.txtMessage.SelStart(2);
  clearBoxes();
  QApplication::clipboard()->setText("cd\nef");
  edit->paste();
  EXPECT_EQ(f.txtMessage.Text(), u"abcd\r\nef");
  EXPECT_TRUE(boxes().empty());
}

TEST_F(UntrustedFiles, TextOutsideTheCodePageIsNeverSavedAsQuestionMarks) {
  auto& f = start();
  writeFile("contakts.txt", kBook);
  auto& add = open<frmContactAdd>();
  // As typed or pasted: the field shows it, while the box's Text is code-page text.
  win::SetWindowText(add.AeroTextBox1.editWindow(), u"Jürgen");
  add.AeroTextBox2.Text(u"4930123");
  click(add.cmdContactAdd);
  EXPECT_EQ(boxes(), std::vector<std::string>{"Ошибка|16|Знак «ü» нельзя записать в файл: в "
                                              "кодировке Windows-1251 его нет. Контакт не "
                                              "сохранен."});
  EXPECT_TRUE(add.Loaded()); // open to mend the name
  EXPECT_EQ(fileBytes(folder_ / "contakts.txt"), kBook);

  clearBoxes();
  f.txtSender.Text(u"Zemtra");
  f.txtRecipient.Text(u"79001234567");
  f.txtMessage.Text(u"Привет 😀");
  click(f.cmdSave);
  EXPECT_EQ(boxes(), std::vector<std::string>{"Ошибка|16|Знак «😀» нельзя записать в файл: в "
                                              "кодировке Windows-1251 его нет. Файл не сохранён."});
  EXPECT_FALSE(fs::exists(folder_ / "Zemtra.txt"));
}

TEST_F(UntrustedFiles, SavedMessageNeverWritesIntoAFifo) {
  auto& f = start();
  f.txtRecipient.Text(u"79001234567");
  f.txtMessage.Text(u"текст");
  // A FIFO where the new file is first written: it goes, and the save is done.
  makeFifo("Zemtra.txt.new");
  click(f.cmdSave);
  EXPECT_EQ(boxes(), std::vector<std::string>{"Сохранено|64|Данные сохранены в текстовый файл. "
                                              "(В каталоге с программой.)"});
  EXPECT_TRUE(fs::is_regular_file(folder_ / "Zemtra.txt"));
  // A FIFO under the file's own name is not replaced.
  clearBoxes();
  f.txtSender.Text(u"Pipe");
  makeFifo("Pipe.txt");
  click(f.cmdSave);
  EXPECT_EQ(boxes(), std::vector<std::string>{
                         "Ошибка|16|Не удалось сохранить файл «Pipe.txt»: Это не обычный файл."});
  EXPECT_TRUE(fs::is_fifo(folder_ / "Pipe.txt"));
}

TEST_F(UntrustedFiles, FailedAddDeleteOrClearLeavesTheListAsTheFileHoldsIt) {
  start();
  writeFile("contakts.txt", kBook);
  auto& w = open<frmContacts>();
  ASSERT_EQ(items(w.List1), kBookItems);
  fs::create_directory(folder_ / "contakts.txt.new"); // every rewrite fails
  const struct {
    const char* what;
    std::function<void()> act;
  } cases[] = {
      {"delete one", [&] { w.List1.ListIndex(1), click(w.cmdDeleteContact); }},
      {"delete all",
       [&] {
         forms::msgbox_seam::scriptAnswers({forms::vbYes});
         click(w.cmdClearContacts);
       }},
      {"add one",
       [&] {
         auto& add = open<frmContactAdd>();
         add.AeroTextBox1.Text(u"Яна");
         add.AeroTextBox2.Text(u"5");
         click(add.cmdContactAdd);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    clearBoxes();
    c.act();
    ASSERT_FALSE(boxes().empty());
    EXPECT_TRUE(startsWith(boxes().back(), "Ошибка|16|Не удалось записать файл 'contakts.txt'."))
        << boxes().back();
    EXPECT_EQ(items(w.List1), kBookItems);
    EXPECT_EQ(fileBytes(folder_ / "contakts.txt"), kBook);
  }
  // The reason is the system's, in Russian.
  EXPECT_NE(boxes().back().find("Файл уже существует."), std::string::npos) << boxes().back();
}

TEST_F(UntrustedFiles, AddressBookThatIsALinkIsWrittenThroughToItsTarget) {
  start();
  fs::create_directories(folder_ / "real");
  writeFile("real/book.txt", kBook);
  makeLink("contakts.txt", folder_ / "real" / "book.txt");
  auto& add = open<frmContactAdd>();
  add.AeroTextBox1.Text(u"Яна");
  add.AeroTextBox2.Text(u"5");
  click(add.cmdContactAdd);
  EXPECT_EQ(boxes(), std::vector<std::string>{"Информация|64|Контакт сохранен в списке контактов"});
  EXPECT_TRUE(fs::is_symlink(folder_ / "contakts.txt"));
  EXPECT_EQ(fileBytes(folder_ / "real" / "book.txt"), kBook + win::toAnsi(u"Яна: 5\r\n"));
  EXPECT_FALSE(fs::exists(folder_ / "real" / "book.txt.new"));
}

} // namespace
