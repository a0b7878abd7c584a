/*
 * Turns BMP bytes, pictures and bitmap handles into 32-bit images held by c32bppDIB. LoadStream
 * copies an uncompressed 32-bit BMP itself and hands every other stream to the picture loader;
 * ConvertstdPicTo32bpp then draws a picture or bitmap into the host's device context. After
 * drawing, alpha is settled in one of three ways: forced opaque, taken from which pixels a
 * metafile touched, or checked by ValidateAlphaChannel for 32-bit sources.
 */
#include "imaging/codecs/bmp_reader.h"

#include "imaging/codecs/dib_rows.h"
#include "imaging/codecs/png_reader.h"
#include "imaging/dib/c32bpp_dib.h"
#include "platform/forms/app.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_raii.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace imaging {
namespace {

// Sets byte 3 of every 4-byte pixel to 255. Rows of 32-bit pixels carry no padding, so width *
// height covers the whole buffer.
void makeOpaque(c32bppDIB& host) {
  std::uint8_t* p = host.BitsPointer();
  const std::size_t pixels = std::size_t(host.Width()) * std::size_t(host.Height());
  for (std::size_t i = 0; i < pixels; ++i)
    p[i * 4 + 3] = 255;
}

// Untouched pixels (alpha still 255) become transparent, drawn ones opaque; true when any pixel
// became transparent.
bool keepDrawnPixels(c32bppDIB& host) {
  std::uint8_t* p = host.BitsPointer();
  const std::size_t pixels = std::size_t(host.Width()) * std::size_t(host.Height());
  bool transparent = false;
  for (std::size_t i = 0; i < pixels; ++i, p += 4) {
    if (p[3] == 255) {
      std::memset(p, 0, 4);
      transparent = true;
    } else {
      p[3] = 255;
    }
  }
  return transparent;
}

// ValidateAlphaChannel reports whether the alpha bytes carry meaning, along with an image type;
// both are stored on the host.
void validateAlpha(c32bppDIB& host) {
  bool alpha = false;
  std::int32_t type = 0;
  ValidateAlphaChannel({host.BitsPointer(), host.Width(), host.Height(), host.scanWidth()}, true,
                       alpha, type);
  host.SetAlpha(alpha);
  host.SetImageType(type);
}

} // namespace

std::int32_t cBMPparser::HimetricToPixels(std::int32_t value, bool horizontal) {
  // Himetric units are hundredths of a millimetre, so 2540 units make an inch of 1440 twips; at 15
  // twips per pixel, 2540 becomes 96 pixels.
  const int twips = horizontal ? forms::Screen.TwipsPerPixelX() : forms::Screen.TwipsPerPixelY();
  // The default rounding mode takes halves to the even neighbour.
  return std::int32_t(std::nearbyint(double(value) * 1440.0 / 2540.0 / twips));
}

bool cBMPparser::LoadStream(std::span<const std::uint8_t> inStream, c32bppDIB& cHost,
                            std::int32_t streamOffset, std::int32_t streamLength) {
  if (streamOffset < 0 || streamLength < 0 ||
      std::uint64_t(streamOffset) + std::uint64_t(streamLength) > inStream.size())
    return false;
  // Offset and length were checked against the buffer in 64 bits, so their sum cannot wrap before
  // the subspan is taken.
  const ByteView data(inStream.subspan(std::size_t(streamOffset), std::size_t(streamLength)));
  std::int32_t knownDepth = 0;
  if (data.size() >= 2 && data.data()[0] == 'B' && data.data()[1] == 'M') {
    // Header fields are read at their BMP file offsets. Compression at offset 30 lies farthest, so
    // once it reads, width, height and pixelOffset are present too.
    const auto bitCount = data.u16(28);
    const auto width = data.i32(18);
    const auto height = data.i32(22);
    const auto pixelOffset = data.u32(10);
    const auto compression = data.u32(30);
    if (!bitCount || !compression)
      return false; // too short for its own header
    if (*width < 1 || *height == 0)
      return false;
    const std::int64_t rows = std::abs(std::int64_t(*height));
    // Sizes past the pixel limit are left to the picture loader, which refuses them; within it
    // the byte count below cannot overflow.
    const bool sizeAllowed = cPNGparser::pixelCountAllowed(
        *width, std::int32_t(std::min<std::int64_t>(rows, 0x7FFFFFFF)));
    // complete requires the whole pixel array past pixelOffset. A short file falls through to the
    // picture loader instead of being read past its end.
    const bool complete =
        sizeAllowed && std::int64_t(data.size()) >=
                           std::int64_t(*pixelOffset) + dibRowBytes(*bitCount, *width) * rows;
    if (complete && *bitCount == 32 && *compression == 0)
      return readUncompressed32(data, cHost, *width, *height, *pixelOffset);
    knownDepth = *bitCount;
  }
  const win::PicturePtr picture = PictureFromBytes(data.span(), 0, data.size());
  if (!picture)
    return false;
  return ConvertstdPicTo32bpp(picture, 0, cHost, knownDepth);
}

