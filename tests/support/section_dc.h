#pragma once
// A 32-bpp DIB section selected into its own memory DC, for tests that draw through the layer's
// DCs and check the bytes: rows bottom-up (as the image suite's pictures are) or top-down.
#include <cstddef>
#include <cstdint>

#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_raii.h"

namespace test_support {

struct SectionDc {
  win::UniqueBitmap bitmap;
  win::UniqueDC dc;
  win::HGDIOBJ previous = 0;
  std::uint8_t* bits = nullptr;
  int width, height;
  bool bottomUp;

  SectionDc(int w, int h, bool bottomUpRows = true) : width(w), height(h), bottomUp(bottomUpRows) {
    win::BITMAPINFO info;
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = bottomUp ? h : -h;
    info.bmiHeader.biBitCount = 32;
    void* p = nullptr;
    bitmap.reset(win::CreateDIBSection(0, &info, win::DIB_RGB_COLORS, &p));
    bits = static_cast<std::uint8_t*>(p);
    dc.reset(win::CreateCompatibleDC(0));
    previous = win::SelectObject(dc.get(), bitmap.get());
  }
  ~SectionDc() { win::SelectObject(dc.get(), previous); }
  SectionDc(const SectionDc&) = delete;
  SectionDc& operator=(const SectionDc&) = delete;

  std::size_t bytes() const { return std::size_t(width) * height * 4; }
  // Where pixel (x, y), counted from the top, lies in the section's bytes.
  std::size_t offset(int x, int y) const {
    return (std::size_t(bottomUp ? height - 1 - y : y) * width + x) * 4;
  }
  std::uint8_t* at(int x, int y) { return bits + offset(x, y); }
};

} // namespace test_support
