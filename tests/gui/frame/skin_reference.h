#pragma once
// The skin as an independent decoder reads it, and where each pixel of a composed frame comes
// from. Kept free of the window headers.
#include <cstdint>
#include <vector>

namespace frame_test {

struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> data; // premultiplied B, G, R, A; rows top-down
  std::uint32_t at(int x, int y) const { return data[std::size_t(y) * width + x]; }
};

// "BGCCCCCC" decoded by Qt's own PNG reader, premultiplied.
const Pixels& referenceSkin();
// The skin pixel that pixel (x, y) of the layer of a W x H client shows.
std::uint32_t expectedFramePixel(int x, int y, int W, int H, bool maximised);
// The frame bitmap's layer composed through FrameBitmaps for a W x H client.
Pixels composeThroughBitmaps(int W, int H, bool maximised);
// A skin cell, for caption-button checks.
Pixels skinCell(int x, int y, int w, int h);

// A 32-bpp memory DC of w x h filled by a function of (x, y); freed with freePatternDC.
std::uint32_t makePatternDC(int w, int h, std::uint32_t (*fill)(int, int));
void freePatternDC(std::uint32_t dc);

} // namespace frame_test
