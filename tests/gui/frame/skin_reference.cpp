/*
 * Builds reference data for the frame and layered-window tests: the skin PNG decoded by Qt into
 * premultiplied pixels, a map from each composed-frame pixel to the skin pixel it should show, the
 * same frame actually composed through FrameBitmaps and read back, and memory DCs filled from a
 * function. referenceSkin is decoded once and shared by expectedFramePixel and skinCell. Each
 * makePatternDC must be paired with freePatternDC, which deletes both the DC and the bitmap
 * selected into it.
 */
#include "skin_reference.h"

#include "app/frame/frame_bitmaps.h"
#include "app/frame/frame_composition.h"
#include "platform/gdi/gdi.h"
#include "platform/gdiplus/gdiplus_raii.h"
#include "platform/resources/resources.h"

#include <QImage>

namespace frame_test {

const Pixels& referenceSkin() {
  // Decoded on the first call only; if the resource is absent the QImage stays null, so the result
  // has width and height 0 and no data.
  static const Pixels skin = [] {
    Pixels p;
    const auto bytes = win::loadResource("PNG", "BGCCCCCC");
    QImage im;
    if (bytes)
      im.loadFromData(reinterpret_cast<const uchar*>(bytes->data()), int(bytes->size()), "PNG");
    im = im.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    p.width = im.width();
    p.height = im.height();
    for (int y = 0; y < im.height(); ++y)
      for (int x = 0; x < im.width(); ++x)
        p.data.push_back(reinterpret_cast<const std::uint32_t*>(im.constScanLine(y))[x]);
    return p;
  }();
  return skin;
}

std::uint32_t expectedFramePixel(int x, int y, int W, int H, bool maximised) {
  const Pixels& s = referenceSkin();
  // The client is the layer minus the frame, so the right and bottom borders start 15 pixels
  // before the layer's edge; e.g. W = 200 gives w = 168, right = 185 = W - 15, and the top-right
  // piece starts at w - 76 = 92.
  const int w = W - 32, h = H - 56;
  const int right = w + 17, bottom = h + 41; // where the right and bottom borders begin
  // Later pieces lie over earlier ones, so the last that covers the pixel is asked first.
  if (x >= 15 && x < 37 && y >= 12 && y < 33)
    return s.at(170 + x - 15, y); // icon
  // The whole centre maps to the single skin pixel (17, 41).
  if (x >= 17 && x < right && y >= 41 && y < bottom)
    return s.at(17, 41); // centre
  if (x >= right && y >= bottom)
    return s.at(298 + x - right, 336 + y - bottom); // bottom-right corner
  if (x < 17 && y >= bottom)
    return s.at(x, 335 + y - bottom); // bottom-left corner
  if (maximised && x >= W - 83 && x < W - 57 && y >= 9 && y < 27)
    return s.at(277 + x - (W - 83), 422 + y - 9); // restore glyph
  if (x >= W - 109 && x < W - 14 && y >= 9 && y < 27)
    return s.at(204 + x - (W - 109), y); // caption buttons
  if (x >= w - 76 && y < 41)
    return s.at(205 + x - (w - 76), y); // top right
  if (x < 17 && y < 41)
    return s.at(x, y); // top-left corner
  if (x >= right)
    return s.at(298 + x - right, 41); // right edge
  if (x < 17)
    return s.at(x, 41); // left edge
  if (y >= bottom)
    return s.at(17, 335 + y - bottom); // bottom edge
  return s.at(17, y);                  // top edge
}

// Returns empty Pixels if the skin fails to load or fewer than 1080 rows are read; otherwise keeps
// only the top-left layerWidth x layerHeight of the 1920 x 1080 frame bitmap.
Pixels composeThroughBitmaps(int W, int H, bool maximised) {
  win::GdiplusSession gdiplus;
  win::BITMAPINFO header;
  header.bmiHeader.biWidth = 1920;
  header.bmiHeader.biHeight = 1080;
  header.bmiHeader.biBitCount = 32;
  app::FrameBitmaps bitmaps;
  Pixels out;
  if (!bitmaps.loadSkin(header, u"BGCCCCCC"))
    return out;
  bitmaps.createFrame(header);
  const app::FrameComposition c = app::composeFrame(W, H, maximised);
  bitmaps.draw(c.parts);
  out.width = c.layerWidth;
  out.height = c.layerHeight;
  win::BITMAPINFO rows = header;
  // A negative height requests top-down rows, so row y of all is layer row y, matching Pixels.
  rows.bmiHeader.biHeight = -1080; // top-down
  std::vector<std::uint32_t> all(std::size_t(1920) * 1080);
  const win::HBITMAP bm = win::GetCurrentObject(bitmaps.frameDC(), win::OBJ_BITMAP);
  if (win::GetDIBits(bitmaps.frameDC(), bm, 0, 1080, all.data(), &rows, win::DIB_RGB_COLORS) !=
      1080)
    return {};
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x)
      out.data.push_back(all[std::size_t(y) * 1920 + x]);
  return out;
}

Pixels skinCell(int x, int y, int w, int h) {
  Pixels p;
  p.width = w;
  p.height = h;
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i)
      p.data.push_back(referenceSkin().at(x + i, y + j));
  return p;
}

std::uint32_t makePatternDC(int w, int h, std::uint32_t (*fill)(int, int)) {
  const win::HDC dc = win::CreateCompatibleDC(0);
  win::BITMAPINFO bmi;
  bmi.bmiHeader.biWidth = w;
  // A negative height makes the section top-down, so bits[y * w + x] is pixel (x, y).
  bmi.bmiHeader.biHeight = -h;
  bmi.bmiHeader.biBitCount = 32;
  void* p = nullptr;
  const win::HBITMAP bm = win::CreateDIBSection(dc, &bmi, win::DIB_RGB_COLORS, &p);
  auto* bits = static_cast<std::uint32_t*>(p);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      bits[y * w + x] = fill(x, y);
  win::SelectObject(dc, bm);
  return dc;
}

void freePatternDC(std::uint32_t dc) {
  const win::HBITMAP bm = win::GetCurrentObject(dc, win::OBJ_BITMAP);
  // The DC is deleted first so the bitmap is no longer selected into it when the bitmap itself is
  // deleted.
  win::DeleteDC(dc);
  win::DeleteObject(bm);
}

} // namespace frame_test
