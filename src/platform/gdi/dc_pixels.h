#pragma once
// The pixels a DC draws into, reached in place by the blends that read and write them: a memory
// DC's selected 32-bpp bitmap or a window's backing image, for the length of one drawing.
#include "platform/gdi/gdi_types.h"
#include "platform/gdi/surface.h"

namespace win {

class DcPixels {
public:
  explicit DcPixels(HDC dc);
  // Tells the DC's owner when the pixels were changed.
  ~DcPixels();
  DcPixels(const DcPixels&) = delete;
  DcPixels& operator=(const DcPixels&) = delete;

  // Empty for a DC without 32-bpp pixels of its own (the bare screen, other depths).
  const Surface& surface() const { return surface_; }
  void changed() { changed_ = true; }

private:
  HDC dc_;
  Surface surface_;
  bool changed_ = false;
};

} // namespace win
