/*
 * Checks that ReadTextFile returns a whole file as text, one Windows-1251 byte to one UTF-16 unit,
 * keeping CR LF pairs and NUL bytes. A file that cannot be opened gives empty text.
 */
#include "app/service/request_layer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <unistd.h>

namespace {

class TempFile {
public:
  explicit TempFile(const std::string& bytes) {
    // mkstemp replaces the X's in place, so the template must be a writable array. The destructor
    // removes the file.
    char name[] = "/tmp/sms-read-XXXXXX";
    int fd = mkstemp(name);
    path_ = name;
    if (fd >= 0) {
      if (!bytes.empty())
        (void)!write(fd, bytes.data(), bytes.size());
      close(fd);
    }
  }
  ~TempFile() { std::remove(path_.c_str()); }
  const std::string& path() const { return path_; }

private:
  std::string path_;
};

TEST(ReadTextFile, WholeFileFromCp1251) {
  struct Case {
    std::string bytes;
    std::u16string text;
  };
  const Case cases[] = {
      {"", u""},
      {"\xCF\xF0\xE8\xE2\xE5\xF2\r\n", u"Привет\r\n"},
      {"line1\r\nline2", u"line1\r\nline2"},
      {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
      {"\xB9\x98", u"№\u0098"},
  };
  for (const auto& c : cases) {
    TempFile f(c.bytes);
    EXPECT_EQ(app::ReadTextFile(f.path()), c.text);
  }
}

TEST(ReadTextFile, MissingFileGivesEmptyText) {
  EXPECT_EQ(app::ReadTextFile("/nonexistent/sms/1.txt"), u"");
}

} // namespace
