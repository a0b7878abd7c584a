// The software blend and the layer's AlphaBlend against QPainter's premultiplied SourceOver, on
// a sprite cell, a mid-size picture and a full-HD frame, at full and half opacity, from four
// kinds of source picture (below).
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "imaging/dib/blend_to_destination.h"
#include "imaging/dib/c32bpp_dib.h"
#include "imaging/dib/pixel_buffer.h"
#include "imaging/dib/render_engine.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_raii.h"
#include "support/sprite_sheet.h"

namespace {

struct Size {
  int w, h;
};
constexpr Size kSizes[] = {{13, 13}, {256, 256}, {1920, 1080}};

// Premultiplied sources: soft alpha (every alpha from 0 to 255 occurs), opaque (a photo-like
// sprite), mixed (an opaque disc with a soft edge on a transparent ground, as icons and
// sprites are drawn), and a sprite sheet (discs of 60 pixels every 64 with rims soft over 1 or 2
// pixels, tests/support/sprite_sheet.h).
enum Source { kSoft = 0, kOpaque = 1, kMixed = 2, kSheet = 3 };
int sourceKind = kSoft; // of the benchmark being set up

void fillSource(uint8_t* bits, int w, int h) {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = bits + (size_t(y) * w + x) * 4;
      int a = (x * 7 + y * 3) & 255;
      if (sourceKind == kOpaque) {
        a = 255;
      } else if (sourceKind == kMixed) {
        const double dx = x - w / 2.0, dy = y - h / 2.0, r = std::min(w, h) * 0.45;
        const double edge = r - std::sqrt(dx * dx + dy * dy); // pixels inside the rim
        a = edge >= 1 ? 255 : edge <= -1 ? 0 : int((edge + 1) * 127.5);
      } else if (sourceKind == kSheet) {
        a = test_support::spriteSheetAlpha(x, y);
      }
      p[0] = uint8_t(a * ((x * 5) & 255) / 255);
      p[1] = uint8_t(a * ((y * 9) & 255) / 255);
      p[2] = uint8_t(a * 200 / 255);
      p[3] = uint8_t(a);
    }
}

void fillBackground(uint8_t* bits, int w, int h) {
  for (size_t i = 0; i < size_t(w) * h; ++i) {
    bits[i * 4 + 0] = 230;
    bits[i * 4 + 1] = 200;
    bits[i * 4 + 2] = 180;
    bits[i * 4 + 3] = 255;
  }
}

struct Pictures {
  std::vector<uint8_t> src, dst;
  imaging::PixelView srcView, dstView;
  Pictures(int w, int h) : src(size_t(w) * h * 4), dst(size_t(w) * h * 4) {
    fillSource(src.data(), w, h);
    fillBackground(dst.data(), w, h);
    srcView = {src.data(), w, h};
    dstView = {dst.data(), w, h};
  }
};

uint8_t opacityOf(const benchmark::State& state) {
  return uint8_t(state.range(2));
}

void setSize(benchmark::State& state, int w, int h) {
  static const char* const kSources[] = {"soft", "opaque", "mixed", "sheet"};
  state.SetLabel(kSources[state.range(3)]);
  state.SetItemsProcessed(state.iterations() * int64_t(w) * h);
  state.counters["px"] = double(w) * h;
}

// BlendToDestination into a host image.
void BM_BlendToDestination_Host(benchmark::State& state) {
  const int w = int(state.range(0)), h = int(state.range(1));
  sourceKind = int(state.range(3));
  Pictures p(w, h);
  for (auto _ : state) {
    imaging::PixelBuffer none;
    imaging::blendToHost(p.srcView, none, 0, 0, 0, 0, w, h, opacityOf(state), p.dstView, -1, 0);
    benchmark::DoNotOptimize(p.dst.data());
  }
  setSize(state, w, h);
}

// BlendToDestination's device loop (the copy of the device's pixels it works on).
void BM_BlendToDestination_Device(benchmark::State& state) {
  const int w = int(state.range(0)), h = int(state.range(1));
  sourceKind = int(state.range(3));
  Pictures p(w, h);
  for (auto _ : state) {
    imaging::PixelBuffer none, light;
    imaging::BlendJob job;
    if (imaging::prepareBlend(p.srcView, none, light, 0, 0, 0, 0, w, h, opacityOf(state), nullptr,
                              -1, 0, job))
      imaging::blendIntoDevice(job, p.dst.data(), w * 4);
    benchmark::DoNotOptimize(p.dst.data());
  }
  setSize(state, w, h);
}

