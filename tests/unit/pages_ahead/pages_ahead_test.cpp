#include "platform/kernel/heap_warm_up.h"
#include "platform/kernel/pages_ahead.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

using win::detail::makePagesAhead;

namespace {

// Making pages writes nothing: what the caller writes while the helper runs stays, on the block's
// whole pages and on the part-pages at its edges, and untouched bytes stay zero. A block without
// a whole page needs no helper.
TEST(PagesAhead, WhatIsWrittenMeanwhileStays) {
  struct Case {
    std::size_t offset; // from a page boundary
    std::size_t bytes;
    bool helper;
  };
  for (const Case c :
       {Case{0, 0, false}, Case{100, 200, false}, Case{100, 5000, false},
        Case{100, std::size_t(3) << 20, true}, Case{0, std::size_t(1) << 20, true}}) {
    SCOPED_TRACE(c.bytes);
    std::vector<std::uint8_t> memory(c.offset + c.bytes + 8192, 0);
    const auto start = (std::uintptr_t(memory.data()) + 4095) / 4096 * 4096 + c.offset;
    auto* block = reinterpret_cast<std::uint8_t*>(start);
    const auto pending = makePagesAhead(block, c.bytes);
    EXPECT_EQ(pending != nullptr, c.helper);
    for (std::size_t i = 0; i < c.bytes; i += 3)
      block[i] = std::uint8_t(i % 251 + 1);
    if (pending)
      pending->wait(true);
    for (std::size_t i = 0; i < c.bytes; ++i)
      ASSERT_EQ(block[i], i % 3 ? 0 : std::uint8_t(i % 251 + 1)) << i;
  }
}

// After the warm-up, a block of a megabyte comes from the heap, not from a mapping of its own,
// and holds its bytes as any other.
TEST(HeapWarmUp, MegabyteBlocksComeFromTheHeap) {
  win::detail::startHeapWarmUp();
  const std::size_t mapped = mallinfo2().hblks;
  auto* block = static_cast<std::uint8_t*>(std::malloc(std::size_t(1) << 20));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(mallinfo2().hblks, mapped);
  block[0] = 1;
  block[(std::size_t(1) << 20) - 1] = 2;
  EXPECT_EQ(block[0] + block[(std::size_t(1) << 20) - 1], 3);
  std::free(block);
}

} // namespace
