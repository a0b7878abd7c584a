// c32bppDIB effects that change the picture in place: checkerboard, inverse, a colour to
// transparent and back, mirroring.
#include "imaging/dib/c32bpp_dib.h"
#include "imaging/dib/render_engine.h"

#include <algorithm>
#include <cstring>

namespace imaging {
namespace {

// An RGB value (red in the low byte) as an opaque buffer pixel.
std::uint32_t opaquePixel(std::uint32_t rgb) {
  // Moves red into bits 16..23 and blue into bits 0..7 to match the buffer's byte order, and sets
  // alpha to 255. For example, pure red 0x0000FF becomes 0xFFFF0000.
  const std::uint32_t r = rgb & 0xFF, g = (rgb >> 8) & 0xFF, b = (rgb >> 16) & 0xFF;
  return b | g << 8 | r << 16 | 0xFF000000u;
}

} // namespace

bool c32bppDIB::CreateCheckerBoard(std::int32_t CheckerSize, std::uint32_t FirstColor,
                                   std::uint32_t SecondColor) {
  // A checker size below 1 would divide by zero, so it fails early.
  if (!handle_ || CheckerSize < 1)
    return false;
  const std::uint32_t colours[2] = {opaquePixel(FirstColor), opaquePixel(SecondColor)};
  for (std::int32_t y = 0; y < height_; ++y) {
    // Row y is written at buffer row height-1-y, so the bands are counted from the buffer's last
    // row.
    std::uint8_t* row = bits_ + std::size_t(height_ - 1 - y) * std::size_t(width_) * 4;
    const std::int32_t band = y / CheckerSize;
    for (std::int32_t x = 0; x < width_; ++x) {
      // Band plus column band, taken modulo 2, picks the colour. With size 8, pixel x = 10 in band
      // 0 gives 0 + 1, the second colour.
      const std::uint32_t pixel = colours[(band + x / CheckerSize) % 2];
      std::memcpy(row + std::size_t(x) * 4, &pixel, 4);
    }
  }
  // Every pixel written is opaque, so the alpha flag goes off.
  alpha_ = false;
  imageType_ = 64;
  return true;
}

bool c32bppDIB::MakeImageInverse() {
  if (!handle_)
    return false;
  const std::size_t bytes = std::size_t(width_) * std::size_t(height_) * 4;
  // Works on premultiplied pixels. With alpha 200 and a colour byte of 50, the result is 150. A
  // byte of 230 is first limited to 200 and becomes 0.
  for (std::uint8_t* p = bits_; p < bits_ + bytes; p += 4) {
    const std::uint8_t a = p[3];
    if (a == 0)
      continue;
    // The premultiplied form of 255 - colour; a colour above its alpha stays in range.
    for (int i = 0; i < 3; ++i)
      p[i] = std::uint8_t(a - std::min(p[i], a));
  }
  return true;
}

bool c32bppDIB::MakeTransparent(std::uint32_t TransparentColor, bool Revert) {
  if (!handle_)
    return false;
  // Only an exact match with an opaque pixel of this colour is cleared. The same colour with
  // partial alpha is left alone.
  const std::uint32_t key = opaquePixel(TransparentColor);
  const std::uint32_t clear = 0;
  const std::size_t bytes = std::size_t(width_) * std::size_t(height_) * 4;
  bool changed = false;
  for (std::uint8_t* p = bits_; p < bits_ + bytes; p += 4) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    if (!Revert && v == key) {
      std::memcpy(p, &clear, 4);
      changed = true;
    } else if (Revert && v == 0) {
      std::memcpy(p, &key, 4);
    }
  }
  if (!Revert) {
    // The alpha flag and type change only when at least one pixel was cleared; type 1 then becomes
    // 7.
    if (changed) {
      alpha_ = true;
      if (imageType_ == 1)
        imageType_ = 7;
    }
    return true;
  }
  bool alpha = false;
  // Type 0, unlike -1, makes ValidateAlphaChannel scan the pixels. With modify false it only
  // reports and changes no pixel.
  std::int32_t type = 0; // look at the pixels
  ValidateAlphaChannel(PixelBlock{bits_, width_, height_, std::ptrdiff_t(width_) * 4}, false, alpha,
                       type);
  alpha_ = alpha;
  // Once no alpha remains, a straight or premultiplied type falls back to 1.
  if (!alpha_ && (imageType_ == 6 || imageType_ == 7))
    imageType_ = 1;
  return true;
}

bool c32bppDIB::MirrorImage(bool MirrorAxisX, bool MirrorAxisY) {
  // Asking for no axis does nothing and reports false.
  if (!handle_ || (!MirrorAxisX && !MirrorAxisY))
    return false;
  const PixelView self{bits_, width_, height_};
  std::int32_t srcX = 0, srcY = 0;
  // A negative destination size makes MirrorToArray flip along that axis. The result has the
  // picture's own size, so it can be copied straight back over the buffer.
  std::int32_t destWidth = MirrorAxisX ? -width_ : width_;
  std::int32_t destHeight = MirrorAxisY ? -height_ : height_;
  float light = 0;
  PixelBuffer mirrored;
  if (!MirrorToArray(self, srcX, srcY, width_, height_, destWidth, destHeight, mirrored, nullptr,
                     light))
    return false;
  std::memcpy(bits_, mirrored.bytes().data(), std::size_t(width_) * std::size_t(height_) * 4);
  return true;
}

} // namespace imaging
