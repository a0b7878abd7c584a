/*
 * Gives the writer tests three independent views of a PNG byte array. chunksOf walks the chunks
 * after the signature, checking each length against the remaining bytes and each CRC against
 * zlib's crc32; chunkTypes and findChunk work on its list. decodeWithLibpng runs libpng over the
 * bytes through an in-memory read callback and also gathers the text and tIME chunks found before
 * and after the image data, and expectSamePixels compares that result with a premultiplied
 * c32bppDIB. pngcheckAccepts writes the bytes to a temporary file and runs the external pngcheck
 * tool on it.
 */
#pragma once
// Independent checks of written PNG data: libpng decodes it to straight RGBA (with its text and
// time), pngcheck judges the file, and a small chunk walker lists the chunks with their CRCs
// verified by zlib.
#include "imaging/dib/c32bpp_dib.h"
#include "unit/imaging_pixels/pixels_fixture.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace png_check {

using Bytes = std::vector<std::uint8_t>;

struct Chunk {
  std::string type;
  Bytes data;
};

// The chunks after the signature; a bad signature, length or CRC fails the test.
inline std::vector<Chunk> chunksOf(const Bytes& png) {
  static const std::uint8_t sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  std::vector<Chunk> out;
  if (png.size() < 8 || std::memcmp(png.data(), sig, 8) != 0) {
    ADD_FAILURE() << "no PNG signature";
    return out;
  }
  std::size_t at = 8;
  // A chunk takes at least 12 bytes (length, type, CRC); a shorter tail ends the loop and is
  // caught by the check after it.
  while (at + 12 <= png.size()) {
    const std::uint32_t len =
        std::uint32_t(png[at]) << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3];
    // Example: IHDR at offset 8 has length 13, so it spans 8..32 and the next chunk starts at 33.
    if (at + 12 + len > png.size()) {
      ADD_FAILURE() << "chunk runs past the end";
      return out;
    }
    const std::uint8_t* typeAndData = png.data() + at + 4;
    const std::uint8_t* c = typeAndData + 4 + len;
    const std::uint32_t stored = std::uint32_t(c[0]) << 24 | c[1] << 16 | c[2] << 8 | c[3];
    // The CRC covers type and data but not the length field; a mismatch is recorded and the walk
    // goes on.
    EXPECT_EQ(stored, std::uint32_t(crc32(0, typeAndData, 4 + len)));
    // c points just past the data, so c - len is where the data begins.
    out.push_back({std::string(typeAndData, typeAndData + 4), Bytes(c - len, c)});
    at += 12 + len;
  }
  EXPECT_EQ(at, png.size()) << "bytes after the last chunk";
  return out;
}

inline std::vector<std::string> chunkTypes(const Bytes& png) {
  std::vector<std::string> types;
  for (const Chunk& c : chunksOf(png))
    types.push_back(c.type);
  return types;
}

// Returns the first chunk of that type; the pointer stays valid only while the vector lives
// unchanged.
inline const Chunk* findChunk(const std::vector<Chunk>& chunks, const std::string& type) {
  for (const Chunk& c : chunks)
    if (c.type == type)
      return &c;
  return nullptr;
}

// The zlib stream of the IDAT chunks, inflated.
inline Bytes inflateAll(const Bytes& z, std::size_t expected) {
  // One byte of spare room: a stream that inflates to exactly expected bytes fits, and out is cut
  // to what uncompress really produced, so a short stream comes back shorter.
  Bytes out(expected + 1);
  uLongf size = uLongf(out.size());
  EXPECT_EQ(uncompress(out.data(), &size, z.data(), uLong(z.size())), Z_OK);
  out.resize(size);
  return out;
}

// The header fields keep the file's own values from before any expansion; they stay -1 when
// reading fails before the header is read.
struct Decoded {
  bool ok = false;
  std::uint32_t width = 0, height = 0;
  int colorType = -1, bitDepth = -1, interlace = -1;
  Bytes rgba; // straight colours, top row first
  std::vector<std::pair<std::string, std::string>> texts;
  bool hasTime = false;
  png_time time{};
};

