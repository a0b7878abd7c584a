/*
 * Checks that ReadReadyText reads sms/<n>.txt under a given folder as Windows-1251 text, keeping
 * its CRLF, and that an empty file gives an empty string. A missing file, a folder at that path,
 * or a missing root folder each give no value. Also checks that ReadyTextPath builds that same
 * path.
 */
#include "app/files/ready_text.h"

#include <gtest/gtest.h>

#include "temp_folder.h"

namespace {

TEST(ReadyText, PresentFileIsReadWholeWithItsLineBreaks) {
  TempFolder dir;
  std::filesystem::create_directory(dir.path() / "sms");
  // "Привет,\r\nмир!" in Windows-1251.
  dir.write("sms/7.txt", "\xCF\xF0\xE8\xE2\xE5\xF2,\r\n\xEC\xE8\xF0!");
  EXPECT_EQ(app::ReadReadyText(dir.path(), 7), std::u16string(u"Привет,\r\nмир!"));
  EXPECT_EQ(app::ReadyTextPath(dir.path(), 30), dir.path() / "sms" / "30.txt");
}

TEST(ReadyText, EmptyFileGivesEmptyTextAndMissingOneNothing) {
  TempFolder dir;
  std::filesystem::create_directories(dir.path() / "sms" / "3.txt"); // a folder is no text
  dir.write("sms/1.txt", "");
  EXPECT_EQ(app::ReadReadyText(dir.path(), 1), std::u16string());
  EXPECT_EQ(app::ReadReadyText(dir.path(), 2), std::nullopt);
  EXPECT_EQ(app::ReadReadyText(dir.path(), 3), std::nullopt);
  EXPECT_EQ(app::ReadReadyText(dir.path() / "missing", 1), std::nullopt);
}

} // namespace
