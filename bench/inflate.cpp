// DEFLATE decoding speed: the built-in decoder against zlib's uncompress and libdeflate on the
// same zlib streams. Inputs: PNG image data (filtered rows) of a photo, a screenshot and a
// synthetic picture at zlib levels 1, 6 and 9; text (this program's sources) and a binary (this
// benchmark's own executable); and the image data of every valid PngSuite file, one small stream
// after the other. Figures are bytes of decoded output per second.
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
#include <map>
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

// Rows of 24- or 32-bit pixels as PNG stores them before compression: a filter byte, then the row
// with the filter applied (Paeth for photos, as encoders choose for them; none for flat screens).
Bytes filteredRows(const QImage& source, bool paeth) {
  const bool alpha = source.hasAlphaChannel();
  const QImage image =
      source.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
  const int step = alpha ? 4 : 3;
  const int w = image.width(), h = image.height(), n = w * step;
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
      const int a = i >= step ? row[i - step] : 0, b = up ? up[i] : 0,
                c = up && i >= step ? up[i - step] : 0;
      const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
      const int pred = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      out.push_back(std::uint8_t(row[i] - pred));
    }
  }
  return out;
}

// A photograph-like RGB picture (bench/data/README.md).
QImage photo() {
  return QImage(QString::fromStdString(std::string(SMS_SOURCE_DIR) + "/bench/data/photo.jpg"));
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

// A large input, made when a benchmark first asks for it (only the ones selected are made).
struct LargeInput {
  std::string kind;
  Bytes (*make)();
  int level;
  const Input& get() {
    if (input.raw.empty()) {
      static std::map<std::string, Bytes> raws;
      auto [at, fresh] = raws.try_emplace(kind);
      if (fresh)
        at->second = make();
      if (at->second.size() < 64)
        std::fprintf(stderr, "no %s input\n", kind.c_str());
      input = {kind + "/" + std::to_string(level), at->second, compressed(at->second, level)};
    }
    return input;
  }
  Input input;
};

std::vector<LargeInput>& inputs() {
  static std::vector<LargeInput> all = [] {
    std::vector<LargeInput> v;
    const struct {
      const char* name;
      Bytes (*make)();
    } kinds[] = {{"photo", [] { return filteredRows(photo(), true); }},
                 {"screenshot", [] { return filteredRows(screenshot(), false); }},
                 {"synthetic", [] { return filteredRows(synthetic(), true); }},
                 {"text", sources},
                 {"binary", [] { return readFile("/proc/self/exe"); }}};
    for (const auto& k : kinds)
      for (int level : {1, 6, 9})
        v.push_back({k.name, k.make, level, {}});
    return v;
  }();
  return all;
}

// The joined IDAT data of a PNG file.
Bytes imageData(const Bytes& png) {
  Bytes z;
  for (std::size_t pos = 8; pos + 12 <= png.size();) {
    const std::uint32_t len = std::uint32_t(png[pos]) << 24 | std::uint32_t(png[pos + 1]) << 16 |
                              std::uint32_t(png[pos + 2]) << 8 | png[pos + 3];
    if (std::memcmp(&png[pos + 4], "IDAT", 4) == 0)
      z.insert(z.end(), png.begin() + long(pos) + 8, png.begin() + long(pos) + 8 + len);
    pos += 12 + std::size_t(len);
  }
  return z;
}

// The small streams: PngSuite's valid files (names not beginning with x), sorted by name.
std::vector<Input>& smallStreams() {
  static std::vector<Input> all = [] {
    std::vector<std::filesystem::path> files;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(SMS_SOURCE_DIR) + "/tests/data/pngsuite"))
      if (entry.path().extension() == ".png" && entry.path().filename().string()[0] != 'x')
        files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    std::vector<Input> v;
    Bytes scratch(1 << 20);
    for (const auto& file : files) {
      Input in{file.filename().string(), {}, imageData(readFile(file))};
      uLongf n = scratch.size();
      if (uncompress(scratch.data(), &n, in.z.data(), uLong(in.z.size())) != Z_OK)
        continue;
      in.raw.assign(scratch.begin(), scratch.begin() + long(n));
      v.push_back(std::move(in));
    }
    if (v.empty())
      std::fprintf(stderr, "no PngSuite files\n");
    return v;
  }();
  return all;
}

