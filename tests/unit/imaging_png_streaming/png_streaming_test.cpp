// Image data inflated chunk by chunk into the picture: the IDAT boundaries may fall anywhere, a
// zlib failure after rows were written still hands the data to the built-in decoder, and the
// result is the one picture whichever way it was decoded.
#include "imaging/codecs/png_filters.h"
#include "imaging/codecs/png_reader.h"
#include "imaging/codecs/png_row_kernels.h"
#include "imaging/dib/c32bpp_dib.h"
#include "unit/imaging/png_builder.h"

#include <gtest/gtest.h>

#include <random>

namespace {
using namespace png_test;

struct Picture {
  bool present = false;
  Bytes bits;
  bool operator==(const Picture&) const = default;
};

Picture load(const Bytes& data, bool zlib) {
  const OwnReaderPath path(zlib);
  imaging::c32bppDIB dib;
  EXPECT_TRUE(imaging::cPNGparser().LoadStream(data, dib, 0, int(data.size())));
  Picture p;
  p.present = dib.Handle() != 0;
  if (p.present)
    p.bits.assign(dib.BitsPointer(), dib.BitsPointer() + dib.scanWidth() * dib.Height());
  return p;
}

// Rows of RGBA pixels with every filter type in turn, then runs of Average and Paeth rows, which
// the reader undoes several at a time (the bytes are noise, so that each filter's undoing shows),
// as many as the interlacing asks for.
Bytes filteredData(int w, int h, bool interlaced, std::mt19937& rng) {
  static const std::uint8_t filters[] = {0, 1, 2, 3, 4, 3, 3, 4, 4, 3, 4, 4, 4, 3, 3, 3};
  static const int pass[7][4] = {{0, 0, 8, 8}, {0, 4, 8, 8}, {4, 0, 8, 4}, {0, 2, 4, 4},
                                 {2, 0, 4, 2}, {0, 1, 2, 2}, {1, 0, 2, 1}};
  Bytes raw;
  auto addRows = [&](int cols, int rows) {
    for (int r = 0; r < rows; ++r) {
      raw.push_back(filters[std::size_t(r) % std::size(filters)]);
      for (int i = 0; i < cols * 4; ++i)
        raw.push_back(std::uint8_t(rng() % 7 + (i % 4 == 3 ? 120 : 0)));
    }
  };
  if (!interlaced) {
    addRows(w, h);
    return raw;
  }
  for (const auto& p : pass) {
    const int cols = w / p[3] + (w % p[3] > p[1] ? 1 : 0);
    const int rows = h / p[2] + (h % p[2] > p[0] ? 1 : 0);
    if (cols && rows)
      addRows(cols, rows);
  }
  return raw;
}

// The zlib stream cut into IDAT chunks at the given offsets.
Bytes pngWithCuts(const Bytes& header, const Bytes& z, std::vector<std::size_t> cuts) {
  Bytes p = png({header});
  cuts.push_back(z.size());
  std::size_t from = 0;
  for (std::size_t to : cuts) {
    const Bytes c = chunk("IDAT", Bytes(z.begin() + long(from), z.begin() + long(to)));
    p.insert(p.end(), c.begin(), c.end());
    from = to;
  }
  const Bytes end = iend();
  p.insert(p.end(), end.begin(), end.end());
  return p;
}

TEST(PngStreaming, ChunkBoundariesFallAnywhere) {
  std::mt19937 rng(5);
  for (bool interlaced : {false, true}) {
    SCOPED_TRACE(interlaced ? "interlaced" : "plain");
    // Large enough for several windows of rows.
    const int w = 301, h = 180;
    const Bytes header = ihdr(w, h, 8, 6, interlaced);
    const Bytes z = zlibOf(filteredData(w, h, interlaced, rng));
    const Picture whole = load(pngWithCuts(header, z, {}), false);
    ASSERT_TRUE(whole.present);
    std::vector<std::size_t> everyFew, random;
    for (std::size_t at = 1; at < z.size(); at += 1 + at % 97)
      everyFew.push_back(at);
    for (std::size_t at = rng() % 5000; at < z.size(); at += 1 + rng() % 5000)
      random.push_back(at);
    for (bool zlib : {true, false}) {
      SCOPED_TRACE(zlib ? "zlib" : "built-in");
      EXPECT_TRUE(load(pngWithCuts(header, z, {}), zlib) == whole);
      EXPECT_TRUE(load(pngWithCuts(header, z, everyFew), zlib) == whole);
      EXPECT_TRUE(load(pngWithCuts(header, z, random), zlib) == whole);
    }
  }
  // A small interlaced image cut once at every offset.
  const Bytes header = ihdr(9, 7, 8, 6, 1);
  const Bytes z = zlibOf(filteredData(9, 7, true, rng));
  const Picture whole = load(pngWithCuts(header, z, {}), false);
  ASSERT_TRUE(whole.present);
  for (std::size_t at = 1; at < z.size(); ++at) {
    SCOPED_TRACE(at);
    EXPECT_TRUE(load(pngWithCuts(header, z, {at}), true) == whole);
  }
}

// The built-in decoder reads the chunks where they lie: the stream cut once at every offset, or
// into chunks of one byte each, gives the picture of the stream whole, plain or interlaced.
TEST(PngStreaming, BuiltInDecoderTakesEveryChunkBoundary) {
  std::mt19937 rng(8);
  for (bool interlaced : {false, true}) {
    SCOPED_TRACE(interlaced ? "interlaced" : "plain");
    const Bytes header = ihdr(23, 11, 8, 6, interlaced);
    const Bytes z = zlibOf(filteredData(23, 11, interlaced, rng));
    const Picture whole = load(pngWithCuts(header, z, {}), true);
    ASSERT_TRUE(whole.present);
    std::vector<std::size_t> everyByte;
    for (std::size_t at = 1; at < z.size(); ++at) {
      SCOPED_TRACE(at);
      EXPECT_TRUE(load(pngWithCuts(header, z, {at}), false) == whole);
      everyByte.push_back(at);
    }
    EXPECT_TRUE(load(pngWithCuts(header, z, everyByte), false) == whole);
  }
}

// Runs of one to six Average rows and of Paeth rows among the others, which the reader undoes
// several at a time, over several windows of rows, in chunks of every size: the picture is the
// one the rows were made from, RGB and RGBA, with zlib and with the built-in decoder.
TEST(PngStreaming, RowsUndoneTogetherAcrossWindowsGiveThePixels) {
  static const std::uint8_t filters[] = {3, 0, 3, 3, 1, 3, 3, 3, 2, 3, 3, 3, 3, 4, 3, 3, 3,
                                         3, 3, 4, 4, 3, 3, 3, 3, 3, 3, 4, 4, 4, 2, 3, 3, 3};
  std::mt19937 rng(9);
  for (int step : {3, 4}) {
    SCOPED_TRACE(step == 3 ? "RGB" : "RGBA");
    // Rows of 8 KB: about 32 rows to a window, so the runs meet the windows' edges.
    const int w = 2048, h = 150;
    const std::size_t rowBytes = std::size_t(w) * std::size_t(step);
    std::vector<Bytes> pixels(h, Bytes(rowBytes));
    Bytes raw;
    for (int y = 0; y < h; ++y) {
      for (std::size_t i = 0; i < rowBytes; ++i)
        pixels[y][i] = std::uint8_t((i % 4 == 3 && step == 4) ? 60 + (i / 4) % 190
                                                              : i / 8 + y * 3 + rng() % 32);
      const std::uint8_t type = filters[std::size_t(y) % std::size(filters)];
      raw.push_back(type);
      Bytes filtered(rowBytes);
      imaging::filterRow(type, pixels[y].data(), y ? pixels[y - 1].data() : nullptr, rowBytes, step,
                         filtered.data());
      raw.insert(raw.end(), filtered.begin(), filtered.end());
    }
    Picture expected{true, Bytes(std::size_t(w) * h * 4)};
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const std::uint8_t* p = &pixels[y][std::size_t(x) * step];
        imaging::storePremultiplied(&expected.bits[(std::size_t(h - 1 - y) * w + x) * 4], p[0],
                                    p[1], p[2], step == 4 ? p[3] : 255);
      }
    const Bytes header = ihdr(w, h, 8, step == 4 ? 6 : 2);
    const Bytes z = zlibOf(raw);
    std::vector<std::size_t> small, large;
    for (std::size_t at = 1; at < z.size(); at += 1 + rng() % 300)
      small.push_back(at);
    for (std::size_t at = 8192; at < z.size(); at += 8192)
      large.push_back(at);
    for (bool zlib : {true, false}) {
      SCOPED_TRACE(zlib ? "zlib" : "built-in");
      EXPECT_TRUE(load(pngWithCuts(header, z, {}), zlib) == expected);
      EXPECT_TRUE(load(pngWithCuts(header, z, small), zlib) == expected);
      EXPECT_TRUE(load(pngWithCuts(header, z, large), zlib) == expected);
    }
  }
}

