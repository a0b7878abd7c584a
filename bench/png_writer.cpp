// PNG encoding speed: the suite's writer against libpng's simplified writer on the same
// premultiplied pictures (libpng gets them as straight RGBA, at zlib level 9 as ours uses).
// Figures are bytes of picture per second; the counter "bytes_out" is the PNG size.
#include "imaging/codecs/png_writer.h"
#include "imaging/dib/c32bpp_dib.h"

#include <benchmark/benchmark.h>
#include <png.h>

#include <cstring>
#include <random>
#include <vector>

namespace {
using Bytes = std::vector<std::uint8_t>;

// A soft gradient with noise; `kind` 0 opaque RGB-like, 1 with soft alpha, 2 few colours.
void makePicture(imaging::c32bppDIB& dib, int w, int h, int kind) {
  dib.InitializeDIB(w, h);
  // A fixed seed gives Ours and Libpng the same picture for each kind.
  std::mt19937 rng(7);
  std::uint8_t* p = dib.BitsPointer();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x, p += 4) {
      // Noise from 0 to 6 is added to each channel.
      const int n = int(rng() % 7);
      // For kind 1, alpha rises along the diagonal: 0 at (0,0), and (511,511) in a 512-square
      // picture gives 1022*255/1024 = 254.
      std::uint8_t a = kind == 1 ? std::uint8_t((x + y) * 255 / (w + h)) : 255;
      // The casts keep only the low byte. For x = 511 with noise 6, the value is 254 + 6 = 260,
      // which wraps to 4.
      std::uint8_t b = std::uint8_t(x * 255 / w + n), g = std::uint8_t(y * 255 / h + n),
                   r = std::uint8_t((x ^ y) + n);
      if (kind == 2) {
        // Flat 32-pixel blocks with no noise; (x/32)*40 also wraps past 255.
        b = std::uint8_t((x / 32) * 40);
        g = std::uint8_t((y / 32) * 40);
        r = 90;
      }
      // The channels are stored premultiplied: b = 200 with a = 128 gives 200*128/255 = 100.
      p[0] = std::uint8_t(b * a / 255);
      p[1] = std::uint8_t(g * a / 255);
      p[2] = std::uint8_t(r * a / 255);
      p[3] = a;
    }
  dib.SetAlpha(kind == 1);
}

// Turns the stored picture into the form libpng takes: its last stored row becomes the top row,
// BGRA becomes RGBA, and each colour is divided back by alpha.
Bytes straightTopDown(const imaging::c32bppDIB& dib) {
  const int w = dib.Width(), h = dib.Height();
  Bytes rgba(std::size_t(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::uint8_t* p = dib.BitsPointer() + (std::size_t(h - 1 - y) * w + x) * 4;
      std::uint8_t* q = rgba.data() + (std::size_t(y) * w + x) * 4;
      const int a = p[3];
      for (int i = 0; i < 3; ++i)
        q[i] = std::uint8_t(a == 0 ? 0 : p[2 - i] * 255 / a);
      q[3] = std::uint8_t(a);
    }
  return rgba;
}

void Ours(benchmark::State& state) {
  imaging::c32bppDIB dib;
  makePicture(dib, 512, 512, int(state.range(0)));
  Bytes out;
  for (auto _ : state) {
    // A new writer in every iteration, so its setup is timed too.
    imaging::cPNGwriter writer;
    writer.SavePNG(dib, std::u16string(), out);
    benchmark::DoNotOptimize(out.data());
  }
  // Counts 4 bytes for each pixel of the 512x512 picture.
  state.SetBytesProcessed(state.iterations() * 512 * 512 * 4);
  state.counters["bytes_out"] = double(out.size());
}

void Libpng(benchmark::State& state) {
  imaging::c32bppDIB dib;
  makePicture(dib, 512, 512, int(state.range(0)));
  const Bytes rgba = straightTopDown(dib);
  Bytes out;
  for (auto _ : state) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = 512;
    image.height = 512;
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With no buffer, libpng only reports the size it needs. The second call writes the picture,
    // and the resize after it trims out to the real length.
    png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr);
    out.resize(size);
    png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr);
    out.resize(size);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(state.iterations() * 512 * 512 * 4);
  state.counters["bytes_out"] = double(out.size());
}

// The argument is the picture kind passed to makePicture.
BENCHMARK(Ours)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(Libpng)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace
