#include "platform/gdi/pixel_storage.h"

#include "platform/kernel/pages_ahead.h"

#include <sys/mman.h>

#include <cstdlib>
#include <limits>

namespace win::gdi_detail {
namespace {

// Blocks this large are mapped on huge-page boundaries and asked for huge pages. On the virtual
// machines the program runs on, the first touch of each 4 KB page costs tens of microseconds; a
// screen-sized bitmap has a thousand of them, and the frame draws two such bitmaps at start.
constexpr std::size_t kHugePage = std::size_t(2) << 20;
// A block of a quarter of a huge page or more takes a whole one: the frame's bitmap, the size of
// its window (1 MB), and the skin's come in one fault each instead of two or three hundred.
constexpr std::size_t kHugeBlockFrom = kHugePage / 4;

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

} // namespace

void FreePixels::operator()(std::uint32_t* p) const {
  if (pagesPending)
    pagesPending->wait(true);
  if (mappedBytes)
    ::munmap(p, mappedBytes);
  else
    std::free(p);
}

PixelStorage allocatePixels(std::size_t count) {
  if (count > (std::numeric_limits<std::size_t>::max() - 2 * kHugePage) / sizeof(std::uint32_t))
    return nullptr;
  const std::size_t bytes = count * sizeof(std::uint32_t);
  if (bytes >= kHugeBlockFrom && !kHeapOnly) {
    const std::size_t mapped = roundUp(bytes, kHugePage);
    std::uint32_t* p = mapAligned(mapped);
    if (!p)
      return nullptr;
    // A single huge page comes in one fault: a helper thread would cost more than it saves.
    return PixelStorage(
        p, FreePixels{mapped, mapped > kHugePage ? detail::makePagesAhead(p, mapped) : nullptr});
  }
  return PixelStorage(static_cast<std::uint32_t*>(std::calloc(count, sizeof(std::uint32_t))));
}

} // namespace win::gdi_detail
