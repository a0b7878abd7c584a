// PNG decoding speed: the built-in DEFLATE decoder against zlib's uncompress on the same image
// data, and whole PNG loads through the suite's reader (with zlib) against libpng and QImage.
// Figures are bytes of decoded output per second.
#include "imaging/codecs/inflate.h"
#include "imaging/dib/c32bpp_dib.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/kernel/library.h"
#include "platform/resources/resources.h"

#include <QImage>
#include <benchmark/benchmark.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace {
using Bytes = std::vector<std::uint8_t>;

void put32(Bytes& b, std::uint32_t v) {
  for (int s = 24; s >= 0; s -= 8)
    b.push_back(std::uint8_t(v >> s));
}

void chunk(Bytes& png, const char* type, const Bytes& data) {
  put32(png, std::uint32_t(data.size()));
  const std::size_t start = png.size();
  png.insert(png.end(), type, type + 4);
  png.insert(png.end(), data.begin(), data.end());
  put32(png, std::uint32_t(crc32(0, png.data() + start, uInt(png.size() - start))));
}

struct Sample {
  Bytes raw;  // filtered rows
  Bytes idat; // zlib stream
  Bytes png;
  int width, height;
};

// An RGBA picture of soft gradients with a little noise, rows filtered with Sub/Up/Paeth-like
// variety through zlib's best compression, as image editors save them.
Sample makeSample(int w, int h, bool noisy, int level = 9) {
  Sample s{{}, {}, {}, w, h};
  std::mt19937 rng(42);
  for (int y = 0; y < h; ++y) {
    s.raw.push_back(std::uint8_t(y % 5 == 0 ? 0 : 1));
    for (int x = 0; x < w; ++x) {
      const int n = noisy ? int(rng() % 9) : 0;
      const std::uint8_t px[4] = {std::uint8_t(x * 255 / w + n), std::uint8_t(y * 255 / h + n),
                                  std::uint8_t((x + y) / 4 + n),
                                  std::uint8_t(x < w / 8 ? 128 : 255)};
      s.raw.insert(s.raw.end(), px, px + 4);
    }
  }
  Bytes z(compressBound(uLong(s.raw.size())));
  uLongf n = z.size();
  compress2(z.data(), &n, s.raw.data(), uLong(s.raw.size()), level);
  z.resize(n);
  s.idat = z;
  s.png = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
  Bytes hdr;
  put32(hdr, std::uint32_t(w));
  put32(hdr, std::uint32_t(h));
  hdr.insert(hdr.end(), {8, 6, 0, 0, 0});
  chunk(s.png, "IHDR", hdr);
  chunk(s.png, "IDAT", s.idat);
  chunk(s.png, "IEND", {});
  return s;
}

Sample optionSample() {
  const auto bytes = win::loadResource("PNG", "OPTION");
  Sample s{{}, {}, Bytes(bytes->begin(), bytes->end()), 13, 104};
  // Its one IDAT chunk.
  for (std::size_t pos = 8; pos + 12 <= s.png.size();) {
    const std::uint32_t len = (std::uint32_t(s.png[pos]) << 24) | (s.png[pos + 1] << 16) |
                              (s.png[pos + 2] << 8) | s.png[pos + 3];
    if (std::memcmp(&s.png[pos + 4], "IDAT", 4) == 0)
      s.idat.assign(s.png.begin() + long(pos) + 8, s.png.begin() + long(pos) + 8 + len);
    pos += 12 + len;
  }
  s.raw.resize(std::size_t(104) * (13 * 4 + 1));
  return s;
}

// How libpng saves a picture: its colour type and depth, the zlib level, and the palette of a
// palette picture (libpng then filters no row, its default for palettes; otherwise it picks the
// filter of each row from all five, as image editors do). row(y) gives stored row y, big-endian.
struct Encoding {
  int depth, colourType, level;
  std::vector<png_color> palette;
};

template <typename Row> Sample savedByLibpng(int width, int height, const Encoding& e, Row row) {
  Sample s{{}, {}, {}, width, height};
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(
      png, &s.png,
      [](png_structp p, png_bytep data, png_size_t n) {
        auto* out = static_cast<Bytes*>(png_get_io_ptr(p));
        out->insert(out->end(), data, data + n);
      },
      nullptr);
  png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), e.depth, e.colourType,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (e.palette.empty())
    png_set_filter(png, 0, PNG_ALL_FILTERS);
  else
    png_set_PLTE(png, info, e.palette.data(), int(e.palette.size()));
  png_set_compression_level(png, e.level);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y)
    png_write_row(png, row(y));
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return s;
}

