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

namespace {
using namespace win;

std::vector<std::uint8_t> pngOf(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  EXPECT_TRUE(image.save(&buffer, "png"));
  return {bytes.begin(), bytes.end()};
}

// Straight colour with every pair of colour and alpha: alpha down the rows, red across.
QImage everyAlpha() {
  QImage image(256, 256, QImage::Format_ARGB32);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x)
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

// Valid premultiplied pixels of every kind: opaque, see-through, partly covered.
void fillBackground(std::uint32_t* p, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint32_t a = i % 3 == 0 ? 255 : i % 3 == 1 ? 0 : std::uint32_t(i * 37 % 256);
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

TEST(GdiplusStandIn, WholePixelDrawsMatchQPainter) {
  GdiplusSession session;
  ASSERT_TRUE(session);
  const struct {
    const char* name;
    QImage picture;
  } sources[] = {{"every alpha", everyAlpha()}, {"opaque", opaque()}, {"palette", palette()}};
  for (const auto& source : sources) {
    const MemoryStream stream(pngOf(source.picture));
    GdipImagePtr image;
    ASSERT_EQ(GdipLoadImageFromStream(&stream, image.out()), Ok) << source.name;
    const QImage decoded = QImage::fromData(stream.bytes().data(), int(stream.size()), "png");
    const int w = decoded.width(), h = decoded.height();
    const Placement placements[] = {
        {0, 0, 0, 0, w, h},                 // the whole picture where it fits
        {7, 3, 5, 4, w / 2, h / 3},         // a part, moved
        {-9, -4, 0, 0, w, h},               // reaching out past the top and left
        {w / 2, h / 2, 2, 1, w + 10, h + 8} // a source larger than the picture, past the far edges
    };
    for (bool bottomUp : {true, false}) {
      for (const Placement& p : placements) {
        const int tw = w + 5, th = h + 3;
        void* bits = nullptr;
        UniqueBitmap bitmap = section32(tw, th, bottomUp, &bits);
        ASSERT_TRUE(bitmap);
        auto* pixels = static_cast<std::uint32_t*>(bits);
        const std::size_t n = std::size_t(tw) * std::size_t(th);
        fillBackground(pixels, n);
        std::vector<std::uint32_t> expected(pixels, pixels + n);
        paintReference(expected.data(), tw, th, bottomUp, decoded, p);
        {
          UniqueDC dc(CreateCompatibleDC(0));
          SelectionGuard select(dc.get(), bitmap.get());
          GdipGraphicsPtr g;
          ASSERT_EQ(GdipCreateFromHDC(dc.get(), g.out()), Ok);
          ASSERT_EQ(GdipDrawImageRectRectI(g.get(), image.get(), p.dx, p.dy, p.w, p.h, p.sx, p.sy,
                                           p.w, p.h, UnitPixel),
                    Ok);
        }
        std::size_t differing = 0, first = n;
        for (std::size_t i = 0; i < n; ++i)
          if (pixels[i] != expected[i] && differing++ == 0)
            first = i;
        EXPECT_EQ(differing, 0u) << source.name << (bottomUp ? ", bottom-up" : ", top-down")
                                 << ", placed at " << p.dx << "," << p.dy << ": first at " << first
                                 << std::hex << " got " << (first < n ? pixels[first] : 0)
                                 << " want " << (first < n ? expected[first] : 0);
      }
    }
  }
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

} // namespace
