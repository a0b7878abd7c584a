/*
 * Exercises AddressBook, the contact list that is kept sorted in list order and stored as
 * Windows-1251 lines with CRLF endings in contakts.txt. It also covers the helpers the book relies
 * on: ReadAnsiLines splits a file on any line end, CompareListText orders entries, and ContactLine
 * and ContactNumber build and split entries. Saves and exports must leave no sibling .new file
 * after success or failure. A failed load must stop a later save from replacing the file that
 * could not be read.
 */
#include "app/files/address_book.h"

#include <gtest/gtest.h>

#include "app/files/contact_line.h"
#include "app/files/list_order.h"
#include "platform/codepage/codepage.h"
#include "temp_folder.h"

namespace {

using app::AddressBook;

// "Иван", "борис", "Ёлка", "Анна" in Windows-1251.
const std::string kIvan = "\xC8\xE2\xE0\xED";
const std::string kBoris = "\xE1\xEE\xF0\xE8\xF1";
const std::string kYolka = "\xA8\xEB\xEA\xE0";
const std::string kAnna = "\xC0\xED\xED\xE0";

// The file is written unsorted, so load has to sort it; save then writes the sorted order back.
TEST(AddressBookFile, CyrillicFileRoundTripsInListOrder) {
  TempFolder dir;
  dir.write("contakts.txt", kIvan + ": 79001234567\r\n" + kBoris + ": 123\r\n" + kYolka +
                                ": 5\r\n" + kAnna + ": 380501112233\r\n");
  AddressBook book(dir.path());
  ASSERT_TRUE(book.load().ok);
  const std::vector<std::u16string> expected = {u"Анна: 380501112233", u"борис: 123", u"Ёлка: 5",
                                                u"Иван: 79001234567"};
  EXPECT_EQ(book.items(), expected);

  ASSERT_TRUE(book.save().ok);
  EXPECT_EQ(dir.read("contakts.txt"), kAnna + ": 380501112233\r\n" + kBoris + ": 123\r\n" + kYolka +
                                          ": 5\r\n" + kIvan + ": 79001234567\r\n");
  // A successful save must not leave its temporary .new file behind.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "contakts.txt.new"));
}

// A missing contakts.txt loads as an empty book, unlike the unreadable case below where the path
// is a folder and load fails.
TEST(AddressBookFile, MissingFileGivesEmptyBookAndFirstAddCreatesIt) {
  TempFolder dir;
  AddressBook book(dir.path());
  ASSERT_TRUE(book.load().ok);
  EXPECT_EQ(book.count(), 0u);
  // ContactLine joins the name and number with a colon and a blank, giving Иван: 123.
  book.add(app::ContactLine(u"Иван", u"123"));
  ASSERT_TRUE(book.save().ok);
  EXPECT_EQ(dir.read("contakts.txt"), kIvan + ": 123\r\n");
}

// One line-end case: the raw file bytes and the lines ReadAnsiLines must return, in the order they
// appear.
struct LineCase {
  const char* name;
  std::string bytes;
  std::vector<std::u16string> lines; // in file order
};

// Lets gtest print a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const LineCase& c, std::ostream* os) {
  *os << c.name;
}

class LineEnds : public testing::TestWithParam<LineCase> {};

// Each of CRLF, LF and a lone CR ends exactly one line, so a CRLF pair never yields an extra empty
// line. A last line without an end still counts, and an empty file gives no lines.
TEST_P(LineEnds, EveryLineIsKept) {
  TempFolder dir;
  dir.write("t.txt", GetParam().bytes);
  std::vector<std::u16string> lines;
  ASSERT_TRUE(app::ReadAnsiLines(dir.path() / "t.txt", app::kAddressBookLimits, lines).ok);
  EXPECT_EQ(lines, GetParam().lines);
}

