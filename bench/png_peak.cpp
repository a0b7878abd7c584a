// Loads one PNG file, for measuring peak memory from outside:
//   /usr/bin/time -v bench_png_peak picture.png [own | program | libpng]
// By default through the suite's own reader (the GDI+ stand-in absent); "own" takes zlib away, so
// the built-in DEFLATE decoder does the work; "program" is the program's default path (the
// picture loader with the stand-in present, which decodes PNG with libpng); "libpng" is the
// reference, libpng's simplified API from the file into one BGRA picture.
#include "imaging/dib/c32bpp_dib.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/kernel/library.h"

#include <QGuiApplication>
#include <png.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

int loadWithLibpng(const char* file) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, file))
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
    std::fprintf(stderr, "usage: %s picture.png [own | program | libpng]\n", argv[0]);
    return 2;
  }
  const char* mode = argc > 2 ? argv[2] : "";
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (std::strcmp(mode, "libpng") == 0)
    return loadWithLibpng(argv[1]);
  win::setGdiplusPresentForTests(std::strcmp(mode, "program") == 0);
  if (std::strcmp(mode, "own") == 0)
    win::overrideLibraryMapForTests({{"zlib1.dll", {}}, {"zlib.dll", {}}});
  imaging::c32bppDIB dib;
  const QString name = QString::fromLocal8Bit(argv[1]);
  dib.LoadPicture_File(name.toStdU16String());
  std::printf("%d x %d%s\n", dib.Width(), dib.Height(), dib.Handle() ? "" : " (not loaded)");
  return dib.Handle() ? 0 : 1;
}
