// Writing the program's files where they cannot go: a disk that takes no more bytes (a file size
// limit, as a full disk behaves) and a program folder that is not a folder. Each time a clear box,
// and the file that was there keeps every byte.
#include "e2e/windows/windows_fixture.h"

#include <csignal>
#include <sys/resource.h>

namespace {

// Files may grow to `bytes` at most while it lives; the signal the kernel sends for a write past
// the limit is ignored, so the write fails with EFBIG as it would on a full disk.
class FileSizeLimit {
public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    previous_ = std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{bytes, saved_.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previous_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
  rlimit saved_{};
  void (*previous_)(int) = SIG_DFL;
};

const std::string kBook = win::toAnsi(u"Анна: 7\r\nборис: 380501112233\r\nИван: 79001234567\r\n");
const std::string kSaved = win::toAnsi(u"Отправитель: Zemtra\r\nПолучатель: 1\r\nТекст сообщения: "
                                       u"старое\r\n");

bool startsWith(const std::string& s, const std::string& prefix) {
  return s.rfind(prefix, 0) == 0;
}

class FilesFailures : public WindowsTest {
protected:
  // Nothing half-written is left beside the file.
  void expectNoLeftovers() const {
    for (const auto& entry : fs::directory_iterator(folder_))
      EXPECT_NE(entry.path().extension(), ".new") << entry.path();
  }
  void fillMessage(app::FrmMain2& f, const std::u16string& text) {
    f.txtSender.Text(u"Zemtra");
    f.txtRecipient.Text(u"79001234567");
    f.txtMessage.Text(text);
  }
};

TEST_F(FilesFailures, AddressBookWritesOnAFullDiskKeepTheOldFile) {
  start();
  writeFile("contakts.txt", kBook);
  writeFile("DATA.txt", "old export\r\n");
  auto& book = open<app::frmContacts>();
  ASSERT_EQ(book.List1.ListCount(), 3);

  const struct {
    const char* what;
    std::function<void()> act;
    std::string file, before, box;
  } cases[] = {
      {"delete one", [&] { book.List1.ListIndex(0), click(book.cmdDeleteContact); }, "contakts.txt",
       kBook, "Ошибка|16|Не удалось записать файл 'contakts.txt'."},
      {"export", [&] { click(book.cmdExport); }, "DATA.txt", "old export\r\n",
       "Ошибка|16|Не удалось записать файл 'DATA.txt'."},
      {"add one",
       [&] {
         auto& add = open<app::frmContactAdd>();
         add.AeroTextBox1.Text(u"Яна");
         add.AeroTextBox2.Text(u"5");
         click(add.cmdContactAdd);
       },
       "contakts.txt", kBook, "Ошибка|16|Не удалось записать файл 'contakts.txt'."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    clearBoxes();
    {
      FileSizeLimit full(4);
      c.act();
    }
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_TRUE(startsWith(boxes()[0], c.box)) << boxes()[0];
    EXPECT_EQ(fileBytes(folder_ / c.file), c.before);
    expectNoLeftovers();
  }
}

TEST_F(FilesFailures, SavedMessageOnAFullDiskKeepsTheOldFile) {
  auto& f = start();
  writeFile("Zemtra.txt", kSaved);
  fillMessage(f, std::u16string(200, u'ж'));
  {
    FileSizeLimit full(16);
    click(f.cmdSave);
  }
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_TRUE(startsWith(boxes()[0], "Ошибка|16|Не удалось сохранить файл «Zemtra.txt»: "))
      << boxes()[0];
  // The system's reason, in the box's language.
  EXPECT_EQ(boxes()[0], "Ошибка|16|Не удалось сохранить файл «Zemtra.txt»: Файл слишком велик.");
  EXPECT_EQ(fileBytes(folder_ / "Zemtra.txt"), kSaved);
  expectNoLeftovers();

  // With room again the same press writes the file.
  clearBoxes();
  click(f.cmdSave);
  EXPECT_EQ(boxes(),
            std::vector<std::string>{
                "Сохранено|64|Данные сохранены в текстовый файл. (В каталоге с программой.)"});
  EXPECT_NE(fileBytes(folder_ / "Zemtra.txt"), kSaved);
}

TEST_F(FilesFailures, ProgramFolderThatIsAFileGivesClearBoxes) {
  auto& f = start();
  writeFile("plain", "not a folder");
  forms::app_seam::setPath(win::fromUtf8((folder_ / "plain").string()));

  fillMessage(f, u"текст");
  click(f.cmdSave);
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_TRUE(startsWith(boxes()[0], "Ошибка|16|Не удалось сохранить файл «Zemtra.txt»: "))
      << boxes()[0];

  clearBoxes();
  auto& add = open<app::frmContactAdd>();
  add.AeroTextBox1.Text(u"Яна");
  add.AeroTextBox2.Text(u"5");
  click(add.cmdContactAdd);
  ASSERT_FALSE(boxes().empty());
  for (const auto& box : boxes())
    EXPECT_TRUE(startsWith(box, "Ошибка|16|")) << box;
  EXPECT_EQ(fileBytes(folder_ / "plain"), "not a folder");
}

} // namespace
