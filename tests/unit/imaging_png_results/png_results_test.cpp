// The PNG reader's account of each load: one parser object loads any sequence of pictures as if
// each were its first, and every refusal says why, here and in image-probe's one line.
#include "imaging/codecs/png_reader.h"
#include "imaging/dib/c32bpp_dib.h"
#include "unit/imaging/png_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {
using namespace png_test;
using imaging::c32bppDIB;
using imaging::cPNGparser;
using imaging::PngResult;

class PngResults : public ::testing::TestWithParam<bool> {
protected:
  OwnReaderPath path_{GetParam()};
};

// A 3 x 1 palette image with two entries and a transparent first index.
Bytes paletteImage() {
  return png({ihdr(3, 1, 8, 3), chunk("PLTE", {255, 0, 0, 0, 0, 255}), chunk("tRNS", {0}),
              idat(rows({{0, 1, 1}})), iend()});
}

// A 3 x 1 grey image whose levels lie beyond any two-entry palette.
Bytes greyImage() {
  return png({ihdr(3, 1, 8, 0), idat(rows({{7, 100, 200}})), iend()});
}

TEST_P(PngResults, OneParserLoadsEachPictureAsItsFirst) {
  cPNGparser parser;
  c32bppDIB palette, grey, damaged, again;
  ASSERT_TRUE(parser.LoadStream(paletteImage(), palette, 0, int(paletteImage().size())));
  ASSERT_NE(palette.Handle(), 0u);
  EXPECT_TRUE(palette.Alpha());

  // Neither the palette nor the transparency of the last picture carries over.
  const Bytes g = greyImage();
  ASSERT_TRUE(parser.LoadStream(g, grey, 0, int(g.size())));
  EXPECT_EQ(parser.result(), PngResult::decoded);
  ASSERT_NE(grey.Handle(), 0u);
  EXPECT_FALSE(grey.Alpha());
  const std::uint8_t* px = grey.BitsPointer();
  for (int x = 0; x < 3; ++x) {
    const std::uint8_t level = Bytes{7, 100, 200}[std::size_t(x)];
    EXPECT_EQ(px[4 * x], level);
    EXPECT_EQ(px[4 * x + 2], level);
    EXPECT_EQ(px[4 * x + 3], 255);
  }

  // Nor does a refusal: the next load starts clean.
  const Bytes cut(g.begin(), g.end() - 5);
  EXPECT_TRUE(parser.LoadStream(cut, damaged, 0, int(cut.size())));
  EXPECT_EQ(parser.result(), PngResult::chunkOutsideData);
  ASSERT_TRUE(parser.LoadStream(g, again, 0, int(g.size())));
  EXPECT_EQ(parser.result(), PngResult::decoded);
  EXPECT_NE(again.Handle(), 0u);
}

TEST_P(PngResults, EachRefusalSaysWhy) {
  const Bytes good = rows({{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}});
  const Bytes z = zlibOf(good);
  Bytes filtered = adam7({{1, 2, 3}, {4, 5, 6}}, 3);
  filtered[0] = 5;
  Bytes longer = good;
  longer.insert(longer.end(), good.begin(), good.end());
  const struct {
    const char* name;
    Bytes data;
    PngResult result;
  } cases[] = {
      {"not a PNG", Bytes(64, 'a'), PngResult::notPng},
      {"the data end before IEND", png({ihdr(2, 2, 8, 2), chunk("IDAT", z)}),
       PngResult::chunkOutsideData},
      {"colour type 5", png({ihdr(2, 2, 8, 5), chunk("IDAT", z), iend()}), PngResult::badHeader},
      {"palette of 4 bytes",
       png({ihdr(2, 2, 8, 3), chunk("PLTE", {1, 2, 3, 4}), chunk("IDAT", z), iend()}),
       PngResult::badPalette},
      {"no IDAT", png({ihdr(2, 2, 8, 2), iend()}), PngResult::noImageData},
      {"no IHDR", png({chunk("IDAT", z), iend()}), PngResult::noHeader},
      {"more than the rows", png({ihdr(2, 2, 8, 2), idat(longer), iend()}),
       PngResult::decompressionFailed},
      {"interlaced row with filter 5", png({ihdr(1, 2, 8, 2, 1), idat(filtered), iend()}),
       PngResult::unknownFilter},
      {"index 2 of two entries",
       png({ihdr(2, 1, 8, 3), chunk("PLTE", {1, 2, 3, 4, 5, 6}), idat(rows({{1, 2}})), iend()}),
       PngResult::paletteIndexOutOfRange},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c32bppDIB dib;
    cPNGparser parser;
    EXPECT_EQ(parser.LoadStream(c.data, dib, 0, int(c.data.size())), c.result != PngResult::notPng);
    EXPECT_EQ(parser.result(), c.result) << imaging::describe(parser.result());
    EXPECT_EQ(dib.Handle(), 0u);
  }
  // Chunk CRCs are tested only where zlib computes them.
  const Bytes badCrc = png({ihdr(2, 2, 8, 2), chunk("IDAT", z, 12345), iend()});
  c32bppDIB dib;
  cPNGparser parser;
  parser.LoadStream(badCrc, dib, 0, int(badCrc.size()));
  EXPECT_EQ(parser.result(), GetParam() ? PngResult::badCrc : PngResult::decoded);
}

