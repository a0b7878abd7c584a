#pragma once
// The metafile renderer: enhanced-metafile data turned into SVG (libemf2svg) and drawn by Qt SVG.
// It is a module of its own, loaded on the first metafile drawn, so a program that shows none
// never maps Qt SVG, libemf2svg and libuemf.
#include <cstddef>
#include <cstdint>

extern "C" {

// Where the drawing goes: `width` x `height` premultiplied ARGB pixels, rows `stride` bytes apart.
// The view box picks the part of the converter's picture to show (in its reference-device
// pixels); the target rectangle is where that part lands in the pixels.
struct SmsMetafileRender {
  const char* emf;
  std::size_t emfSize;
  double viewX, viewY, viewWidth, viewHeight;
  double targetX, targetY, targetWidth, targetHeight;
  std::uint32_t* pixels;
  int width, height, stride;
};

// The pixels are cleared to transparent and drawn. False when the converter or the renderer
// refuses the data; the pixels are then left alone.
using SmsRenderMetafile = bool (*)(const SmsMetafileRender*);
bool sms_render_metafile(const SmsMetafileRender* job);
}
