// GIF data decoded by the platform: the GIF reader's rebuilt picture, the bitmap reader's hand-on
// of whole GIF data to the picture loader, and the GDI+ stand-in, on pictures the toolkit's GIF
// reader got wrong (small interlaced ones, tiny ones) against ImageMagick or known pixels.
#include "imaging/codecs/bmp_reader.h"
#include "imaging/codecs/gif_reader.h"
#include "imaging/gdiplus/c_gdiplus.h"
#include "readers_support.h"

#include <functional>

namespace {
using namespace readers_test;
using imaging::c32bppDIB;

// Red with the top left pixel blue, as the two-colour files were made.
QImage redWithBlueCorner(int width, int height) {
  QImage image(width, height, QImage::Format_ARGB32);
  image.fill(qRgb(255, 0, 0));
  image.setPixel(0, 0, qRgb(0, 0, 255));
  return image;
}

QImage onePixel(QRgb colour) {
  QImage image(1, 1, QImage::Format_ARGB32);
  image.fill(colour);
  return image;
}

struct Case {
  std::string file;
  std::function<QImage()> reference;
};

std::vector<Case> cases() {
  std::vector<Case> all = {
      {"gif/interlaced-8x3.gif", [] { return pamReference("gif/interlaced-8x3.pam"); }},
      {"gif/interlaced-8x4.gif", [] { return pamReference("gif/interlaced-8x4.pam"); }},
      {"gif/tiny87-comment.gif", [] { return onePixel(qRgb(0, 0, 0)); }},
  };
  for (const auto& [w, h] :
       {std::pair{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {8, 8}, {16, 16}, {7, 3}})
    all.push_back({"gif/two-colour-" + std::to_string(w) + "x" + std::to_string(h) + ".gif",
                   [w, h] { return redWithBlueCorner(w, h); }});
  return all;
}

enum class Path { gifReader, pictureLoader, gdiplus };

const char* nameOf(Path path) {
  return path == Path::gifReader       ? "GIF reader"
         : path == Path::pictureLoader ? "bitmap reader's hand-on to the picture loader"
                                       : "GDI+ stand-in";
}

bool load(Path path, const Bytes& gif, c32bppDIB& dib) {
  const auto size = std::int32_t(gif.size());
  switch (path) {
  case Path::gifReader:
    return imaging::cGIFparser().LoadStream(gif, dib, 0, size) && dib.Handle();
  case Path::pictureLoader:
    return imaging::cBMPparser().LoadStream(gif, dib, 0, size);
  case Path::gdiplus: {
    win::setGdiplusPresentForTests(true);
    const bool loaded = imaging::cGDIPlus().LoadImageGDIplus(u"", gif, dib, 0);
    win::setGdiplusPresentForTests(false);
    return loaded;
  }
  }
  return false;
}

class GifThroughThePlatform : public WithoutGdiplus {};

TEST_F(GifThroughThePlatform, SmallInterlacedAndTinyPicturesDecodeRightOnEveryPath) {
  for (const Case& c : cases()) {
    const Bytes gif = readData(c.file);
    const QImage reference = c.reference();
    for (const Path path : {Path::gifReader, Path::pictureLoader, Path::gdiplus}) {
      SCOPED_TRACE(c.file + " through the " + nameOf(path));
      c32bppDIB dib;
      ASSERT_TRUE(load(path, gif, dib));
      EXPECT_FALSE(dib.Alpha());
      EXPECT_TRUE(matchesReference(dib, reference));
    }
  }
}

} // namespace
