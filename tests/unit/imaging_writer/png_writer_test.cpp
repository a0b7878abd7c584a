// The PNG writer: the colour type it picks, the chunks it writes, the filters, and that libpng,
// pngcheck and our own reader take every file it makes.
#include "imaging/codecs/png_filters.h"
#include "imaging/codecs/png_reader.h"
#include "imaging/codecs/png_writer.h"
#include "imaging/dib/c32bpp_dib.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/kernel/library.h"
#include "unit/imaging_writer/png_check.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {
using namespace png_check;
using imaging::c32bppDIB;
using imaging::cPNGwriter;

// Saves to the byte array; the empty path is what sends the bytes there, since with a file name
// the array stays empty (see the TempFolder test). A failed save is recorded as a test failure,
// and the bytes are returned either way. Filter 0 is the writer's default setting.
Bytes encode(const c32bppDIB& dib, int filter = 0) {
  cPNGwriter writer;
  writer.FilterSetting(filter);
  Bytes out;
  EXPECT_TRUE(writer.SavePNG(dib, u"", out));
  return out;
}

// Picture fixtures, premultiplied BGRA of (x, y).
struct Fixture {
  const char* name;
  int w, h;
  // Passed to fill; when false, the round-trip test expects alpha 255 back whatever the pixel's
  // fourth byte holds.
  bool alpha;
  std::function<std::uint32_t(int, int)> pixel;
  // The IHDR colour type byte the writer must choose: 0 grey, 2 RGB, 3 palette, 6 RGBA.
  int colorType;
  Bytes plte; // expected PLTE data (checked when not empty)
  bool hasTrns;
  Bytes trns; // expected tRNS data when hasTrns
};

// 300 distinct opaque colours.
std::uint32_t manyColours(int x, int y) {
  // On the 20 by 15 picture i runs from 0 to 299. Blue takes i & 255 and green is 1 below 256 and
  // 41 above, so the (blue, green) pairs never repeat and green is never 0. For example, i = 257
  // gives blue 1 and green 41. At 300 colours the picture is too large for a palette.
  const int i = y * 20 + x;
  return bgra(i & 255, (i >> 8) * 40 + 1, 7, 255);
}

// The function-local static builds the list once, so the parameterised suite and the round-trip
// test share the same pictures.
const std::vector<Fixture>& fixtures() {
  static const std::vector<Fixture> all = {
      {"OneRedColour",
       4,
       3,
       false,
       [](int, int) { return bgra(0, 0, 255, 255); },
       3,
       {255, 0, 0},
       false,
       {}},
      {"WhiteWithoutAlpha",
       1,
       1,
       false,
       [](int, int) { return bgra(255, 255, 255, 255); },
       0,
       {},
       false,
       {}},
      {"WhiteWithAlphaGetsGreyKeyZero",
       1,
       1,
       true,
       [](int, int) { return bgra(255, 255, 255, 255); },
       0,
       {},
       true,
       {0, 0}},
      {"GreyLevelsWithTransparency",
       3,
       2,
       true,
       [](int x, int y) {
         // Black, white and a fully clear pixel. Grey levels 0 and 255 are taken by visible
         // pixels, so the clear one needs another level, and the expected tRNS is the 16-bit level
         // 1.
         return x == 0 ? bgra(0, 0, 0, 255) : x == 1 ? bgra(255, 255, 255, 255) : bgra(0, 0, 0, 0);
       },
       0,
       {},
       true,
       {0, 1}},
      // Blue 64 at alpha 128 is straight blue 128, the least that premultiplies back to 64;
      // non-opaque colours lead the palette.
      {"PaletteHalfTransparent",
       2,
       2,
       true,
       [](int x, int y) { return x == 0 ? bgra(64, 0, 0, 128) : bgra(0, 200, 0, 255); },
       3,
       {0, 0, 128, 0, 200, 0},
       true,
       {128}},
      // Grey with one half-transparent grey: a grey key cannot hold alpha 128, so a palette.
      {"GreyHalfTransparentStaysPalette",
       2,
       1,
       true,
       [](int x, int) { return x == 0 ? bgra(64, 64, 64, 128) : bgra(9, 9, 9, 255); },
       3,
       {128, 128, 128, 9, 9, 9},
       true,
       {128}},
      {"ManyColoursWithoutAlpha", 20, 15, false, manyColours, 2, {}, false, {}},
      // Opaque pixels take every blue value but never green 0: key (0, 0, 0).
      {"ManyColoursOpaqueOrClearGetKey",
       20,
       15,
       true,
       [](int x, int y) { return (x + y) % 7 == 0 ? bgra(0, 0, 0, 0) : manyColours(x, y); },
       2,
       {},
       true,
       {0, 0, 0, 0, 0, 0}},
      {"ManyColoursHalfTransparent",
       20,
       15,
       true,
       [](int x, int y) {
         // Alpha runs from 1 to 255, and each colour is reduced modulo alpha + 1 so it never
         // exceeds its alpha. The many alpha levels leave neither a palette nor a single key, so
         // RGBA is expected.
         const std::uint32_t a = 1 + (x * 13 + y) % 255;
         return bgra((x * 7) % (a + 1), (y * 5) % (a + 1), (x + y) % (a + 1), a);
       },
       6,
       {},
       false,
       {}},
      // Every value of every channel is taken by a visible pixel: no key, RGBA.
      {"AllChannelValuesTaken",
       257,
       1,
       true,
       [](int x, int) { return x == 256 ? bgra(0, 0, 0, 0) : bgra(x, x, x, 255); },
       6,
       {},
       false,
       {}},
      {"Exactly256Colours",
       16,
       16,
       false,
       [](int x, int y) { return bgra(x * 16 + y, 3, 250, 255); },
       3,
       {},
       false,
       {}},
      {"Colours257",
       257,
       1,
       false,
       [](int x, int) { return bgra(x & 255, x >> 8, 0, 255); },
       2,
       {},
       false,
       {}},
  };
  return all;
}

