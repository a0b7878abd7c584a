#include "platform/gdi/pixel_storage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>

using win::gdi_detail::allocatePixels;

namespace {

constexpr std::size_t kHugePage = std::size_t(2) << 20;

// Blocks on both sides of the size where the memory comes from its own mapping: each starts
// zero, holds what is written to its last pixel, and goes back to the system when dropped.
TEST(PixelStorage, BlocksOfEverySizeStartZeroAndHoldTheirPixels) {
  for (const std::size_t count : {std::size_t(1), std::size_t(1000), kHugePage / 4 - 1,
                                  kHugePage / 4, kHugePage / 4 + 1, std::size_t(1920) * 1080}) {
    SCOPED_TRACE(count);
    for (int round = 0; round < 2; ++round) { // the second block may reuse the first's memory
      auto pixels = allocatePixels(count);
      ASSERT_TRUE(pixels);
      std::uint64_t sum = 0;
      for (std::size_t i = 0; i < count; ++i)
        sum += pixels[i];
      EXPECT_EQ(sum, 0u);
      for (std::size_t i = 0; i < count; ++i)
        pixels[i] = 0xFF000000u | std::uint32_t(i);
      EXPECT_EQ(pixels[count - 1], 0xFF000000u | std::uint32_t(count - 1));
    }
  }
}

// Large blocks have their pages made ahead on a helper thread; a block dropped at once, while
// that may still run, and one drawn on at once, behave as any other.
TEST(PixelStorage, LargeBlocksDroppedOrDrawnOnAtOnce) {
  const std::size_t count = std::size_t(1280) * 800;
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    { auto dropped = allocatePixels(count); }
    auto drawn = allocatePixels(count);
    ASSERT_TRUE(drawn);
    for (std::size_t i = 0; i < count; i += 1021) {
      ASSERT_EQ(drawn[i], 0u);
      drawn[i] = 0xFF000000u | std::uint32_t(i);
    }
    for (std::size_t i = 0; i < count; i += 1021)
      ASSERT_EQ(drawn[i], 0xFF000000u | std::uint32_t(i));
  }
}

// Blocks asked for unfilled hold what is written to them; one dropped with pixels in it never
// shows in a block asked for zeroed, of its size or another, and the next unfilled block of
// another size is whole (its last pixel holds what is written there).
TEST(PixelStorage, UnfilledBlocksNeverShowInZeroedOnes) {
  using win::gdi_detail::Fill;
  for (const std::size_t count :
       {std::size_t(1000), kHugePage / 4 + 1, std::size_t(1920) * 1080, std::size_t(2560) * 1600}) {
    SCOPED_TRACE(count);
    for (int round = 0; round < 2; ++round) {
      {
        auto unfilled = allocatePixels(count, Fill::none);
        ASSERT_TRUE(unfilled);
        for (std::size_t i = 0; i < count; ++i)
          unfilled[i] = 0xA5A5A5A5u;
        EXPECT_EQ(unfilled[count - 1], 0xA5A5A5A5u);
      }
      auto zeroed = allocatePixels(count);
      ASSERT_TRUE(zeroed);
      EXPECT_EQ(std::count(zeroed.get(), zeroed.get() + count, 0u), std::ptrdiff_t(count));
      auto larger = allocatePixels(count + kHugePage, Fill::none);
      ASSERT_TRUE(larger);
      larger[count + kHugePage - 1] = 1;
      EXPECT_EQ(larger[count + kHugePage - 1], 1u);
    }
  }
}

TEST(PixelStorage, ImpossibleSizesGiveNothing) {
  EXPECT_FALSE(allocatePixels(std::numeric_limits<std::size_t>::max() / 4));
  EXPECT_FALSE(allocatePixels(std::numeric_limits<std::size_t>::max()));
}

} // namespace