QImage photo() {
  return QImage(QString::fromStdString(std::string(SMS_SOURCE_DIR) + "/bench/data/photo.jpg"));
}

// The alpha of the photo's RGBA forms: a soft ramp over the left third, opaque after it.
std::uint8_t photoAlpha(int x, int width) {
  return std::uint8_t(x * 3 < width ? 64 + x * 3 * 191 / width : 255);
}

// A PNG saved by libpng with every filter on offer (its adaptive choice per row) at the given
// zlib level, from the photo-like picture of bench/data (RGB, or RGBA with a soft alpha ramp).
Sample photoSample(int level, bool alpha) {
  QImage image = photo().convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
  if (alpha)
    for (int y = 0; y < image.height(); ++y) {
      std::uint8_t* row = image.scanLine(y);
      for (int x = 0; x < image.width(); ++x)
        row[x * 4 + 3] = photoAlpha(x, image.width());
    }
  return savedByLibpng(image.width(), image.height(),
                       {8, alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, level, {}},
                       [&](int y) { return image.constScanLine(y); });
}

// ---- Palette, 16-bit, flat and screenshot inputs ----

// The photo in at most 256 colours (the toolkit's dithered reduction), 1920x1272, z9.
Sample palettePhotoSample() {
  const QImage image = photo()
                           .scaled(1920, 1272, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                           .convertToFormat(QImage::Format_Indexed8, Qt::DiffuseDither);
  Encoding e{8, PNG_COLOR_TYPE_PALETTE, 9, {}};
  for (const QRgb c : image.colorTable())
    e.palette.push_back({png_byte(qRed(c)), png_byte(qGreen(c)), png_byte(qBlue(c))});
  return savedByLibpng(image.width(), image.height(), e,
                       [&](int y) { return image.constScanLine(y); });
}

// The photo as 16-bit RGBA, z6: each high byte the photo's, the low bytes grain, alpha as in the
// 8-bit RGBA photo.
Sample deepPhotoSample() {
  const QImage image = photo().convertToFormat(QImage::Format_RGBA8888);
  const int w = image.width();
  std::vector<std::uint8_t> row(std::size_t(w) * 8);
  std::mt19937 rng(16);
  return savedByLibpng(w, image.height(), {16, PNG_COLOR_TYPE_RGB_ALPHA, 6, {}}, [&](int y) {
    const std::uint8_t* in = image.constScanLine(y);
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 4; ++c) {
        row[std::size_t(x) * 8 + c * 2] = c == 3 ? photoAlpha(x, w) : in[x * 4 + c];
        row[std::size_t(x) * 8 + c * 2 + 1] = c == 3 ? 0 : std::uint8_t(rng());
      }
    return row.data();
  });
}