// Decodes with libpng's own reader, expanding every colour type to 8-bit RGBA.
inline Decoded decodeWithLibpng(const Bytes& data) {
  Decoded d;
  // No error handlers are passed, so libpng errors longjmp to the setjmp below, which must be in
  // place before any read call.
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_infop end = png_create_info_struct(png);
  struct Source {
    const Bytes* bytes;
    std::size_t at;
  } source{&data, 0};
  // Any png_error, including one raised by the read callback, lands here; the structures are freed
  // and d comes back with ok false and whatever fields were already set.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, &end);
    d.ok = false;
    return d;
  }
  // A read beyond the data raises png_error, so a truncated file fails the decode instead of
  // reading out of bounds.
  png_set_read_fn(png, &source, [](png_structp p, png_bytep out, png_size_t n) {
    auto* s = static_cast<Source*>(png_get_io_ptr(p));
    if (s->at + n > s->bytes->size())
      png_error(p, "read past the end");
    std::memcpy(out, s->bytes->data() + s->at, n);
    s->at += n;
  });
  png_read_info(png, info);
  d.width = png_get_image_width(png, info);
  d.height = png_get_image_height(png, info);
  d.colorType = png_get_color_type(png, info);
  d.bitDepth = png_get_bit_depth(png, info);
  d.interlace = png_get_interlace_type(png, info);
  // Palette, low-bit grey and tRNS become full channels, grey becomes RGB, and an opaque alpha is
  // added after the colour when the file has none, so 8-bit images fill four bytes per pixel.
  png_set_expand(png);
  png_set_gray_to_rgb(png);
  png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  // Makes png_read_image run every interlace pass, so interlaced files still fill whole rows.
  const int passes = png_set_interlace_handling(png);
  (void)passes;
  // Must follow the transforms so the info reflects the expanded layout.
  png_read_update_info(png, info);
  d.rgba.assign(std::size_t(d.width) * d.height * 4, 0);
  std::vector<png_bytep> rows(d.height);
  for (std::uint32_t y = 0; y < d.height; ++y)
    rows[y] = d.rgba.data() + std::size_t(y) * d.width * 4;
  png_read_image(png, rows.data());
  // Reads the chunks after the image data into end, so text and tIME written after IDAT are found
  // too; texts appear with those of info first.
  png_read_end(png, end);
  for (png_infop i : {info, end}) {
    png_textp text = nullptr;
    int n = 0;
    png_get_text(png, i, &text, &n);
    for (int k = 0; k < n; ++k)
      d.texts.emplace_back(text[k].key, std::string(text[k].text, text[k].compression > 0
                                                                      ? text[k].itxt_length
                                                                      : text[k].text_length));
    png_timep t = nullptr;
    // If both infos carry a time, the one from end is kept.
    if (png_get_tIME(png, i, &t) && t) {
      d.hasTime = true;
      d.time = *t;
    }
  }
  png_destroy_read_struct(&png, &info, &end);
  d.ok = true;
  return d;
}

// Straight RGBA of the image's pixel (x, y from the top): what a PNG of it must decode to.
// Transparent pixels compare by alpha alone.
inline void expectSamePixels(const imaging::c32bppDIB& dib, const Decoded& d) {
  ASSERT_TRUE(d.ok);
  ASSERT_EQ(int(d.width), dib.Width());
  ASSERT_EQ(int(d.height), dib.Height());
  int faults = 0;
  for (int y = 0; y < dib.Height() && faults < 5; ++y)
    for (int x = 0; x < dib.Width() && faults < 5; ++x) {
      // The DIB is stored bottom-up with rows of Width() * 4 bytes, so row y of the picture is row
      // Height - 1 - y in memory.
      const std::uint8_t* p =
          dib.BitsPointer() + (std::size_t(dib.Height() - 1 - y) * dib.Width() + x) * 4;
      const std::uint8_t* q = d.rgba.data() + (std::size_t(y) * d.width + x) * 4;
      // An image without alpha counts as opaque whatever its fourth byte holds.
      const int a = dib.Alpha() ? p[3] : 255;
      // The least straight value that premultiplies back to c (c x a \ 255).
      auto un = [a](int c) { return a == 0 ? 0 : a == 255 ? c : (c * 255 + a - 1) / a; };
      // Fully transparent pixels are compared by alpha alone; after five faults the loops stop
      // reporting.
      const bool same =
          q[3] == a && (a == 0 || (q[0] == un(p[2]) && q[1] == un(p[1]) && q[2] == un(p[0])));
      if (!same) {
        ++faults;
        ADD_FAILURE() << "pixel " << x << "," << y << ": wrote " << int(q[0]) << " " << int(q[1])
                      << " " << int(q[2]) << " " << int(q[3]) << " for premultiplied " << int(p[2])
                      << " " << int(p[1]) << " " << int(p[0]) << " " << int(p[3]);
      }
    }
}

inline void writeFile(const std::filesystem::path& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

inline Bytes readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// pngcheck's verdict on the bytes: true when it finds no error; its report goes into `report`.
inline bool pngcheckAccepts(const Bytes& bytes, std::string& report) {
  // The process id keeps test processes that run at the same time from sharing the file.
  const auto path =
      std::filesystem::temp_directory_path() / ("pngcheck-" + std::to_string(::getpid()) + ".png");
  writeFile(path, bytes);
  // stderr is merged into the report so pngcheck's complaints are captured.
  const std::string command = "pngcheck -v '" + path.string() + "' 2>&1";
  report.clear();
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) {
    report = "pngcheck could not be started";
    return false;
  }
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe))
    report += buffer;
  const int status = ::pclose(pipe);
  std::filesystem::remove(path);
  // Both a zero exit status and the phrase in the report are required.
  return status == 0 && report.find("No errors detected") != std::string::npos;
}

using pixels_test::bgra;
using pixels_test::fill;

} // namespace png_check
