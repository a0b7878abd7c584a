#pragma once
// The frame's two screen-sized memory bitmaps: the skin as loaded, and the frame composed from it
// on every resize. Made once at load, so a resize only copies.
#include "app/frame/frame_composition.h"
#include "platform/gdi/gdi_types.h"

#include <string>
#include <vector>

namespace app {

class FrameBitmaps {
public:
  FrameBitmaps() = default;
  ~FrameBitmaps();
  FrameBitmaps(const FrameBitmaps&) = delete;
  FrameBitmaps& operator=(const FrameBitmaps&) = delete;

  // The skin's DC and 32-bpp section from the header, with the PNG resource of type "PNG" named
  // `skinName` drawn at (0, 0) through GDI+ from a memory stream. False when the skin could not
  // be drawn (the bitmap then stays transparent).
  bool loadSkin(const win::BITMAPINFO& header, const std::u16string& skinName);
  // The frame's DC and section from the same header.
  void createFrame(const win::BITMAPINFO& header);
  // Frees both bitmaps and DCs; every step goes on past a failing one.
  void release();

  bool ready() const { return skinDC_ && frameDC_; }
  // Copies (and stretches) the pieces of the skin into the frame bitmap, in order.
  void draw(const std::vector<SkinBlit>& parts);
  win::HDC frameDC() const { return frameDC_; }
  win::HDC skinDC() const { return skinDC_; }

private:
  win::HDC skinDC_ = 0;
  win::HDC frameDC_ = 0;
  win::HBITMAP skinBitmap_ = 0;
  win::HBITMAP frameBitmap_ = 0;
  win::HGDIOBJ skinOld_ = 0;
  win::HGDIOBJ frameOld_ = 0;
};

} // namespace app