class WriterFixtures : public ::testing::TestWithParam<Fixture> {};

TEST_P(WriterFixtures, ChoosesColourTypeAndDecodesExactlyWithEveryFilter) {
  const Fixture& f = GetParam();
  c32bppDIB dib;
  fill(dib, f.w, f.h, f.alpha, f.pixel);
  // Each picture is encoded with every setting, and each result must carry the same chunks and
  // decode to the same pixels.
  for (int filter = 0; filter <= 7; ++filter) { // 7 counts as the default
    SCOPED_TRACE("filter setting " + std::to_string(filter));
    const Bytes png = encode(dib, filter);
    const auto chunks = chunksOf(png);
    // The minimum is IHDR, IDAT and IEND.
    ASSERT_GE(chunks.size(), 3u);
    ASSERT_EQ(chunks[0].type, "IHDR");
    const Bytes& ihdr = chunks[0].data;
    // IHDR holds width and height in four bytes each, then bit depth, colour type, compression,
    // filter method and interlace.
    ASSERT_EQ(ihdr.size(), 13u);
    EXPECT_EQ(ihdr[8], 8) << "bit depth";
    EXPECT_EQ(ihdr[9], f.colorType);
    EXPECT_EQ(ihdr[12], 0) << "interlace";
    EXPECT_EQ(chunks.back().type, "IEND");
    const Chunk* plte = findChunk(chunks, "PLTE");
    EXPECT_EQ(plte != nullptr, f.colorType == 3);
    // An empty expected palette skips the byte comparison, as in Exactly256Colours.
    if (plte && !f.plte.empty()) {
      EXPECT_EQ(plte->data, f.plte);
    }
    const Chunk* trns = findChunk(chunks, "tRNS");
    EXPECT_EQ(trns != nullptr, f.hasTrns);
    if (trns && f.hasTrns) {
      EXPECT_EQ(trns->data, f.trns);
    }
    // Both checks run for every filter, so an encoding that a filter breaks fails under its
    // SCOPED_TRACE.
    expectSamePixels(dib, decodeWithLibpng(png));
    std::string report;
    EXPECT_TRUE(pngcheckAccepts(png, report)) << report;
  }
}

