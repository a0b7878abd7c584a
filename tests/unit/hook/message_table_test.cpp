/*
 * Checks MessageTable's rules. Each parameterized case replays a list of adds and removes on a
 * table of a given capacity, then compares the count and the entries read back at positions 1 to
 * count. A count of -1 means every message is watched, and then no entries are compared. A removed
 * message leaves a 0 in its place, and the next add reuses that place. A capacity of 32 stops the
 * table at 32 entries, while capacity 0 or the default constructor lets it grow.
 */
#include "controls/hook/message_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using controls::hook::MessageTable;

namespace {

struct Op {
  char kind; // '+' add, '-' remove
  std::int32_t msg;
};

struct TableCase {
  std::string name;
  std::size_t capacity;
  std::vector<Op> ops;
  std::int32_t count;
  // Expected entry(1) to entry(count) in order, with a freed place showing as 0; this stays empty
  // when count is -1, since the read loop below then never runs.
  std::vector<std::int32_t> entries; // entries 1..count
};

class MessageTableCases : public ::testing::TestWithParam<TableCase> {};

TEST_P(MessageTableCases, EndsWithTheExpectedCountAndEntries) {
  const TableCase& c = GetParam();
  MessageTable t(c.capacity);
  for (const Op& op : c.ops) {
    if (op.kind == '+')
      t.add(op.msg);
    else
      t.remove(op.msg);
  }
  EXPECT_EQ(t.count(), c.count);
  std::vector<std::int32_t> got;
  // entry() is 1-based; when count() is -1 (all messages) this loop runs zero times, so got stays
  // empty.
  for (std::int32_t i = 1; i <= t.count(); ++i)
    got.push_back(t.entry(i));
  EXPECT_EQ(got, c.entries);
}

// Adding -1 switches the table to all messages (count -1) and a later add does not undo it;
// removing -1 empties the table.
INSTANTIATE_TEST_SUITE_P(
    Rules, MessageTableCases,
    ::testing::Values(
        TableCase{"Empty", 32, {}, 0, {}},
        TableCase{"DuplicateChangesNothing", 32, {{'+', 0x2A3}, {'+', 0x2A3}}, 1, {0x2A3}},
        TableCase{"RemovalLeavesFreeEntry", 32, {{'+', 5}, {'+', 7}, {'-', 5}}, 2, {0, 7}},
        TableCase{"FreedEntryIsTakenNext", 32, {{'+', 5}, {'+', 7}, {'-', 5}, {'+', 9}}, 2, {9, 7}},
        TableCase{"RemovingAbsentChangesNothing", 32, {{'+', 5}, {'-', 6}}, 1, {5}},
        TableCase{"AllMessages", 32, {{'+', 5}, {'+', -1}}, -1, {}},
        TableCase{"RemoveAllEmpties", 32, {{'+', 5}, {'+', 6}, {'-', -1}}, 0, {}},
        TableCase{"AllStaysAllWhenOneIsAdded", 32, {{'+', -1}, {'+', 5}}, -1, {}},
        TableCase{"GrowingTableKeepsOrder", 0, {{'+', 3}, {'+', 1}, {'+', 2}}, 3, {3, 1, 2}}),
    [](const auto& info) { return info.param.name; });

TEST(MessageTable, ButtonTableIgnoresThe33rdMessage) {
  MessageTable t(32);
  for (std::int32_t m = 1; m <= 33; ++m)
    t.add(m);
  EXPECT_EQ(t.count(), 32);
  EXPECT_TRUE(t.watches(32));
  EXPECT_FALSE(t.watches(33));
  // A full table takes nothing more, even into a freed place.
  t.remove(4);
  t.add(40);
  EXPECT_FALSE(t.watches(40));
}

TEST(MessageTable, SharedTableGrowsPast32) {
  MessageTable t;
  for (std::int32_t m = 1; m <= 40; ++m)
    t.add(m);
  EXPECT_EQ(t.count(), 40);
  EXPECT_TRUE(t.watches(40));
}

TEST(MessageTable, FreeEntryNeverMatches) {
  MessageTable t;
  t.add(5);
  t.remove(5);
  // The freed place holds 0, yet watches(0) is false, so the 0 marks an empty place and not
  // message 0.
  EXPECT_FALSE(t.watches(0));
  EXPECT_FALSE(t.watches(5));
  MessageTable all;
  all.add(-1);
  // Once -1 has been added, any message matches.
  EXPECT_TRUE(all.watches(0x1234));
}

} // namespace
