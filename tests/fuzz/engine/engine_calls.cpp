// The image's drawing and pixel calls with sizes, offsets, angles and pixels from the input:
// Render on each of its paths (AlphaBlend, the software engine, GDI+) into a DC or into a host
// image, CreateRegion in every style, and GetDIBbits and SetDIBbits over any rectangle in every
// layout. None may read or write outside a buffer, whatever it is given.
#include "fuzz_target.h"

#include "imaging/dib/c32bpp_dib.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_raii.h"

#include <algorithm>

namespace {

// The input read field by field; past its end every field is 0.
class Fields {
public:
  explicit Fields(fuzzing::Input in) : in_(in) {}
  std::uint8_t u8() { return at_ < in_.size() ? in_[at_++] : 0; }
  bool flag() { return u8() & 1; }
  // A signed value within -limit .. limit - 1.
  std::int32_t within(std::int32_t limit) {
    const std::int32_t v = std::int16_t(std::uint16_t(u8()) | std::uint16_t(u8()) << 8);
    return v % limit;
  }
  fuzzing::Input rest() const { return in_.subspan(std::min(at_, in_.size())); }

private:
  fuzzing::Input in_;
  std::size_t at_ = 0;
};

// Sizes and offsets reach well past the pictures (which are at most 48 x 48) on every side,
// while a drawing stays small enough to keep each input fast.
constexpr std::int32_t kReach = 300;

// Premultiplied pixels, as every image of the suite holds them, from the bytes given (repeated
// as often as needed; none: all clear).
void fillPixels(imaging::c32bppDIB& image, fuzzing::Input bytes) {
  std::uint8_t* p = image.BitsPointer();
  const std::size_t n = std::size_t(image.scanWidth()) * std::size_t(image.Height());
  for (std::size_t i = 0; i < n && !bytes.empty(); i += 4) {
    const std::uint8_t a = bytes[i % bytes.size()];
    for (std::size_t k = 0; k < 3; ++k)
      p[i + k] = std::min(bytes[(i + k + 1) % bytes.size()], a);
    p[i + 3] = a;
  }
}

// A memory DC over a 32-bpp section, bottom-up or top-down.
class Canvas {
public:
  Canvas(std::int32_t w, std::int32_t h, bool topDown) {
    win::BITMAPINFO info;
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = topDown ? -h : h;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    bitmap_.reset(win::CreateDIBSection(0, &info, win::DIB_RGB_COLORS, &bits));
    dc_.reset(win::CreateCompatibleDC(0));
    previous_ = win::SelectObject(dc_.get(), bitmap_.get());
  }
  ~Canvas() { win::SelectObject(dc_.get(), previous_); }
  win::HDC dc() const { return dc_.get(); }

private:
  win::UniqueBitmap bitmap_;
  win::UniqueDC dc_;
  win::HGDIOBJ previous_ = 0;
};

void render(imaging::c32bppDIB& image, Fields& f) {
  const int path = f.u8() % 3;
  image.isGDIplusEnabled(path == 2);
  image.isAlphaBlendFriendly(path == 0);
  const std::int32_t destW = 1 + f.u8() % 64, destH = 1 + f.u8() % 64;
  const bool intoHost = f.flag(), topDown = f.flag();
  const std::int32_t destX = f.within(kReach), destY = f.within(kReach);
  const std::int32_t destWidth = f.within(kReach), destHeight = f.within(kReach);
  const std::int32_t srcX = f.within(kReach), srcY = f.within(kReach);
  const std::int32_t srcWidth = f.within(kReach), srcHeight = f.within(kReach);
  const std::int32_t opacity = std::int8_t(f.u8());
  const bool blend = f.flag(), halfTone = f.flag(), centre = f.flag();
  const std::int32_t grayScale = std::int32_t(f.u8() % 8) - 1;
  const float light = float(std::int8_t(f.u8())) / 10.0f;
  const float angle = float(f.within(32768)) / 8.0f;
  if (intoHost) {
    imaging::c32bppDIB host;
    if (!host.InitializeDIB(destW, destH))
      return;
    fillPixels(host, f.rest());
    image.Render(host.LoadDIBinDC(true), destX, destY, destWidth, destHeight, srcX, srcY, srcWidth,
                 srcHeight, opacity, blend, halfTone, &host, grayScale, light, angle, centre);
    host.LoadDIBinDC(false);
  } else {
    const Canvas canvas(destW, destH, topDown);
    image.Render(canvas.dc(), destX, destY, destWidth, destHeight, srcX, srcY, srcWidth, srcHeight,
                 opacity, blend, halfTone, nullptr, grayScale, light, angle, centre);
  }
}

void region(const imaging::c32bppDIB& image, Fields& f) {
  const std::int32_t style = std::int32_t(f.u8() % 4);
  const std::int32_t x = f.within(32768), y = f.within(32768);
  if (const win::HGDIOBJ made = image.CreateRegion(style, x, y))
    win::DeleteObject(made);
}

void pixelBits(imaging::c32bppDIB& image, Fields& f) {
  const bool twoD = f.flag(), bgr = f.flag(), full = f.flag(), aligned = f.flag(),
             bottomUp = f.flag(), premultiplied = f.flag();
  const std::int32_t x = f.within(64), y = f.within(64), w = f.within(64), h = f.within(64);
  imaging::DIBbitsArray bits;
  if (image.GetDIBbits(bits, twoD, bgr, full, aligned, bottomUp, x, y, w, h, premultiplied) &&
      bits.twoDimensional) {
    SMS_FUZZ_CHECK(bits.bytes.size() == std::size_t(bits.rowBytes) * std::size_t(bits.rows));
  }
  // The bytes back in, and the rest of the input, in layouts and at places of their own.
  for (const fuzzing::Input bytes : {fuzzing::Input(bits.bytes), f.rest()}) {
    const bool inBgr = f.flag(), in32 = f.flag(), inAligned = f.flag(), inBottomUp = f.flag();
    image.SetDIBbits(bytes, inBgr, in32, inAligned, inBottomUp, f.within(64), f.within(64),
                     f.within(64), f.within(64));
  }
}

} // namespace

SMS_FUZZ_TARGET(engine) {
  // The first bytes give the sizes and every argument; the pixels come from what follows them.
  Fields f(data);
  const std::int32_t width = 1 + f.u8() % 48, height = 1 + f.u8() % 48;
  const bool alpha = f.flag();
  Fields calls(f.rest());
  const fuzzing::Input pixels = f.rest().subspan(std::min<std::size_t>(f.rest().size(), 64));
  imaging::c32bppDIB image;
  if (!image.InitializeDIB(width, height))
    return;
  fillPixels(image, pixels);
  image.SetAlpha(alpha);
  render(image, calls);
  region(image, calls);
  pixelBits(image, calls);
}
