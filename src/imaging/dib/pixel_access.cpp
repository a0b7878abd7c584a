// c32bppDIB: one pixel as a colour, and rectangles of pixels to and from byte arrays.
#include "imaging/dib/c32bpp_dib.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace imaging {
namespace {

// A premultiplied colour byte divided back by its alpha (1 .. 254), rounded down.
std::uint8_t unpremultiply(std::uint8_t c, std::uint8_t alpha) {
  return std::uint8_t(std::min(255u, unsigned(c) * 255 / alpha));
}

// Clips a rectangle that starts inside the image to it; a size of 0 means the whole extent.
bool clipRectangle(std::int32_t imageW, std::int32_t imageH, std::int32_t x, std::int32_t y,
                   std::int32_t& w, std::int32_t& h) {
  if (x < 0 || y < 0 || x >= imageW || y >= imageH || w < 0 || h < 0)
    return false;
  if (w == 0)
    w = imageW;
  if (h == 0)
    h = imageH;
  w = std::min(w, imageW - x);
  h = std::min(h, imageH - y);
  return true;
}

std::int32_t arrayRowBytes(bool is32bpp, bool isWordAligned, std::int32_t width) {
  if (is32bpp)
    return width * 4;
  return isWordAligned ? RowByteWidth(24, width) : width * 3;
}

} // namespace

std::int32_t c32bppDIB::GetPixel(std::int32_t X, std::int32_t Y, std::int32_t* AlphaValue,
                                 bool asPreMultiplied) const {
  if (AlphaValue)
    *AlphaValue = 0;
  if (!handle_ || X < 0 || X >= width_ || Y < 0 || Y >= height_)
    return -1;
  const std::uint8_t* p = bits_ + (std::size_t(height_ - 1 - Y) * std::size_t(width_) + X) * 4;
  std::uint8_t b = p[0], g = p[1], r = p[2];
  const std::uint8_t a = p[3];
  if (AlphaValue)
    *AlphaValue = a;
  if (!asPreMultiplied && a != 0 && a != 255) {
    b = unpremultiply(b, a);
    g = unpremultiply(g, a);
    r = unpremultiply(r, a);
  }
  return std::int32_t(r) | std::int32_t(g) << 8 | std::int32_t(b) << 16;
}

bool c32bppDIB::GetDIBbits(DIBbitsArray& outStream, bool as2dArray, bool asBGRformat, bool as32bpp,
                           bool asWordAligned, bool asBottomUp, std::int32_t X, std::int32_t Y,
                           std::int32_t Width, std::int32_t Height, bool asPreMultiplied) const {
  if (!handle_ || !clipRectangle(width_, height_, X, Y, Width, Height))
    return false;
  const std::int32_t rowBytes = arrayRowBytes(as32bpp, asWordAligned, Width);
  outStream.bytes.assign(std::size_t(rowBytes) * std::size_t(Height), 0);
  outStream.twoDimensional = as2dArray;
  outStream.rowBytes = rowBytes;
  outStream.rows = Height;
  if (X == 0 && Y == 0 && Width == width_ && Height == height_ && as32bpp && asBGRformat &&
      asBottomUp && asPreMultiplied) {
    std::memcpy(outStream.bytes.data(), bits_, outStream.bytes.size());
    return true;
  }
  const int pixelBytes = as32bpp ? 4 : 3;
  for (std::int32_t r = 0; r < Height; ++r) {
    const std::uint8_t* src =
        bits_ + (std::size_t(height_ - 1 - (Y + r)) * std::size_t(width_) + X) * 4;
    const std::int32_t arrayRow = asBottomUp ? Height - 1 - r : r;
    std::uint8_t* dst = outStream.bytes.data() + std::size_t(arrayRow) * std::size_t(rowBytes);
    for (std::int32_t x = 0; x < Width; ++x, src += 4, dst += pixelBytes) {
      std::uint8_t b = src[0], g = src[1], red = src[2];
      const std::uint8_t a = src[3];
      if (!asPreMultiplied) {
        if (a == 0) {
          b = g = red = 0;
        } else if (a != 255) {
          b = unpremultiply(b, a);
          g = unpremultiply(g, a);
          red = unpremultiply(red, a);
        }
      }
      dst[0] = asBGRformat ? b : red;
      dst[1] = g;
      dst[2] = asBGRformat ? red : b;
      if (as32bpp)
        dst[3] = a;
    }
  }
  return true;
}

bool c32bppDIB::SetDIBbits(std::span<const std::uint8_t> inStream, bool isBGRformat, bool is32bpp,
                           bool isWordAligned, bool isBottomUp, std::int32_t dstX,
                           std::int32_t dstY, std::int32_t dstWidth, std::int32_t dstHeight) {
  if (!handle_ || inStream.empty() ||
      !clipRectangle(width_, height_, dstX, dstY, dstWidth, dstHeight))
    return false;
  const std::int32_t rowBytes = arrayRowBytes(is32bpp, isWordAligned, dstWidth);
  // The input is measured against the image's full height, whatever part of it is written.
  if (inStream.size() < std::size_t(rowBytes) * std::size_t(height_))
    return false;
  const int pixelBytes = is32bpp ? 4 : 3;
  for (std::int32_t r = 0; r < dstHeight; ++r) {
    std::uint8_t* dst =
        bits_ + (std::size_t(height_ - 1 - (dstY + r)) * std::size_t(width_) + dstX) * 4;
    const std::int32_t inputRow = isBottomUp ? dstHeight - 1 - r : r;
    const std::uint8_t* src = inStream.data() + std::size_t(inputRow) * std::size_t(rowBytes);
    for (std::int32_t x = 0; x < dstWidth; ++x, dst += 4, src += pixelBytes) {
      dst[0] = isBGRformat ? src[0] : src[2];
      dst[1] = src[1];
      dst[2] = isBGRformat ? src[2] : src[0];
      if (is32bpp)
        dst[3] = src[3];
    }
  }
  bool alpha = false;
  std::int32_t type = 0; // look at the pixels
  ValidateAlphaChannel(PixelBlock{bits_, width_, height_, std::ptrdiff_t(width_) * 4}, true, alpha,
                       type);
  alpha_ = alpha;
  return true;
}

} // namespace imaging
