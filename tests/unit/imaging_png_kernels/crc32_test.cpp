// The chunk CRC against zlib's crc32: every length up to a few hundred bytes (the byte loop, the
// 64-byte and the 128-byte steps and their tails) at every alignment, long runs, and runs
// continued from a value.
#include "imaging/codecs/crc32.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <vector>

namespace {

std::uint32_t zlibCrc(std::uint32_t crc, const std::uint8_t* data, std::size_t n) {
  return std::uint32_t(crc32_z(crc, data, n));
}

TEST(Crc32, MatchesZlibOnEveryLengthAndAlignment) {
  std::vector<std::uint8_t> data(1 << 20);
  std::mt19937 rng(32);
  for (auto& b : data)
    b = std::uint8_t(rng());
  for (std::size_t offset = 0; offset < 16; ++offset)
    for (std::size_t n = 0; n <= 600; ++n)
      ASSERT_EQ(imaging::updateCrc32(0, data.data() + offset, n),
                zlibCrc(0, data.data() + offset, n))
          << "offset " << offset << " length " << n;
  for (std::size_t n : {4096u, 8192u, 8195u, 65536u + 77u, 1u << 20})
    EXPECT_EQ(imaging::updateCrc32(0, data.data(), n), zlibCrc(0, data.data(), n)) << n;
}

TEST(Crc32, ContinuesFromAGivenValue) {
  std::vector<std::uint8_t> data(5000);
  std::mt19937 rng(33);
  for (auto& b : data)
    b = std::uint8_t(rng());
  for (std::size_t split : {0u, 1u, 63u, 64u, 255u, 256u, 3000u, 5000u}) {
    const std::uint32_t first = imaging::updateCrc32(0, data.data(), split);
    EXPECT_EQ(imaging::updateCrc32(first, data.data() + split, data.size() - split),
              zlibCrc(0, data.data(), data.size()))
        << "split at " << split;
  }
  for (std::uint32_t start : {0x12345678u, 0xFFFFFFFFu})
    EXPECT_EQ(imaging::updateCrc32(start, data.data(), 1000), zlibCrc(start, data.data(), 1000));
}

} // namespace
