// Decoded pictures drawn 1:1 through the GDI+ stand-in give the pixels QPainter gives for the same
// draw, on both row orders of the target, over a background that is not empty.
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_raii.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/gdiplus/gdiplus_raii.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <tuple>

namespace {
using namespace win;

std::vector<std::uint8_t> pngOf(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  EXPECT_TRUE(image.save(&buffer, "png"));
  return {bytes.begin(), bytes.end()};
}

// Straight colour with every pair of colour and alpha: alpha down the rows, red across (a narrower
// picture ends its rows in pixels short of a whole vector group).
QImage everyAlpha(int width = 256) {
  QImage image(width, 256, QImage::Format_ARGB32);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < width; ++x)
      image.setPixel(x, y, qRgba(x, 255 - x, x ^ y, y));
  return image;
}

QImage opaque() {
  QImage image(97, 61, QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      image.setPixel(x, y, qRgb(x * 2, y * 4, (x * y) & 0xFF));
  return image;
}

// A palette with see-through entries (decoded by Qt to 8-bit indices).
QImage palette() {
  QImage image(40, 30, QImage::Format_Indexed8);
  image.setColorCount(4);
  image.setColor(0, qRgba(255, 0, 0, 0));
  image.setColor(1, qRgba(0, 200, 0, 90));
  image.setColor(2, qRgba(10, 20, 250, 255));
  image.setColor(3, qRgba(255, 255, 255, 180));
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      image.setPixel(x, y, uint((x + y) % 4));
  return image;
}

// Valid premultiplied pixels of every kind: opaque, see-through, partly covered; mixed pixel by
// pixel, or in runs of eight of a kind (as whole vector groups meet them), or none at all (a fresh
// bitmap, which the draw fills without blending).
enum class Background { mixed, runs, empty };

void fillBackground(std::uint32_t* p, std::size_t n, Background kind) {
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t k = kind == Background::runs ? i / 8 : i;
    const std::uint32_t a = kind == Background::empty ? 0
                            : k % 3 == 0              ? 255
                            : k % 3 == 1              ? 0
                                                      : std::uint32_t(i * 37 % 256);
    const auto c = [&](int shift) {
      return std::min<std::uint32_t>((i * 2654435761u) >> shift & 0xFF, a);
    };
    p[i] = (a << 24) | (c(3) << 16) | (c(11) << 8) | c(19);
  }
}

// A 32-bpp section, rows bottom-up or top-down.
UniqueBitmap section32(int width, int height, bool bottomUp, void** bits) {
  BITMAPINFO info;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = bottomUp ? height : -height;
  info.bmiHeader.biBitCount = 32;
  return UniqueBitmap(CreateDIBSection(0, &info, DIB_RGB_COLORS, bits));
}

struct Placement {
  int dx, dy, sx, sy, w, h;
};

