/*
 * Holds the helpers shared by the readers and writers: translating a colour value to RGB, the
 * padded byte width of a row, reversing the bytes of a 32-bit value, and ValidateAlphaChannel.
 * ValidateAlphaChannel scans a 32-bpp block once and decides whether its alpha is absent, straight
 * or premultiplied. With modify set, it then rewrites the block in place: it makes every pixel
 * opaque or premultiplies straight alpha. MakeTransparent relies on it after a revert, and the
 * type number it sets (1, 6 or 7) is the same scale the image code keeps in imageType_.
 */
#include "imaging/dib/mod_parsers.h"

#include "platform/ole/color.h"

namespace imaging {

std::uint32_t ColorToRGB(std::uint32_t colour) {
  win::COLORREF rgb = 0;
  // A colour that cannot be translated becomes 0.
  return win::OleTranslateColor(colour, 0, &rgb) == win::S_OK ? rgb : 0;
}

std::int32_t RowByteWidth(std::uint8_t bitCount, std::int32_t width) {
  // The 64-bit product avoids overflow. For 1 bpp and width 33, 33 + 31 = 64 bits, which gives 8
  // bytes.
  return std::int32_t(((std::int64_t(bitCount) * width + 31) & ~std::int64_t(31)) / 8);
}

std::uint32_t SwapLongBytes(std::uint32_t v) {
  return (v >> 24) | ((v >> 8) & 0x0000FF00u) | ((v << 8) & 0x00FF0000u) | (v << 24);
}

void ValidateAlphaChannel(const PixelBlock& pixels, bool modify, bool& alphaResult,
                          std::int32_t& type) {
  // A type of -1 skips the scan and keeps this default.
  enum { kPremultiplied, kNoAlpha, kStraight } verdict = kNoAlpha;
  if (type != -1) {
    // State 0 means nothing yet rules out premultiplied. State 1 means a transparent pixel carried
    // colour. State 2 settles the block as straight and stops the scan.
    int state = 0;
    std::int64_t zeros = 0, opaque = 0;
    bool stopped = false;
    for (std::int32_t r = 0; r < pixels.rows && !stopped; ++r) {
      const std::uint8_t* p = pixels.bits + pixels.stride * r;
      for (std::int32_t x = 0; x < pixels.width; ++x, p += 4) {
        const std::uint8_t a = p[3];
        if (a == 0) {
          ++zeros;
          if (state == 0 && (p[0] | p[1] | p[2]))
            state = 1; // a transparent pixel that carries colour: not premultiplied
        } else if (a == 255) {
          // After a coloured transparent pixel, any opaque pixel settles the block as straight.
          if (state == 1) {
            state = 2;
            stopped = true;
            break;
          }
          ++opaque;
        } else if (state == 1 || p[0] > a || p[1] > a || p[2] > a) {
          state = 2;
          stopped = true;
          break;
        }
      }
    }
    const std::int64_t total = std::int64_t(pixels.width) * pixels.rows;
    // All transparent or all opaque means no alpha. Otherwise a coloured transparent pixel makes
    // the block straight. For example, one pixel with alpha 128 and blue 200 is straight.
    if (!stopped && (zeros == total || opaque == total))
      verdict = kNoAlpha;
    else
      verdict = state ? kStraight : kPremultiplied;
  }
  switch (verdict) {
  case kPremultiplied:
    type = 7;
    alphaResult = true;
    return;
  case kNoAlpha:
    type = 1;
    alphaResult = false;
    if (modify)
      for (std::int32_t r = 0; r < pixels.rows; ++r) {
        std::uint8_t* p = pixels.bits + pixels.stride * r;
        for (std::int32_t x = 0; x < pixels.width; ++x)
          p[4 * x + 3] = 255;
      }
    return;
  case kStraight:
    type = 6;
    alphaResult = true;
    if (modify)
      for (std::int32_t r = 0; r < pixels.rows; ++r) {
        std::uint8_t* p = pixels.bits + pixels.stride * r;
        for (std::int32_t x = 0; x < pixels.width; ++x, p += 4) {
          const std::uint32_t a = p[3];
          // Transparent pixels lose their colour. Partial ones are premultiplied, so alpha 128
          // turns 200 into 100.
          if (a == 0) {
            p[0] = p[1] = p[2] = 0;
          } else if (a != 255) {
            for (int c = 0; c < 3; ++c)
              p[c] = std::uint8_t(p[c] * a / 255);
          }
        }
      }
    return;
  }
}

} // namespace imaging
