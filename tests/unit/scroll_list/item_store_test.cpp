/*
 * Tests the list box's item store and its held-button scroll timer without any window. ItemStore
 * keeps items with text, two icons and a selected flag. A bad index raises forms::Error 381 and a
 * full list raises 6, and either leaves the store unchanged. HeldButtonScroll paces scrolling
 * while the mouse is held above or below the list: start fixes the edge, position and first time,
 * due reports and consumes each step, and untilDue gives the wait to arm a timer with. Delays
 * shrink as the pointer moves further from the list.
 */
#include "controls/list_box/held_scroll.h"
#include "controls/list_box/item_store.h"
#include "platform/forms/error.h"

#include <gtest/gtest.h>

#include <functional>

using controls::list_box::HeldButtonScroll;
using controls::list_box::ItemStore;

namespace {

// Runs f and returns the forms::Error number it throws, or 0 if f returns normally; any other
// exception propagates.
int errorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const forms::Error& e) {
    return e.Number;
  }
  return 0;
}

ItemStore storeOf(std::initializer_list<const char16_t*> texts) {
  ItemStore s;
  std::int16_t icon = 0;
  for (const char16_t* t : texts)
    s.add(t, icon, std::int16_t(icon + 100)), ++icon;
  return s;
}

std::u16string textsOf(const ItemStore& s) {
  std::u16string out;
  for (int i = 0; i < s.count(); ++i)
    out += (i ? u"," : u"") + s.at(i).Text;
  return out;
}

// Insert accepts an index up to the count on a non-empty list (next test), yet an empty list
// refuses index 0. Read and remove stop below the count, and findFirst refuses a negative start.
// After every failure both stores are as they were before.
TEST(ItemStoreTest, BadIndexesRaise381AndChangeNothing) {
  ItemStore empty;
  ItemStore two = storeOf({u"a", u"b"});
  const struct {
    const char* what;
    std::function<void()> call;
  } cases[] = {
      {"insert into an empty list", [&] { empty.insert(0, u"x", 0, 0); }},
      {"insert past the end", [&] { two.insert(3, u"x", 0, 0); }},
      {"insert below 0", [&] { two.insert(-1, u"x", 0, 0); }},
      {"read at the count", [&] { two.at(2); }},
      {"read below 0", [&] { two.at(-1); }},
      {"remove at the count", [&] { two.remove(2); }},
      {"remove from an empty list", [&] { empty.remove(0); }},
      {"find in an empty list", [&] { empty.findFirst(u"a", 0, false); }},
      {"find from below 0", [&] { two.findFirst(u"a", -1, false); }},
  };
  for (const auto& c : cases)
    EXPECT_EQ(errorOf(c.call), 381) << c.what;
  EXPECT_EQ(textsOf(two), u"a,b");
  EXPECT_EQ(empty.count(), 0);
}

// Inserting at index 2 of a two-item list appends. The selected flag stays with "b" as it moves
// from index 1 to 2 and back to 1, and selectedCount follows it.
TEST(ItemStoreTest, InsertAtTheCountAppendsAndKeepsFlagsWithTheirItems) {
  ItemStore s = storeOf({u"a", u"b"});
  s.at(1).selected = true;
  s.insert(2, u"x", 0, 0);
  s.insert(0, u"c", 3, 0);
  EXPECT_EQ(textsOf(s), u"c,a,b,x");
  EXPECT_TRUE(s.at(2).selected);
  EXPECT_EQ(s.at(0).Icon, 3);
  EXPECT_EQ(s.at(0).IconSelected, 0);
  s.remove(1);
  EXPECT_EQ(textsOf(s), u"c,b,x");
  EXPECT_TRUE(s.at(1).selected);
  EXPECT_EQ(s.selectedCount(), 1);
}

// kMaxItems is 32767, the largest int16, and both add and insert on a full list raise 6.
TEST(ItemStoreTest, AFullListRaisesOverflowAndStaysAsItWas) {
  ItemStore s;
  for (int i = 0; i < controls::list_box::kMaxItems; ++i)
    s.add(u"x", -1, -1);
  EXPECT_EQ(s.count(), 32767);
  EXPECT_EQ(errorOf([&] { s.add(u"y", -1, -1); }), 6);
  EXPECT_EQ(errorOf([&] { s.insert(0, u"y", 0, 0); }), 6); // the count would wrap
  EXPECT_EQ(s.count(), 32767);
  EXPECT_EQ(s.at(0).Text, u"x");
}