// A complete zlib stream that holds fewer bytes than the rows: the missing bytes count as zero
// and every row is undone and converted, with zlib and with the built-in decoder alike.
TEST_P(PngResults, ShortStreamDecodesWithTheMissingBytesZero) {
  const Bytes rgb = rows({{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}});
  // Row 0 whole; row 1 with Sub, its first pixel given and the second missing (Sub repeats it).
  Bytes subCut = rgb;
  subCut[7] = 1;
  subCut.resize(7 + 1 + 3);
  const Bytes rgba = rows({{10, 20, 30, 255, 40, 50, 60, 128}, {1, 2, 3, 4, 5, 6, 7, 8}});
  const struct {
    const char* name;
    Bytes data;
    std::vector<std::uint32_t> pixels; // 0xAARRGGBB, top row first
  } cases[] = {
      {"RGB, one row of two",
       png({ihdr(2, 2, 8, 2), idat(Bytes(rgb.begin(), rgb.begin() + 7)), iend()}),
       {0xFF010203, 0xFF040506, 0xFF000000, 0xFF000000}},
      {"RGB, Sub row cut after its first pixel",
       png({ihdr(2, 2, 8, 2), idat(subCut), iend()}),
       {0xFF010203, 0xFF040506, 0xFF070809, 0xFF070809}},
      {"RGBA, only the first pixel",
       png({ihdr(2, 2, 8, 6), idat(Bytes(rgba.begin(), rgba.begin() + 5)), iend()}),
       {0xFF0A141E, 0, 0, 0}},
      {"RGB, empty stream",
       png({ihdr(2, 2, 8, 2), idat({}), iend()}),
       {0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c32bppDIB dib;
    cPNGparser parser;
    EXPECT_TRUE(parser.LoadStream(c.data, dib, 0, int(c.data.size())));
    EXPECT_EQ(parser.result(), PngResult::decoded) << imaging::describe(parser.result());
    ASSERT_NE(dib.Handle(), 0u);
    ASSERT_EQ(dib.Width(), 2);
    ASSERT_EQ(dib.Height(), 2);
    for (int i = 0; i < 4; ++i) {
      const std::uint8_t* p = dib.BitsPointer() + (std::size_t(1 - i / 2) * 2 + i % 2) * 4;
      const std::uint32_t v =
          std::uint32_t(p[3]) << 24 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
      EXPECT_EQ(v, c.pixels[std::size_t(i)]) << "pixel " << i;
    }
  }
}

// However far the stream falls short of the rows: a 200 x 200 RGB picture whose complete stream
// of about a hundred bytes holds only its first 10 rows decodes, the other rows zero.
TEST_P(PngResults, ShortStreamOfAFewRowsOfALargePictureDecodes) {
  constexpr int kSide = 200, kGiven = 10;
  std::vector<Bytes> given;
  for (int y = 0; y < kGiven; ++y)
    for (Bytes& row = given.emplace_back(); row.size() < kSide * 3;)
      row.insert(row.end(), {std::uint8_t(10 + y * 20), 50, 200});
  const Bytes z = zlibOf(rows(given));
  ASSERT_LT(z.size(), 120u);
  const Bytes data = png({ihdr(kSide, kSide, 8, 2), chunk("IDAT", z), iend()});
  c32bppDIB dib;
  cPNGparser parser;
  EXPECT_TRUE(parser.LoadStream(data, dib, 0, int(data.size())));
  EXPECT_EQ(parser.result(), PngResult::decoded) << imaging::describe(parser.result());
  ASSERT_NE(dib.Handle(), 0u);
  ASSERT_EQ(dib.Width(), kSide);
  ASSERT_EQ(dib.Height(), kSide);
  int wrong = 0;
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      const std::uint8_t* p = dib.BitsPointer() + (std::size_t(kSide - 1 - y) * kSide + x) * 4;
      const Bytes want =
          y < kGiven ? Bytes{200, 50, std::uint8_t(10 + y * 20), 255} : Bytes{0, 0, 0, 255};
      wrong += !std::equal(want.begin(), want.end(), p);
    }
  EXPECT_EQ(wrong, 0);
}

TEST(PngResultTexts, EveryResultHasItsOwnText) {
  std::set<std::string> texts;
  for (int r = int(PngResult::decoded); r <= int(PngResult::outOfMemory); ++r)
    EXPECT_TRUE(texts.insert(imaging::describe(PngResult(r))).second) << r;
}

TEST(PngResultTexts, ImageProbeNamesWhyAPngWasRefused) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("png_results_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string input = (dir / "cut.png").string(), output = (dir / "o.pam").string();
  const Bytes data = png({ihdr(2, 2, 8, 2), idat(rows({{1, 2, 3, 4, 5, 6}, {7, 8, 9, 1, 2, 3}}))});
  std::ofstream(input, std::ios::binary)
      .write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
  const std::string command =
      std::string(IMAGE_PROBE_PATH) + " --no-gdiplus '" + input + "' '" + output + "' 2>/dev/null";
  std::FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string line;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe))
    line += buffer;
  const int status = pclose(pipe);
  std::filesystem::remove_all(dir);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
  EXPECT_EQ(line, "cannot load " + input + ": a chunk runs past the end of the data\n");
}

INSTANTIATE_TEST_SUITE_P(Zlib, PngResults, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "WithZlib" : "OwnDeflate"; });

} // namespace
