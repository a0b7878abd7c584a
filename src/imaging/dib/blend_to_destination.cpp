#include "imaging/dib/blend_to_destination.h"

#include <algorithm>

#include "imaging/dib/render_engine.h"
#include "platform/gdi/dc_pixels.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_raii.h"

namespace imaging {
namespace {

bool sharesMemory(const win::Surface& target, const PixelView& source) {
  const uint8_t* targetEnd = target.bits + target.stride * target.height;
  const uint8_t* sourceEnd = source.bits + size_t(source.width) * size_t(source.height) * 4;
  return target.bits < sourceEnd && source.bits < targetEnd;
}

// Blends straight into the pixels of a DC that has them: the same bytes as reading the rectangle
// into a section, blending there and writing it back, without the section and the two copies.
// False when the DC has no pixels of its own, or they are the source's.
bool blendInPlace(const BlendJob& job, win::HDC destinationDC) {
  win::DcPixels pixels(destinationDC);
  const win::Surface& target = pixels.surface();
  if (!target || sharesMemory(target, job.source))
    return false;
  const int64_t width = std::min<int64_t>(job.width, int64_t(target.width) - job.destX);
  const int64_t height = std::min<int64_t>(job.height, int64_t(target.height) - job.destY);
  if (width > 0 && height > 0) {
    blendIntoDevice(job, target.row(job.destY) + size_t(job.destX) * 4,
                    target.bottomUp ? -target.stride : target.stride, int32_t(width),
                    int32_t(height));
    pixels.changed();
  }
  return true;
}

} // namespace

bool BlendToDestination(const PixelView& image, win::HDC destinationDC, PixelBuffer& source,
                        int32_t SrcX, int32_t SrcY, int32_t destX, int32_t destY, int32_t destWidth,
                        int32_t destHeight, uint8_t opacity, const PixelView* host,
                        int32_t grayScale, float LightAdjustment) {
  if (host != nullptr)
    return blendToHost(image, source, SrcX, SrcY, destX, destY, destWidth, destHeight, opacity,
                       *host, grayScale, LightAdjustment);

  PixelBuffer lightCopy;
  BlendJob job;
  const bool drawable = prepareBlend(image, source, lightCopy, SrcX, SrcY, destX, destY, destWidth,
                                     destHeight, opacity, nullptr, grayScale, LightAdjustment, job);
  if (!drawable) {
    source.release();
    return false;
  }

  if (blendInPlace(job, destinationDC)) {
    source.release();
    return true;
  }

  // A copy of only the destination rectangle: the device's pixels are read into a bottom-up
  // section, blended there and written back.
  win::BITMAPINFO info;
  info.bmiHeader.biWidth = job.width;
  info.bmiHeader.biHeight = job.height;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = win::BI_RGB;
  void* bits = nullptr;
  bool ok = false;
  {
    win::WindowDC screen(0);
    win::UniqueDC memory(win::CreateCompatibleDC(screen.get()));
    win::UniqueBitmap section(
        win::CreateDIBSection(screen.get(), &info, win::DIB_RGB_COLORS, &bits));
    if (memory && section && bits != nullptr) {
      win::SelectionGuard selected(memory.get(), section.get());
      win::BitBlt(memory.get(), 0, 0, job.width, job.height, destinationDC, job.destX, job.destY,
                  win::SRCCOPY);
      blendIntoDevice(job, static_cast<uint8_t*>(bits), job.width * 4);
      ok = win::BitBlt(destinationDC, job.destX, job.destY, job.width, job.height, memory.get(), 0,
                       0, win::SRCCOPY);
    }
  }
  source.release();
  return ok;
}

} // namespace imaging