// What zlib refuses but the built-in decoder takes (a wrong Adler-32, a window smaller than the
// distances used), and what both refuse (data that run past the rows), decided as before.
TEST(PngStreaming, ZlibFailuresLateInTheStream) {
  std::mt19937 rng(6);
  const int w = 200, h = 150;
  const Bytes header = ihdr(w, h, 8, 6);
  const Bytes raw = filteredData(w, h, false, rng);
  const Bytes z = zlibOf(raw);
  const Picture good = load(pngWithCuts(header, z, {}), true);
  ASSERT_TRUE(good.present);

  Bytes badAdler = z;
  badAdler.back() ^= 0x5A;
  Bytes smallWindow = z;
  smallWindow[0] = 0x08; // a 256-byte window, then check bits that make the header valid
  smallWindow[1] = std::uint8_t(31 - (0x08 * 256) % 31);
  Bytes longer = raw;
  longer.insert(longer.end(), raw.begin(), raw.begin() + 999);
  for (bool zlib : {true, false}) {
    SCOPED_TRACE(zlib ? "zlib" : "built-in");
    EXPECT_TRUE(load(pngWithCuts(header, badAdler, {z.size() / 3}), zlib) == good);
    EXPECT_TRUE(load(pngWithCuts(header, smallWindow, {z.size() / 2}), zlib) == good);
    EXPECT_FALSE(load(pngWithCuts(header, zlibOf(longer), {}), zlib).present);
    const Bytes cut(z.begin(), z.end() - 9);
    EXPECT_FALSE(load(pngWithCuts(header, cut, {}), zlib).present);
  }
}

