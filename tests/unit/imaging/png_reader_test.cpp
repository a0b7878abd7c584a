// The PNG reader's own path (GDI+ stand-in absent), with and without zlib.
#include "imaging/codecs/png_reader.h"
#include "imaging/dib/c32bpp_dib.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/kernel/files.h"
#include "platform/kernel/library.h"
#include "png_builder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <random>

namespace {
using namespace png_test;
using imaging::c32bppDIB;
using imaging::cPNGparser;

// BGRA of picture pixel (x, y) counted from the top.
struct Loaded {
  // LoadStream's answer, kept apart from whether a picture was made, because the two differ
  // throughout these tests.
  bool result = false;
  bool picture = false;
  int width = 0, height = 0;
  bool alpha = false;
  Bytes bits;
  std::uint32_t at(int x, int y) const {
    // The buffer is bottom-up, so picture row y is buffer row height - 1 - y; with height 2, y 0
    // reads buffer row 1. The stride is width * 4; the mutation test checks that the copied bits
    // have exactly that size.
    const std::size_t i = (std::size_t(height - 1 - y) * width + x) * 4;
    // Bytes are stored B, G, R, A, so the word reads 0xAARRGGBB.
    return bits[i] | (bits[i + 1] << 8) | (bits[i + 2] << 16) | (std::uint32_t(bits[i + 3]) << 24);
  }
};

class PngReader : public ::testing::TestWithParam<bool> {
protected:
  // Built before each test body and destroyed after it, so GDI+ and the library map are restored
  // even when a test fails. A parameter of false hides zlib so that the built-in decoder runs.
  OwnReaderPath path_{GetParam()};
  bool zlib() const { return GetParam(); }

