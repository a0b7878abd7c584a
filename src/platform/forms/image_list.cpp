/*
 * Holds decoded pictures of one size and draws them onto a device context. Add decodes a picture
 * and checks its size, and each ListImage keeps its pixels with the list's scale mode. Draw copies
 * the pixels into a 32-bit bitmap and blits or alpha-blends it at a position converted to pixels.
 */
#include "platform/forms/image_list.h"

#include "platform/forms/control.h"
#include "platform/forms/error.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_raii.h"

#include <cmath>
#include <cstring>

namespace forms {
namespace {

// Twips are divided by kTwipsPerPixel and rounded to the nearest pixel; any other scale mode is
// taken as pixels already.
int toPixels(float v, int scaleMode) {
  const double pixels = scaleMode == vbTwips ? double(v) / kTwipsPerPixel : double(v);
  return int(std::nearbyint(pixels));
}

} // namespace

void ListImage::Draw(win::HDC dc, float x, float y, int style) const {
  const int w = pixels_.width, h = pixels_.height;
  win::BITMAPINFO info{};
  info.bmiHeader.biWidth = w;
  info.bmiHeader.biHeight = -h; // the decoded rows run top-down
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  win::UniqueBitmap bitmap(win::CreateDIBSection(dc, &info, win::DIB_RGB_COLORS, &bits));
  win::UniqueDC source(win::CreateCompatibleDC(dc));
  // Draw gives up without drawing when the bitmap, its bits or the memory DC could not be made.
  if (!bitmap || !bits || !source)
    return;
  std::memcpy(bits, pixels_.pixels.data(), pixels_.pixels.size() * sizeof(std::uint32_t));
  const win::HGDIOBJ previous = win::SelectObject(source.get(), bitmap.get());
  const int px = toPixels(x, scaleMode_), py = toPixels(y, scaleMode_);
  if (style == imlTransparent)
    win::AlphaBlend(dc, px, py, w, h, source.get(), 0, 0, w, h,
                    win::BLENDFUNCTION{win::AC_SRC_OVER, 0, 255, win::AC_SRC_ALPHA});
  else
    win::BitBlt(dc, px, py, w, h, source.get(), 0, 0, win::SRCCOPY);
  // Puts back the DC's original object so the bitmap is no longer selected into it when both are
  // released.
  win::SelectObject(source.get(), previous);
}

ImageList::ImageList(int imageWidth, int imageHeight, int scaleMode)
    : width_(imageWidth), height_(imageHeight), parent_{scaleMode} {}

int ImageList::Add(const Picture& picture) {
  win::ImagePixels pixels = win::decodeImagePixels(picture ? picture.bytes() : std::string());
  if (!pixels || pixels.width != width_ || pixels.height != height_)
    throw Error(35607, u"Invalid picture size");
  images_.emplace_back(std::move(pixels), parent_.ScaleMode);
  // The new picture's number is the count after appending, so the first Add returns 1.
  return Count();
}

const ListImage& ImageList::ListImages(int index) const {
  if (index < 1 || index > Count())
    throw Error(35600, u"Index out of bounds");
  return images_[std::size_t(index - 1)];
}

} // namespace forms
