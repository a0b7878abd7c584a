/*
 * Owns two GDI memory DCs, each with a DIB section selected into it. The skin is drawn once from a
 * PNG resource through GDI+, and the frame is filled by draw() with pieces copied from the skin.
 * Each DC keeps the object it held before the selection, so release can put it back before
 * deleting the bitmap and the DC. The destructor runs release, so the handles live as long as the
 * object. createFrame makes the frame bitmap and fitFrame grows it, both in the format of the
 * stored frame header.
 */
#include "app/frame/frame_bitmaps.h"

#include "platform/codepage/codepage.h"
#include "platform/gdi/gdi.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/gdiplus/gdiplus_raii.h"
#include "platform/resources/resources.h"

#include <algorithm>
#include <cstdlib>

namespace app {

FrameBitmaps::~FrameBitmaps() {
  release();
}

namespace {

// The header's format at another size, keeping the direction of its rows.
win::BITMAPINFO resized(const win::BITMAPINFO& header, int width, int height) {
  win::BITMAPINFO out = header;
  out.bmiHeader.biWidth = width;
  // A negative height marks top-down rows, so the sign carries over: -600 resized to 700 gives
  // -700.
  out.bmiHeader.biHeight = header.bmiHeader.biHeight < 0 ? -height : height;
  // Four bytes a pixel, matching the 32-bpp sections used here.
  out.bmiHeader.biSizeImage = std::uint32_t(4 * width * height);
  return out;
}

} // namespace

bool FrameBitmaps::loadSkin(const win::BITMAPINFO& header, const std::u16string& skinName) {
  skinDC_ = win::CreateCompatibleDC(0);
  const auto bytes = win::loadResource("PNG", win::toUtf8(skinName));
  if (!bytes)
    return false;
  const win::MemoryStream stream(std::vector<std::uint8_t>(bytes->begin(), bytes->end()));
  win::GdipImagePtr image;
  std::uint32_t width = 0, height = 0;
  // Any GDI+ failure returns before a bitmap exists; skinDC_ stays set and release frees it.
  if (win::GdipLoadImageFromStream(&stream, image.out()) != win::Ok ||
      win::GdipGetImageWidth(image.get(), &width) != win::Ok ||
      win::GdipGetImageHeight(image.get(), &height) != win::Ok)
    return false;

  // The bitmap holds the picture and nothing more: the composition reads only the skin's cells.
  const win::BITMAPINFO skinHeader = resized(header, int(width), int(height));
  void* bits = nullptr;
  skinBitmap_ = win::CreateDIBSection(skinDC_, &skinHeader, win::DIB_RGB_COLORS, &bits);
  // Selected only when both handles exist; otherwise skinOld_ stays 0 and release skips the
  // reselect.
  if (skinDC_ && skinBitmap_)
    skinOld_ = win::SelectObject(skinDC_, skinBitmap_);
  win::GdipGraphicsPtr graphics;
  if (win::GdipCreateFromHDC(skinDC_, graphics.out()) != win::Ok)
    return false;
  // Drawn at the picture's own size, so the skin cells keep their pixel positions.
  return win::GdipDrawImageRectI(graphics.get(), image.get(), 0, 0, int(width), int(height)) ==
         win::Ok;
}

void FrameBitmaps::createFrame(const win::BITMAPINFO& header) {
  // The old frame's handles are freed before new ones replace them.
  releaseFrame();
  // Kept so fitFrame can make a larger bitmap in the same format.
  frameHeader_ = header;
  frameDC_ = win::CreateCompatibleDC(0);
  void* bits = nullptr;
  frameBitmap_ = win::CreateDIBSection(frameDC_, &header, win::DIB_RGB_COLORS, &bits);
  if (frameDC_ && frameBitmap_)
    frameOld_ = win::SelectObject(frameDC_, frameBitmap_);
}

void FrameBitmaps::fitFrame(int width, int height) {
  const int haveWidth = frameHeader_.bmiHeader.biWidth;
  // abs, since a top-down header stores a negative height.
  const int haveHeight = std::abs(frameHeader_.bmiHeader.biHeight);
  if (frameBitmap_ && width <= haveWidth && height <= haveHeight)
    return;
  // Each side keeps the larger size: an 800 x 600 frame fitted to 700 x 650 becomes 800 x 650, so
  // it never shrinks.
  createFrame(resized(frameHeader_, std::max(width, haveWidth), std::max(height, haveHeight)));
}

void FrameBitmaps::releaseFrame() {
  if (frameDC_ && frameOld_)
    win::SelectObject(frameDC_, frameOld_);
  if (frameBitmap_)
    win::DeleteObject(frameBitmap_);
  if (frameDC_)
    win::DeleteDC(frameDC_);
  // Zeroed, so a second release, as from the destructor, does nothing.
  frameDC_ = frameBitmap_ = frameOld_ = 0;
}

void FrameBitmaps::release() {
  if (skinDC_ && skinOld_)
    win::SelectObject(skinDC_, skinOld_);
  if (skinBitmap_)
    win::DeleteObject(skinBitmap_);
  if (skinDC_)
    win::DeleteDC(skinDC_);
  skinDC_ = skinBitmap_ = skinOld_ = 0;
  releaseFrame();
}

void FrameBitmaps::draw(const std::vector<SkinBlit>& parts) {
  if (!ready())
    return;
  for (const SkinBlit& b : parts) {
    // Equal sizes take a plain BitBlt; a piece such as the top edge, 1 pixel wide in the skin and
    // w - 93 in the frame, is stretched.
    if (b.dw == b.sw && b.dh == b.sh)
      win::BitBlt(frameDC_, b.dx, b.dy, b.dw, b.dh, skinDC_, b.sx, b.sy, win::SRCCOPY);
    else
      win::StretchBlt(frameDC_, b.dx, b.dy, b.dw, b.dh, skinDC_, b.sx, b.sy, b.sw, b.sh,
                      win::SRCCOPY);
  }
}

} // namespace app
