#pragma once
// A picture of the GDI+ stand-in drawn 1:1 onto a new zeroed bottom-up section, for the targets
// that compare the stand-in's pictures: the draw's status and the pixels it left.
#include "fuzz_target.h"

#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_raii.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/gdiplus/gdiplus_raii.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace fuzzing {

struct Section32 {
  win::UniqueBitmap bitmap;
  std::uint32_t* pixels = nullptr;
  std::size_t count = 0;
};

// Made apart from the draw, so that a heap filled for the draw leaves the section's zeros alone.
inline Section32 zeroedSection(int width, int height) {
  win::BITMAPINFO info;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  Section32 section{win::UniqueBitmap(win::CreateDIBSection(0, &info, win::DIB_RGB_COLORS, &bits)),
                    static_cast<std::uint32_t*>(bits), std::size_t(width) * std::size_t(height)};
  SMS_FUZZ_CHECK(section.bitmap);
  std::fill(section.pixels, section.pixels + section.count, 0u);
  return section;
}

inline std::pair<win::GpStatus, std::vector<std::uint32_t>> drawnByStandIn(win::GpImage image,
                                                                           int width, int height) {
  Section32 section = zeroedSection(width, height);
  win::UniqueDC dc(win::CreateCompatibleDC(0));
  win::SelectionGuard select(dc.get(), section.bitmap.get());
  win::GdipGraphicsPtr graphics;
  SMS_FUZZ_CHECK(win::GdipCreateFromHDC(dc.get(), graphics.out()) == win::Ok);
  const win::GpStatus status = win::GdipDrawImageRectI(graphics.get(), image, 0, 0, width, height);
  return {status, std::vector<std::uint32_t>(section.pixels, section.pixels + section.count)};
}

} // namespace fuzzing
