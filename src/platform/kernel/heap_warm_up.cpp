#include "platform/kernel/heap_warm_up.h"

#include "platform/kernel/pages_ahead.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <utility>

namespace win::detail {
namespace {

// Between the frame's map and the first paint, the two windows' surfaces, the frame's pushed
// image and the toolkit's caches take about 5 MB of new memory.
constexpr std::size_t kWarmBytes = std::size_t(6) << 20;
// Blocks below this come from the heap instead of a mapping of their own, whose every page would
// be new; it is above the warmed span, so that the span is taken from the heap too.
constexpr std::size_t kHeapBlocksBelow = std::size_t(8) << 20;
// The heap keeps this much free at its top instead of handing it back at once.
constexpr std::size_t kKeptTop = std::size_t(16) << 20;
constexpr std::uintptr_t kHugePage = std::uintptr_t(2) << 20;

std::uintptr_t roundUp(std::uintptr_t n, std::uintptr_t to) {
  return (n + to - 1) / to * to;
}

std::uintptr_t roundDown(std::uintptr_t n, std::uintptr_t to) {
  return n / to * to;
}

} // namespace

void startHeapWarmUp() {
#ifdef MADV_POPULATE_WRITE
  static bool started = false;
  if (std::exchange(started, true))
    return;
  if (!::mallopt(M_MMAP_THRESHOLD, int(kHeapBlocksBelow)) ||
      !::mallopt(M_TRIM_THRESHOLD, int(kKeptTop)))
    return;
  // The span is found by taking it from the heap once; freed, it is the heap's top, where the
  // next blocks come from.
  void* block = std::malloc(kWarmBytes);
  if (!block)
    return;
  const auto page = std::uintptr_t(::sysconf(_SC_PAGESIZE));
  const std::uintptr_t begin = roundUp(std::uintptr_t(block), page);
  const std::uintptr_t end = roundDown(std::uintptr_t(block) + kWarmBytes, page);
  std::free(block);
  // Only a span below the heap's end stays the heap's after the free.
  if (end > std::uintptr_t(::sbrk(0)))
    return;
  // Whole huge pages where the span holds them: one fault each instead of 512.
  const std::uintptr_t hugeBegin = roundUp(begin, kHugePage);
  const std::uintptr_t hugeEnd = roundDown(end, kHugePage);
  if (hugeEnd > hugeBegin)
    ::madvise(reinterpret_cast<void*>(hugeBegin), hugeEnd - hugeBegin, MADV_HUGEPAGE);
  makePagesAhead(reinterpret_cast<const void*>(begin), end - begin);
#endif
}

} // namespace win::detail