// The last argument names each instance after its name field, so a failure reads as
// Files/LineEnds.EveryLineIsKept/crlf.
INSTANTIATE_TEST_SUITE_P(
    Files, LineEnds,
    testing::Values(LineCase{"crlf", "a: 1\r\nb: 2\r\n", {u"a: 1", u"b: 2"}},
                    LineCase{"lf_only", "a: 1\nb: 2\n", {u"a: 1", u"b: 2"}},
                    LineCase{"cr_only", "a: 1\rb: 2", {u"a: 1", u"b: 2"}},
                    LineCase{"mixed", "a\r\nb\nc\rd", {u"a", u"b", u"c", u"d"}},
                    LineCase{"empty_lines_kept", "a\r\n\r\nb\r\n", {u"a", u"", u"b"}},
                    LineCase{"lone_line_end", "\r\n", {u""}},
                    LineCase{"lf_then_crlf", "\n\r\n", {u"", u""}}, LineCase{"empty_file", "", {}},
                    LineCase{"no_final_line_end", "x: 9", {u"x: 9"}},
                    // 0x98 is the one byte Windows-1251 leaves undefined; it must not cost the
                    // line or its neighbours.
                    LineCase{"undefined_byte",
                             "a: 1\r\nb\x98: 2\r\nc: 3\r\n",
                             {u"a: 1", u"b\u0098: 2", u"c: 3"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The path does not exist and load is never called, so only add fills the book. The expected order
// ignores case and puts digits before Latin and Latin before Cyrillic. A bare е comes before Егор,
// and every ё word comes after all е words.
TEST(AddressBookFile, ListOrderIgnoresCaseAndPutsYoAfterYe) {
  AddressBook book("/nonexistent");
  for (const char16_t* line : {u"Жанна: 1", u"ёж: 2", u"Егор: 3", u"bob: 4", u"Adam: 5", u"анна: 6",
                               u"Борис: 7", u"ADAM: 8", u"12: 9", u"е: 10"})
    book.add(line);
  const std::vector<std::u16string> expected = {u"12: 9",   u"Adam: 5",  u"ADAM: 8", u"bob: 4",
                                                u"анна: 6", u"Борис: 7", u"е: 10",   u"Егор: 3",
                                                u"ёж: 2",   u"Жанна: 1"};
  EXPECT_EQ(book.items(), expected);
  // Е and ё are distinct letters here rather than case variants, so ЕЛКА sorts before ёлка, while
  // a plain case difference compares equal.
  EXPECT_LT(app::CompareListText(u"ЕЛКА", u"ёлка"), 0);
  EXPECT_EQ(app::CompareListText(u"ИВАН", u"иван"), 0);
}

// add returns the index where the line landed after sorting. Анна pushes Иван from 0 to 1, and
// игорь lands at 2 because its second letter г follows в in Иван.
TEST(AddressBookFile, AddReturnsPlaceAndPrefixSearchFindsFirstFromTop) {
  AddressBook book("/nonexistent");
  EXPECT_EQ(book.add(u"Иван: 1"), 0u);
  EXPECT_EQ(book.add(u"Анна: 2"), 0u);
  EXPECT_EQ(book.add(u"игорь: 3"), 2u); // "Иван" < "игорь"
  EXPECT_EQ(book.add(u"Яна: 4"), 3u);

  // findPrefix compares without regard to case and returns the first index from the top whose line
  // starts with the prefix, or -1 if none does. The empty prefix matches index 0, and a prefix
  // longer than every line never matches.
  EXPECT_EQ(book.findPrefix(u""), 0);
  EXPECT_EQ(book.findPrefix(u"и"), 1);
  EXPECT_EQ(book.findPrefix(u"ИГ"), 2);
  EXPECT_EQ(book.findPrefix(u"яна: 4"), 3);
  EXPECT_EQ(book.findPrefix(u"яна: 45"), -1);
  EXPECT_EQ(book.findPrefix(u"Б"), -1);
}

// After load sorts the lines to a, b, c, removeAt(1) drops b, and an index past the end is
// ignored. After clear, save writes an empty file rather than removing it.
TEST(AddressBookFile, DeleteOneAndDeleteAllRewriteTheFile) {
  TempFolder dir;
  dir.write("contakts.txt", "b: 2\r\na: 1\r\nc: 3\r\n");
  AddressBook book(dir.path());
  ASSERT_TRUE(book.load().ok);
  book.removeAt(1);
  book.removeAt(7); // out of range: nothing happens
  ASSERT_TRUE(book.save().ok);
  EXPECT_EQ(dir.read("contakts.txt"), "a: 1\r\nc: 3\r\n");
  book.clear();
  ASSERT_TRUE(book.save().ok);
  EXPECT_EQ(dir.read("contakts.txt"), "");
}

// exportList writes the sorted list to DATA.txt in the same line format as contakts.txt and does
// not create contakts.txt. An empty list still produces a DATA.txt with no bytes.
TEST(AddressBookFile, ExportWritesTheListBytesToDataTxt) {
  TempFolder dir;
  AddressBook book(dir.path());
  book.add(u"Иван: 123");
  book.add(u"Анна: 7");
  ASSERT_TRUE(book.exportList().ok);
  EXPECT_EQ(dir.read("DATA.txt"), kAnna + ": 7\r\n" + kIvan + ": 123\r\n");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "contakts.txt"));

  book.clear();
  ASSERT_TRUE(book.exportList().ok);
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "DATA.txt"));
  EXPECT_EQ(dir.read("DATA.txt"), "");
}

