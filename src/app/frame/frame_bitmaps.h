#pragma once
// The frame's two memory bitmaps: the skin as loaded, at the skin's own size, and the frame
// composed from it on every resize, at the size of the window. The frame bitmap only grows, so a
// resize within any size the frame has had only copies.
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

  // The skin's DC and 32-bpp section, in the header's format at the size of the PNG resource of
  // type "PNG" named `skinName`, with the picture drawn at (0, 0) through GDI+ from a memory
  // stream. False when the skin could not be drawn (the bitmap then stays transparent).
  bool loadSkin(const win::BITMAPINFO& header, const std::u16string& skinName);
  // The frame's DC and section from the header.
  void createFrame(const win::BITMAPINFO& header);
  // Makes the frame bitmap hold at least width x height pixels: a bigger one replaces it when the
  // frame outgrows it (its pixels are then composed again), a smaller frame keeps it.
  void fitFrame(int width, int height);
  // Frees both bitmaps and DCs; every step goes on past a failing one.
  void release();

  bool ready() const { return skinDC_ && frameDC_; }
  // Copies (and stretches) the pieces of the skin into the frame bitmap, in order.
  void draw(const std::vector<SkinBlit>& parts);
  win::HDC frameDC() const { return frameDC_; }
  win::HDC skinDC() const { return skinDC_; }

private:
  void releaseFrame();

  win::HDC skinDC_ = 0;
  win::HDC frameDC_ = 0;
  win::HBITMAP skinBitmap_ = 0;
  win::HBITMAP frameBitmap_ = 0;
  win::HGDIOBJ skinOld_ = 0;
  win::HGDIOBJ frameOld_ = 0;
  win::BITMAPINFO frameHeader_{};
};

} // namespace app
