#pragma once
// One window's list of watched messages for one pass (before or after the window's own
// handling): a count of -1 watches every message, 0 none, n > 0 the entries 1..n, where an
// entry of 0 is a place freed by a removal.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace controls::hook {

class MessageTable {
public:
  static constexpr std::int32_t kAllMessages = -1;

  // capacity 0: the table grows as needed; otherwise at most that many entries.
  explicit MessageTable(std::size_t capacity = 0) : capacity_(capacity) {}

  void add(std::int32_t msg);
  void remove(std::int32_t msg);
  void clear();
  bool watches(std::uint32_t msg) const;

  std::int32_t count() const { return count_; }
  // Entry i, numbered from 1 as the count counts them.
  std::int32_t entry(std::int32_t i) const;

private:
  std::size_t capacity_;
  std::int32_t count_ = 0;
  std::vector<std::int32_t> entries_;
};

} // namespace controls::hook