  static Loaded load(const Bytes& data, int offset = 0, int length = -1) {
    c32bppDIB dib;
    Loaded l;
    // A length of -1 means the whole array from the offset.
    l.result = cPNGparser().LoadStream(data, dib, offset, length < 0 ? int(data.size()) : length);
    l.picture = dib.Handle() != 0;
    if (l.picture) {
      l.width = dib.Width();
      l.height = dib.Height();
      l.alpha = dib.Alpha();
      // Every picture the reader makes is expected to report image type 10.
      EXPECT_EQ(dib.ImageType(), 10);
      l.bits.assign(dib.BitsPointer(), dib.BitsPointer() + dib.scanWidth() * dib.Height());
    }
    return l;
  }
};

Bytes rgbaImage() {
  // 2 x 2 RGBA: (200, 10, 20, 128), opaque blue; clear-with-colour, opaque white.
  return png({ihdr(2, 2, 8, 6),
              idat(rows({{200, 10, 20, 128, 0, 0, 255, 255}, {9, 9, 9, 0, 255, 255, 255, 255}})),
              iend()});
}

TEST_P(PngReader, RgbaIsPremultipliedAndBottomUp) {
  const Loaded l = load(rgbaImage());
  ASSERT_TRUE(l.result);
  ASSERT_TRUE(l.picture);
  EXPECT_TRUE(l.alpha);
  EXPECT_EQ(l.at(0, 0), 0x8064050Au); // 200 x 128 / 255 = 100; 10 -> 5; 20 -> 10
  EXPECT_EQ(l.at(1, 0), 0xFF0000FFu);
  // This pixel has alpha 0, so premultiplying clears its colour 9, 9, 9 to zero.
  EXPECT_EQ(l.at(0, 1), 0u);
  // Byte 2 of a BGRA pixel is red, which is 100 after premultiplying.
  EXPECT_EQ(l.bits[(1 * 2 + 0) * 4 + 2], 100); // buffer row 1 holds picture row 0
}

TEST_P(PngReader, SliceOfALargerArray) {
  const Bytes image = rgbaImage();
  Bytes big(100, 0xAB);
  big.insert(big.end(), image.begin(), image.end());
  big.resize(big.size() + 50, 0xCD);
  const Loaded a = load(image), b = load(big, 100, int(image.size()));
  ASSERT_TRUE(b.picture);
  EXPECT_EQ(a.bits, b.bits);
  c32bppDIB dib;
  // Offset 100 plus the whole array's length runs past its end. The answer is then false, not just
  // an empty picture.
  EXPECT_FALSE(cPNGparser().LoadStream(big, dib, 100, int(big.size()))); // past the array
}

// The answer follows the 8-byte signature alone; a picture also needs the chunks to decode. A
// signature with no chunks answers true with no picture.
TEST_P(PngReader, SignatureDecidesTheAnswerNotThePicture) {
  const Bytes signature = png({});
  Loaded l = load(signature);
  EXPECT_TRUE(l.result);
  EXPECT_FALSE(l.picture);
  l = load({1, 2, 3, 4, 5, 6, 7, 8, 9});
  EXPECT_FALSE(l.result);
  // The last chunk ends at the end of the data, without IEND.
  l = load(
      png({ihdr(2, 2, 8, 6), idat(rows({{1, 1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1, 1}}))}));
  EXPECT_TRUE(l.result);
  // Without IEND the image data is never turned into a picture.
  EXPECT_FALSE(l.picture);
}

// Fifty bytes hold a good signature, the IHDR and part of an IDAT. The file entry answers false
// here, where LoadStream answers true for a good signature.
TEST_P(PngReader, FileEntryOfFiftyBytesSkipsTheSignatureTest) {
  Bytes fifty = rgbaImage();
  fifty.resize(50);
  const std::string path = ::testing::TempDir() + "fifty.png";
  FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(fifty.data(), 1, fifty.size(), f);
  std::fclose(f);
  win::UniqueFile file(
      win::CreateFileA(path, win::GENERIC_READ, win::FILE_SHARE_READ, win::OPEN_EXISTING, 0));
  c32bppDIB dib;
  EXPECT_FALSE(cPNGparser().LoadFile(file.get(), std::u16string(path.begin(), path.end()), dib));
  EXPECT_EQ(dib.Handle(), 0u);
  std::filesystem::remove(path);
}

// With zlib, a wrong CRC on IHDR, IDAT or PLTE stops the picture, while a wrong tRNS CRC or a
// stored CRC of 0 still decodes. Without zlib, every case decodes.
TEST_P(PngReader, ChunkCrcsAreTestedOnlyWithZlib) {
  const Bytes raw = rows({{10, 20, 30}});
  const Bytes plte = {0, 0, 0, 255, 0, 0};
  struct Case {
    const char* name;
    Bytes data;
    bool decodesWithZlib;
  };
  const Case cases[] = {
      {"IHDR", png({chunk("IHDR", ihdrData(1, 1, 8, 2), 0x12345678), idat(raw), iend()}), false},
      {"IDAT", png({ihdr(1, 1, 8, 2), chunk("IDAT", zlibOf(raw), 0x12345678), iend()}), false},
      {"PLTE", png({ihdr(1, 1, 8, 3), chunk("PLTE", plte, 0x12345678), idat(rows({{1}})), iend()}),
       false},
      {"tRNS",
       png({ihdr(1, 1, 8, 3), chunk("PLTE", plte), chunk("tRNS", {0, 0}, 0x12345678),
            idat(rows({{1}})), iend()}),
       true},
      {"a stored CRC of 0", png({ihdr(1, 1, 8, 2), chunk("IDAT", zlibOf(raw), 0), iend()}), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Loaded l = load(c.data);
    EXPECT_TRUE(l.result);
    // With zlib, the picture follows the case's flag; without zlib, there is always a picture.
    EXPECT_EQ(l.picture, zlib() ? c.decodesWithZlib : true);
  }
}

// The zlib stream is split across two IDATs, with empty IDATs and a tEXt between them; the reader
// joins the IDAT payloads in order.
TEST_P(PngReader, ImageDataJoinsAcrossChunks) {
  const Bytes z = zlibOf(rows({{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}}));
  const std::size_t half = z.size() / 2;
  const Loaded l =
      load(png({ihdr(2, 2, 8, 2), chunk("IDAT", {}),
                chunk("IDAT", Bytes(z.begin(), z.begin() + half)), chunk("tEXt", {'a', 0, 'b'}),
                chunk("IDAT", {}), chunk("IDAT", Bytes(z.begin() + half, z.end())), iend()}));
  ASSERT_TRUE(l.picture);
  EXPECT_FALSE(l.alpha);
  // Pixel (1, 1) is 10, 11, 12; colour type 2 has no alpha, so it is opaque.
  EXPECT_EQ(l.at(1, 1), 0xFF0A0B0Cu);
}

// A PLTE before the IHDR is ignored, so indices 0 and 1 fall back to the default black and not to
// red and green.
TEST_P(PngReader, PaletteBeforeHeaderIsPassedOver) {
  const Loaded l = load(
      png({chunk("PLTE", {255, 0, 0, 0, 255, 0}), ihdr(2, 1, 8, 3), idat(rows({{0, 1}})), iend()}));
  ASSERT_TRUE(l.picture);
  EXPECT_EQ(l.at(0, 0), 0xFF000000u); // the default palette: black
  EXPECT_EQ(l.at(1, 0), 0xFF000000u);
}

// The tRNS has 3 entries for 4 palette colours: indices 0 to 2 get alphas 0, 128 and 255, and
// index 3 keeps full opacity.
TEST_P(PngReader, PaletteTransparency) {
  const Bytes plte = {10, 20, 30, 40, 50, 60, 70, 80, 90, 200, 100, 50};
  const Loaded l = load(png({ihdr(4, 1, 8, 3), chunk("PLTE", plte), chunk("tRNS", {0, 128, 255}),
                             idat(rows({{0, 1, 2, 3}})), iend()}));
  ASSERT_TRUE(l.picture);
  EXPECT_TRUE(l.alpha);
  EXPECT_EQ(l.at(0, 0), 0u);
  EXPECT_EQ(l.at(1, 0), 0x8014191Eu); // 40, 50, 60 at 128 -> 20, 25, 30
  EXPECT_EQ(l.at(3, 0), 0xFFC86432u); // beyond the tRNS entries: opaque
}

// Index 2 with a two-entry palette: the answer is still true, but the picture is dropped.
TEST_P(PngReader, PaletteIndexBeyondThePaletteEmptiesTheHost) {
  const Loaded l = load(
      png({ihdr(2, 1, 8, 3), chunk("PLTE", {1, 2, 3, 4, 5, 6}), idat(rows({{0, 2}})), iend()}));
  EXPECT_TRUE(l.result);
  EXPECT_FALSE(l.picture);
}

TEST_P(PngReader, ColourKeys) {
  // 16-bit RGB whose key differs from the first pixel only in the low bytes.
  const Bytes key16 = {0x12, 0x00, 0x34, 0x00, 0x56, 0x00};
  // The first pixel counts as matching the key even though its low bytes differ, so the match is
  // made on each sample's high byte. The second pixel differs in green's high byte and stays
  // opaque, showing those high bytes.
  Loaded l = load(
      png({ihdr(2, 1, 16, 2), chunk("tRNS", key16),
           idat(rows({{0x12, 0xFF, 0x34, 0x01, 0x56, 0x80, 0x12, 0, 0x35, 0, 0x56, 0}})), iend()}));
  ASSERT_TRUE(l.picture);
  EXPECT_TRUE(l.alpha);
  EXPECT_EQ(l.at(0, 0), 0u);
  EXPECT_EQ(l.at(1, 0), 0xFF123556u);
  // 8-bit RGB without tRNS: no alpha.
  l = load(png({ihdr(1, 1, 8, 2), idat(rows({{1, 2, 3}})), iend()}));
  ASSERT_TRUE(l.picture);
  EXPECT_FALSE(l.alpha);
  // A tRNS too short for RGB: no key.
  l = load(png({ihdr(1, 1, 8, 2), chunk("tRNS", {0, 1}), idat(rows({{0, 1, 0}})), iend()}));
  ASSERT_TRUE(l.picture);
  EXPECT_FALSE(l.alpha);
  EXPECT_EQ(l.at(0, 0), 0xFF000100u);
}

TEST_P(PngReader, LowDepthGreyLevels) {
  // 2-bit grey, samples 0, 1, 2, 3 in one byte; 1-bit grey with sample 1 transparent.
  Loaded l = load(png({ihdr(4, 1, 2, 0), idat(rows({{0x1B}})), iend()}));
  ASSERT_TRUE(l.picture);
  EXPECT_EQ(l.at(0, 0), 0xFF000000u);
  EXPECT_EQ(l.at(1, 0), 0xFF555555u);
  EXPECT_EQ(l.at(2, 0), 0xFFAAAAAAu);
  EXPECT_EQ(l.at(3, 0), 0xFFFFFFFFu);
  // 0x40 is 0100 0000, giving pixels 0, 1, 0; the key grey value 1 makes the middle one clear.
  l = load(png({ihdr(3, 1, 1, 0), chunk("tRNS", {0, 1}), idat(rows({{0x40}})), iend()}));
  ASSERT_TRUE(l.picture);
  EXPECT_EQ(l.at(0, 0), 0xFF000000u);
  EXPECT_EQ(l.at(1, 0), 0u);
}

TEST_P(PngReader, InterlacedImagesMatchTheirPlainForm) {
  // 1 x 1 and 3 x 2 leave some Adam7 passes empty, and 9 x 10 spans more than one 8 x 8 block.
  for (auto [w, h] : {std::pair{1, 1}, std::pair{3, 2}, std::pair{9, 10}}) {
    SCOPED_TRACE(::testing::Message() << w << "x" << h);
    std::vector<Bytes> pixelRows(std::size_t(h), Bytes(std::size_t(w) * 4));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w * 4; ++x)
        pixelRows[y][x] = std::uint8_t(x % 4 == 3 ? 255 : y * 31 + x * 7);
    const Loaded plain = load(png({ihdr(w, h, 8, 6), idat(rows(pixelRows)), iend()}));
    const Loaded laced = load(png({ihdr(w, h, 8, 6, 1), idat(adam7(pixelRows, 4)), iend()}));
    ASSERT_TRUE(plain.picture);
    ASSERT_TRUE(laced.picture);
    EXPECT_EQ(plain.bits, laced.bits);
  }
}

TEST_P(PngReader, UnknownFilterType) {
  Bytes raw = rows({{5, 6, 7}, {8, 9, 10}});
  // Row 0 takes 4 bytes (a filter byte and 3 samples), so index 4 is row 1's filter byte.
  raw[4] = 5; // the second row's filter byte
  Loaded l = load(png({ihdr(1, 2, 8, 2), idat(raw), iend()}));
  ASSERT_TRUE(l.picture); // the row is left as it is
  EXPECT_EQ(l.at(0, 1), 0xFF08090Au);
  Bytes laced = adam7({{1, 2, 3}, {4, 5, 6}}, 3);
  // The first filter byte of the first pass. In an interlaced image, an unknown filter drops the
  // picture, where the plain image keeps the row unchanged.
  laced[0] = 5;
  l = load(png({ihdr(1, 2, 8, 2, 1), idat(laced), iend()}));
  EXPECT_TRUE(l.result);
  EXPECT_FALSE(l.picture);
}

TEST_P(PngReader, DamagedDataIsRefused) {
  const Bytes good = rows({{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}});
  Bytes z = zlibOf(good);
  const Bytes truncated(z.begin(), z.begin() + std::ptrdiff_t(z.size() / 2));
  Bytes shortHeader = ihdrData(2, 2, 8, 2);
  shortHeader.pop_back();
  Bytes huge = png({ihdr(2, 2, 8, 2)});
  // The length claims nearly 4 GiB while only 8 bytes follow.
  put32(huge, 0xFFFFFFF0u);
  huge.insert(huge.end(), {'I', 'D', 'A', 'T', 1, 2, 3, 4});
  const struct {
    const char* name;
    Bytes data;
  } cases[] = {
      {"truncated image data", png({ihdr(2, 2, 8, 2), chunk("IDAT", truncated), iend()})},
      {"header of 12 bytes", png({chunk("IHDR", shortHeader), chunk("IDAT", z), iend()})},
      {"RGB at 4 bits", png({ihdr(2, 2, 4, 2), chunk("IDAT", z), iend()})},
      {"palette at 16 bits", png({ihdr(2, 2, 16, 3), chunk("IDAT", z), iend()})},
      {"chunk length near 2^32", huge},
      {"no header", png({chunk("IDAT", z), iend()})},
      {"8192 x 8192", png({ihdr(8192, 8192, 8, 2), chunk("IDAT", z), iend()})},
      // Sides near 2^31: the size check itself must not overflow.
      {"2^31-1 x 2^31-1", png({ihdr(0x7FFFFFFF, 0x7FFFFFFF, 8, 6), chunk("IDAT", z), iend()})},
      {"2^31-1 x 2", png({ihdr(0x7FFFFFFF, 2, 16, 6), chunk("IDAT", z), iend()})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Loaded l = load(c.data);
    // Each case keeps a good signature, so the answer is true and only the picture is refused.
    EXPECT_TRUE(l.result);
    EXPECT_FALSE(l.picture);
  }
}

TEST_P(PngReader, MutatedStreamsNeverReadOutOfBounds) {
  std::vector<Bytes> seeds;
  std::vector<Bytes> pixelRows(7, Bytes(7 * 4));
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 28; ++x)
      pixelRows[y][x] = std::uint8_t(y * 13 + x * 5);
  // The seeds are interlaced RGBA, 2-bit palette with tRNS, and 16-bit grey with a key.
  seeds.push_back(png({ihdr(7, 7, 8, 6, 1), idat(adam7(pixelRows, 4)), iend()}));
  seeds.push_back(
      png({ihdr(5, 3, 2, 3), chunk("PLTE", {1, 2, 3, 4, 5, 6, 7, 8, 9}), chunk("tRNS", {0, 7}),
           idat(rows({{0x1B, 0x40}, {0x55, 0}, {0xAA, 0x80}})), iend()}));
  seeds.push_back(png({ihdr(2, 2, 16, 0), chunk("tRNS", {0, 5}),
                       idat(rows({{0, 5, 1, 2}, {3, 4, 0xFF, 0xFF}})), iend()}));
  std::mt19937 rng(1234);
  for (int i = 0; i < 1500; ++i) {
    Bytes data = seeds[std::size_t(i) % seeds.size()];
    const int edits = 1 + int(rng() % 4);
    for (int e = 0; e < edits; ++e)
      data[8 + rng() % (data.size() - 8)] = std::uint8_t(rng());
    // A truncation in one load of four, always keeping at least the signature.
    if (rng() % 4 == 0)
      data.resize(8 + rng() % (data.size() - 8));
    const Loaded l = load(data);
    EXPECT_TRUE(l.result);
    if (l.picture) {
      // Any picture that survives must have a buffer of exactly width * height * 4 bytes.
      EXPECT_EQ(l.bits.size(), std::size_t(l.width) * l.height * 4);
    }
  }
}

TEST(PngReaderLimits, PixelCount) {
  // 8191 x 8192 = 67,100,672 pixels passes and 8192 x 8192 = 67,108,864 fails, so the limit lies
  // between the two.
  EXPECT_FALSE(cPNGparser::pixelCountAllowed(8192, 8192));
  EXPECT_TRUE(cPNGparser::pixelCountAllowed(8191, 8192));
  EXPECT_FALSE(cPNGparser::pixelCountAllowed(0x7FFFFFFF, 0x7FFFFFFF));
  EXPECT_FALSE(cPNGparser::pixelCountAllowed(0x7FFFFFFF, 1));
}

// Every PngReader test runs twice, named WithZlib and OwnDeflate.
INSTANTIATE_TEST_SUITE_P(Zlib, PngReader, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "WithZlib" : "OwnDeflate"; });

} // namespace
