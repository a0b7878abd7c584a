/*
 * Tests ReadListAnswer, which reads numbered item records and their sender, receiver, date,
 * message, state and id tags from a server answer, and the helpers that turn a record into display
 * lines. The count argument is a double that is rounded half to even. The result holds that many
 * plus one records, capped at kMaxListRecords, and truncated marks when the cap applied. A
 * randomized test checks every record against a simple find-based lookup, and a large unclosed
 * answer checks that reading does not rescan per record.
 */
#include "app/list_answer.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>

#include "platform/codepage/codepage.h"

namespace {

using app::ListRecord;
using app::ReadListAnswer;

// The plain tag lookup, read straight from its definition: first opening tag, first closing tag
// at or after its end.
std::u16string naiveTag(std::u16string_view text, std::u16string_view open,
                        std::u16string_view close) {
  // The closing tag is searched only from the end of the opening tag, so a close that appears
  // before the open is ignored. Any miss gives an empty string, the same as a field that is
  // present but empty.
  const std::size_t p = text.find(open);
  if (p == std::u16string_view::npos)
    return {};
  const std::size_t q = text.find(close, p + open.size());
  if (q == std::u16string_view::npos)
    return {};
  // The value lies between the end of the opening tag and the start of the closing one. For
  // <id>17</id>, p = 0, the open tag's size is 4 and q = 6, so substr(4, 2) gives 17.
  return std::u16string(text.substr(p + open.size(), q - p - open.size()));
}

// Builds <item=N> from the decimal digits of N. Because the tag includes its >, it matches neither
// <item=10> nor <item=01> for N = 1. Fields are looked up only inside the item's text up to its
// first </item>, so a field outside the item is never picked up.
ListRecord naiveRecord(std::u16string_view answer, int i) {
  std::u16string open = u"<item=";
  // The digits are ASCII, so widening each char to char16_t keeps the same text.
  for (char c : std::to_string(i))
    open.push_back(static_cast<char16_t>(c));
  open += u">";
  const std::u16string rec = naiveTag(answer, open, u"</item>");
  return {naiveTag(rec, u"<sender>", u"</sender>"), naiveTag(rec, u"<receiver>", u"</receiver>"),
          naiveTag(rec, u"<date>", u"</date>"),     naiveTag(rec, u"<message>", u"</message>"),
          naiveTag(rec, u"<state>", u"</state>"),   naiveTag(rec, u"<id>", u"</id>")};
}

// Compares all six fields one by one.
bool sameRecord(const ListRecord& a, const ListRecord& b) {
  return a.sender == b.sender && a.receiver == b.receiver && a.date == b.date &&
         a.message == b.message && a.state == b.state && a.id == b.id;
}

std::u16string item(int i, std::u16string_view body) {
  std::u16string s = u"<item=";
  for (char c : std::to_string(i))
    s.push_back(static_cast<char16_t>(c));
  return s + u">" + std::u16string(body) + u"</item>";
}

// A count of 2 asks for records 0 through 2. Fields that an item lacks read as empty.
TEST(ListAnswer, ReadsRecordsZeroThroughCol) {
  const std::u16string answer =
      u"<code>1</code><col>2</col>" +
      item(0, u"<sender>Zemtra</sender><receiver>79001234567</receiver><date>01.02.2013</date>"
              u"<message>Привет</message><state>0</state><id>17</id>") +
      item(1, u"<sender>a</sender>") + item(2, u"<message>x</message>");
  const auto list = ReadListAnswer(answer, 2);
  ASSERT_EQ(list.records.size(), 3u);
  EXPECT_FALSE(list.truncated);
  EXPECT_EQ(list.records[0].sender, u"Zemtra");
  EXPECT_EQ(list.records[0].message, u"Привет");
  EXPECT_EQ(list.records[0].id, u"17");
  EXPECT_EQ(list.records[1].sender, u"a");
  EXPECT_EQ(list.records[2].message, u"x");

  // HistoryLines puts sender and receiver on one line and date and message on the next, then adds
  // a rule of 182 dashes.
  const auto lines = app::HistoryLines(list.records[0]);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], u"Отправитель:Zemtra Получатель:79001234567");
  EXPECT_EQ(lines[1], u"Дата:01.02.2013 Сообщение:Привет");
  EXPECT_EQ(lines[2], std::u16string(182, u'-'));
  // SendLaterLines appends the given status text after the receiver on the first line.
  EXPECT_EQ(app::SendLaterLines(list.records[0], u"Отправленно.")[0],
            u"Отправитель:Zemtra Получатель:79001234567 Статус:Отправленно.");
}

