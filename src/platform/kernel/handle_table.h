#pragma once
// Integer handles for the layer's objects: non-zero values handed out from a table, so code above
// the layer stores plain numbers as the original platform's handles were, and a stale or made-up
// handle is simply not found instead of pointing at freed memory.
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace win {

template <class T> class HandleTable {
public:
  // `base` keeps the handles of different tables apart, which makes mix-ups show as failures.
  explicit HandleTable(std::uint32_t base) : next_(base) {}

  std::uint32_t insert(std::shared_ptr<T> object) {
    std::lock_guard lock(mutex_);
    std::uint32_t h;
    do {
      h = next_++;
    } while (h == 0 || h == 0xFFFFFFFFu || objects_.count(h));
    objects_.emplace(h, std::move(object));
    return h;
  }

  std::shared_ptr<T> find(std::uint32_t h) const {
    std::lock_guard lock(mutex_);
    auto it = objects_.find(h);
    return it == objects_.end() ? nullptr : it->second;
  }

  // The removed object, or null when the handle is not in the table.
  std::shared_ptr<T> remove(std::uint32_t h) {
    std::lock_guard lock(mutex_);
    auto it = objects_.find(h);
    if (it == objects_.end())
      return nullptr;
    auto object = std::move(it->second);
    objects_.erase(it);
    return object;
  }

  std::size_t size() const {
    std::lock_guard lock(mutex_);
    return objects_.size();
  }

private:
  mutable std::mutex mutex_;
  std::unordered_map<std::uint32_t, std::shared_ptr<T>> objects_;
  std::uint32_t next_;
};

} // namespace win
