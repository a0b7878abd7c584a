#include "app/frame/frame_bitmaps.h"

#include "platform/codepage/codepage.h"
#include "platform/gdi/gdi.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/gdiplus/gdiplus_raii.h"
#include "platform/resources/resources.h"

namespace app {

FrameBitmaps::~FrameBitmaps() {
  release();
}

bool FrameBitmaps::loadSkin(const win::BITMAPINFO& header, const std::u16string& skinName) {
  skinDC_ = win::CreateCompatibleDC(0);
  void* bits = nullptr;
  skinBitmap_ = win::CreateDIBSection(skinDC_, &header, win::DIB_RGB_COLORS, &bits);
  if (skinDC_ && skinBitmap_)
    skinOld_ = win::SelectObject(skinDC_, skinBitmap_);

  win::GdipGraphicsPtr graphics;
  if (win::GdipCreateFromHDC(skinDC_, graphics.out()) != win::Ok)
    return false;
  const auto bytes = win::loadResource("PNG", win::toUtf8(skinName));
  if (!bytes)
    return false;
  const win::MemoryStream stream(std::vector<std::uint8_t>(bytes->begin(), bytes->end()));
  win::GdipImagePtr image;
  std::uint32_t width = 0, height = 0;
  if (win::GdipLoadImageFromStream(&stream, image.out()) != win::Ok ||
      win::GdipGetImageWidth(image.get(), &width) != win::Ok ||
      win::GdipGetImageHeight(image.get(), &height) != win::Ok)
    return false;
  return win::GdipDrawImageRectI(graphics.get(), image.get(), 0, 0, int(width), int(height)) ==
         win::Ok;
}

void FrameBitmaps::createFrame(const win::BITMAPINFO& header) {
  frameDC_ = win::CreateCompatibleDC(0);
  void* bits = nullptr;
  frameBitmap_ = win::CreateDIBSection(frameDC_, &header, win::DIB_RGB_COLORS, &bits);
  if (frameDC_ && frameBitmap_)
    frameOld_ = win::SelectObject(frameDC_, frameBitmap_);
}

void FrameBitmaps::release() {
  if (skinDC_ && skinOld_)
    win::SelectObject(skinDC_, skinOld_);
  if (frameDC_ && frameOld_)
    win::SelectObject(frameDC_, frameOld_);
  if (skinBitmap_)
    win::DeleteObject(skinBitmap_);
  if (skinDC_)
    win::DeleteDC(skinDC_);
  if (frameBitmap_)
    win::DeleteObject(frameBitmap_);
  if (frameDC_)
    win::DeleteDC(frameDC_);
  skinDC_ = frameDC_ = skinBitmap_ = frameBitmap_ = skinOld_ = frameOld_ = 0;
}

void FrameBitmaps::draw(const std::vector<SkinBlit>& parts) {
  if (!ready())
    return;
  for (const SkinBlit& b : parts) {
    if (b.dw == b.sw && b.dh == b.sh)
      win::BitBlt(frameDC_, b.dx, b.dy, b.dw, b.dh, skinDC_, b.sx, b.sy, win::SRCCOPY);
    else
      win::StretchBlt(frameDC_, b.dx, b.dy, b.dw, b.dh, skinDC_, b.sx, b.sy, b.sw, b.sh,
                      win::SRCCOPY);
  }
}

} // namespace app