// A desktop as a screenshot holds it, opaque RGBA: the photo as wallpaper, windows with title
// bars, borders, tool bars, icons and lines of text-like marks, a task bar.
Sample screenshotSample(int level) {
  constexpr int w = 1920, h = 1080;
  const QImage wallpaper = photo()
                               .scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                               .convertToFormat(QImage::Format_RGBA8888);
  std::vector<std::uint32_t> px(std::size_t(w) * h); // RGBA bytes in memory
  for (int y = 0; y < h; ++y)
    std::memcpy(&px[std::size_t(y) * w], wallpaper.constScanLine(y), std::size_t(w) * 4);
  auto rgb = [](int r, int g, int b) {
    std::uint32_t v;
    const std::uint8_t bytes[4] = {std::uint8_t(r), std::uint8_t(g), std::uint8_t(b), 255};
    std::memcpy(&v, bytes, 4);
    return v;
  };
  auto fill = [&](int x0, int y0, int x1, int y1, std::uint32_t c) {
    for (int y = std::max(y0, 0); y < std::min(y1, h); ++y)
      for (int x = std::max(x0, 0); x < std::min(x1, w); ++x)
        px[std::size_t(y) * w + x] = c;
  };
  std::mt19937 rng(1080);
  for (int win = 0; win < 7; ++win) {
    const int x0 = int(rng() % 1300), y0 = int(rng() % 600);
    const int x1 = x0 + 400 + int(rng() % 500), y1 = y0 + 250 + int(rng() % 350);
    fill(x0 - 1, y0 - 1, x1 + 1, y1 + 1, rgb(90, 90, 90));
    fill(x0, y0, x1, y1, rgb(240, 240, 240));
    for (int y = y0; y < y0 + 28; ++y) // title bar, a vertical gradient
      fill(x0, y, x1, y + 1, rgb(40 + (y - y0) * 3, 80 + (y - y0) * 2, 160 + (y - y0)));
    fill(x0 + 8, y0 + 36, x1 - 8, y0 + 60, rgb(225, 228, 232)); // tool bar
    for (int i = 0; i < 8; ++i) {                               // its icons
      const int ix = x0 + 12 + i * 28;
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
          if ((x - 8) * (x - 8) + (y - 8) * (y - 8) < 60)
            fill(ix + x, y0 + 40 + y, ix + x + 1, y0 + 41 + y,
                 rgb(200 - x * 8, 60 + i * 20, 40 + y * 10));
    }
    for (int line = y0 + 72; line + 14 < y1 - 8; line += 18) // text: runs of glyph marks
      for (int x = x0 + 12; x < x1 - 60;) {
        const int word = 3 + int(rng() % 9);
        for (int c = 0; c < word && x < x1 - 20; ++c, x += 7)
          for (int dy = 0; dy < 11; ++dy)
            for (int dx = 0; dx < 6; ++dx)
              if (rng() % 3 == 0)
                fill(x + dx, line + dy, x + dx + 1, line + dy + 1,
                     rng() % 4 ? rgb(20, 20, 20) : rgb(120, 120, 128));
        x += 7;
        if (rng() % 12 == 0)
          break;
      }
  }
  fill(0, h - 40, w, h, rgb(32, 34, 40)); // task bar
  for (int i = 0; i < 12; ++i)
    fill(8 + i * 48, h - 34, 8 + i * 48 + 36, h - 6, rgb(60 + i * 10, 70, 90));
  return savedByLibpng(w, h, {8, PNG_COLOR_TYPE_RGB_ALPHA, level, {}}, [&](int y) {
    return reinterpret_cast<const std::uint8_t*>(&px[std::size_t(y) * w]);
  });
}

// ---- end of palette, 16-bit, flat and screenshot inputs ----

constexpr int kSamples = 13;
const char* kNames[kSamples] = {"option_13x104",
                                "noisy_256x256",
                                "noisy_1920x1080",
                                "smooth_1920x1080",
                                "photo_rgb_2560x1600_z1",
                                "photo_rgb_2560x1600_z6",
                                "photo_rgb_2560x1600_z9",
                                "photo_rgba_2560x1600_z6",
                                "palette_photo_1920x1272_z9",
                                "noisy_1920x1080_z6",
                                "photo_rgba16_2560x1600_z6",
                                "screenshot_1920x1080_z6",
                                "screenshot_1920x1080_z9"};

// Made on first use, so that only the pictures a run selects are encoded.
const Sample& sample(int which) {
  static std::unique_ptr<Sample> made[kSamples];
  if (!made[which]) {
    switch (which) {
    case 0:
      made[which] = std::make_unique<Sample>(optionSample());
      break;
    case 1:
      made[which] = std::make_unique<Sample>(makeSample(256, 256, true));
      break;
    case 2:
      made[which] = std::make_unique<Sample>(makeSample(1920, 1080, true));
      break;
    case 3:
      made[which] = std::make_unique<Sample>(makeSample(1920, 1080, false));
      break;
    case 7:
      made[which] = std::make_unique<Sample>(photoSample(6, true));
      break;
    case 8:
      made[which] = std::make_unique<Sample>(palettePhotoSample());
      break;
    case 9:
      made[which] = std::make_unique<Sample>(makeSample(1920, 1080, true, 6));
      break;
    case 10:
      made[which] = std::make_unique<Sample>(deepPhotoSample());
      break;
    case 11:
    case 12:
      made[which] = std::make_unique<Sample>(screenshotSample(which == 11 ? 6 : 9));
      break;
    default:
      made[which] = std::make_unique<Sample>(photoSample(which == 4   ? 1
                                                         : which == 5 ? 6
                                                                      : 9,
                                                         false));
      break;
    }
  }
  return *made[which];
}

