// The reader's row loops against the one-byte-at-a-time rules: every filter undoes the writer's
// filtering for every pixel size and row length (lengths around the vector widths), and the
// premultiplying conversions give storePremultiplied's bytes for every colour and alpha.
#include "imaging/codecs/png_filters.h"
#include "imaging/codecs/png_row_kernels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {
using Bytes = std::vector<std::uint8_t>;

void unfilter(int type, std::uint8_t* row, const std::uint8_t* prior, std::int64_t n, int step) {
  switch (type) {
  case imaging::kFilterSub:
    return imaging::unfilterSub(row, n, step);
  case imaging::kFilterUp:
    return imaging::unfilterUp(row, prior, n);
  case imaging::kFilterAverage:
    return imaging::unfilterAverage(row, prior, n, step);
  case imaging::kFilterPaeth:
    return imaging::unfilterPaeth(row, prior, n, step);
  }
}

TEST(PngKernels, EveryFilterUndoesTheWritersFilter) {
  std::mt19937 rng(11);
  for (int step : {1, 2, 3, 4, 6, 8}) {
    for (int pixels : {1, 2, 3, 5, 8, 17, 33, 100}) {
      const std::size_t n = std::size_t(pixels) * std::size_t(step);
      for (int type = imaging::kFilterSub; type <= imaging::kFilterPaeth; ++type) {
        for (bool top : {false, true}) {
          SCOPED_TRACE(::testing::Message() << "step " << step << " pixels " << pixels << " filter "
                                            << type << (top ? " top row" : ""));
          // Noise, and runs of equal bytes where the Paeth ties decide.
          Bytes raw(n), above(n);
          for (std::size_t i = 0; i < n; ++i) {
            raw[i] = std::uint8_t(i % 7 < 3 ? 200 : rng());
            above[i] = std::uint8_t(i % 5 < 2 ? 200 : rng());
          }
          const std::uint8_t* prior = top ? nullptr : above.data();
          Bytes filtered(n);
          imaging::filterRow(type, raw.data(), prior, n, step, filtered.data());
          unfilter(type, filtered.data(), prior, std::int64_t(n), step);
          EXPECT_EQ(filtered, raw);
        }
      }
    }
  }
}

TEST(PngKernels, RowsUndoneTogetherUndoEachWritersFilter) {
  std::mt19937 rng(12);
  struct Group {
    int type, rows;
  };
  for (const Group g : {Group{imaging::kFilterAverage, 2}, Group{imaging::kFilterAverage, 3},
                        Group{imaging::kFilterAverage, 4}, Group{imaging::kFilterPaeth, 2}}) {
    for (int step : {1, 2, 3, 4, 6, 8}) {
      for (int pixels : {1, 2, 3, 5, 8, 17, 33, 100}) {
        SCOPED_TRACE(::testing::Message() << "filter " << g.type << " rows " << g.rows << " step "
                                          << step << " pixels " << pixels);
        const std::size_t n = std::size_t(pixels) * std::size_t(step);
        const std::size_t stride = n + 1;
        // Noise, and runs of equal bytes where the Paeth ties decide; row 0 is the one above.
        std::vector<Bytes> raw(std::size_t(g.rows) + 1, Bytes(n));
        for (std::size_t r = 0; r < raw.size(); ++r)
          for (std::size_t i = 0; i < n; ++i)
            raw[r][i] = std::uint8_t(i % (r + 3) < 2 ? 200 : rng());
        // The rows in one buffer with their filter bytes, as the reader holds them.
        Bytes rows(std::size_t(g.rows) * stride, std::uint8_t(g.type));
        for (int r = 0; r < g.rows; ++r)
          imaging::filterRow(g.type, raw[std::size_t(r) + 1].data(), raw[std::size_t(r)].data(), n,
                             step, &rows[std::size_t(r) * stride + 1]);
        if (g.type == imaging::kFilterAverage)
          imaging::unfilterAverageRows(&rows[1], stride, g.rows, raw[0].data(), std::int64_t(n),
                                       step);
        else
          imaging::unfilterPaethTwoRows(&rows[1], &rows[stride + 1], raw[0].data(), std::int64_t(n),
                                        step);
        for (int r = 0; r < g.rows; ++r) {
          const auto at = rows.begin() + std::ptrdiff_t(std::size_t(r) * stride);
          EXPECT_EQ(Bytes(at + 1, at + std::ptrdiff_t(stride)), raw[std::size_t(r) + 1]) << r;
          EXPECT_EQ(*at, g.type) << r; // the filter bytes stay
        }
      }
    }
  }
}

