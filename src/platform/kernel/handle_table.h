#pragma once
// Integer handles for the layer's objects: non-zero values handed out from a table, so code above
// the layer stores plain numbers as the original platform's handles were, and a stale or made-up
// handle is simply not found instead of pointing at freed memory.
#include "platform/kernel/short_lock.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace win {

template <class T> class HandleTable {
public:
  // `base` keeps the handles of different tables apart, which makes mix-ups show as failures.
  explicit HandleTable(std::uint32_t base) : next_(base) { spare_.reserve(kSpareNodes); }

  std::uint32_t insert(std::shared_ptr<T> object) {
    std::lock_guard lock(lock_);
    // A node of a removed entry is taken again: objects come and go by the thousand (a DC and a
    // bitmap for each picture loaded), and the heap need not see each of them.
    Node node;
    if (!spare_.empty()) {
      node = std::move(spare_.back());
      spare_.pop_back();
    }
    for (;;) {
      const std::uint32_t h = next_++;
      if (h == 0 || h == 0xFFFFFFFFu)
        continue;
      if (node) {
        node.key() = h;
        node.mapped() = std::move(object);
        auto result = objects_.insert(std::move(node));
        if (result.inserted)
          return h;
        object = std::move(result.node.mapped());
        node = std::move(result.node);
      } else if (objects_.try_emplace(h, std::move(object)).second) {
        return h;
      }
    }
  }

  std::shared_ptr<T> find(std::uint32_t h) const {
    std::lock_guard lock(lock_);
    auto it = objects_.find(h);
    return it == objects_.end() ? nullptr : it->second;
  }

  // The removed object, or null when the handle is not in the table.
  std::shared_ptr<T> remove(std::uint32_t h) {
    std::shared_ptr<T> object;
    {
      std::lock_guard lock(lock_);
      auto it = objects_.find(h);
      if (it == objects_.end())
        return nullptr;
      Node node = objects_.extract(it);
      object = std::move(node.mapped());
      if (spare_.size() < kSpareNodes)
        spare_.push_back(std::move(node));
    }
    return object;
  }

  std::size_t size() const {
    std::lock_guard lock(lock_);
    return objects_.size();
  }

private:
  using Map = std::unordered_map<std::uint32_t, std::shared_ptr<T>>;
  using Node = typename Map::node_type;
  static constexpr std::size_t kSpareNodes = 8;

  mutable ShortLock lock_;
  Map objects_;
  std::vector<Node> spare_;
  std::uint32_t next_;
};

} // namespace win
