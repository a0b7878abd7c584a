#include "imaging/dib/blend_to_destination.h"

#include "imaging/dib/render_engine.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_raii.h"

namespace imaging {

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