// A folder sitting at contakts.txt.new makes the first write step fail. save must then report a
// non-empty reason and leave the old file's bytes alone.
TEST(AddressBookFile, FailedWriteIsReportedAndKeepsTheOldFile) {
  TempFolder dir;
  dir.write("contakts.txt", "old: 1\r\n");
  // A folder where the new file would go makes the write fail.
  std::filesystem::create_directory(dir.path() / "contakts.txt.new");
  AddressBook book(dir.path());
  ASSERT_TRUE(book.load().ok);
  book.add(u"new: 2");
  const app::FileStatus status = book.save();
  EXPECT_FALSE(status.ok);
  EXPECT_FALSE(status.reason.empty());
  EXPECT_EQ(dir.read("contakts.txt"), "old: 1\r\n");

  // A target that cannot be replaced (a non-empty folder) fails at the last step; nothing is
  // left behind.
  TempFolder other;
  std::filesystem::create_directories(other.path() / "DATA.txt" / "x");
  AddressBook second(other.path());
  EXPECT_FALSE(second.exportList().ok);
  EXPECT_FALSE(std::filesystem::exists(other.path() / "DATA.txt.new"));
}

// Making contakts.txt a folder makes load fail and leaves the book empty.
TEST(AddressBookFile, UnreadableFileIsReported) {
  TempFolder dir;
  std::filesystem::create_directory(dir.path() / "contakts.txt");
  AddressBook book(dir.path());
  const app::FileStatus status = book.load();
  EXPECT_FALSE(status.ok);
  EXPECT_EQ(book.count(), 0u);
  // What could not be read is not replaced by the (empty) list.
  std::filesystem::remove(dir.path() / "contakts.txt");
  // Even once the folder is gone, save still fails because the last load failed, so no file is
  // made from the partial list.
  book.add(u"a: 1");
  EXPECT_FALSE(book.save().ok);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "contakts.txt"));
}

// The number is the text after the last colon-and-blank, so a name that holds its own colon keeps
// only the final part. The remaining cases fix the edges: no separator, an empty line, an empty
// number, and an empty name.
TEST(ContactLine, NumberFollowsTheLastSeparator) {
  struct Case {
    std::u16string line, number;
  };
  for (const Case& c :
       {Case{u"Иван: 123", u"123"}, Case{u"ООО: Ромашка: 79001112233", u"79001112233"},
        Case{u"Иван", u"ван"}, Case{u"", u""}, Case{u"Иван: ", u""}, Case{u": 5", u"5"}})
    EXPECT_EQ(app::ContactNumber(c.line), c.number) << win::toUtf8(c.line);
  EXPECT_EQ(app::ContactLine(u"Иван", u"123"), u"Иван: 123");
}

} // namespace