bool cBMPparser::readUncompressed32(const ByteView& data, c32bppDIB& cHost, std::int32_t width,
                                    std::int32_t height, std::uint32_t pixelOffset) {
  const std::int64_t rows = std::abs(std::int64_t(height));
  if (!cPNGparser::pixelCountAllowed(width,
                                     std::int32_t(std::min<std::int64_t>(rows, 0x7FFFFFFF))) ||
      !cHost.InitializeDIB(width, std::int32_t(rows)))
    return false;
  const std::size_t scan = std::size_t(cHost.scanWidth());
  const std::uint8_t* source = data.data() + pixelOffset;
  // A positive height means bottom-up rows, the same order as the host buffer, so one copy is
  // enough.
  if (height > 0) {
    std::memcpy(cHost.BitsPointer(), source, scan * std::size_t(rows));
  } else {
    // Stored top to bottom: the buffer holds the bottom row first.
    for (std::int64_t i = 0; i < rows; ++i)
      std::memcpy(cHost.BitsPointer() + std::size_t(i) * scan,
                  source + std::size_t(rows - 1 - i) * scan, scan);
  }
  validateAlpha(cHost);
  return true;
}

bool cBMPparser::ConvertstdPicTo32bpp(const win::PicturePtr& stdPic, std::uint32_t Handle,
                                      c32bppDIB& cHost, std::int32_t bitCount) {
  (void)bitCount; // informational only
  if (stdPic)
    return convertPicture(*stdPic, cHost);
  return convertBitmapHandle(Handle, cHost);
}

bool cBMPparser::convertBitmapHandle(std::uint32_t Handle, c32bppDIB& cHost) {
  // GetObject fills bm with the bitmap's size and depth, and with its bits when it is a DIB
  // section.
  win::BITMAP bm;
  if (!Handle || !win::GetObject(Handle, &bm))
    return false;
  const std::int32_t width = bm.bmWidth;
  const std::int32_t height = bm.bmHeight < 0 ? -bm.bmHeight : bm.bmHeight;
  if (!cHost.InitializeDIB(width, height))
    return false;
  bool as32 = bm.bmBitsPixel == 32;
  if (as32) {
    // Bits are copied directly only when the row stride matches the host's. Otherwise GetDIBits
    // converts them, and if that fails, as32 turns false and the bitmap is drawn instead.
    if (bm.bmBits && bm.bmWidthBytes == cHost.scanWidth()) {
      std::memcpy(cHost.BitsPointer(), bm.bmBits,
                  std::size_t(bm.bmWidthBytes) * std::size_t(height));
    } else {
      win::BITMAPINFO info;
      info.bmiHeader.biWidth = width;
      info.bmiHeader.biHeight = height;
      info.bmiHeader.biBitCount = 32;
      win::WindowDC screen;
      as32 = win::GetDIBits(screen.get(), Handle, 0, std::uint32_t(height), cHost.BitsPointer(),
                            &info, win::DIB_RGB_COLORS) > 0;
    }
  }
  // Anything not read as 32-bit is blitted through a memory DC into the host's own DC. Such
  // sources have no alpha, so every pixel is made opaque and image type 1 is recorded. The inner
  // scope ends the selection before LoadDIBinDC(false).
  if (!as32) {
    const win::HDC dc = cHost.LoadDIBinDC(true);
    win::UniqueDC memory(win::CreateCompatibleDC(dc));
    {
      win::SelectionGuard select(memory.get(), Handle);
      if (select.selected())
        win::BitBlt(dc, 0, 0, width, height, memory.get(), 0, 0, win::SRCCOPY);
    }
    cHost.LoadDIBinDC(false);
    makeOpaque(cHost);
    cHost.SetAlpha(false);
    cHost.SetImageType(1);
    return true;
  }
  validateAlpha(cHost);
  return true;
}

bool cBMPparser::convertPicture(const win::Picture& picture, c32bppDIB& cHost) {
  const int type = picture.Type();
  if (type == win::PICTYPE_NONE)
    return false;
  const bool metafile = type == win::PICTYPE_METAFILE || type == win::PICTYPE_ENHMETAFILE;
  // Picture sizes arrive in himetric units and are converted with the screen's twips per pixel.
  const std::int32_t width = HimetricToPixels(picture.Width(), true);
  const std::int32_t height = HimetricToPixels(picture.Height(), false);
  if (!cPNGparser::pixelCountAllowed(width, height) || !cHost.InitializeDIB(width, height))
    return false;
  const win::HDC dc = cHost.LoadDIBinDC(true);
  // A metafile draws only where it paints, writing alpha 0 there: the 255 fill marks the rest.
  if (metafile)
    std::memset(cHost.BitsPointer(), 255, std::size_t(cHost.scanWidth()) * std::size_t(height));
  // The source rectangle starts at picture.Height() with a negative height, so the picture is read
  // from its bottom edge upward.
  const bool drawn = picture.Render(dc, 0, 0, width, height, 0, picture.Height(), picture.Width(),
                                    -picture.Height());
  cHost.LoadDIBinDC(false);
  // A picture that could not draw itself (a metafile without its renderer) is no picture: an
  // image of the untouched fill would pass for one that is all transparent.
  if (!drawn) {
    cHost.DestroyDIB();
    return false;
  }
  if (metafile) {
    // Alpha is kept only when at least one pixel was left untouched and so became transparent.
    cHost.SetAlpha(keepDrawnPixels(cHost));
  } else {
    makeOpaque(cHost);
    cHost.SetAlpha(false);
  }
  cHost.SetImageType(type);
  return true;
}

} // namespace imaging
