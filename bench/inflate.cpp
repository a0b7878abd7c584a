// DEFLATE decoding speed: the built-in decoder against zlib's uncompress and libdeflate on the
// same zlib streams. Inputs: PNG image data (filtered rows) of a photo, a screenshot and a
// synthetic picture at zlib levels 1, 6 and 9; text (this program's sources) and a binary (this
// benchmark's own executable). Figures are bytes of decoded output per second.
#include "imaging/codecs/inflate.h"

#include <QApplication>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <span>
#include <string>
#include <vector>

namespace {
using Bytes = std::vector<std::uint8_t>;

Bytes readFile(const std::filesystem::path& path) {
  std::ifstream f(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(f), {});
}

// Rows of 32-bit pixels as PNG stores them before compression: a filter byte, then the row with
// the filter applied (Paeth for photos, as encoders choose for them; none for flat screens).
Bytes filteredRows(const QImage& source, bool paeth) {
  const QImage image = source.convertToFormat(QImage::Format_RGBA8888);
  const int w = image.width(), h = image.height(), n = w * 4;
  Bytes out;
  out.reserve(std::size_t(h) * (n + 1));
  for (int y = 0; y < h; ++y) {
    const std::uint8_t* row = image.constScanLine(y);
    const std::uint8_t* up = y ? image.constScanLine(y - 1) : nullptr;
    out.push_back(paeth ? 4 : 0);
    for (int i = 0; i < n; ++i) {
      if (!paeth) {
        out.push_back(row[i]);
        continue;
      }
      const int a = i >= 4 ? row[i - 4] : 0, b = up ? up[i] : 0, c = up && i >= 4 ? up[i - 4] : 0;
      const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
      const int pred = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      out.push_back(std::uint8_t(row[i] - pred));
    }
  }
  return out;
}

// A photograph: ImageMagick's built-in rose picture enlarged, made at run time.
QImage photo() {
  const std::string path =
      (std::filesystem::temp_directory_path() / "sms_bench_photo.png").string();
  const std::string command = "convert rose: -resize 1400x920! " + path + " 2>/dev/null";
  if (std::system(command.c_str()) != 0)
    return {};
  return QImage(QString::fromStdString(path));
}

// A screen of a desktop program: window frames, flat fills, lines of text.
QImage screenshot() {
  QImage image(1280, 800, QImage::Format_RGB32);
  image.fill(QColor(236, 233, 216));
  QPainter p(&image);
  p.setFont(QFont("DejaVu Sans", 9));
  for (int win = 0; win < 3; ++win) {
    const QRect frame(40 + win * 380, 60 + win * 40, 360, 600);
    p.fillRect(frame, Qt::white);
    p.fillRect(frame.x(), frame.y(), frame.width(), 24, QColor(10, 36, 106));
    p.setPen(Qt::white);
    p.drawText(frame.x() + 8, frame.y() + 16, "Анонимная отправка СМС");
    p.setPen(Qt::black);
    for (int line = 0; line < 34; ++line)
      p.drawText(frame.x() + 10, frame.y() + 44 + line * 16,
                 QString("+7 916 %1-%2  Сообщение номер %3 доставлено")
                     .arg(100 + line * 7)
                     .arg(10 + line)
                     .arg(line + win * 34));
  }
  return image;
}

// Soft gradients with a little noise.
QImage synthetic() {
  QImage image(1024, 768, QImage::Format_ARGB32);
  std::mt19937 rng(42);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const int n = int(rng() % 9);
      image.setPixel(x, y,
                     qRgba((x * 255 / 1024 + n) & 255, (y * 255 / 768 + n) & 255,
                           ((x + y) / 8 + n) & 255, x < 128 ? 128 : 255));
    }
  return image;
}

Bytes sources() {
  Bytes all;
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(std::string(SMS_SOURCE_DIR) + "/src")) {
    const auto ext = entry.path().extension();
    if (ext == ".cpp" || ext == ".h") {
      const Bytes b = readFile(entry.path());
      all.insert(all.end(), b.begin(), b.end());
    }
  }
  return all;
}

struct Input {
  std::string name;
  Bytes raw;
  Bytes z;
};

