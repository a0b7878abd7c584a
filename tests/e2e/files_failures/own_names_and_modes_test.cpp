// The program's own files under a name the user chooses, and files whose mode says who may read
// or change them: a save never replaces the address book, the export, a ready-made text or the
// lock; a rewrite keeps the file's mode and owner, and a file nobody may write stays as it was.
#include "e2e/windows/windows_fixture.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

using app::frmContactAdd;
using app::frmContacts;

const std::string kBook = win::toAnsi(u"Анна: 7\r\nборис: 380501112233\r\nИван: 79001234567\r\n");

class OwnNamesAndModes : public WindowsTest {
protected:
  app::FrmMain2& composed() {
    auto& f = start();
    f.txtRecipient.Text(u"79001234567");
    f.txtMessage.Text(u"текст");
    return f;
  }
  // Runs every rewrite of the address book: an add, a delete, a clear; `check` after each.
  void addDeleteClear(frmContacts& w, const std::function<void()>& check) {
    auto& add = open<frmContactAdd>();
    add.AeroTextBox1.Text(u"Яна");
    add.AeroTextBox2.Text(u"5");
    click(add.cmdContactAdd);
    check();
    w.List1.ListIndex(0);
    click(w.cmdDeleteContact);
    check();
    forms::msgbox_seam::scriptAnswers({forms::vbYes});
    click(w.cmdClearContacts);
    check();
  }
  static mode_t modeOf(const fs::path& p) {
    struct stat st {};
    EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
    return st.st_mode & 07777;
  }
  static uid_t ownerOf(const fs::path& p) {
    struct stat st {};
    EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
    return st.st_uid;
  }
};

TEST_F(OwnNamesAndModes, ASaveUnderANameOfTheProgramsOwnFilesIsRefusedNamingIt) {
  auto& f = composed();
  writeFile("contakts.txt", kBook);
  writeFile("DATA.txt", "export");
  writeFile("sms/7.txt", "ready text");
  writeFile("lock", "");
  // Names under which the file system finds one of those files: another spelling of the book
  // (as a file system that ignores letter case gives it), links to a text and to the lock.
  fs::create_hard_link(folder_ / "contakts.txt", folder_ / "Contakts.txt");
  fs::create_symlink(folder_ / "sms" / "7.txt", folder_ / "7.txt");
  fs::create_symlink(folder_ / "lock", folder_ / "mylock.txt");
  const struct {
    const char16_t* sender;
    const char* file;
    const char* role;
  } cases[] = {
      {u"contakts", "contakts.txt", "адресная книга"},
      {u"DATA", "DATA.txt", "список контактов для экспорта"},
      {u"Contakts", "contakts.txt", "адресная книга"},
      {u"7", "sms/7.txt", "готовый текст"},
      {u"mylock", "lock", "файл блокировки"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(win::toUtf8(c.sender));
    clearBoxes();
    f.txtSender.Text(c.sender);
    click(f.cmdSave);
    EXPECT_EQ(boxes(), std::vector<std::string>{std::string("Ошибка|16|Файл «") + c.file +
                                                "» программа использует сама (" + c.role +
                                                "): сообщение в него сохранить нельзя. Файл не "
                                                "сохранён."});
  }
  EXPECT_EQ(fileBytes(folder_ / "contakts.txt"), kBook);
  EXPECT_EQ(fileBytes(folder_ / "DATA.txt"), "export");
  EXPECT_EQ(fileBytes(folder_ / "sms" / "7.txt"), "ready text");
  EXPECT_EQ(fileBytes(folder_ / "lock"), "");

  // Names the file system keeps apart from those are the user's.
  for (const char16_t* sender : {u"sms", u"data", u"contakts2"}) {
    SCOPED_TRACE(win::toUtf8(sender));
    clearBoxes();
    f.txtSender.Text(sender);
    click(f.cmdSave);
    EXPECT_EQ(boxes(), std::vector<std::string>{"Сохранено|64|Данные сохранены в текстовый файл. "
                                                "(В каталоге с программой.)"});
  }
  EXPECT_TRUE(fs::is_directory(folder_ / "sms"));
  EXPECT_EQ(fileBytes(folder_ / "contakts.txt"), kBook);
}

TEST_F(OwnNamesAndModes, AddDeleteAndClearKeepThePrivateBooksModeAndOwner) {
  start();
  writeFile("contakts.txt", kBook);
  const fs::path book = folder_ / "contakts.txt";
  ASSERT_EQ(::chmod(book.c_str(), 0600), 0);
  const uid_t owner = ::geteuid() == 0 ? 4321 : ::geteuid();
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(book.c_str(), owner, 4321), 0);
  }
  auto& w = open<frmContacts>();
  std::string before = fileBytes(book);
  addDeleteClear(w, [&] {
    EXPECT_NE(fileBytes(book), before); // rewritten
    before = fileBytes(book);
    EXPECT_EQ(modeOf(book), 0600u);
    EXPECT_EQ(ownerOf(book), owner);
  });
  EXPECT_EQ(fileBytes(book), "");
}

TEST_F(OwnNamesAndModes, AReadOnlyBookIsNotReplacedAndTheReasonIsShown) {
  start();
  writeFile("contakts.txt", kBook);
  const fs::path book = folder_ / "contakts.txt";
  ASSERT_EQ(::chmod(book.c_str(), 0444), 0);
  auto& w = open<frmContacts>();
  const auto list = items(w.List1);
  addDeleteClear(w, [&] {
    ASSERT_FALSE(boxes().empty());
    EXPECT_EQ(boxes().back(),
              "Ошибка|16|Не удалось записать файл 'contakts.txt'.\r\nОтказано в доступе.");
    clearBoxes();
    EXPECT_EQ(fileBytes(book), kBook);
    EXPECT_EQ(modeOf(book), 0444u);
    EXPECT_EQ(items(w.List1), list);
  });
}

TEST_F(OwnNamesAndModes, ASavedMessageKeepsItsModeAndAReadOnlyOneStays) {
  auto& f = composed();
  f.txtSender.Text(u"Zemtra");
  writeFile("Zemtra.txt", "old");
  const fs::path saved = folder_ / "Zemtra.txt";
  ASSERT_EQ(::chmod(saved.c_str(), 0640), 0);
  click(f.cmdSave);
  EXPECT_EQ(boxes(),
            std::vector<std::string>{
                "Сохранено|64|Данные сохранены в текстовый файл. (В каталоге с программой.)"});
  EXPECT_NE(fileBytes(saved), "old");
  EXPECT_EQ(modeOf(saved), 0640u);

  clearBoxes();
  writeFile("Zemtra.txt", "old");
  ASSERT_EQ(::chmod(saved.c_str(), 0444), 0);
  click(f.cmdSave);
  EXPECT_EQ(boxes(), std::vector<std::string>{
                         "Ошибка|16|Не удалось сохранить файл «Zemtra.txt»: Отказано в доступе."});
  EXPECT_EQ(fileBytes(saved), "old");
  EXPECT_EQ(modeOf(saved), 0444u);
}

} // namespace
