// How the program's files reach the disk and come back: a rewrite is synced before it takes the
// old file's name and the folder after, a sync that fails keeps the old file; a read never waits
// on a FIFO and stops at its limit; the system's reasons read in Russian.
#include "app/files/address_book.h"
#include "platform/kernel/durable_write.h"
#include "platform/kernel/error_text.h"
#include "platform/kernel/regular_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include "temp_folder.h"

namespace {

using app::AddressBook;

std::string pathOf(int fd) {
  std::error_code ec;
  return std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), ec).string();
}

class SyncSeam {
public:
  explicit SyncSeam(std::function<int(int)> sync) { win::kernel_seam::setSync(std::move(sync)); }
  ~SyncSeam() { win::kernel_seam::setSync({}); }
};

TEST(DurableWrite, NewFileIsSyncedThenRenamedThenTheFolderSynced) {
  TempFolder dir;
  dir.write("contakts.txt", "old: 1\r\n");
  const std::string book = (dir.path() / "contakts.txt").string();
  std::vector<std::string> steps; // what was synced, and what the book held at that moment
  SyncSeam seam([&](int fd) {
    steps.push_back(pathOf(fd) + " | " + dir.read("contakts.txt"));
    return ::fsync(fd);
  });
  AddressBook b(dir.path());
  ASSERT_TRUE(b.load().ok);
  b.add(u"new: 2");
  ASSERT_TRUE(b.save().ok);
  EXPECT_EQ(steps, (std::vector<std::string>{book + ".new | old: 1\r\n",
                                             dir.path().string() + " | new: 2\r\nold: 1\r\n"}));
}

TEST(DurableWrite, FailedSyncKeepsTheOldFileAndLeavesNothing) {
  TempFolder dir;
  dir.write("contakts.txt", "old: 1\r\n");
  SyncSeam seam([](int) {
    errno = EIO;
    return -1;
  });
  AddressBook b(dir.path());
  ASSERT_TRUE(b.load().ok);
  b.add(u"new: 2");
  const app::FileStatus status = b.save();
  EXPECT_FALSE(status.ok);
  EXPECT_EQ(status.reason, u"Ошибка ввода-вывода.");
  EXPECT_EQ(dir.read("contakts.txt"), "old: 1\r\n");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "contakts.txt.new"));
}

TEST(RegularFileRead, OnlyARegularFileWithinTheLimitIsRead) {
  TempFolder dir;
  dir.write("ok", "12345");
  ASSERT_EQ(::mkfifo((dir.path() / "fifo").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", dir.path() / "zero");
  std::filesystem::create_symlink(dir.path() / "ok", dir.path() / "link");
  const struct {
    const char* name;
    std::size_t limit;
    win::RegularFileRead::Outcome outcome;
  } cases[] = {
      {"ok", 5, win::RegularFileRead::Read},         {"ok", 4, win::RegularFileRead::TooLarge},
      {"link", 5, win::RegularFileRead::Read},       {"fifo", 5, win::RegularFileRead::NotRegular},
      {"zero", 5, win::RegularFileRead::NotRegular}, {"none", 5, win::RegularFileRead::Missing},
      {".", 5, win::RegularFileRead::NotRegular},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto r = win::readRegularFile((dir.path() / c.name).string(), c.limit);
    EXPECT_EQ(r.outcome, c.outcome);
    EXPECT_EQ(r.bytes, c.outcome == win::RegularFileRead::Read ? "12345" : "");
  }
}

TEST(SystemErrorText, CommonReasonsReadInRussian) {
  EXPECT_EQ(win::systemErrorText(EROFS), u"Файловая система доступна только для чтения.");
  EXPECT_EQ(win::systemErrorText(ENOSPC), u"На диске нет свободного места.");
  EXPECT_EQ(win::systemErrorText(EACCES), u"Отказано в доступе.");
  EXPECT_EQ(win::systemErrorText(ENOMEM), u"Недостаточно памяти.");
  EXPECT_EQ(win::systemErrorText(EFBIG), u"Файл слишком велик.");
  // One without a text of its own still says which it is.
  EXPECT_EQ(win::systemErrorText(EDOM).rfind(u"Системная ошибка 33 (", 0), 0u);
}

} // namespace