Bytes compressed(const Bytes& raw, int level) {
  uLongf n = compressBound(uLong(raw.size()));
  Bytes z(n);
  compress2(z.data(), &n, raw.data(), uLong(raw.size()), level);
  z.resize(n);
  return z;
}

std::vector<Input>& inputs() {
  static std::vector<Input> all = [] {
    std::vector<Input> v;
    const struct {
      const char* name;
      Bytes raw;
    } kinds[] = {{"photo", filteredRows(photo(), true)},
                 {"screenshot", filteredRows(screenshot(), false)},
                 {"synthetic", filteredRows(synthetic(), true)},
                 {"text", sources()},
                 {"binary", readFile("/proc/self/exe")}};
    for (const auto& k : kinds) {
      if (k.raw.size() < 64) {
        std::fprintf(stderr, "no %s input (ImageMagick's convert missing?)\n", k.name);
        continue;
      }
      for (int level : {1, 6, 9})
        v.push_back(
            {std::string(k.name) + "/" + std::to_string(level), k.raw, compressed(k.raw, level)});
    }
    return v;
  }();
  return all;
}

void finish(benchmark::State& state, const Input& in) {
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(in.raw.size()));
  state.SetLabel(in.name);
}

void BM_InflateOwn(benchmark::State& state, const Input* in) {
  Bytes out(in->raw.size());
  for (auto _ : state) {
    imaging::DeflateDecoder d;
    if (!d.Inflate(out, in->z, std::int32_t(out.size())))
      state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(out.data());
  }
  if (out != in->raw)
    state.SkipWithError("wrong output");
  finish(state, *in);
}

// The streaming form the PNG reader uses: the stream in 8 KB pieces (IDAT chunks as encoders
// write them), the output handed on through the 64 KB history and copied out as a row would be.
void BM_InflateOwnStreaming(benchmark::State& state, const Input* in) {
  struct Copy : imaging::InflateSink {
    bool take(std::span<const std::uint8_t> bytes) override {
      std::memcpy(out.data() + at, bytes.data(), bytes.size());
      at += bytes.size();
      return true;
    }
    Bytes out;
    std::size_t at = 0;
  } sink;
  sink.out.resize(in->raw.size());
  std::vector<std::span<const std::uint8_t>> pieces;
  for (std::size_t at = 0; at < in->z.size(); at += 8192)
    pieces.emplace_back(in->z.data() + at, std::min<std::size_t>(8192, in->z.size() - at));
  for (auto _ : state) {
    imaging::DeflateDecoder d;
    sink.at = 0;
    if (!d.InflatePieces(pieces, std::int64_t(in->raw.size()), std::int32_t(in->raw.size()), sink))
      state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(sink.out.data());
  }
  if (sink.out != in->raw)
    state.SkipWithError("wrong output");
  finish(state, *in);
}

void BM_InflateZlib(benchmark::State& state, const Input* in) {
  Bytes out(in->raw.size());
  for (auto _ : state) {
    uLongf n = out.size();
    if (uncompress(out.data(), &n, in->z.data(), uLong(in->z.size())) != Z_OK)
      state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(out.data());
  }
  finish(state, *in);
}

void BM_InflateLibdeflate(benchmark::State& state, const Input* in) {
  Bytes out(in->raw.size());
  libdeflate_decompressor* d = libdeflate_alloc_decompressor();
  for (auto _ : state) {
    if (libdeflate_zlib_decompress(d, in->z.data(), in->z.size(), out.data(), out.size(),
                                   nullptr) != LIBDEFLATE_SUCCESS)
      state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(out.data());
  }
  libdeflate_free_decompressor(d);
  finish(state, *in);
}

} // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  for (const Input& in : inputs()) {
    benchmark::RegisterBenchmark(("Own/" + in.name).c_str(), BM_InflateOwn, &in);
    benchmark::RegisterBenchmark(("OwnStreaming/" + in.name).c_str(), BM_InflateOwnStreaming, &in);
    benchmark::RegisterBenchmark(("Zlib/" + in.name).c_str(), BM_InflateZlib, &in);
    benchmark::RegisterBenchmark(("Libdeflate/" + in.name).c_str(), BM_InflateLibdeflate, &in);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
