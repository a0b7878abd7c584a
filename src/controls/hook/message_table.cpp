/*
 * Stores watched message numbers in a vector whose first count_ places are live. A removal zeroes
 * a place, and add reuses the first zeroed place, so removals leave the count as it was.
 */
#include "controls/hook/message_table.h"

namespace controls::hook {

void MessageTable::add(std::int32_t msg) {
  if (msg == kAllMessages) {
    // The entries are kept but ignored while the count is -1, since every loop over them stops at
    // once.
    count_ = kAllMessages;
    return;
  }
  if (msg == 0)
    return; // 0 marks a free place; it can never be watched
  if (count_ < 0)
    return; // every message is watched already
  if (capacity_ != 0 && static_cast<std::size_t>(count_) >= capacity_)
    return;
  for (std::int32_t i = 0; i < count_; ++i) {
    if (entries_[i] == msg)
      return;
    if (entries_[i] == 0) {
      entries_[i] = msg;
      return;
    }
  }
  // With count 2 and entries 5 and 7, adding 9 gives 5, 7, 9 and count 3.
  entries_.resize(static_cast<std::size_t>(count_));
  entries_.push_back(msg);
  ++count_;
}

void MessageTable::remove(std::int32_t msg) {
  if (msg == kAllMessages) {
    clear();
    return;
  }
  for (std::int32_t i = 0; i < count_; ++i) {
    if (entries_[i] == msg) {
      entries_[i] = 0;
      return;
    }
  }
}

void MessageTable::clear() {
  count_ = 0;
  entries_.clear();
}

bool MessageTable::watches(std::uint32_t msg) const {
  if (count_ < 0)
    return true;
  const auto m = static_cast<std::int32_t>(msg);
  if (m == 0)
    return false;
  for (std::int32_t i = 0; i < count_; ++i)
    if (entries_[i] == m)
      return true;
  return false;
}

std::int32_t MessageTable::entry(std::int32_t i) const {
  if (i < 1 || i > count_)
    return 0;
  return entries_[static_cast<std::size_t>(i - 1)];
}

} // namespace controls::hook