TEST(PngKernels, PremultiplyingMatchesThePixelRule) {
  // Every colour at every alpha, as 8-bit and 16-bit samples, in rows whose lengths leave tails.
  Bytes rgba8, rgba16;
  for (int a = 0; a < 256; ++a)
    for (int c = 0; c < 256; ++c) {
      const std::uint8_t px[4] = {std::uint8_t(c), std::uint8_t(255 - c), std::uint8_t(c ^ 0x5A),
                                  std::uint8_t(a)};
      for (std::uint8_t b : px) {
        rgba8.push_back(b);
        rgba16.push_back(b);
        rgba16.push_back(std::uint8_t(c * 7)); // low bytes play no part
      }
    }
  // Runs of opaque and of clear pixels, which take their own ways.
  for (int i = 0; i < 64; ++i)
    for (std::uint8_t b : {std::uint8_t(i), std::uint8_t(2 * i), std::uint8_t(3 * i),
                           std::uint8_t(i < 32 ? 255 : 0)}) {
      rgba8.push_back(b);
      rgba16.push_back(b);
      rgba16.push_back(0xEE);
    }
  const auto pixels = std::int32_t(rgba8.size() / 4);
  Bytes expected(rgba8.size());
  for (std::int32_t k = 0; k < pixels; ++k)
    imaging::storePremultiplied(&expected[4 * std::size_t(k)], rgba8[4 * k], rgba8[4 * k + 1],
                                rgba8[4 * k + 2], rgba8[4 * k + 3]);
  for (std::int32_t count : {pixels, pixels - 1, pixels - 3, 3, 1}) {
    SCOPED_TRACE(count);
    Bytes out8(rgba8.size(), 0xCC), out16(rgba8.size(), 0xCC);
    imaging::premultiplyRgba8(rgba8.data(), out8.data(), count);
    imaging::premultiplyRgba16(rgba16.data(), out16.data(), count);
    const auto end = std::ptrdiff_t(count) * 4;
    EXPECT_TRUE(std::equal(out8.begin(), out8.begin() + end, expected.begin()));
    EXPECT_TRUE(std::equal(out16.begin(), out16.begin() + end, expected.begin()));
    // Nothing past the pixels asked for.
    EXPECT_TRUE(std::all_of(out8.begin() + end, out8.end(), [](auto b) { return b == 0xCC; }));
  }
}

TEST(PngKernels, RgbRowsBecomeOpaqueBgra) {
  // Rows of every length up to a few shuffle groups, each in a buffer of exactly its size, so
  // that a read past the row shows under the sanitizers.
  std::mt19937 rng(5);
  for (std::int32_t count = 1; count <= 40; ++count) {
    SCOPED_TRACE(count);
    Bytes rgb(std::size_t(count) * 3);
    for (auto& b : rgb)
      b = std::uint8_t(rng());
    Bytes expected(std::size_t(count) * 4), out(std::size_t(count) * 4 + 4, 0xCC);
    for (std::int32_t k = 0; k < count; ++k)
      imaging::storePremultiplied(&expected[4 * std::size_t(k)], rgb[3 * k], rgb[3 * k + 1],
                                  rgb[3 * k + 2], 255);
    imaging::rgb8ToBgra(rgb.data(), out.data(), count);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), out.begin()));
    EXPECT_TRUE(std::all_of(out.end() - 4, out.end(), [](auto b) { return b == 0xCC; }));
  }
}

} // namespace
