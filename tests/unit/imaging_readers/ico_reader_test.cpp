// The icon and cursor reader: the directory checks, the choice of entry, every entry depth with
// its mask, PNG entries; against Qt's icon reader on built and ImageMagick-made files.
#include "icon_builder.h"
#include "imaging/codecs/ico_reader.h"

namespace {
using namespace readers_test;
using imaging::c32bppDIB;

// The picture an entry must give: Qt's reading of it, except for 24- and 32-bit bitmap entries:
// Qt ignores the mask of the former and loses the straight colours of the latter to its own
// premultiplication, so their reference is the picture the builder wrote.
QImage referenceOf(const Bytes& ico, const std::vector<IconEntry>& entries, std::size_t i,
                   const char* format = "ico") {
  const IconEntry& e = entries[i];
  // Entries of 24 or more bits that are not PNG take builtPicture; every other entry passes its
  // position i to qtDecode as the image index, so entries must stay in the order iconData wrote
  // them.
  return e.bits >= 24 && !e.png ? builtPicture(e) : qtDecode(ico, int(i), format);
}

// What one load returned, with the DIB's size, type and alpha flag read back afterwards, even when
// the load failed.
struct Picked {
  bool result = false;
  int width = 0, height = 0, type = 0;
  bool alpha = false;
};

// Runs a fresh cICOparser over the whole buffer, from offset 0 for its full length, asking for a
// square size by size entry at the given depth.
Picked loadIcon(const Bytes& ico, int size, int depth, c32bppDIB& dib) {
  Picked p;
  p.result =
      imaging::cICOparser().LoadStream(ico, size, size, &dib, 0, std::int32_t(ico.size()), depth);
  p.width = dib.Width();
  p.height = dib.Height();
  p.type = dib.ImageType();
  p.alpha = dib.Alpha();
  return p;
}

class IcoReader : public WithoutGdiplus {};

// One entry of each kind, each asked for by its own size and depth, against Qt's reading of it.
TEST_F(IcoReader, EveryDepthAndPngEntryMatchesQt) {
  // Each entry has its own size, so asking for an entry's width and bits can only be answered by
  // that entry.
  const std::vector<IconEntry> entries = {
      {.width = 16, .height = 16, .bits = 1},  {.width = 32, .height = 32, .bits = 4},
      {.width = 48, .height = 48, .bits = 8},  {.width = 64, .height = 64, .bits = 24},
      {.width = 80, .height = 80, .bits = 32}, {.width = 96, .height = 96, .bits = 32, .png = true},
  };
  const Bytes ico = iconData(entries);
  // The expected ImageType of each entry, in the same order: the 1- to 24-bit bitmap entries share
  // one type, while the 32-bit bitmap and the PNG entry each have their own.
  const int types[] = {3, 3, 3, 3, 8, 11};
  for (std::size_t i = 0; i < entries.size(); ++i) {
    SCOPED_TRACE(i);
    c32bppDIB dib;
    const Picked p = loadIcon(ico, entries[i].width, entries[i].bits, dib);
    EXPECT_TRUE(p.result);
    EXPECT_EQ(p.type, types[i]);
    // Every entry reports alpha: the masked depths get transparent pixels from the builder's mask
    // pattern, and the 32-bit and PNG entries carry varying alpha of their own.
    EXPECT_TRUE(p.alpha);
    EXPECT_TRUE(matchesReference(dib, referenceOf(ico, entries, i)));
    // The whole chain picks the same entry.
    c32bppDIB chain;
    // The same wanted size and depth go through c32bppDIB's whole loading chain, and matching the
    // same reference shows that the chain reaches the same entry.
    ASSERT_TRUE(chain.LoadPicture_Stream(ico, entries[i].width, entries[i].width, 0, 0, false,
                                         entries[i].bits));
    EXPECT_TRUE(matchesReference(chain, referenceOf(ico, entries, i)));
  }
}

TEST_F(IcoReader, CursorsTakeTheCursorTypes) {
  const IconEntry entry{.width = 16, .height = 16, .bits = 32};
  // iconData's type 2 makes cursor data: an 8-bit masked entry here and a 32-bit entry with its
  // own alpha below.
  const Bytes masked = iconData({{.width = 16, .height = 16, .bits = 8}}, 2);
  const Bytes alpha = iconData({entry}, 2);
  c32bppDIB a, b;
  EXPECT_EQ(loadIcon(masked, 16, 8, a).type, 5);
  EXPECT_TRUE(matchesReference(a, qtDecode(masked, 0, "cur")));
  EXPECT_EQ(loadIcon(alpha, 16, 32, b).type, 12);
  // The 32-bit cursor is compared with the builder's picture, just as referenceOf does for 32-bit
  // icon entries.
  EXPECT_TRUE(matchesReference(b, builtPicture(entry)));
}

TEST_F(IcoReader, ImageMagickFilesGiveTheEntryOfEachSize) {
  const Bytes ico = readData("ico/multi.ico");
  struct Case {
    int size, type;
    QImage reference;
  };
  // The 16 and 48 entries expect the same type as the 32-bit bitmap entry above and are checked
  // against stored PAM pictures, while the 32 and 256 entries are checked against Qt's reading of
  // images 1 and 3.
  const Case cases[] = {{16, 8, pamReference("ico/multi-16.pam")},
                        {32, 3, qtDecode(ico, 1, "ico")},
                        {48, 8, pamReference("ico/multi-48.pam")},
                        {256, 11, qtDecode(ico, 3, "ico")}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    c32bppDIB dib;
    // No depth is given, so only the wanted size decides which entry is loaded.
    ASSERT_TRUE(dib.LoadPicture_Stream(ico, c.size, c.size));
    EXPECT_EQ(dib.ImageType(), c.type);
    EXPECT_TRUE(matchesReference(dib, c.reference));
  }
  const Bytes cur = readData("ico/pointer.cur");
  c32bppDIB pointer;
  // The cursor is loaded with no wanted size at all.
  ASSERT_TRUE(pointer.LoadPicture_Stream(cur));
  EXPECT_EQ(pointer.ImageType(), 12);
  EXPECT_TRUE(matchesReference(pointer, pamReference("ico/pointer.pam")));
}

TEST_F(IcoReader, BestEntryChoice) {
  using E = IconEntry;
  struct Case {
    const char* name;
    std::vector<IconEntry> entries;
    int size, depth;
    // The seed tells apart entries of equal width, so that the expected entry can be found in the
    // list.
    int width, seed; // of the entry that must be picked
  };
  // Traces: wanting 32 at depth 32 from 16/4, 32/8 and 48/32 gives the 32/8 entry, because size
  // outranks depth. A 34x31 entry listed first wins over an exact 32x32. Two equal 16x16 entries
  // give the later one. 16/4 beats 8/32 when nothing reaches 32. A wanted size of 0 picks the 32
  // entry over the 48.
  const Case cases[] = {
      {"nearest larger or equal wins over depth",
       {E{.width = 16, .height = 16, .bits = 4}, E{.width = 32, .height = 32, .bits = 8, .seed = 1},
        E{.width = 48, .height = 48, .bits = 32}},
       32,
       32,
       32,
       1},
      {"exact size and depth",
       {E{.width = 16, .height = 16, .bits = 4}, E{.width = 48, .height = 48, .bits = 32},
        E{.width = 32, .height = 32, .bits = 8, .seed = 1}},
       32,
       8,
       32,
       1},
      {"parts that cancel out pick at once",
       {E{.width = 34, .height = 31, .bits = 32, .seed = 1},
        E{.width = 32, .height = 32, .bits = 32}},
       32,
       32,
       34,
       1},
      {"only smaller entries: ties go to the higher number",
       {E{.width = 16, .height = 16, .bits = 32},
        E{.width = 16, .height = 16, .bits = 32, .seed = 1}},
       32,
       32,
       16,
       1},
      {"only smaller entries: the largest, whatever its depth",
       {E{.width = 16, .height = 16, .bits = 4, .seed = 1}, E{.width = 8, .height = 8, .bits = 32}},
       32,
       32,
       16,
       1},
      {"no wanted size means 32",
       {E{.width = 48, .height = 48, .bits = 32},
        E{.width = 32, .height = 32, .bits = 32, .seed = 1}},
       0,
       32,
       32,
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes ico = iconData(c.entries);
    c32bppDIB dib;
    EXPECT_TRUE(loadIcon(ico, c.size, c.depth, dib).result);
    // Asserting the width first keeps the search below on an entry that exists in every case.
    ASSERT_EQ(dib.Width(), c.width);
    std::size_t wanted = 0;
    // Stops at the first entry with the expected width and seed; that entry's index chooses the
    // reference.
    while (c.entries[wanted].width != c.width || c.entries[wanted].seed != c.seed)
      ++wanted;
    EXPECT_TRUE(matchesReference(dib, referenceOf(ico, c.entries, wanted)));
  }
}

TEST_F(IcoReader, DirectoryWithoutHostDescribesEveryEntry) {
  // directoryBits 0 leaves the directory's bit count empty for the first two entries, so their
  // depth has to come from their image data.
  const Bytes ico =
      iconData({{.width = 256, .height = 256, .bits = 32, .png = true, .directoryBits = 0},
                {.width = 16, .height = 16, .bits = 4, .directoryBits = 0},
                {.width = 24, .height = 24, .bits = 24}});
  const Bytes before = ico;
  imaging::cICOparser reader;
  // With no DIB to fill, the reader only parses the directory, and the call still reports success.
  ASSERT_TRUE(reader.LoadStream(ico, 32, 32, nullptr, 0, 0, 32));
  // Parsing must not write to the caller's bytes.
  EXPECT_EQ(ico, before);
  ASSERT_EQ(reader.IconCount(), 3);
  // Entry numbers start at 1: Width(1) is the first entry, the 256 PNG.
  EXPECT_EQ(reader.Width(1), 256);
  EXPECT_EQ(reader.Height(1), 256);
  EXPECT_EQ(reader.bitDepth(1), 32); // from IHDR: 8-bit RGBA
  EXPECT_TRUE(reader.IsIconPNG(1));
  EXPECT_EQ(reader.bitDepth(2), 4); // from the bitmap header
  EXPECT_FALSE(reader.IsIconPNG(2));
  EXPECT_EQ(reader.Width(3), 24);
  // The third entry keeps its directory bit count of 24.
  EXPECT_EQ(reader.bitDepth(3), 24);
}

TEST_F(IcoReader, PngEntryDepthFromItsHeader) {
  struct Case {
    QImage::Format format;
    int depth;
  };
  for (const Case& c : {Case{QImage::Format_ARGB32, 32}, Case{QImage::Format_RGB32, 24}}) {
    IconEntry e{.width = 16, .height = 16, .png = true, .directoryBits = 0};
    Bytes ico = iconData({e});
    // The Format_RGB32 copy has no alpha channel, and the expected depth drops from 32 to 24 with
    // it.
    const Bytes png = pngOf(pngPicture(16, 16, 0).convertToFormat(c.format));
    // Keeps the 6-byte header and the single 16-byte directory entry, 22 bytes, and appends the
    // new PNG in place of the old image.
    ico.resize(22);
    // Byte 14 is 6 + 8, the directory entry's image-size field, which must match the new PNG's
    // length.
    put32(ico, 14, std::uint32_t(png.size()));
    ico.insert(ico.end(), png.begin(), png.end());
    imaging::cICOparser reader;
    ASSERT_TRUE(reader.LoadStream(ico, 16, 16, nullptr, 0, 0, 32));
    EXPECT_EQ(reader.bitDepth(1), c.depth);
  }
  // A 4-bit palette PNG, written byte by byte: IHDR's depth is the answer.
  Bytes ico = iconData({{.width = 16, .height = 16, .png = true, .directoryBits = 0}});
  // The PNG starts at 22; after its 8-byte signature, the chunk length and type, and IHDR's width
  // and height, 24 bytes in, comes the bit depth, with the colour type at 25.
  ico[22 + 24] = 4; // bit depth
  ico[22 + 25] = 3; // palette
  imaging::cICOparser reader;
  ASSERT_TRUE(reader.LoadStream(ico, 16, 16, nullptr, 0, 0, 32));
  EXPECT_EQ(reader.bitDepth(1), 4);
}

TEST_F(IcoReader, MaskAndAlphaRules) {
  struct Case {
    const char* name;
    IconEntry entry;
    int type;
    bool alpha;
    std::uint32_t everyPixelAlpha; // 256: varies
  };
  // The cases cover both ways the mask can decide. A 24-bit entry with no mask bits is fully
  // opaque and has no alpha flag. An 8-bit entry with every mask bit set is fully transparent. At
  // 32 bits the entry's own alpha wins over the mask in both directions.
  const Case cases[] = {
      {"24 bits, mask all clear", {.bits = 24, .maskNone = true}, 3, false, 255},
      {"8 bits, mask all set", {.bits = 8, .maskAll = true}, 3, true, 0},
      {"32 bits, alpha all 0, mask clear", {.bits = 32, .maskNone = true, .alpha = 0}, 8, true, 0},
      {"32 bits, alpha all 255, mask set",
       {.bits = 32, .maskAll = true, .alpha = 255},
       8,
       true,
       255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c32bppDIB dib;
    // IconEntry defaults to 16x16, and the entry is asked for at its own depth.
    const Picked p = loadIcon(iconData({c.entry}), 16, c.entry.bits, dib);
    EXPECT_EQ(p.type, c.type);
    EXPECT_EQ(p.alpha, c.alpha);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        const std::uint32_t px = pixelAt(dib, x, y);
        // The top byte of each pixel is its alpha.
        ASSERT_EQ(px >> 24, c.everyPixelAlpha);
        if (c.everyPixelAlpha == 0) {
          // A fully transparent pixel must be zero in every channel, not only in alpha.
          ASSERT_EQ(px, 0u);
        }
      }
  }
}

TEST_F(IcoReader, IconInsideALargerArray) {
  const Bytes ico = iconData({{.width = 16, .height = 16, .bits = 8}});
  // The 0x11 filler before the icon would give a nonzero reserved field, a case the next test
  // refuses, so success shows that the reader starts at the given offset of 100.
  Bytes big(100, 0x11);
  big.insert(big.end(), ico.begin(), ico.end());
  big.resize(big.size() + 40, 0x11);
  c32bppDIB dib;
  EXPECT_TRUE(
      imaging::cICOparser().LoadStream(big, 16, 16, &dib, 100, std::int32_t(ico.size()), 8));
  // The reference is decoded from the icon bytes alone, without the filler.
  EXPECT_TRUE(matchesReference(dib, qtDecode(ico, 0, "ico")));
}

TEST_F(IcoReader, BadDirectoriesAreRefusedAndLeaveTheHost) {
  const Bytes good =
      iconData({{.width = 16, .height = 16, .bits = 8}, {.width = 32, .height = 32, .bits = 4}});
  // Each case edits one field of a fresh copy of the good two-entry file.
  const auto edited16 = [&](std::size_t at, std::uint16_t v) {
    Bytes b = good;
    put16(b, at, v);
    return b;
  };
  const auto edited32 = [&](std::size_t at, std::uint32_t v) {
    Bytes b = good;
    put32(b, at, v);
    return b;
  };
  // The directory follows the 6-byte header, with 16 bytes per entry.
  const std::size_t second = 6 + 16; // the second directory entry
  // Reads the second entry's image offset from its low two bytes: 6 + 2 * 16 = 38 for the
  // directory, plus the first entry's 40 + 1024 + 256 + 64 = 1384 bytes, gives 1422, which fits.
  const std::uint32_t secondOffset = std::uint32_t(good[second + 12] | (good[second + 13] << 8));
  struct Case {
    const char* name;
    Bytes ico;
    bool platformRefuses = true; // the platform loader, next in the chain, sees lying data too
  };
  // The directory entry has its bit count at 6, its size at 8 and its offset at 12. The image has
  // its header size at 0 and its bit count at 14. The short-data case gives 168 bytes, while the
  // 4-bit 32x32 entry needs 40 + 64 + 512 + 128 = 744.
  const Case cases[] = {
      {"type 0", edited16(2, 0), false},
      {"type 3", edited16(2, 3)},
      {"reserved not 0", edited16(0, 1)},
      {"count 0", edited16(4, 0)},
      {"more entries than the data hold", edited16(4, 5000)},
      {"fewer than 6 bytes", Bytes(good.begin(), good.begin() + 5)},
      {"resource sizes beyond the data", edited32(second + 8, 0x7FFFFFFF)},
      {"image offset beyond the data", edited32(second + 12, 0xFFFFFF00u)},
      {"image data too short for the mask", edited32(second + 8, 40 + 64 + 16 * 4), false},
      {"header size beyond the entry", edited32(secondOffset, 5000), false},
      {"no bit count anywhere",
       [&] {
         Bytes b = edited16(second + 6, 0);
         put16(b, secondOffset + 14, 0);
         return b;
       }(),
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c32bppDIB dib;
    // A 3x3 host beforehand shows whether a refused load left it untouched.
    ASSERT_TRUE(dib.InitializeDIB(3, 3));
    EXPECT_FALSE(
        imaging::cICOparser().LoadStream(c.ico, 16, 16, &dib, 0, std::int32_t(c.ico.size()), 32));
    EXPECT_EQ(dib.Width(), 3);
    // Only cases left marked true also expect the whole chain to refuse.
    if (c.platformRefuses) {
      c32bppDIB chain;
      EXPECT_FALSE(chain.LoadPicture_Stream(c.ico));
    }
  }
}

// Every cut of an icon loads nothing, or (a cut of unused bytes only) the whole picture.
TEST_F(IcoReader, CutFilesNeverGivePaddedPictures) {
  const Bytes ico = iconData({{.width = 16, .height = 16, .bits = 4},
                              {.width = 32, .height = 32, .bits = 32, .png = true},
                              {.width = 24, .height = 24, .bits = 32}});
  for (int wanted : {16, 24, 32}) {
    // Maps each wanted size to its entry's position in the file: 16 to 0, 32 to 1 and 24 to 2.
    const QImage reference = qtDecode(ico, wanted == 16 ? 0 : wanted == 32 ? 1 : 2, "ico");
    // The header and three directory entries take 6 + 48 = 54 bytes, so every cut from 57 on keeps
    // the whole directory.
    for (std::size_t n = 57; n < ico.size(); ++n) {
      const Bytes cut(ico.begin(), ico.begin() + std::ptrdiff_t(n));
      c32bppDIB dib;
      // A cut may fail to load, but any load that succeeds must give the full, unpadded picture.
      if (dib.LoadPicture_Stream(cut, wanted, wanted)) {
        EXPECT_TRUE(matchesReference(dib, reference)) << "cut at " << n;
      }
    }
  }
}

// An icon loaded with its source bytes kept tells the sizes of every image of the file.
TEST_F(IcoReader, KeptIconFileTellsEverySize) {
  imaging::c32bppDIB dib;
  // The final true keeps the source bytes, which SourceIconSizes needs for its answer.
  ASSERT_TRUE(dib.LoadPicture_Stream(readData("ico/multi.ico"), 32, 32, 0, 0, true));
  std::vector<imaging::IconSize> sizes;
  ASSERT_EQ(dib.SourceIconSizes(sizes), 4);
  const std::vector<imaging::IconSize> expected = {
      {16, 16, 32, -1}, {32, 32, 4, 16}, {48, 48, 32, -1}, {256, 256, 32, -1}};
  EXPECT_EQ(sizes, expected);
}

} // namespace