// The draw as QPainter makes it: the source rectangle placed on the destination, rows turned for
// a bottom-up target, the picture premultiplied first.
void paintReference(std::uint32_t* bits, int width, int height, bool bottomUp,
                    const QImage& picture, const Placement& p) {
  QImage target(reinterpret_cast<uchar*>(bits), width, height, width * 4,
                QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&target);
  QTransform device;
  if (bottomUp)
    device = QTransform(1, 0, 0, -1, 0, height);
  painter.setTransform(QTransform::fromTranslate(p.dx - p.sx, p.dy - p.sy) * device);
  painter.setClipRect(QRect(p.sx, p.sy, p.w, p.h));
  painter.drawImage(QPointF(0, 0), picture.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

GpStatus drawOnto(HBITMAP bitmap, GpImage image, const Placement& p) {
  UniqueDC dc(CreateCompatibleDC(0));
  SelectionGuard select(dc.get(), bitmap);
  GdipGraphicsPtr g;
  if (GdipCreateFromHDC(dc.get(), g.out()) != Ok)
    return GenericError;
  return GdipDrawImageRectRectI(g.get(), image, p.dx, p.dy, p.w, p.h, p.sx, p.sy, p.w, p.h,
                                UnitPixel);
}

// Each draw twice: of a picture drawn for the first time (decoded as it is drawn) and of one drawn
// before (decoded then and kept).
TEST(GdiplusStandIn, WholePixelDrawsMatchQPainter) {
  GdiplusSession session;
  ASSERT_TRUE(session);
  const struct {
    const char* name;
    QImage picture;
  } sources[] = {{"every alpha", everyAlpha()},
                 {"every alpha, 45 wide", everyAlpha(45)},
                 {"opaque", opaque()},
                 {"palette", palette()}};
  for (const auto& source : sources) {
    const MemoryStream stream(pngOf(source.picture));
    const QImage decoded = QImage::fromData(stream.bytes().data(), int(stream.size()), "png");
    const int w = decoded.width(), h = decoded.height();
    GdipImagePtr kept;
    ASSERT_EQ(GdipLoadImageFromStream(&stream, kept.out()), Ok) << source.name;
    {
      void* bits = nullptr;
      UniqueBitmap scratch = section32(w, h, true, &bits);
      ASSERT_EQ(drawOnto(scratch.get(), kept.get(), {0, 0, 0, 0, w, h}), Ok);
    }
    const Placement placements[] = {
        {0, 0, 0, 0, w, h},                 // the whole picture where it fits
        {7, 3, 5, 4, w / 2, h / 3},         // a part, moved
        {-9, -4, 0, 0, w, h},               // reaching out past the top and left
        {w / 2, h / 2, 2, 1, w + 10, h + 8} // a source larger than the picture, past the far edges
    };
    // Targets wider than the picture, and of its width (whose rows a draw fills as one run).
    for (const auto& [bottomUp, extra, background] :
         {std::tuple{true, 5, Background::mixed}, std::tuple{false, 5, Background::mixed},
          std::tuple{true, 0, Background::mixed}, std::tuple{false, 0, Background::runs},
          std::tuple{true, 0, Background::runs}, std::tuple{true, 0, Background::empty},
          std::tuple{false, 5, Background::empty}, std::tuple{false, 0, Background::empty}}) {
      for (const Placement& p : placements) {
        for (const bool first : {true, false}) {
          GdipImagePtr fresh;
          ASSERT_EQ(GdipLoadImageFromStream(&stream, fresh.out()), Ok) << source.name;
          const int tw = w + extra, th = h + 3;
          void* bits = nullptr;
          UniqueBitmap bitmap = section32(tw, th, bottomUp, &bits);
          ASSERT_TRUE(bitmap);
          auto* pixels = static_cast<std::uint32_t*>(bits);
          const std::size_t n = std::size_t(tw) * std::size_t(th);
          fillBackground(pixels, n, background);
          std::vector<std::uint32_t> expected(pixels, pixels + n);
          paintReference(expected.data(), tw, th, bottomUp, decoded, p);
          ASSERT_EQ(drawOnto(bitmap.get(), first ? fresh.get() : kept.get(), p), Ok);
          std::size_t differing = 0, at = n;
          for (std::size_t i = 0; i < n; ++i)
            if (pixels[i] != expected[i] && differing++ == 0)
              at = i;
          EXPECT_EQ(differing, 0u)
              << source.name << (first ? ", first draw" : ", drawn before")
              << (bottomUp ? ", bottom-up" : ", top-down") << ", " << tw << " wide, background "
              << int(background) << ", placed at " << p.dx << "," << p.dy << ": first at " << at
              << std::hex << " got " << (at < n ? pixels[at] : 0) << " want "
              << (at < n ? expected[at] : 0);
        }
      }
    }
  }
}

// A picture loaded from a stream shares the stream's bytes: writing to the stream afterwards (over
// its PNG data, and past them) leaves the picture as it was loaded, and the stream as written.
TEST(GdiplusStandIn, StreamWrittenAfterALoadKeepsThePicture) {
  GdiplusSession session;
  ASSERT_TRUE(session);
  const QImage picture = everyAlpha();
  const std::vector<std::uint8_t> png = pngOf(picture);
  MemoryStream stream(png);
  GdipImagePtr image;
  ASSERT_EQ(GdipLoadImageFromStream(&stream, image.out()), Ok);
  const std::vector<std::uint8_t> other(png.size() + 100, 0x5A);
  ASSERT_TRUE(stream.Seek(0, 0));
  stream.Write(other.data(), other.size());
  EXPECT_EQ(stream.bytes(), other);
  void* bits = nullptr;
  UniqueBitmap bitmap = section32(256, 256, false, &bits);
  ASSERT_EQ(drawOnto(bitmap.get(), image.get(), {0, 0, 0, 0, 256, 256}), Ok);
  const QImage premultiplied = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  EXPECT_EQ(std::memcmp(bits, premultiplied.constBits(), 256 * 256 * 4), 0);
}

// PNG data cut anywhere are refused when loaded; data whose image data are damaged load (only
// their chunks and header are read then) and fail every use that needs their pixels, the first
// draw straight onto its target included, without a crash.
TEST(GdiplusStandIn, CutAndDamagedPngDataFailClearly) {
  GdiplusSession session;
  ASSERT_TRUE(session);
  const std::vector<std::uint8_t> png = pngOf(opaque());
  for (std::size_t n = 0; n < png.size(); n += n < 64 ? 1 : 7) {
    const MemoryStream stream(std::vector<std::uint8_t>(png.begin(), png.begin() + long(n)));
    GdipImagePtr image;
    EXPECT_NE(GdipLoadImageFromStream(&stream, image.out()), Ok) << "cut at " << n;
    EXPECT_FALSE(image) << "cut at " << n;
  }
  // A byte of the image data changed (its chunk's check value no longer matches).
  std::vector<std::uint8_t> damaged = png;
  const auto idat =
      std::search(damaged.begin(), damaged.end(), std::begin("IDAT"), std::begin("IDAT") + 4);
  ASSERT_NE(idat, damaged.end());
  idat[20] ^= 0x55;
  const MemoryStream stream(damaged);
  GdipImagePtr image;
  ASSERT_EQ(GdipLoadImageFromStream(&stream, image.out()), Ok);
  void* bits = nullptr;
  UniqueBitmap bitmap = section32(97, 61, true, &bits);
  UniqueDC dc(CreateCompatibleDC(0));
  SelectionGuard select(dc.get(), bitmap.get());
  GdipGraphicsPtr g;
  ASSERT_EQ(GdipCreateFromHDC(dc.get(), g.out()), Ok);
  EXPECT_EQ(GdipDrawImageRectI(g.get(), image.get(), 0, 0, 97, 61), GenericError); // streamed
  EXPECT_EQ(GdipDrawImageRectI(g.get(), image.get(), 0, 0, 97, 61), GenericError);
  EXPECT_EQ(GdipDrawImageRectI(g.get(), image.get(), 0, 0, 50, 30), GenericError); // scaled
  MemoryStream saved;
  std::uint32_t count = 0, size = 0;
  ASSERT_EQ(GdipGetImageEncodersSize(&count, &size), Ok);
  std::vector<ImageCodecInfo> encoders(count);
  ASSERT_EQ(GdipGetImageEncoders(count, size, encoders.data()), Ok);
  EXPECT_EQ(GdipSaveImageToStream(image.get(), &saved, &encoders.back().Clsid, nullptr),
            GenericError);
  EXPECT_EQ(saved.size(), 0u);
}

// A section made for a draw is handed memory as it is (a block an earlier picture of its size
// left, here a pattern). A first draw of PNG data over all of it gives the pixels it gives on a
// zeroed section, also when the decode fails partway (the rows not decoded are 0); without such a
// draw, everything else finds it empty: its rows read through the layer, another draw, and its
// memory once it has left its DC.
TEST(GdiplusStandIn, SectionsMadeToDrawOntoMatchZeroedOnes) {
  GdiplusSession session;
  ASSERT_TRUE(session);
  QImage large(640, 420, QImage::Format_ARGB32); // pixels in a block of their own
  for (int y = 0; y < large.height(); ++y)
    for (int x = 0; x < large.width(); ++x)
      large.setPixel(x, y, qRgba(x & 0xFF, y & 0xFF, (x * y) & 0xFF, (x + y) % 3 ? 255 : x & 0xFF));
  enum class Then { drawWhole, drawPart, readRows, leaveDC };
  const struct {
    const char* name;
    QImage picture;
    bool damaged; // a byte of its image data changed: the decode fails partway
    Then then;
  } cases[] = {
      {"alpha, drawn whole", everyAlpha(), false, Then::drawWhole},
      {"alpha, 45 wide, drawn whole", everyAlpha(45), false, Then::drawWhole},
      {"opaque, drawn whole", opaque(), false, Then::drawWhole},
      {"large, drawn whole", large, false, Then::drawWhole},
      {"large, damaged, drawn whole", large, true, Then::drawWhole},
      {"opaque, damaged, drawn whole", opaque(), true, Then::drawWhole},
      {"large, drawn in part", large, false, Then::drawPart},
      {"alpha, drawn in part", everyAlpha(), false, Then::drawPart},
      {"large, rows read", large, false, Then::readRows},
      {"large, out of its DC", large, false, Then::leaveDC},
      {"alpha, out of its DC", everyAlpha(), false, Then::leaveDC},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint8_t> png = pngOf(c.picture);
    if (c.damaged) {
      const auto idat =
          std::search(png.begin(), png.end(), std::begin("IDAT"), std::begin("IDAT") + 4);
      ASSERT_NE(idat, png.end());
      idat[std::distance(idat, png.end()) / 2] ^= 0x55;
    }
    const MemoryStream stream(png);
    const int w = c.picture.width(), h = c.picture.height();
    const std::size_t n = std::size_t(w) * std::size_t(h);
    BITMAPINFO info;
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = h;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    {
      UniqueBitmap before(CreateDIBSectionToDraw(&info, &bits));
      ASSERT_TRUE(before);
      std::memset(bits, 0xA5, n * 4);
    }
    UniqueBitmap made(CreateDIBSectionToDraw(&info, &bits));
    ASSERT_TRUE(made);
    auto* pixels = static_cast<std::uint32_t*>(bits);
    void* zeroedBits = nullptr;
    UniqueBitmap zeroed = section32(w, h, true, &zeroedBits);
    const Placement whole{0, 0, 0, 0, w, h}, part{3, 2, 0, 0, w / 2, h / 2};
    switch (c.then) {
    case Then::drawWhole:
    case Then::drawPart: {
      const Placement& p = c.then == Then::drawWhole ? whole : part;
      GdipImagePtr once, again;
      ASSERT_EQ(GdipLoadImageFromStream(&stream, once.out()), Ok);
      ASSERT_EQ(GdipLoadImageFromStream(&stream, again.out()), Ok);
      const GpStatus status = drawOnto(made.get(), once.get(), p);
      EXPECT_EQ(status, drawOnto(zeroed.get(), again.get(), p));
      break;
    }
    case Then::readRows: {
      std::vector<std::uint32_t> rows(n, 1);
      EXPECT_EQ(GetDIBits(0, made.get(), 0, std::uint32_t(h), rows.data(), &info, DIB_RGB_COLORS),
                h);
      EXPECT_EQ(std::count(rows.begin(), rows.end(), 0u), std::ptrdiff_t(n));
      break;
    }
    case Then::leaveDC: {
      UniqueDC dc(CreateCompatibleDC(0));
      SelectionGuard select(dc.get(), made.get());
      break;
    }
    }
    EXPECT_EQ(std::memcmp(pixels, zeroedBits, n * 4), 0);
  }
}

} // namespace
