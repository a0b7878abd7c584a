// Loads one PNG file, for measuring peak memory from outside:
//   /usr/bin/time -v bench_png_peak picture.png [own | program | libpng | libpng-file]
// By default through the suite's own reader (the GDI+ stand-in absent); "own" takes zlib away, so
// the built-in DEFLATE decoder does the work; "program" is the program's default path (the
// picture loader with the stand-in present, which decodes PNG with libpng); "libpng" is the
// reference, libpng's simplified API into one BGRA picture from the file's bytes in memory (the
// program's PNG reader reads the whole file before it offers it to GDI+), "libpng-file" the same
// streamed from the file.
#include "imaging/dib/c32bpp_dib.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/kernel/library.h"

#include <QGuiApplication>
#include <png.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

namespace {

// From memory, the whole file read first as the program's PNG reader reads it, or streamed from
// the file.
int loadWithLibpng(const char* file, bool fromMemory) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  std::vector<char> bytes;
  if (fromMemory) {
    std::ifstream in(file, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  if (!(fromMemory ? png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())
                   : png_image_begin_read_from_file(&image, file)))
    return 1;
  image.format = PNG_FORMAT_BGRA;
  const auto pixels = std::make_unique_for_overwrite<png_byte[]>(PNG_IMAGE_SIZE(image));
  const bool read = png_image_finish_read(&image, nullptr, pixels.get(), 0, nullptr);
  std::printf("%u x %u%s\n", image.width, image.height, read ? "" : " (not loaded)");
  return read ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s picture.png [own | program | libpng | libpng-file]\n", argv[0]);
    return 2;
  }
  const char* mode = argc > 2 ? argv[2] : "";
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (std::strcmp(mode, "libpng") == 0 || std::strcmp(mode, "libpng-file") == 0)
    return loadWithLibpng(argv[1], std::strcmp(mode, "libpng") == 0);
  win::setGdiplusPresentForTests(std::strcmp(mode, "program") == 0);
  if (std::strcmp(mode, "own") == 0)
    win::overrideLibraryMapForTests({{"zlib1.dll", {}}, {"zlib.dll", {}}});
  imaging::c32bppDIB dib;
  const QString name = QString::fromLocal8Bit(argv[1]);
  dib.LoadPicture_File(name.toStdU16String());
  std::printf("%d x %d%s\n", dib.Width(), dib.Height(), dib.Handle() ? "" : " (not loaded)");
  return dib.Handle() ? 0 : 1;
}