// Matching ignores case, Cyrillic included. With startWith true, the item must begin with the
// text. With it false, the cases show a match only inside an item, never at its start, so "ABC"
// finds "xabc" and skips "abc". An empty text is found only with startWith, and a start past the
// count returns −1 instead of raising.
TEST(ItemStoreTest, FindFirst) {
  const ItemStore s = storeOf({u"abc", u"xabc", u"Привет", u"мир ПРИВЕТ"});
  const struct {
    const char16_t* find;
    int start;
    bool startWith;
    int found;
  } cases[] = {
      {u"ABC", 0, false, 1}, // an item that begins with the text does not count
      {u"ABC", 0, true, 0},  {u"zzz", 0, false, -1},   {u"", 0, false, -1},
      {u"", 1, true, 1},     {u"abc", 2, false, -1},   {u"abc", 9, false, -1},
      {u"прив", 0, true, 2}, {u"привет", 0, false, 3}, {u"XA", 0, true, 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(s.findFirst(c.find, c.start, c.startWith), c.found)
        << std::string(c.find, c.find + 0) << c.start << c.startWith;
}

// Sorting compares UTF-16 code units, so "B" (0x42) comes before "a" (0x61). The 14-item case with
// repeats covers longer runs, and a single item is left as it is.
TEST(ItemStoreTest, OrderSortsWholeItemsByCodeUnits) {
  const struct {
    std::initializer_list<const char16_t*> items;
    bool descending;
    const char16_t* sorted;
  } cases[] = {
      {{u"b", u"a", u"c"}, false, u"a,b,c"},
      {{u"b", u"a", u"c"}, true, u"c,b,a"},
      {{u"a", u"B"}, false, u"B,a"},
      {{u"e", u"d", u"c", u"b", u"a", u"b", u"e", u"a", u"x", u"m", u"n", u"a", u"z", u"q"},
       false,
       u"a,a,a,b,b,c,d,e,e,m,n,q,x,z"},
      {{u"only"}, false, u"only"},
  };
  for (const auto& c : cases) {
    ItemStore s = storeOf(c.items);
    s.order(c.descending);
    EXPECT_EQ(textsOf(s), c.sorted);
  }
  ItemStore s = storeOf({u"b", u"a"});
  s.order(false);
  EXPECT_EQ(s.at(0).Icon, 1); // icons travel with their text
  EXPECT_EQ(s.at(0).IconSelected, 101);
}

// With 212 as the third argument, the cases fit a delay of 500 − 20 × d ms, floored at 40, where d
// is −y above the list and y − 213 below it. For example, y = −10 gives 300 and y = 214 gives 480.
TEST(HeldButtonScrollTest, DelayGrowsShorterWithDistance) {
  using E = HeldButtonScroll::Edge;
  const struct {
    E edge;
    int y;
    std::uint32_t delay;
  } cases[] = {{E::Above, -1, 480},  {E::Above, -10, 300},  {E::Above, -23, 40},
               {E::Above, -30, 40},  {E::Above, -5000, 40}, {E::Below, 213, 500},
               {E::Below, 214, 480}, {E::Below, 300, 40}};
  for (const auto& c : cases)
    EXPECT_EQ(HeldButtonScroll::delayFor(c.edge, c.y, 212), c.delay) << c.y;
}

// The steps of a scroll held for `ms` milliseconds, ticking every millisecond from `start`.
std::vector<std::uint32_t> stepTimes(int y, std::uint32_t start, std::uint32_t ms) {
  HeldButtonScroll held;
  held.start(y < 0 ? HeldButtonScroll::Edge::Above : HeldButtonScroll::Edge::Below, y, 212, start);
  std::vector<std::uint32_t> times;
  for (std::uint32_t t = 0; t <= ms; ++t)
    if (held.due(start + t))
      times.push_back(t);
  return times;
}

TEST(HeldButtonScrollTest, StepsAtOnceThenEachTimeTheDelayHasPassed) {
  // The first step comes at once, and each later one comes a millisecond after its delay has
  // passed, so a 40 ms delay steps at 0, 41, 82 and 123. Starting 16 ms before the 32-bit tick
  // count wraps gives the same offsets, so the timing survives the wrap.
  EXPECT_EQ(stepTimes(-30, 1000, 130), (std::vector<std::uint32_t>{0, 41, 82, 123}));
  EXPECT_EQ(stepTimes(-1, 1000, 1000), (std::vector<std::uint32_t>{0, 481, 962}));
  EXPECT_EQ(stepTimes(213, 1000, 1100), (std::vector<std::uint32_t>{0, 501, 1002}));
  // Across the wrap of the tick count.
  EXPECT_EQ(stepTimes(-30, 0xFFFFFFF0u, 130), (std::vector<std::uint32_t>{0, 41, 82, 123}));
}

// The timer is armed for the first millisecond count at which `due` holds, so no step waits
// longer than its delay.
TEST(HeldButtonScrollTest, UntilDueIsTheWaitForTheNextStep) {
  // untilDue counts down to the next step: 41 − t after the step taken at start, 0 once the step
  // is due or overdue, and a full 41 right after a step is taken.
  for (const std::uint32_t start : {1000u, 0xFFFFFFF0u}) {
    HeldButtonScroll held;
    held.start(HeldButtonScroll::Edge::Above, -30, 212, start);
    EXPECT_EQ(held.untilDue(start), 0u); // the first step comes at once
    ASSERT_TRUE(held.due(start));
    for (const std::uint32_t t : {0u, 1u, 15u, 40u})
      EXPECT_EQ(held.untilDue(start + t), 41 - t) << t;
    EXPECT_FALSE(held.due(start + 40)); // a millisecond before that, no step yet
    EXPECT_EQ(held.untilDue(start + 41), 0u);
    EXPECT_EQ(held.untilDue(start + 90), 0u);
    EXPECT_TRUE(held.due(start + 41));
    EXPECT_EQ(held.untilDue(start + 41), 41u);
  }
  // A scroll that was never started reports no wait.
  HeldButtonScroll idle;
  EXPECT_EQ(idle.untilDue(5), 0u);
}

// A step the event loop let through late does not put the following ones off; one later than a
// whole period more is not caught up with.
TEST(HeldButtonScrollTest, ALateStepKeepsThePace) {
  // After the step due at 1041 came at 1046, the next is still due at 1082, 41 after the due time
  // rather than after the late step. At 1300 the step is more than a period late, so the next one
  // is set 41 after 1300 instead.
  HeldButtonScroll held;
  held.start(HeldButtonScroll::Edge::Above, -30, 212, 1000);
  ASSERT_TRUE(held.due(1000));
  ASSERT_TRUE(held.due(1046)); // due at 1041, came 5 ms late
  EXPECT_EQ(held.untilDue(1046), 36u);
  EXPECT_FALSE(held.due(1081));
  ASSERT_TRUE(held.due(1082));
  ASSERT_TRUE(held.due(1300)); // far too late: the next comes a delay after this one
  EXPECT_EQ(held.untilDue(1300), 41u);
}

// An Above scroll holds only while y stays negative, and a Below scroll only while y is at least
// 212; stop ends both holding and stepping.
TEST(HeldButtonScrollTest, HoldsOnlyBeyondItsOwnEdge) {
  HeldButtonScroll held;
  held.start(HeldButtonScroll::Edge::Above, -3, 212, 0);
  EXPECT_TRUE(held.holds(-1, 212));
  EXPECT_FALSE(held.holds(0, 212));
  held.start(HeldButtonScroll::Edge::Below, 220, 212, 0);
  EXPECT_TRUE(held.holds(212, 212));
  EXPECT_FALSE(held.holds(211, 212));
  held.stop();
  EXPECT_FALSE(held.holds(-1, 212));
  EXPECT_FALSE(held.due(1000));
}

} // namespace
