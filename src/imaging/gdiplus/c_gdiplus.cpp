/*
 * Wraps GDI+ for loading, PNG saving and drawing of a 32-bit host image. Each public call opens a
 * TokenScope, which either uses the caller's token or starts GDI+ and later shuts down a token of
 * its own. Each call then builds GDI+ objects that end with it. Drawing and saving view the host's
 * bits through bitmapOver and flip them vertically first, because the host stores its rows
 * bottom-up.
 */
#include "imaging/gdiplus/c_gdiplus.h"

#include "imaging/dib/c32bpp_dib.h"
#include "imaging/dib/render_engine.h"
#include "platform/gdiplus/gdiplus_raii.h"
#include "platform/text/ascii.h"

#include <cmath>

namespace imaging {
namespace {

bool gdiplusLibraryPresent() {
  return IsDllFunctionAvailable("gdiplus.dll", "GdiplusStartup");
}

// GDI+ running for the length of one call, by the token rule.
class TokenScope {
public:
  // A non-zero caller token is taken as running GDI+. Otherwise GDI+ is started only when the
  // library exports GdiplusStartup, and running_ stays false if either step fails.
  explicit TokenScope(std::uintptr_t callerToken) {
    if (callerToken) {
      running_ = true;
    } else if (gdiplusLibraryPresent()) {
      running_ = cGDIPlus().InitializeGDIplus(own_, false);
    }
  }
  TokenScope(const TokenScope&) = delete;
  TokenScope& operator=(const TokenScope&) = delete;
  // Shuts down only a token this scope started, never the caller's.
  ~TokenScope() {
    if (own_)
      cGDIPlus().InitializeGDIplus(own_, true);
  }
  explicit operator bool() const { return running_; }

private:
  std::uintptr_t own_ = 0;
  bool running_ = false;
};

std::int32_t roundEven(float v) {
  return std::int32_t(std::nearbyint(v));
}

win::GpBitmap bitmapOver(const c32bppDIB& host) {
  win::GpBitmap bitmap = 0;
  win::GdipCreateBitmapFromScan0(host.Width(), host.Height(), host.scanWidth(),
                                 win::PixelFormat32bppPARGB, host.BitsPointer(), &bitmap);
  return bitmap;
}

} // namespace

bool cGDIPlus::InitializeGDIplus(std::uintptr_t& token, bool shutdown) {
  if (shutdown) {
    if (token)
      win::GdiplusShutdown(token);
    return false;
  }
  win::GdiplusStartupInput input; // version 1, no callback, nothing suppressed
  if (win::GdiplusStartup(&token, &input, nullptr) != win::Ok) {
    token = 0;
    return false;
  }
  return true;
}

// Probes by starting GDI+. Without KeepToken the new token is shut down and reset to 0, so only
// the result is kept.
bool cGDIPlus::isGDIplusOk(std::uintptr_t& gdiToken, bool KeepToken) {
  if (!gdiplusLibraryPresent())
    return false;
  const bool ok = InitializeGDIplus(gdiToken, false);
  if (ok && !KeepToken) {
    InitializeGDIplus(gdiToken, true);
    gdiToken = 0;
  }
  return ok;
}

// Returns the encoder's 1-based index, so 0 never means success. Returns -1 when the list can't be
// read or no MIME type matches; the match ignores ASCII case.
int cGDIPlus::GetEncoderClsid(const std::u16string& mimeType, win::CLSID& clsid) {
  std::uint32_t count = 0, size = 0;
  if (win::GdipGetImageEncodersSize(&count, &size) != win::Ok || size == 0)
    return -1;
  std::vector<win::ImageCodecInfo> encoders(count);
  if (win::GdipGetImageEncoders(count, size, encoders.data()) != win::Ok)
    return -1;
  for (std::uint32_t i = 0; i < count; ++i) {
    if (win::equalsIgnoringAsciiCase(encoders[i].MimeType, mimeType)) {
      clsid = encoders[i].Clsid;
      return int(i) + 1;
    }
  }
  return -1;
}

bool cGDIPlus::LoadImageGDIplus(const std::u16string& FileName,
                                std::span<const std::uint8_t> inStream, c32bppDIB& cHost,
                                std::uintptr_t GlobalToken) {
  TokenScope gdiplus(GlobalToken);
  if (!gdiplus)
    return false;
  win::GdipImagePtr image;
  if (!FileName.empty()) {
    win::GdipLoadImageFromFile(FileName, image.out());
  } else {
    const win::MemoryStream stream(ByteArray(inStream.begin(), inStream.end()));
    win::GdipLoadImageFromStream(&stream, image.out());
  }
  if (!image)
    return false;
  // The bounds may start away from 0,0. The draw maps their origin to the host's 0,0, and the size
  // is rounded half to even.
  win::RectF bounds;
  int unit = 0;
  // The draw below makes every pixel, or the image is destroyed.
  if (win::GdipGetImageBounds(image.get(), &bounds, &unit) != win::Ok ||
      !cHost.initializeToDraw(roundEven(bounds.Width), roundEven(bounds.Height))) {
    cHost.DestroyDIB();
    return false;
  }
  const win::HDC dc = cHost.LoadDIBinDC(true);
  win::GdipGraphicsPtr graphics;
  win::GdipCreateFromHDC(dc, graphics.out());
  bool drawn = false;
  if (graphics)
    drawn = win::GdipDrawImageRectRect(graphics.get(), image.get(), 0, 0, bounds.Width,
                                       bounds.Height, bounds.X, bounds.Y, bounds.Width,
                                       bounds.Height, win::UnitPixel) == win::Ok;
  // The Graphics over the host's DC is released before the DC is unloaded, so no GDI+ object still
  // uses it.
  graphics.reset();
  cHost.LoadDIBinDC(false);
  if (!drawn) {
    cHost.DestroyDIB();
    return false;
  }
  win::PixelFormat format = 0;
  win::GdipGetImagePixelFormat(image.get(), &format);
  // Only 32-bit ARGB and PARGB sources mark the host as having alpha. Any other format does not,
  // including 0 left by a failed query.
  cHost.SetAlpha(format == win::PixelFormat32bppARGB || format == win::PixelFormat32bppPARGB);
  cHost.SetImageType(10);
  return true;
}

bool cGDIPlus::SaveToPNG(const std::u16string& FileName, ByteArray& outStream,
                         const c32bppDIB& cHost, std::uintptr_t GlobalToken) {
  if (!cHost.Handle())
    return false;
  TokenScope gdiplus(GlobalToken);
  if (!gdiplus)
    return false;
  win::GdipImagePtr bitmap(bitmapOver(cHost));
  if (!bitmap)
    return false;
  win::CLSID png;
  if (GetEncoderClsid(u"image/png", png) < 0)
    return false;
  win::GdipImageRotateFlip(bitmap.get(), win::RotateNoneFlipY); // the buffer is bottom-up
  if (!FileName.empty())
    return win::GdipSaveImageToFile(bitmap.get(), FileName, &png, nullptr) == win::Ok;
  // outStream is emptied before encoding, so a failed or empty save leaves it empty.
  outStream.clear();
  win::MemoryStream stream;
  if (win::GdipSaveImageToStream(bitmap.get(), &stream, &png, nullptr) != win::Ok ||
      stream.size() == 0)
    return false;
  outStream = stream.bytes();
  return true;
}

bool cGDIPlus::RenderGDIplus(const c32bppDIB& cHost, win::HDC destinationDC, float Angle,
                             std::int32_t Opacity, std::int32_t destX, std::int32_t destY,
                             std::int32_t destWidth, std::int32_t destHeight, std::int32_t SrcX,
                             std::int32_t SrcY, std::int32_t srcWidth, std::int32_t srcHeight,
                             bool HighQuality, std::int32_t grayScale, std::uintptr_t GlobalToken,
                             float LightAdjustment) {
  // Opacity 0 draws nothing and returns success before GDI+ is even started.
  if (Opacity == 0)
    return true;
  TokenScope gdiplus(GlobalToken);
  if (!gdiplus)
    return false;
  win::GdipImagePtr bitmap(bitmapOver(cHost));
  win::GdipGraphicsPtr graphics;
  win::GdipCreateFromHDC(destinationDC, graphics.out());
  if (!bitmap || !graphics)
    return false;
  win::GdipSetInterpolationMode(graphics.get(), HighQuality
                                                    ? win::InterpolationModeHighQualityBicubic
                                                    : win::InterpolationModeNearestNeighbor);
  // The default vertical flip turns the bottom-up bitmap upright. A negative height asks for a
  // vertical mirror, which cancels that flip. A negative width then toggles the horizontal flip:
  // with GDI+'s values, FlipY xor FlipX is FlipXY and FlipNone xor FlipX is FlipX.
  int flip = win::RotateNoneFlipY;
  int vSign = 1, hSign = 1;
  if (destHeight < 0) {
    flip = win::RotateNoneFlipNone;
    vSign = -1;
    destHeight = -destHeight;
  }
  if (destWidth < 0) {
    flip ^= win::RotateNoneFlipX;
    hSign = -1;
    destWidth = -destWidth;
  }
  win::GdipImageRotateFlip(bitmap.get(), flip);
  // The flip turned the whole bitmap, so a part of it is found at its mirrored place.
  if (hSign < 0)
    SrcX = cHost.Width() - SrcX - srcWidth;
  // A 100-row host with SrcY 10 and srcHeight 30 is read from row 60 of the flipped bitmap;
  // columns work the same with the width.
  if (vSign < 0)
    SrcY = cHost.Height() - SrcY - srcHeight;

  win::GdipAttributesPtr attributes;
  win::ColorMatrix m;
  auto setMatrix = [&]() {
    return win::GdipSetImageAttributesColorMatrix(attributes.get(), win::ColorAdjustTypeBitmap,
                                                  true, &m, nullptr,
                                                  win::ColorMatrixFlagsDefault) == win::Ok;
  };
  // GDI+ multiplies the row [r g b a 1] by the matrix. Each output colour channel therefore gets
  // wr*r + wg*g + wb*b, the grey value. Row 4 adds LightAdjustment / 100 to each channel, so 20
  // adds 0.2 of full brightness.
  if (grayScale != -1 || LightAdjustment != 0) {
    win::GdipCreateImageAttributes(attributes.out());
    if (grayScale == -1) {
      m.m[0][0] = m.m[1][1] = m.m[2][2] = 1.0f;
    } else {
      // The same weights as the software engine's.
      std::int32_t formula = grayScale;
      float wr = 0, wg = 0, wb = 0;
      GetGrayScaleWeights(formula, wr, wg, wb);
      for (int c = 0; c < 3; ++c) {
        m.m[0][c] = wr;
        m.m[1][c] = wg;
        m.m[2][c] = wb;
      }
    }
    m.m[3][3] = m.m[4][4] = 1.0f;
    if (LightAdjustment != 0)
      m.m[4][0] = m.m[4][1] = m.m[4][2] = LightAdjustment / 100.0f;
    // When the attributes can't be made or set, the draw goes on without the grey or light change.
    if (!attributes || !setMatrix())
      attributes.reset();
  }
  win::GpStatus status = win::GenericError;
  // Rotation or partial opacity needs attributes; when no colour change made them, they are made
  // here with an identity matrix. Their alpha scale is Opacity / 100, so 50 halves every alpha. If
  // they can't be set, the whole draw fails.
  if (Angle != 0 || Opacity != 100) {
    if (!attributes) {
      win::GdipCreateImageAttributes(attributes.out());
      m = win::ColorMatrix{};
      m.m[0][0] = m.m[1][1] = m.m[2][2] = m.m[4][4] = 1.0f;
    }
    m.m[3][3] = float(Opacity) / 100.0f;
    if (!attributes || !setMatrix())
      return false;
    if (Angle != 0) {
      // The transform turns by Angle plus 180 and then moves the origin to the destination's
      // centre. Drawing from (w/2, h/2) with size (-w, -h) mirrors both axes, which undoes the
      // extra half turn. On a mirrored axis the centre lies on the other side of destX: destX 200
      // with width -100 gives 150.
      win::GdipRotateWorldTransform(graphics.get(), Angle + 180.0f, win::MatrixOrderPrepend);
      win::GdipTranslateWorldTransform(graphics.get(), float(destX + (destWidth / 2) * hSign),
                                       float(destY + (destHeight / 2) * vSign),
                                       win::MatrixOrderAppend);
      status = win::GdipDrawImageRectRectI(graphics.get(), bitmap.get(), destWidth / 2,
                                           destHeight / 2, -destWidth, -destHeight, SrcX, SrcY,
                                           srcWidth, srcHeight, win::UnitPixel, attributes.get());
    } else {
      status = win::GdipDrawImageRectRectI(graphics.get(), bitmap.get(), destX, destY, destWidth,
                                           destHeight, SrcX, SrcY, srcWidth, srcHeight,
                                           win::UnitPixel, attributes.get());
    }
  } else {
    // The attributes are null here unless a grey or light matrix was set.
    status = win::GdipDrawImageRectRectI(graphics.get(), bitmap.get(), destX, destY, destWidth,
                                         destHeight, SrcX, SrcY, srcWidth, srcHeight,
                                         win::UnitPixel, attributes.get());
  }
  return status == win::Ok;
}

} // namespace imaging