void BM_InflateOwn(benchmark::State& state) {
  const Sample& s = sample(int(state.range(0)));
  Bytes out(s.raw.size());
  for (auto _ : state) {
    imaging::DeflateDecoder d;
    if (!d.Inflate(out, s.idat, int(out.size())))
      state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(out.size()));
  state.SetLabel(kNames[state.range(0)]);
}

void BM_InflateZlib(benchmark::State& state) {
  const Sample& s = sample(int(state.range(0)));
  Bytes out(s.raw.size());
  for (auto _ : state) {
    uLongf n = out.size();
    if (uncompress(out.data(), &n, s.idat.data(), uLong(s.idat.size())) != Z_OK)
      state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(out.size()));
  state.SetLabel(kNames[state.range(0)]);
}

// Loads the benchmark's sample through the loading chain as it is set up.
void timeLoads(benchmark::State& state) {
  const Sample& s = sample(int(state.range(0)));
  for (auto _ : state) {
    imaging::c32bppDIB dib;
    if (!dib.LoadPicture_Stream(s.png) || !dib.Handle())
      state.SkipWithError("load failed");
    benchmark::DoNotOptimize(dib.BitsPointer());
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * s.width * s.height * 4);
  state.SetLabel(kNames[state.range(0)]);
}

// The reader's own path (the GDI+ stand-in absent), with zlib or with zlib taken away.
void loadThroughSuiteReader(benchmark::State& state, bool zlib) {
  win::setGdiplusPresentForTests(false);
  if (!zlib)
    win::overrideLibraryMapForTests({{"zlib1.dll", {}}, {"zlib.dll", {}}});
  timeLoads(state);
  win::resetLibraryMapForTests();
  win::setGdiplusPresentForTests(true);
}

void BM_PngLoadSuiteReader(benchmark::State& state) {
  loadThroughSuiteReader(state, true);
}

void BM_PngLoadSuiteReaderOwnDeflate(benchmark::State& state) {
  loadThroughSuiteReader(state, false);
}

// The program's own path: the picture loader as the program calls it, the GDI+ stand-in present.
void BM_PngLoadProgram(benchmark::State& state) {
  timeLoads(state);
}

void BM_PngLoadLibpng(benchmark::State& state) {
  const Sample& s = sample(int(state.range(0)));
  const std::size_t size = std::size_t(s.width) * s.height * 4;
  for (auto _ : state) {
    // A load makes its picture, as the suite's reader and QImage do.
    const auto out = std::make_unique_for_overwrite<std::uint8_t[]>(size);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, s.png.data(), s.png.size()))
      state.SkipWithError("load failed");
    image.format = PNG_FORMAT_BGRA;
    png_image_finish_read(&image, nullptr, out.get(), 0, nullptr);
    benchmark::DoNotOptimize(out.get());
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(size));
  state.SetLabel(kNames[state.range(0)]);
}

void BM_PngLoadQImage(benchmark::State& state) {
  const Sample& s = sample(int(state.range(0)));
  for (auto _ : state) {
    QImage image = QImage::fromData(s.png.data(), int(s.png.size()), "png")
                       .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
      state.SkipWithError("load failed");
    benchmark::DoNotOptimize(image.constBits());
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * s.width * s.height * 4);
  state.SetLabel(kNames[state.range(0)]);
}

BENCHMARK(BM_InflateOwn)->DenseRange(0, 3);
BENCHMARK(BM_InflateZlib)->DenseRange(0, 3);
// The loads count the CPU time of the whole process, not of the loading thread alone: a large
// bitmap's pages are made on a helper thread, and pinned to one core that work is the load's.
BENCHMARK(BM_PngLoadSuiteReader)->DenseRange(0, kSamples - 1)->MeasureProcessCPUTime();
BENCHMARK(BM_PngLoadSuiteReaderOwnDeflate)->DenseRange(0, kSamples - 1)->MeasureProcessCPUTime();
BENCHMARK(BM_PngLoadProgram)->DenseRange(0, kSamples - 1)->MeasureProcessCPUTime();
BENCHMARK(BM_PngLoadLibpng)->DenseRange(0, kSamples - 1)->MeasureProcessCPUTime();
BENCHMARK(BM_PngLoadQImage)->DenseRange(0, kSamples - 1)->MeasureProcessCPUTime();

} // namespace
