#pragma once
// One off-screen bitmap in a memory DC, copied to other DCs plainly, stretched or with the key
// colour magenta left out. The check box's sprite and the scroll bar's sprites live in these.
#include <cstdint>

#include "platform/gdi/gdi_types.h"

namespace win {
class Picture;
}

namespace controls {

class pcMemDC {
public:
  pcMemDC() = default;
  ~pcMemDC();
  pcMemDC(const pcMemDC&) = delete;
  pcMemDC& operator=(const pcMemDC&) = delete;

  int32_t Width() const { return width_; }
  // Only grows: a larger value re-creates the buffer (losing its content), others do nothing.
  void Width(int32_t value);
  int32_t Height() const { return height_; }
  void Height(int32_t value);
  win::HDC hdc() const { return memDC_; }

  // Stretched copy; a source size of 0 or less means the whole buffer, the destination size has
  // no default. The stretch mode of `hdc` applies.
  void StretchDraw(win::HDC hdc, int32_t xDst = 0, int32_t yDst = 0, int32_t WidthDst = 0,
                   int32_t HeightDst = 0, int32_t xSrc = 0, int32_t ySrc = 0, int32_t WidthSrc = 0,
                   int32_t HeightSrc = 0);
  // Unscaled copy: source rectangle first, destination position last. With UseMask, pixels of
  // exactly magenta are not drawn.
  void Draw(win::HDC hdc, int32_t xSrc = 0, int32_t ySrc = 0, int32_t WidthSrc = 0,
            int32_t HeightSrc = 0, int32_t xDst = 0, int32_t yDst = 0, bool UseMask = false);
  // Fills the buffer (grown to at least the picture's size) from a bitmap picture.
  void CreateFromPicture(const win::Picture* sPic);

private:
  // False with no bitmap to draw from; else a source width or height of 0 or less becomes the
  // bitmap's own.
  bool sourceSize(int32_t& width, int32_t& height) const;
  void CreateBuffer(int32_t width, int32_t height);
  void FreeBuffer();
  void TransparentBlit(win::HDC dest, int32_t xDst, int32_t yDst, int32_t width, int32_t height,
                       win::HDC src, int32_t xSrc, int32_t ySrc, uint32_t keyColour) const;

  win::HDC memDC_ = 0;
  win::HBITMAP bitmap_ = 0;
  win::HGDIOBJ previous_ = 0;
  int32_t width_ = 0;
  int32_t height_ = 0;
};

} // namespace controls