// A palette index beyond the palette in the first row, and far later in the stream a block zlib
// refuses: when the chunks are small, the rows before the refusal were handed over and the bad
// index is what the load reports, however the reader groups the chunks for zlib.
TEST(PngStreaming, RowFaultBeforeALaterStreamFaultDecidesTheLoad) {
  const int w = 300;
  std::vector<Bytes> indices(3, Bytes(w, 1));
  indices[0][7] = 5;
  const Bytes raw = rows(indices);
  // Stored blocks of the rows, then a final block of the reserved type.
  Bytes z = {0x78, 0x01};
  for (std::size_t at = 0; at < raw.size(); at += 100) {
    const std::size_t n = std::min<std::size_t>(100, raw.size() - at);
    z.insert(z.end(),
             {0, std::uint8_t(n), std::uint8_t(n >> 8), std::uint8_t(~n), std::uint8_t(~n >> 8)});
    z.insert(z.end(), raw.begin() + long(at), raw.begin() + long(at + n));
  }
  z.insert(z.end(), {0x07, 0, 0, 0, 0, 0, 0, 0});
  const Bytes header = ihdr(w, 3, 8, 3);
  const Bytes plte = chunk("PLTE", {255, 0, 0, 0, 0, 255});
  for (std::size_t size : {7, 50, 333}) {
    SCOPED_TRACE(size);
    Bytes data = png({header, plte});
    for (std::size_t at = 0; at < z.size(); at += size) {
      const Bytes c = chunk(
          "IDAT", Bytes(z.begin() + long(at), z.begin() + long(std::min(z.size(), at + size))));
      data.insert(data.end(), c.begin(), c.end());
    }
    const Bytes end = iend();
    data.insert(data.end(), end.begin(), end.end());
    const OwnReaderPath path(true);
    imaging::c32bppDIB dib;
    imaging::cPNGparser parser;
    EXPECT_TRUE(parser.LoadStream(data, dib, 0, int(data.size())));
    EXPECT_EQ(parser.result(), imaging::PngResult::paletteIndexOutOfRange)
        << imaging::describe(parser.result());
    EXPECT_EQ(dib.Handle(), 0u);
  }
}

// An interlaced picture one pixel wide: passes with rows but no columns count one filter byte
// each in the expected size, so data that carry those bytes still fit.
TEST(PngStreaming, BytesOfEmptyPassesFitTheExpectedSize) {
  // Passes 1, 3, 5 and 7 carry the column (five rows); 2, 4 and 6 have 1, 2 and 3 rows but no
  // column: six filter bytes of slack.
  Bytes raw = {0,  10,  20, 30, 255, 0, 40,  50, 60, 255, 0, 70, 80,
               90, 255, 0,  1,  2,   3, 255, 0,  4,  5,   6, 255};
  const Bytes header = ihdr(1, 5, 8, 6, 1);
  const Picture plain = load(png({header, idat(raw), iend()}), true);
  ASSERT_TRUE(plain.present);
  raw.insert(raw.end(), 6, 0);
  for (bool zlib : {true, false})
    EXPECT_TRUE(load(png({header, idat(raw), iend()}), zlib) == plain);
  raw.push_back(0);
  for (bool zlib : {true, false})
    EXPECT_FALSE(load(png({header, idat(raw), iend()}), zlib).present);
}

} // namespace
