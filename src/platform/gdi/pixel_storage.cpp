#include "platform/gdi/pixel_storage.h"

#include "platform/kernel/pages_ahead.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <type_traits>
#include <utility>

namespace win::gdi_detail {
namespace {

// Blocks this large are mapped on huge-page boundaries and asked for huge pages. On the virtual
// machines the program runs on, the first touch of each 4 KB page costs tens of microseconds; a
// screen-sized bitmap has a thousand of them, and the frame draws two such bitmaps at start.
constexpr std::size_t kHugePage = std::size_t(2) << 20;
// A block of a quarter of a huge page or more takes a whole one: the frame's bitmap, the size of
// its window (1 MB), and the skin's come in one fault each instead of two or three hundred.
constexpr std::size_t kHugeBlockFrom = kHugePage / 4;
// Unfilled blocks this large are mapped on their own too, in small pages, so that they can be
// kept: from the heap, a block of this size is as often given back to the system when it is
// freed and its pages touched afresh (on those machines, each first touch is costly) as reused.
constexpr std::size_t kKeptBlockFrom = std::size_t(64) << 10;
constexpr std::size_t kPage = std::size_t(4) << 10;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kHeapOnly = true; // the sanitizer watches heap blocks only: keep every block there
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kHeapOnly = true;
#else
constexpr bool kHeapOnly = false;
#endif
#else
constexpr bool kHeapOnly = false;
#endif

std::size_t roundUp(std::size_t n, std::size_t to) {
  return (n + to - 1) / to * to;
}

std::uint32_t* mapAligned(std::size_t bytes) {
  const std::size_t length = bytes + kHugePage; // room to slide to a boundary
  void* raw = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED)
    return nullptr;
  const auto start = reinterpret_cast<std::uintptr_t>(raw);
  const std::uintptr_t aligned = roundUp(start, kHugePage);
  if (aligned > start)
    ::munmap(raw, aligned - start);
  if (const std::size_t tail = start + length - (aligned + bytes))
    ::munmap(reinterpret_cast<void*>(aligned + bytes), tail);
  // Only advice: without huge pages the block works the same.
  ::madvise(reinterpret_cast<void*>(aligned), bytes, MADV_HUGEPAGE);
  return reinterpret_cast<std::uint32_t*>(aligned);
}

// The last unfilled block of its own mapping dropped, kept for the next request of its size. One
// only: what it keeps from the system is at most one picture's pixels.
class KeptBlock {
public:
  constexpr KeptBlock() = default;
  // Keeps `p` in place of the block kept before, which is given back to the system.
  void keep(std::uint32_t* p, std::size_t bytes) {
    std::uint32_t* before = nullptr;
    std::size_t beforeBytes = 0;
    {
      const std::lock_guard lock(mutex_);
      before = std::exchange(block_, p);
      beforeBytes = std::exchange(bytes_, bytes);
    }
    if (before)
      ::munmap(before, beforeBytes);
  }
  // The kept block when it is `bytes` long, else null.
  std::uint32_t* take(std::size_t bytes) {
    const std::lock_guard lock(mutex_);
    if (!block_ || bytes_ != bytes)
      return nullptr;
    bytes_ = 0;
    return std::exchange(block_, nullptr);
  }

private:
  std::mutex mutex_;
  std::uint32_t* block_ = nullptr;
  std::size_t bytes_ = 0;
};

// Bitmaps in static objects are dropped at exit in any order: the kept block is never destroyed.
constinit KeptBlock keptBlock;
static_assert(std::is_trivially_destructible_v<KeptBlock>);

} // namespace

void FreePixels::operator()(std::uint32_t* p) const {
  if (pagesPending)
    pagesPending->wait(true);
  if (mappedBytes && unfilled)
    keptBlock.keep(p, mappedBytes);
  else if (mappedBytes)
    ::munmap(p, mappedBytes);
  else
    std::free(p);
}

PixelStorage allocatePixels(std::size_t count, Fill fill) {
  if (count > (std::numeric_limits<std::size_t>::max() - 2 * kHugePage) / sizeof(std::uint32_t))
    return nullptr;
  const std::size_t bytes = count * sizeof(std::uint32_t);
  const bool unfilled = fill == Fill::none;
  if (bytes >= kHugeBlockFrom && !kHeapOnly) {
    const std::size_t mapped = roundUp(bytes, kHugePage);
    if (std::uint32_t* kept = unfilled ? keptBlock.take(mapped) : nullptr)
      return PixelStorage(kept, FreePixels{mapped, nullptr, true});
    std::uint32_t* p = mapAligned(mapped);
    if (!p)
      return nullptr;
    // A single huge page comes in one fault: a helper thread would cost more than it saves.
    return PixelStorage(
        p, FreePixels{mapped, mapped > kHugePage ? detail::makePagesAhead(p, mapped) : nullptr,
                      unfilled});
  }
  if (unfilled && bytes >= kKeptBlockFrom && !kHeapOnly) {
    const std::size_t mapped = roundUp(bytes, kPage);
    if (std::uint32_t* kept = keptBlock.take(mapped))
      return PixelStorage(kept, FreePixels{mapped, nullptr, true});
    void* p = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
      return nullptr;
    return PixelStorage(static_cast<std::uint32_t*>(p), FreePixels{mapped, nullptr, true});
  }
  return PixelStorage(static_cast<std::uint32_t*>(unfilled
                                                      ? std::malloc(std::max<std::size_t>(bytes, 1))
                                                      : std::calloc(count, sizeof(std::uint32_t))));
}

} // namespace win::gdi_detail
