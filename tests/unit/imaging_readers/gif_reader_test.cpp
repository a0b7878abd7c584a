// The GIF reader: ImageMagick's files against Qt's GIF reader, and the block walk on edited files.
#include "imaging/codecs/bmp_reader.h"
#include "imaging/codecs/gif_reader.h"
#include "imaging/gdiplus/c_gdiplus.h"
#include "readers_support.h"

#include <algorithm>
#include <cstring>

namespace {
using namespace readers_test;
using imaging::c32bppDIB;

// Where the blocks of a GIF stand.
struct GifLayout {
  std::size_t headerLength = 13;
  std::vector<std::size_t> controls; // graphic control extensions before the first image
  std::size_t descriptor = 0;
};

GifLayout layoutOf(const Bytes& gif) {
  GifLayout l;
  if (gif[10] & 0x80)
    l.headerLength += 3u << ((gif[10] & 7) + 1);
  std::size_t pos = l.headerLength;
  while (gif.at(pos) == 0x21) {
    if (gif.at(pos + 1) == 0xF9)
      l.controls.push_back(pos);
    pos += 2;
    while (gif.at(pos) != 0)
      pos += 1 + gif[pos];
    ++pos;
  }
  l.descriptor = pos;
  return l;
}

// The same GIF with its global colour table moved into the first image as a local table.
Bytes withLocalTable(const Bytes& gif) {
  const GifLayout l = layoutOf(gif);
  const Bytes table(gif.begin() + 13, gif.begin() + std::ptrdiff_t(l.headerLength));
  Bytes out(gif.begin(), gif.begin() + 13);
  out[10] &= 0x7F;
  out.insert(out.end(), gif.begin() + std::ptrdiff_t(l.headerLength),
             gif.begin() + std::ptrdiff_t(l.descriptor + 10));
  out.back() = std::uint8_t((out.back() & 0x40) | 0x80 | (gif[10] & 7));
  out.insert(out.end(), table.begin(), table.end());
  out.insert(out.end(), gif.begin() + std::ptrdiff_t(l.descriptor + 10), gif.end());
  return out;
}

struct Loaded {
  bool taken = false;
  bool picture = false;
};

Loaded gifReader(const Bytes& gif, c32bppDIB& dib) {
  const bool taken = imaging::cGIFparser().LoadStream(gif, dib, 0, std::int32_t(gif.size()));
  return {taken, dib.Handle() != 0};
}

class GifReader : public WithoutGdiplus {};

TEST_F(GifReader, FilesMatchQtPixelForPixel) {
  struct Case {
    const char* file;
    bool alpha;
  };
  for (const Case& c : {Case{"gif/opaque87.gif", false}, Case{"gif/opaque89.gif", false},
                        Case{"gif/interlaced.gif", false}, Case{"gif/transparent.gif", true},
                        Case{"gif/frames.gif", false}}) {
    SCOPED_TRACE(c.file);
    const Bytes gif = readData(c.file);
    c32bppDIB dib;
    ASSERT_TRUE(dib.LoadPicture_Stream(gif));
    EXPECT_EQ(dib.ImageType(), 9);
    EXPECT_EQ(dib.Alpha(), c.alpha);
    EXPECT_TRUE(matchesReference(dib, qtDecode(gif)));
  }
}

TEST_F(GifReader, FirstImageOffTheScreenOriginHasItsOwnSizeAndContent) {
  const Bytes gif = readData("gif/offset.gif");
  c32bppDIB dib;
  ASSERT_TRUE(dib.LoadPicture_Stream(gif));
  EXPECT_TRUE(matchesReference(dib, qtDecode(gif).copy(5, 7, 10, 6)));
}

// The logical screen plays no part: an image reaching past it, or a screen smaller than the
// image, gives the image at its own size and content.
TEST_F(GifReader, FirstImagePastTheScreenLoadsAtItsOwnSize) {
  const Bytes gif = readData("gif/opaque89.gif");
  const GifLayout l = layoutOf(gif);
  Bytes pastRight = gif;
  put16(pastRight, l.descriptor + 1, 3); // 3 + 24 columns on a screen of 24
  put16(pastRight, l.descriptor + 3, 20);
  Bytes tinyScreen = gif;
  put16(tinyScreen, 6, 1);
  put16(tinyScreen, 8, 1);
  for (const Bytes& bytes : {pastRight, tinyScreen}) {
    c32bppDIB dib;
    const Loaded loaded = gifReader(bytes, dib);
    EXPECT_TRUE(loaded.taken);
    ASSERT_TRUE(loaded.picture);
    EXPECT_EQ(dib.Width(), 24);
    EXPECT_TRUE(matchesReference(dib, qtDecode(gif)));
  }
}

// GIF data that reach the platform's decoders whole (the bitmap reader's hand-on to the picture
// loader, the GDI+ stand-in), with a first image that has a colour table of its own: every pixel
// its codes do not set (the screen around it, the rest of an image cut short) is the background
// entry on every load, and a whole image is the same as with the global table alone.
TEST_F(GifReader, PixelsAnImageWithItsOwnTableLeavesAreTheBackgroundOnEveryLoad) {
  const Bytes own = readData("gif/offset-own-table.gif");
  const Bytes global = readData("gif/offset.gif");
  ASSERT_FALSE(own.empty());
  // The same with the image's codes cut to their first three bytes.
  const std::size_t codes =
      layoutOf(own).descriptor + 10 + (3u << ((own[layoutOf(own).descriptor + 9] & 7) + 1));
  Bytes cut(own.begin(), own.begin() + std::ptrdiff_t(codes + 1));
  cut.insert(cut.end(), {3, own[codes + 2], own[codes + 3], own[codes + 4], 0, 0x3B});
  const QRect image(5, 7, 10, 6);
  const std::uint32_t background = 0xFF32322Bu; // entry 0 of the table
  auto load = [](const Bytes& gif, bool gdiplus, c32bppDIB& dib) {
    if (!gdiplus)
      return imaging::cBMPparser().LoadStream(gif, dib, 0, std::int32_t(gif.size()));
    win::setGdiplusPresentForTests(true);
    const bool loaded = imaging::cGDIPlus().LoadImageGDIplus(u"", gif, dib, 0);
    win::setGdiplusPresentForTests(false);
    return loaded;
  };
  for (const bool gdiplus : {false, true}) {
    c32bppDIB reference;
    ASSERT_TRUE(load(global, gdiplus, reference));
    for (const bool whole : {true, false}) {
      SCOPED_TRACE(std::string(gdiplus ? "GDI+" : "picture loader") +
                   (whole ? ", whole" : ", cut"));
      std::vector<std::uint32_t> first;
      for (int round = 0; round < 3; ++round) {
        scribbleHeap(round);
        c32bppDIB dib;
        ASSERT_TRUE(load(whole ? own : cut, gdiplus, dib));
        ASSERT_EQ(dib.Width(), 40);
        ASSERT_EQ(dib.Height(), 30);
        std::vector<std::uint32_t> pixels;
        for (int y = 0; y < 30; ++y)
          for (int x = 0; x < 40; ++x) {
            pixels.push_back(pixelAt(dib, x, y));
            if (!image.contains(x, y))
              ASSERT_EQ(pixels.back(), background) << "load " << round << " at " << x << "," << y;
            else if (whole)
              ASSERT_EQ(pixels.back(), pixelAt(reference, x, y))
                  << "load " << round << " at " << x << "," << y;
          }
        if (round == 0)
          first = pixels;
        EXPECT_EQ(pixels, first) << "load " << round;
      }
      if (!whole) // a row of the image past its three bytes of codes
        EXPECT_EQ(first[std::size_t(12 * 40 + 10)], background);
    }
  }
}

TEST_F(GifReader, EditedFilesKeepTheirPicture) {
  const Bytes transparent = readData("gif/transparent.gif");
  const Bytes opaque = readData("gif/opaque89.gif");
  const std::size_t control = layoutOf(transparent).controls.at(0);

  Bytes capitals = opaque;
  std::memcpy(capitals.data(), "GIF89A", 6);
  Bytes zeros = transparent;
  zeros.insert(zeros.begin() + std::ptrdiff_t(control), 5, 0);
  // A later graphic control extension without the transparency flag wins.
  Bytes secondControl = transparent;
  secondControl.insert(secondControl.begin() + std::ptrdiff_t(control + 8),
                       transparent.begin() + std::ptrdiff_t(control),
                       transparent.begin() + std::ptrdiff_t(control + 8));
  secondControl[control + 8 + 3] &= 0xFE;
  Bytes flagCleared = transparent;
  flagCleared[control + 3] &= 0xFE;

  struct Case {
    const char* name;
    Bytes gif;
    Bytes reference;
    bool alpha;
  };
  const Case cases[] = {
      {"signature in capitals", capitals, opaque, false},
      {"zero bytes between blocks", zeros, transparent, true},
      {"local colour table, transparent", withLocalTable(transparent), transparent, true},
      {"local colour table, opaque", withLocalTable(opaque), opaque, false},
      {"second control without transparency", secondControl, flagCleared, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c32bppDIB dib;
    const Loaded l = gifReader(c.gif, dib);
    EXPECT_TRUE(l.taken);
    ASSERT_TRUE(l.picture);
    EXPECT_EQ(dib.Alpha(), c.alpha);
    EXPECT_EQ(dib.ImageType(), 9);
    EXPECT_TRUE(matchesReference(dib, qtDecode(c.reference)));
  }
}

// Blocks after the first image (a comment, a further image, an application extension) are never
// needed; pictures of a few pixels, whose codes are legal however short, load too.
TEST_F(GifReader, ExtensionsAfterTheImageAndTinyImagesLoad) {
  const Bytes opaque87 = readData("gif/opaque87.gif");
  const Bytes transparent = readData("gif/transparent.gif");
  const auto withTail = [](Bytes gif, const Bytes& blocks) {
    gif.pop_back(); // the trailer
    gif.insert(gif.end(), blocks.begin(), blocks.end());
    gif.push_back(0x3B);
    return gif;
  };
  const Bytes comment = {0x21, 0xFE, 5, 'h', 'e', 'l', 'l', 'o', 0};
  const Bytes emptyComment = {0x21, 0xFE, 0};
  const Bytes application = {0x21, 0xFF, 11,  'N', 'E', 'T', 'S', 'C', 'A', 'P',
                             'E',  '2',  '.', '0', 3,   1,   0,   0,   0};
  // 8 x 6 two-colour checkerboard as ImageMagick writes it, and a 1 x 1 picture of one code.
  const Bytes checker87 = {'G',  'I',  'F',  '8', '7', 'a',  8,    0,    6,    0,    0xF0, 0, 0,
                           0x99, 0x99, 0x99, 0,   0,   0,    0x2C, 0,    0,    0,    0,    8, 0,
                           6,    0,    0,    2,   6,   0x84, 0x8F, 0xA9, 0xCB, 0x7D, 5,    0, 0x3B};
  const Bytes dot87 = {'G', 'I',  'F', '8', '7', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0xFF, 0,    0, 0,   0,
                       0,   0x2C, 0,   0,   0,   0,   1, 0, 1, 0, 0,    2, 2, 0x44, 0x01, 0, 0x3B};
  struct Case {
    const char* name;
    Bytes gif;
    Bytes reference;
  };
  const Case cases[] = {
      {"GIF87a, comment after the image", withTail(opaque87, comment), opaque87},
      {"GIF87a, empty comment after the image", withTail(opaque87, emptyComment), opaque87},
      {"GIF89a, application block and comment after the image", withTail(transparent, application),
       transparent},
      {"tiny GIF87a", checker87, checker87},
      {"tiny GIF87a, comment after the image", withTail(checker87, comment), checker87},
      {"one pixel", dot87, dot87},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c32bppDIB dib;
    const Loaded l = gifReader(c.gif, dib);
    EXPECT_TRUE(l.taken);
    ASSERT_TRUE(l.picture);
    EXPECT_TRUE(matchesReference(dib, qtDecode(c.reference)));
    if (c.gif.size() > 56) { // the loading chain takes nothing shorter
      c32bppDIB chained;
      ASSERT_TRUE(chained.LoadPicture_Stream(c.gif));
      EXPECT_TRUE(matchesReference(chained, qtDecode(c.reference)));
    }
  }
}

TEST_F(GifReader, TransparentIndexIsClearAndOtherPixelsOpaque) {
  const Bytes gif = readData("gif/transparent.gif");
  c32bppDIB dib;
  ASSERT_TRUE(gifReader(gif, dib).picture);
  int clear = 0;
  for (int y = 0; y < dib.Height(); ++y)
    for (int x = 0; x < dib.Width(); ++x) {
      const std::uint32_t p = pixelAt(dib, x, y);
      EXPECT_TRUE(p == 0 || p >> 24 == 0xFF) << x << "," << y;
      clear += p == 0;
    }
  EXPECT_GT(clear, 0);
}

TEST_F(GifReader, DeclinesWhatIsNoGifImage) {
  const Bytes gif = readData("gif/opaque89.gif");
  const GifLayout l = layoutOf(gif);
  Bytes version = gif;
  std::memcpy(version.data(), "GIF88a", 6);
  Bytes trailerFirst(gif.begin(), gif.begin() + std::ptrdiff_t(l.headerLength));
  trailerFirst.push_back(0x3B);
  // Neither a global nor a local colour table.
  Bytes noTable(gif.begin(), gif.begin() + 13);
  noTable[10] &= 0x7F;
  noTable.insert(noTable.end(), gif.begin() + std::ptrdiff_t(l.headerLength), gif.end());
  for (const Bytes& bytes : {version, trailerFirst, noTable}) {
    SCOPED_TRACE(bytes.size());
    c32bppDIB dib;
    const Loaded loaded = gifReader(bytes, dib);
    EXPECT_FALSE(loaded.taken);
    EXPECT_FALSE(loaded.picture);
  }
}

TEST_F(GifReader, DamagedImagesAreTakenWithoutPicture) {
  const Bytes gif = readData("gif/opaque89.gif");
  const GifLayout l = layoutOf(gif);
  Bytes huge = gif;
  put16(huge, l.descriptor + 5, 60000);
  put16(huge, l.descriptor + 7, 60000);
  put16(huge, 6, 60000);
  put16(huge, 8, 60000);
  Bytes tooLittleData = gif; // the few codes of a 24x24 picture cannot fill 8000x8000 pixels
  put16(tooLittleData, l.descriptor + 5, 8000);
  put16(tooLittleData, l.descriptor + 7, 8000);
  put16(tooLittleData, 6, 8000);
  put16(tooLittleData, 8, 8000);
  Bytes lyingBlock = gif;
  lyingBlock.resize(gif.size() - 1);    // no trailer
  lyingBlock[l.descriptor + 11] = 0xFF; // the first sub-block claims more than the file holds
  const Bytes cut(gif.begin(), gif.begin() + std::ptrdiff_t(gif.size() / 2));
  for (const Bytes& bytes : {huge, tooLittleData, lyingBlock, cut}) {
    c32bppDIB dib;
    ASSERT_TRUE(dib.InitializeDIB(3, 3));
    const Loaded loaded = gifReader(bytes, dib);
    EXPECT_TRUE(loaded.taken);
    EXPECT_FALSE(loaded.picture);
  }
}

// Every cut of every file loads either nothing or the whole picture, never a padded one.
TEST_F(GifReader, CutFilesNeverGivePaddedPictures) {
  for (const char* file : {"gif/transparent.gif", "gif/interlaced.gif", "gif/opaque87.gif"}) {
    SCOPED_TRACE(file);
    const Bytes gif = readData(file);
    const QImage reference = qtDecode(gif);
    for (std::size_t n = 0; n < gif.size(); ++n) {
      const Bytes cut(gif.begin(), gif.begin() + std::ptrdiff_t(n));
      c32bppDIB dib;
      gifReader(cut, dib);
      if (dib.Handle()) {
        EXPECT_TRUE(matchesReference(dib, reference)) << "cut at " << n;
      }
    }
  }
}

} // namespace
