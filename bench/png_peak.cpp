// Loads one PNG file through the suite's own reader, for measuring its peak memory from outside:
//   /usr/bin/time -v bench_png_peak picture.png [own]
// "own" takes zlib away, so the built-in DEFLATE decoder does the work.
#include "imaging/dib/c32bpp_dib.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/kernel/library.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s picture.png [own]\n", argv[0]);
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  win::setGdiplusPresentForTests(false);
  if (argc > 2 && std::strcmp(argv[2], "own") == 0)
    win::overrideLibraryMapForTests({{"zlib1.dll", {}}, {"zlib.dll", {}}});
  imaging::c32bppDIB dib;
  const QString name = QString::fromLocal8Bit(argv[1]);
  dib.LoadPicture_File(name.toStdU16String());
  std::printf("%d x %d%s\n", dib.Width(), dib.Height(), dib.Handle() ? "" : " (not loaded)");
  return dib.Handle() ? 0 : 1;
}