// The fixture name becomes the test name suffix, for example
// Pictures/WriterFixtures.ChoosesColourTypeAndDecodesExactlyWithEveryFilter/OneRedColour.
INSTANTIATE_TEST_SUITE_P(Pictures, WriterFixtures, ::testing::ValuesIn(fixtures()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PngWriter, EndsWithTheFixedIendAndOneIdat) {
  c32bppDIB dib;
  fill(dib, 3, 3, false, manyColours);
  const Bytes png = encode(dib);
  // IEND has length zero and no data, so its CRC covers the type alone and the closing 12 bytes
  // are the same in every file.
  const Bytes iend = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
  ASSERT_GE(png.size(), iend.size());
  EXPECT_TRUE(std::equal(iend.begin(), iend.end(), png.end() - 12));
  const auto types = chunkTypes(png);
  // All the image data must sit in a single IDAT.
  EXPECT_EQ(std::count(types.begin(), types.end(), "IDAT"), 1);
}

TEST(PngWriter, GreyTransparentPixelsCarryTheKeyLevel) {
  c32bppDIB dib;
  fill(dib, 3, 1, true, [](int x, int) {
    return x == 0 ? bgra(0, 0, 0, 255) : x == 1 ? bgra(255, 255, 255, 255) : bgra(0, 0, 0, 0);
  });
  const auto chunks = chunksOf(encode(dib));
  // The expected inflated length is 4: one filter byte and three 8-bit grey samples.
  const Bytes raw = inflateAll(findChunk(chunks, "IDAT")->data, 4);
  EXPECT_EQ(raw, (Bytes{0, 0, 255, 1})); // filter None, levels 0, 255 and key 1
}

TEST(PngWriter, TransparentKeyPixelsAreWrittenAsTheKey) {
  c32bppDIB dib;
  fill(dib, 20, 15, true,
       [](int x, int y) { return (x + y) % 7 == 0 ? bgra(0, 0, 0, 0) : manyColours(x, y); });
  cPNGwriter writer;
  writer.FilterSetting(1); // None, so the raw bytes show
  Bytes png;
  ASSERT_TRUE(writer.SavePNG(dib, u"", png));
  const auto chunks = chunksOf(png);
  // Each row is 61 bytes, one filter byte plus 20 pixels of 3 RGB bytes, and there are 15 rows.
  const Bytes raw = inflateAll(findChunk(chunks, "IDAT")->data, 15 * 61);
  ASSERT_EQ(raw.size(), 15u * 61);
  // raw[0] is row 0's filter type. Pixel (0, 0) has (0 + 0) % 7 == 0, so it is transparent and
  // must hold the key.
  EXPECT_EQ(raw[1], 0); // (0, 0) is transparent: key (0, 0, 0)
  EXPECT_EQ(raw[2], 0);
  EXPECT_EQ(raw[3], 0);
}

struct FilterRowCase {
  int setting;
  std::vector<int> wantTypes; // per PNG row, top first
};

TEST(PngWriter, FilterSettingsGiveTheRowFilterTypes) {
  c32bppDIB zeros;
  // An all-black opaque picture is written as grey, so each of its 3 rows is one filter byte plus
  // 5 samples.
  fill(zeros, 5, 3, false, [](int, int) { return bgra(0, 0, 0, 255); });
  c32bppDIB many;
  fill(many, 20, 15, false, manyColours);
  // The cases show setting 3 gives Up (2), 1 gives None (0), 5 gives Paeth (4), 6 gives adaptive
  // choice and 0 gives the colour-type default.
  const FilterRowCase cases[] = {
      {3, {2, 2, 2}}, // Up everywhere, the top row too
      {1, {0, 0, 0}}, {5, {4, 4, 4}},
      {6, {1, 4, 4}}, // a zero row: each later filter ties at 0 and takes over
      {0, {0, 0, 0}}, // grey: None by default
  };
  for (const FilterRowCase& c : cases) {
    SCOPED_TRACE("setting " + std::to_string(c.setting));
    const auto chunks = chunksOf(encode(zeros, c.setting));
    EXPECT_EQ(chunks[0].data[9], 0);
    const Bytes raw = inflateAll(findChunk(chunks, "IDAT")->data, 3 * 6);
    ASSERT_EQ(raw.size(), 18u);
    for (int row = 0; row < 3; ++row)
      EXPECT_EQ(raw[row * 6], c.wantTypes[row]) << "row " << row;
  }
  // The same default setting 0 gives Paeth once the picture is RGB.
  const auto chunks = chunksOf(encode(many, 0));
  const Bytes raw = inflateAll(findChunk(chunks, "IDAT")->data, 15 * 61);
  for (int row = 0; row < 15; ++row)
    EXPECT_EQ(raw[row * 61], 4) << "RGB defaults to Paeth";
}

// The rows are (a, b, c, want) with a left, b above and c upper-left. From p = a + b - c, the
// nearest of the three is picked, ties going to a and then b. For example, (100, 50, 120): p = 30,
// distances are 70, 20 and 90, so 50 is picked.
TEST(PngFilters, PaethPredictorAndAdaptiveChoice) {
  struct {
    int a, b, c, want;
  } paeth[] = {{0, 0, 0, 0},       {10, 20, 10, 20}, {20, 10, 10, 20}, {10, 10, 20, 10},
               {100, 50, 120, 50}, {1, 2, 3, 1},     {50, 100, 0, 100}};
  for (const auto& p : paeth)
    EXPECT_EQ(imaging::PaethPredictor(p.a, p.b, p.c), p.want) << p.a << " " << p.b << " " << p.c;

  const std::uint8_t ramp[] = {10, 20, 30, 40, 50, 60};
  const std::uint8_t same[] = {10, 20, 30, 40, 50, 60};
  const std::uint8_t flat[] = {200, 200, 200, 200, 200, 200};
  // Arguments are the row, the row above (none here), the length and the bytes per pixel. The ramp
  // steps by 10, so Sub leaves 10 in every byte, against 10 to 60 unfiltered.
  EXPECT_EQ(imaging::chooseAdaptiveFilter(ramp, nullptr, 6, 1), imaging::kFilterSub);
  EXPECT_EQ(imaging::chooseAdaptiveFilter(ramp, same, 6, 1), imaging::kFilterPaeth); // all 0
  // At 3 bytes per pixel, Sub leaves 200, 200, 200, 0, 0, 0, against six 200s unfiltered.
  EXPECT_EQ(imaging::chooseAdaptiveFilter(flat, nullptr, 6, 3), imaging::kFilterSub);
  const std::uint8_t noisy[] = {0, 255, 0, 255};
  const std::uint8_t above[] = {0, 255, 0, 255};
  // The row equals the one above, so Up and Paeth both leave all zeros and Paeth, the later of the
  // two, is expected.
  EXPECT_EQ(imaging::chooseAdaptiveFilter(noisy, above, 4, 1), imaging::kFilterPaeth);
}

TEST(PngWriter, BackgroundColourChunks) {
  struct Case {
    const char* name;
    int w, h;
    std::function<std::uint32_t(int, int)> pixel;
    std::uint32_t background;
    bool written;
    Bytes data;
  } cases[] = {
      {"grey", 1, 1, [](int, int) { return bgra(7, 7, 7, 255); }, 0x000040, true, {0, 0x40}},
      {"palette holds it",
       2,
       1,
       [](int x, int) { return x ? bgra(0, 0, 255, 255) : bgra(255, 0, 0, 255); },
       0x0000FF,
       true,
       {1}},
      {"palette appends it",
       2,
       1,
       [](int x, int) { return x ? bgra(0, 0, 255, 255) : bgra(255, 0, 0, 255); },
       0x00FF00,
       true,
       {2}},
      {"full palette lacks it",
       16,
       16,
       [](int x, int y) { return bgra(x * 16 + y, 3, 250, 255); },
       0x123456,
       false,
       {}},
      {"rgb", 20, 15, manyColours, 0x332211, true, {0, 0x11, 0, 0x22, 0, 0x33}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c32bppDIB dib;
    fill(dib, c.w, c.h, false, c.pixel);
    cPNGwriter writer;
    writer.BackgroundColor(c.background);
    Bytes png;
    ASSERT_TRUE(writer.SavePNG(dib, u"", png));
    const auto chunks = chunksOf(png);
    const Chunk* bkgd = findChunk(chunks, "bKGD");
    ASSERT_EQ(bkgd != nullptr, c.written);
    if (bkgd) {
      EXPECT_EQ(bkgd->data, c.data);
    }
    expectSamePixels(dib, decodeWithLibpng(png));
    std::string report;
    EXPECT_TRUE(pngcheckAccepts(png, report)) << report;
  }
}

TEST(PngWriter, RoundTripsThroughOurReader) {
  // Reported absent for this test and restored at its end.
  win::setGdiplusPresentForTests(false);
  for (const Fixture& f : fixtures()) {
    SCOPED_TRACE(f.name);
    c32bppDIB dib;
    fill(dib, f.w, f.h, f.alpha, f.pixel);
    const Bytes png = encode(dib, 6);
    c32bppDIB back;
    ASSERT_TRUE(imaging::cPNGparser().LoadStream(png, back, 0, std::int32_t(png.size())));
    ASSERT_NE(back.Handle(), 0u);
    ASSERT_EQ(back.Width(), f.w);
    ASSERT_EQ(back.Height(), f.h);
    // Four bytes per pixel.
    const std::size_t n = std::size_t(f.w) * f.h * 4;
    for (std::size_t i = 0; i < n; i += 4) {
      const std::uint8_t* p = dib.BitsPointer() + i;
      const std::uint8_t* q = back.BitsPointer() + i;
      // Without alpha the reader must give 255. Fully clear pixels skip the colour check, since
      // the loop stops at a == 0.
      const int a = f.alpha ? p[3] : 255;
      ASSERT_EQ(q[3], a) << "pixel " << i / 4;
      for (int k = 0; k < 3 && a; ++k)
        ASSERT_NEAR(q[k], p[k], a == 255 ? 0 : 1) << "pixel " << i / 4; // straight, then back
    }
  }
  win::setGdiplusPresentForTests(true);
}

// Every premultiplied value under every alpha, through the true-colour path (too many colours
// for a palette) and the palette path: each save and load gives back the very same pixels, so
// soft edges do not darken from one save to the next.
TEST(PngWriter, SaveAndLoadEightTimesKeepsEveryPixel) {
  win::setGdiplusPresentForTests(false);
  struct Case {
    const char* name;
    int w, h;
    std::function<std::uint32_t(int, int)> pixel;
    int colorType;
  };
  const Case cases[] = {
      {"EveryValueUnderEveryAlpha", 256, 256,
       [](int x, int a) {
         // Column x and row a, where a is the alpha. While x <= a, all three channels x, a - x and
         // x / 2 stay within a. Past that the pixel becomes grey a at alpha a, or all zero when a
         // is 0.
         if (x > a)
           return a == 0 ? 0u : bgra(a, a, a, a);
         return bgra(x, a - x, x / 2, a);
       },
       6},
      {"PaletteOfEveryAlpha", 16, 16,
       [](int x, int y) {
         // One colour per alpha level, 256 in all, fits a palette.
         const int a = y * 16 + x;
         return a == 0 ? 0u : bgra(a / 2, a / 3, (a * 5) / 7, a);
       },
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c32bppDIB original;
    fill(original, c.w, c.h, true, c.pixel);
    const std::size_t n = std::size_t(c.w) * c.h * 4;
    c32bppDIB current;
    fill(current, c.w, c.h, true, c.pixel);
    for (int round = 1; round <= 8; ++round) {
      const Bytes png = encode(current);
      ASSERT_EQ(chunksOf(png)[0].data[9], c.colorType);
      c32bppDIB back;
      ASSERT_TRUE(imaging::cPNGparser().LoadStream(png, back, 0, std::int32_t(png.size())));
      ASSERT_NE(back.Handle(), 0u);
      int faults = 0;
      // At most five mismatches are reported per round.
      for (std::size_t i = 0; i < n && faults < 5; i += 4)
        if (std::memcmp(back.BitsPointer() + i, original.BitsPointer() + i, 4) != 0) {
          const std::uint8_t* p = original.BitsPointer() + i;
          const std::uint8_t* q = back.BitsPointer() + i;
          ADD_FAILURE() << "round " << round << ", pixel " << i / 4 << ": " << int(q[0]) << " "
                        << int(q[1]) << " " << int(q[2]) << " " << int(q[3]) << " instead of "
                        << int(p[0]) << " " << int(p[1]) << " " << int(p[2]) << " " << int(p[3]);
          ++faults;
        }
      ASSERT_EQ(faults, 0);
      // Each round encodes what the previous round read back, but compares against the original,
      // so any loss that builds up across rounds shows.
      ASSERT_TRUE(current.LoadPicture_Stream(png));
    }
  }
  win::setGdiplusPresentForTests(true);
}

class TempFolder : public ::testing::Test {
protected:
  void SetUp() override {
    // The folder is named by process id and test name, and is cleared before use and again in
    // TearDown.
    dir_ = std::filesystem::temp_directory_path() /
           ("png-writer-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::u16string name(const char* file) const {
    const std::string s = (dir_ / file).string();
    // Each narrow char is widened to one char16_t.
    return std::u16string(s.begin(), s.end());
  }
  std::size_t entries() const {
    // Counts entries in the folder, so a temporary file left beside the target shows.
    return std::size_t(std::distance(std::filesystem::directory_iterator(dir_), {}));
  }
  std::filesystem::path dir_;
};

TEST_F(TempFolder, FileSaveWritesTheArrayBytesAndReplacesAnOldFile) {
  c32bppDIB dib;
  fill(dib, 20, 15, true, [](int x, int y) { return bgra(x, y, 9, 255); });
  // A 5000-byte file already stands where the save goes and must be replaced whole.
  writeFile(dir_ / "out.png", Bytes(5000, 'x'));
  Bytes ignored;
  ASSERT_TRUE(cPNGwriter().SavePNG(dib, name("out.png"), ignored));
  EXPECT_TRUE(ignored.empty());
  EXPECT_EQ(readFile(dir_ / "out.png"), encode(dib));
  EXPECT_EQ(entries(), 1u) << "nothing left beside the file";
}

TEST_F(TempFolder, FailedSaveKeepsTheOldFileAndLeavesNothingBehind) {
  // A colour above its alpha has no straight form: the save fails after the file was opened.
  c32bppDIB bad;
  // Blue 200 exceeds alpha 100 to 119, so the pixel has no straight form and the save fails.
  fill(bad, 20, 15, true, [](int x, int y) { return bgra(200, 10, x + y, 100 + x); });
  const Bytes old(300, 'o');
  writeFile(dir_ / "keep.png", old);
  // The array starts non-empty so the test can see it emptied.
  Bytes out = {1, 2, 3};
  EXPECT_FALSE(cPNGwriter().SavePNG(bad, name("keep.png"), out));
  EXPECT_EQ(readFile(dir_ / "keep.png"), old);
  EXPECT_EQ(entries(), 1u);
  EXPECT_FALSE(cPNGwriter().SavePNG(bad, name("new.png"), out));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "new.png"));
  EXPECT_FALSE(cPNGwriter().SavePNG(bad, u"", out));
  EXPECT_TRUE(out.empty()) << "the array is emptied";
  c32bppDIB good;
  fill(good, 2, 2, false, [](int, int) { return bgra(1, 2, 3, 255); });
  // A good picture still fails when the folder does not exist.
  EXPECT_FALSE(cPNGwriter().SavePNG(good, name("missing/dir.png"), out));
}

TEST(PngWriter, RefusesWithoutPictureOrZlib) {
  Bytes out = {9};
  c32bppDIB empty;
  EXPECT_FALSE(cPNGwriter().SavePNG(empty, u"", out));
  c32bppDIB dib;
  fill(dib, 2, 2, false, [](int, int) { return bgra(1, 2, 3, 255); });
  // Both zlib library names are mapped to empty entries; with that the save must fail until the
  // map is reset.
  win::overrideLibraryMapForTests({{"zlib1.dll", {}}, {"zlib.dll", {}}});
  EXPECT_FALSE(cPNGwriter().SavePNG(dib, u"", out));
  win::resetLibraryMapForTests();
  EXPECT_TRUE(cPNGwriter().SavePNG(dib, u"", out));
}

} // namespace

namespace {

// Real pictures read by our reader and written again: libpng and pngcheck take the result, and its
// pixels are the ones read.
TEST(PngWriter, RewritesRealPicturesExactly) {
  win::setGdiplusPresentForTests(false);
  const char* files[] = {"basn0g01", "basn0g08", "basn2c08", "basn3p08", "basn4a08",
                         "basn6a08", "basi6a16", "tbrn2c08", "tbbn3p08", "tp1n3p08"};
  for (const char* name : files) {
    SCOPED_TRACE(name);
    const Bytes original = readFile(std::filesystem::path(SMS_SOURCE_DIR) / "tests/data/png" /
                                    (std::string(name) + ".png"));
    // The length must exceed the 8-byte PNG signature, so a missing or empty file fails here.
    ASSERT_GT(original.size(), 8u) << "test file missing";
    c32bppDIB dib;
    // The return value is ignored; success is judged by the DIB handle.
    imaging::cPNGparser().LoadStream(original, dib, 0, std::int32_t(original.size()));
    ASSERT_NE(dib.Handle(), 0u);
    // Each picture is written with the default setting and with adaptive filtering.
    for (int filter : {0, 6}) {
      const Bytes png = encode(dib, filter);
      expectSamePixels(dib, decodeWithLibpng(png));
      std::string report;
      EXPECT_TRUE(pngcheckAccepts(png, report)) << report;
    }
  }
  win::setGdiplusPresentForTests(true);
}

} // namespace