std::size_t rawBytes(const std::vector<Input>& streams) {
  std::size_t n = 0;
  for (const Input& in : streams)
    n += in.raw.size();
  return n;
}

void finish(benchmark::State& state, const Input& in) {
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(in.raw.size()));
  state.SetLabel(in.name);
}

void BM_InflateOwn(benchmark::State& state, LargeInput* large) {
  const Input* in = &large->get();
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
void BM_InflateOwnStreaming(benchmark::State& state, LargeInput* large) {
  const Input* in = &large->get();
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

void BM_InflateZlib(benchmark::State& state, LargeInput* large) {
  const Input* in = &large->get();
  Bytes out(in->raw.size());
  for (auto _ : state) {
    uLongf n = out.size();
    if (uncompress(out.data(), &n, in->z.data(), uLong(in->z.size())) != Z_OK)
      state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(out.data());
  }
  finish(state, *in);
}

void BM_InflateLibdeflate(benchmark::State& state, LargeInput* large) {
  const Input* in = &large->get();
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

// Every small stream in turn, each with a decoder of its own as each PNG load has.
void BM_SmallOwn(benchmark::State& state) {
  const auto& streams = smallStreams();
  Bytes out(1 << 20);
  for (auto _ : state)
    for (const Input& in : streams) {
      imaging::DeflateDecoder d;
      if (!d.Inflate(out, in.z, std::int32_t(in.raw.size())))
        state.SkipWithError("decode failed");
      benchmark::DoNotOptimize(out.data());
    }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(rawBytes(streams)));
}

void BM_SmallZlib(benchmark::State& state) {
  const auto& streams = smallStreams();
  Bytes out(1 << 20);
  for (auto _ : state)
    for (const Input& in : streams) {
      uLongf n = out.size();
      if (uncompress(out.data(), &n, in.z.data(), uLong(in.z.size())) != Z_OK)
        state.SkipWithError("decode failed");
      benchmark::DoNotOptimize(out.data());
    }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(rawBytes(streams)));
}

// libdeflate with one decompressor for all, its most favourable use.
void BM_SmallLibdeflate(benchmark::State& state) {
  const auto& streams = smallStreams();
  Bytes out(1 << 20);
  libdeflate_decompressor* d = libdeflate_alloc_decompressor();
  for (auto _ : state)
    for (const Input& in : streams) {
      if (libdeflate_zlib_decompress(d, in.z.data(), in.z.size(), out.data(), in.raw.size(),
                                     nullptr) != LIBDEFLATE_SUCCESS)
        state.SkipWithError("decode failed");
      benchmark::DoNotOptimize(out.data());
    }
  libdeflate_free_decompressor(d);
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(rawBytes(streams)));
}

} // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  for (LargeInput& in : inputs()) {
    const std::string name = in.kind + "/" + std::to_string(in.level);
    benchmark::RegisterBenchmark(("Own/" + name).c_str(), BM_InflateOwn, &in);
    benchmark::RegisterBenchmark(("OwnStreaming/" + name).c_str(), BM_InflateOwnStreaming, &in);
    benchmark::RegisterBenchmark(("Zlib/" + name).c_str(), BM_InflateZlib, &in);
    benchmark::RegisterBenchmark(("Libdeflate/" + name).c_str(), BM_InflateLibdeflate, &in);
  }
  smallStreams(); // read before any timing
  benchmark::RegisterBenchmark("Own/pngsuite", BM_SmallOwn);
  benchmark::RegisterBenchmark("Zlib/pngsuite", BM_SmallZlib);
  benchmark::RegisterBenchmark("Libdeflate/pngsuite", BM_SmallLibdeflate);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