// The record count is the rounded count plus one, or none if the count rounds below zero, and at
// most 10922, with truncated set only when the cap cut it. For example, 2.5 rounds to 2 and gives
// 3 records, 3.5 rounds to 4 and gives 5, 10922 would give 10923 so it is capped, and NaN counts
// as 0 and gives 1.
TEST(ListAnswer, CountEdgesNeverOverrunTheList) {
  struct Case {
    double col;
    std::size_t records;
    bool truncated;
  };
  const double inf = std::numeric_limits<double>::infinity();
  for (const Case& c : {Case{0, 1, false}, // also what a missing "<col>" reads as
                        Case{-1, 0, false}, Case{-0.5, 1, false}, // -0.5 is -0 after rounding
                        Case{-1e300, 0, false}, Case{-inf, 0, false}, Case{2.5, 3, false},
                        Case{3.5, 5, false}, Case{10921, 10922, false}, Case{10922, 10922, true},
                        Case{32767, 10922, true}, Case{1e12, 10922, true}, Case{inf, 10922, true},
                        Case{std::numeric_limits<double>::quiet_NaN(), 1, false}}) {
    // The answer has no items, so only the record count and the flag are checked.
    const auto list = ReadListAnswer(u"<code>1</code>", c.col);
    EXPECT_EQ(list.records.size(), c.records) << c.col;
    EXPECT_EQ(list.truncated, c.truncated) << c.col;
  }
}

// There is no item 0, so record 0 is all empty, and HistoryLines still prints each label with
// nothing after it.
TEST(ListAnswer, MissingRecordsGiveEmptyLines) {
  const auto list = ReadListAnswer(item(1, u"<sender>s</sender>") + item(2, u""), 2);
  ASSERT_EQ(list.records.size(), 3u);
  const auto lines = app::HistoryLines(list.records[0]);
  EXPECT_EQ(lines[0], u"Отправитель: Получатель:");
  EXPECT_EQ(lines[1], u"Дата: Сообщение:");
  EXPECT_EQ(list.records[1].sender, u"s");
}

// Random answers built from tag fragments, including near misses such as <item=3 without its >,
// stray < and </, and <item=01>, must match naiveRecord record by record. The fixed seed means
// every run sees the same 3000 answers.
TEST(ListAnswer, AgreesWithThePlainTagLookupOnMessyAnswers) {
  const std::u16string tokens[] = {
      u"<item=0>", u"<item=1>", u"<item=2>",  u"<item=01>",  u"<item=",
      u"</item>",  u"<sender>", u"</sender>", u"<receiver>", u"</receiver>",
      u"<date>",   u"</date>",  u"<message>", u"</message>", u"<state>",
      u"</state>", u"<id>",     u"</id>",     u"x",          u"Я",
      u"<",        u">",        u"<item=10>", u"<item=3",    u"</"};
  std::mt19937 rng(1234);
  for (int round = 0; round < 3000; ++round) {
    std::u16string answer;
    const int len = static_cast<int>(rng() % 40);
    for (int k = 0; k < len; ++k)
      answer += tokens[rng() % std::size(tokens)];
    // col ranges from -1 to 10, so the empty list is covered, as are records past any item
    // present.
    const int col = static_cast<int>(rng() % 12) - 1;
    const auto list = ReadListAnswer(answer, col);
    ASSERT_EQ(list.records.size(), static_cast<std::size_t>(col + 1));
    for (int i = 0; i <= col; ++i)
      ASSERT_TRUE(sameRecord(list.records[static_cast<std::size_t>(i)], naiveRecord(answer, i)))
          << "record " << i << " of " << win::toUtf8(answer);
  }
}

TEST(ListAnswer, LongUnclosedAnswerIsCappedAtWhatTheListHolds) {
  // Every record open, one closing tag at the very end: a plain lookup per record and field
  // would rescan the whole answer each time (minutes, not milliseconds).
  std::u16string answer;
  // The only </item> comes at the very end, so every record's text runs to the end of the answer;
  // the 50 filler characters make that text long.
  for (int i = 0; i < app::kMaxListRecords; ++i)
    answer += u"<item=" + win::fromAnsi(std::to_string(i)) + u"><sender>s</sender>" +
              std::u16string(50, u'a');
  answer += u"</item>";
  // 1e9 is far past the cap, so the list stops at kMaxListRecords and is marked truncated.
  const auto list = ReadListAnswer(answer, 1e9);
  EXPECT_TRUE(list.truncated);
  EXPECT_EQ(list.records.size(), static_cast<std::size_t>(app::kMaxListRecords));
  EXPECT_EQ(list.records.front().sender, u"s");
  EXPECT_EQ(list.records.back().sender, u"s");
}

// Rounds half to even, saturates at the int32 limits and maps NaN to 0; for example, -2.5 becomes
// -2, not -3.
TEST(ListAnswer, ItemValuesRoundHalfEvenAndStayInRange) {
  EXPECT_EQ(app::ItemValueFromNumber(17), 17);
  EXPECT_EQ(app::ItemValueFromNumber(2.5), 2);
  EXPECT_EQ(app::ItemValueFromNumber(3.5), 4);
  EXPECT_EQ(app::ItemValueFromNumber(-2.5), -2);
  EXPECT_EQ(app::ItemValueFromNumber(1e20), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(app::ItemValueFromNumber(-1e20), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(app::ItemValueFromNumber(std::numeric_limits<double>::quiet_NaN()), 0);
}

} // namespace
