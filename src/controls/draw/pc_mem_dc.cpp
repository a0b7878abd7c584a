/*
 * Manages an off-screen bitmap selected into a memory DC. CreateBuffer and FreeBuffer own the DC,
 * the bitmap and the object it displaced; the Width and Height setters only grow the buffer; the
 * draw methods copy from it. Keyed drawing goes through TransparentBlit, which composites in two
 * temporary 32-bit DIB sections instead of using a mask bitmap. width_ and height_ are 0 whenever
 * no buffer exists.
 */
#include "controls/draw/pc_mem_dc.h"

#include <cstring>

#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_raii.h"
#include "platform/ole/color.h"
#include "platform/ole/picture.h"

namespace controls {
namespace {

constexpr uint32_t kMagenta = 0xFF00FF;

// A top-down 32-bpp section in its own memory DC, for the keyed copy's pixel work.
struct ScratchSurface {
  win::UniqueDC dc;
  win::UniqueBitmap bitmap;
  win::HGDIOBJ previous = 0;
  uint8_t* bits = nullptr;

  // A negative height makes the section top-down, so bits walks rows from the top. The wrappers
  // release the DC and bitmap even when this returns false.
  bool make(win::HDC reference, int32_t width, int32_t height) {
    win::BITMAPINFO info;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biBitCount = 32;
    void* p = nullptr;
    bitmap.reset(win::CreateDIBSection(reference, &info, win::DIB_RGB_COLORS, &p));
    dc.reset(win::CreateCompatibleDC(reference));
    if (!bitmap || !dc || p == nullptr)
      return false;
    previous = win::SelectObject(dc.get(), bitmap.get());
    bits = static_cast<uint8_t*>(p);
    return previous != 0;
  }
  // Selects the original object back in before the member wrappers delete the bitmap and the DC,
  // which happens after this body.
  ~ScratchSurface() {
    if (previous)
      win::SelectObject(dc.get(), previous);
  }
};

} // namespace

pcMemDC::~pcMemDC() {
  FreeBuffer();
}

void pcMemDC::Width(int32_t value) {
  // Growing one side keeps the other side's current size. The old content is lost because
  // CreateBuffer frees the buffer first.
  if (value > width_)
    CreateBuffer(value, height_);
}

void pcMemDC::Height(int32_t value) {
  if (value > height_)
    CreateBuffer(width_, value);
}

void pcMemDC::CreateBuffer(int32_t width, int32_t height) {
  FreeBuffer();
  win::WindowDC display(0);
  if (!display)
    return;
  memDC_ = win::CreateCompatibleDC(display.get());
  // As on the original platform, a zero side still gives a (1 x 1) bitmap, so a buffer can be
  // grown one side at a time.
  if (memDC_ && width >= 0 && height >= 0)
    bitmap_ = win::CreateCompatibleBitmap(display.get(), width == 0 ? 1 : width,
                                          height == 0 ? 1 : height);
  // Keeps the displaced object so FreeBuffer can select it back before deleting the bitmap.
  if (memDC_ && bitmap_)
    previous_ = win::SelectObject(memDC_, bitmap_);
  // Any failed step frees whatever was made, leaving both sizes at 0 so the buffer reads as empty.
  if (!memDC_ || !bitmap_ || !previous_) {
    FreeBuffer();
    return;
  }
  width_ = width;
  height_ = height;
}

void pcMemDC::FreeBuffer() {
  if (previous_)
    win::SelectObject(memDC_, previous_);
  if (bitmap_)
    win::DeleteObject(bitmap_);
  if (memDC_)
    win::DeleteDC(memDC_);
  // Zeroing every handle makes a later FreeBuffer, such as the destructor's after a failed
  // CreateBuffer, do nothing.
  memDC_ = bitmap_ = previous_ = 0;
  width_ = height_ = 0;
}

bool pcMemDC::sourceSize(int32_t& width, int32_t& height) const {
  if (!memDC_)
    return false;
  // Only sizes of 0 or less are replaced. A positive size larger than the buffer is passed on as
  // it is.
  if (width <= 0)
    width = width_;
  if (height <= 0)
    height = height_;
  return true;
}

void pcMemDC::StretchDraw(win::HDC hdc, int32_t xDst, int32_t yDst, int32_t WidthDst,
                          int32_t HeightDst, int32_t xSrc, int32_t ySrc, int32_t WidthSrc,
                          int32_t HeightSrc) {
  if (!sourceSize(WidthSrc, HeightSrc))
    return;
  win::StretchBlt(hdc, xDst, yDst, WidthDst, HeightDst, memDC_, xSrc, ySrc, WidthSrc, HeightSrc,
                  win::SRCCOPY);
}

void pcMemDC::Draw(win::HDC hdc, int32_t xSrc, int32_t ySrc, int32_t WidthSrc, int32_t HeightSrc,
                   int32_t xDst, int32_t yDst, bool UseMask) {
  if (!sourceSize(WidthSrc, HeightSrc))
    return;
  if (UseMask)
    TransparentBlit(hdc, xDst, yDst, WidthSrc, HeightSrc, memDC_, xSrc, ySrc, kMagenta);
  else
    win::BitBlt(hdc, xDst, yDst, WidthSrc, HeightSrc, memDC_, xSrc, ySrc, win::SRCCOPY);
}

void pcMemDC::CreateFromPicture(const win::Picture* sPic) {
  win::BITMAP bm;
  const win::HBITMAP picture = sPic ? win::HBITMAP(sPic->Handle()) : 0;
  // A null picture, or one that GetObject cannot read, counts as 0 x 0. That leaves any existing
  // buffer untouched and copies nothing.
  if (!picture || win::GetObject(picture, &bm) == 0)
    bm = win::BITMAP{};
  // Each call can re-create the buffer. When neither side grows, pixels outside the picture's area
  // keep their old content.
  Width(bm.bmWidth);
  Height(bm.bmHeight);
  if (!memDC_ || bm.bmWidth <= 0 || bm.bmHeight <= 0)
    return;
  win::WindowDC display(0);
  win::UniqueDC dc(win::CreateCompatibleDC(display.get()));
  if (!dc)
    return;
  // If the picture's bitmap cannot be selected, nothing is copied and the buffer keeps what it
  // had.
  const win::HGDIOBJ previous = win::SelectObject(dc.get(), picture);
  if (!previous)
    return;
  win::BitBlt(memDC_, 0, 0, bm.bmWidth, bm.bmHeight, dc.get(), 0, 0, win::SRCCOPY);
  win::SelectObject(dc.get(), previous);
}

// The keyed copy: the destination area and the source area are copied into scratch surfaces,
// every source pixel that is not the key colour replaces the background, and the result goes
// back in one copy, so the destination sees a single change.
void pcMemDC::TransparentBlit(win::HDC dest, int32_t xDst, int32_t yDst, int32_t width,
                              int32_t height, win::HDC src, int32_t xSrc, int32_t ySrc,
                              uint32_t keyColour) const {
  if (width <= 0 || height <= 0)
    return;
  win::COLORREF key = 0;
  // Translates the key from an OLE colour to a COLORREF. If the translation fails, nothing is
  // drawn.
  if (win::OleTranslateColor(keyColour, 0, &key) != win::S_OK)
    return;
  // Keeps only the three colour bytes, so the comparison below sees nothing but red, green and
  // blue.
  key &= 0xFFFFFF;
  win::WindowDC screen(0);
  ScratchSurface composite, sprite;
  if (!composite.make(screen.get(), width, height) || !sprite.make(screen.get(), width, height))
    return;
  win::BitBlt(composite.dc.get(), 0, 0, width, height, dest, xDst, yDst, win::SRCCOPY);
  win::BitBlt(sprite.dc.get(), 0, 0, width, height, src, xSrc, ySrc, win::SRCCOPY);
  // Computed in size_t so that the pixel count of a large area does not overflow int.
  const size_t count = size_t(width) * size_t(height);
  const uint8_t* s = sprite.bits;
  uint8_t* d = composite.bits;
  for (size_t i = 0; i < count; ++i, s += 4, d += 4) {
    // DIB pixels are stored blue, green, red, then an unused byte. s[2] is therefore red, and RGB
    // repacks the bytes into the key's order.
    const win::COLORREF c = win::RGB(s[2], s[1], s[0]);
    if (c != key)
      std::memcpy(d, s, 4);
  }
  win::BitBlt(dest, xDst, yDst, width, height, composite.dc.get(), 0, 0, win::SRCCOPY);
}

} // namespace controls