// A memory DC over a 32-bpp bottom-up section, as the image suite's pictures are.
struct SectionDC {
  win::UniqueBitmap bitmap;
  win::UniqueDC dc;
  win::HGDIOBJ previous = 0;
  uint8_t* bits = nullptr;
  SectionDC(int w, int h) {
    win::BITMAPINFO info;
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = h;
    info.bmiHeader.biBitCount = 32;
    void* p = nullptr;
    bitmap.reset(win::CreateDIBSection(0, &info, win::DIB_RGB_COLORS, &p));
    bits = static_cast<uint8_t*>(p);
    dc.reset(win::CreateCompatibleDC(0));
    previous = win::SelectObject(dc.get(), bitmap.get());
  }
  ~SectionDC() { win::SelectObject(dc.get(), previous); }
};

// The AlphaBlend path: the layer's per-pixel blend from a memory DC holding the picture.
void BM_AlphaBlend_Path(benchmark::State& state) {
  const int w = int(state.range(0)), h = int(state.range(1));
  sourceKind = int(state.range(3));
  SectionDC src(w, h), dst(w, h);
  fillSource(src.bits, w, h);
  fillBackground(dst.bits, w, h);
  win::BLENDFUNCTION blend;
  blend.SourceConstantAlpha = opacityOf(state);
  blend.AlphaFormat = win::AC_SRC_ALPHA;
  for (auto _ : state) {
    win::AlphaBlend(dst.dc.get(), 0, 0, w, h, src.dc.get(), 0, 0, w, h, blend);
    benchmark::DoNotOptimize(dst.bits);
  }
  setSize(state, w, h);
}

// BlendToDestination onto a device context, with its copy of the rectangle in and out.
void BM_BlendToDestination_DC(benchmark::State& state) {
  const int w = int(state.range(0)), h = int(state.range(1));
  sourceKind = int(state.range(3));
  Pictures p(w, h);
  SectionDC dst(w, h);
  fillBackground(dst.bits, w, h);
  for (auto _ : state) {
    imaging::PixelBuffer none;
    imaging::BlendToDestination(p.srcView, dst.dc.get(), none, 0, 0, 0, 0, w, h, opacityOf(state),
                                nullptr, -1, 0);
    benchmark::DoNotOptimize(dst.bits);
  }
  setSize(state, w, h);
}

// c32bppDIB::Render's default path: the picture selected into its own DC, then the layer's
// AlphaBlend; opacity in percent as Render takes it (100 and 50 give the bytes 255 and 127).
void BM_Render_AlphaBlend(benchmark::State& state) {
  const int w = int(state.range(0)), h = int(state.range(1));
  sourceKind = int(state.range(3));
  imaging::c32bppDIB picture;
  picture.InitializeDIB(w, h);
  fillSource(picture.BitsPointer(), w, h);
  picture.SetAlpha(true);
  SectionDC dst(w, h);
  fillBackground(dst.bits, w, h);
  const int percent = opacityOf(state) == 255 ? 100 : 50;
  for (auto _ : state) {
    picture.Render(dst.dc.get(), 0, 0, w, h, 0, 0, w, h, percent);
    benchmark::DoNotOptimize(dst.bits);
  }
  setSize(state, w, h);
}

void BM_QPainter_DrawImage(benchmark::State& state) {
  const int w = int(state.range(0)), h = int(state.range(1));
  sourceKind = int(state.range(3));
  QImage src(w, h, QImage::Format_ARGB32_Premultiplied);
  QImage dst(w, h, QImage::Format_ARGB32_Premultiplied);
  fillSource(src.bits(), w, h); // no row padding at 32 bits a pixel
  fillBackground(dst.bits(), w, h);
  const double opacity = opacityOf(state) / 255.0;
  for (auto _ : state) {
    QPainter painter(&dst);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setOpacity(opacity);
    painter.drawImage(0, 0, src);
    painter.end();
    benchmark::DoNotOptimize(dst.constBits());
  }
  setSize(state, w, h);
}

void sizesAndOpacities(benchmark::internal::Benchmark* b) {
  for (const Size& s : kSizes)
    for (int o : {255, 127})
      for (int source : {kSoft, kOpaque, kMixed, kSheet})
        b->Args({s.w, s.h, o, source});
  b->ArgNames({"w", "h", "opacity", "source"});
}

BENCHMARK(BM_BlendToDestination_Host)->Apply(sizesAndOpacities);
BENCHMARK(BM_BlendToDestination_Device)->Apply(sizesAndOpacities);
BENCHMARK(BM_BlendToDestination_DC)->Apply(sizesAndOpacities);
BENCHMARK(BM_AlphaBlend_Path)->Apply(sizesAndOpacities);
BENCHMARK(BM_Render_AlphaBlend)->Apply(sizesAndOpacities);
BENCHMARK(BM_QPainter_DrawImage)->Apply(sizesAndOpacities);

} // namespace
