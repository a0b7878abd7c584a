/*
 * Wraps a top-down 32-bpp DIB section selected into a memory DC, so tests can draw into it with
 * GDI and read or set its pixels directly as BGRA bytes. The constructor creates the section,
 * selects it into a new DC while keeping the object that was selected before, and then fills every
 * pixel. The destructor selects that object back unless releaseBitmap has already done so and
 * handed the bitmap to the caller.
 */
#pragma once
// A memory DC over a top-down 32-bpp section, for reading back what was drawn.
#include <array>
#include <cstdint>

#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_raii.h"

namespace sprites_test {

using Bgra = std::array<uint8_t, 4>;

class Canvas {
public:
  Canvas(int w, int h, Bgra fill = {10, 20, 30, 255}) : w_(w), h_(h) {
    win::BITMAPINFO info;
    info.bmiHeader.biWidth = w;
    // A negative height makes the section top-down, so row 0 starts at bits_ and at and set count
    // rows from the top.
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    bitmap_.reset(win::CreateDIBSection(0, &info, win::DIB_RGB_COLORS, &bits));
    bits_ = static_cast<uint8_t*>(bits);
    dc_.reset(win::CreateCompatibleDC(0));
    // The object this displaces is kept so that the destructor or releaseBitmap can select it
    // back.
    previous_ = win::SelectObject(dc_.get(), bitmap_.get());
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        set(x, y, fill);
  }
  ~Canvas() {
    if (previous_)
      win::SelectObject(dc_.get(), previous_);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  win::HDC dc() const { return dc_.get(); }
  win::HBITMAP bitmap() const { return bitmap_.get(); }
  int width() const { return w_; }
  int height() const { return h_; }
  Bgra at(int x, int y) const {
    // Rows are w_ * 4 bytes long with no padding. For example, (3, 2) on a 10-wide canvas reads
    // bytes 92 to 95.
    const uint8_t* p = bits_ + (size_t(y) * w_ + x) * 4;
    return {p[0], p[1], p[2], p[3]};
  }
  void set(int x, int y, Bgra v) {
    uint8_t* p = bits_ + (size_t(y) * w_ + x) * 4;
    for (int k = 0; k < 4; ++k)
      p[k] = v[size_t(k)];
  }
  // Lets go of the section so it can be handed to a picture.
  win::HBITMAP releaseBitmap() {
    win::SelectObject(dc_.get(), previous_);
    // Zeroing previous_ keeps the destructor from selecting it a second time. The caller owns the
    // returned bitmap from here on.
    previous_ = 0;
    return bitmap_.release();
  }

private:
  int w_, h_;
  win::UniqueBitmap bitmap_;
  win::UniqueDC dc_;
  win::HGDIOBJ previous_ = 0;
  uint8_t* bits_ = nullptr;
};

// Matches only blue 255, green 0 and red 255, whatever the alpha is.
inline bool isKey(const Bgra& v) {
  return v[0] == 255 && v[1] == 0 && v[2] == 255;
}

} // namespace sprites_test
