// Metafile data through the bitmap reader's hand-over to the platform's picture loader, which
// checks them, translates Windows metafiles and draws them into the image.
#include "fuzz_target.h"

#include "imaging/codecs/bmp_reader.h"
#include "imaging/dib/c32bpp_dib.h"
#include "platform/gdi/metafile_data.h"

#include <QGuiApplication>
#include <limits>

namespace {

// Drawing needs the GUI application (fonts); the fuzz programs have none of their own.
void ensureGuiApplication() {
  if (qGuiApp)
    return;
  static int argc = 1;
  static char name[] = "fuzz_metafile";
  static char* argv[] = {name, nullptr};
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication app(argc, argv);
}

} // namespace

SMS_FUZZ_TARGET(metafile) {
  if (data.size() > std::size_t(std::numeric_limits<std::int32_t>::max()))
    return;
  ensureGuiApplication();
  // Under the sanitizers a picture of the loader's largest size takes seconds to fill and check;
  // the code for a large one is the code for a small one.
  win::detail::setMetafileMaxPixelsForTests(std::int64_t(1) << 22);
  imaging::c32bppDIB dib;
  imaging::cBMPparser().LoadStream(data, dib, 0, std::int32_t(data.size()));
  // A metafile picture's pixels are either untouched (all 0) or drawn (opaque); other pictures
  // that the loader reads are the bitmap reader's target's business.
  if (dib.Handle() == 0 || (dib.ImageType() != 2 && dib.ImageType() != 4))
    return;
  const std::uint8_t* bits = dib.BitsPointer();
  for (std::size_t i = 0; i < std::size_t(dib.scanWidth()) * std::size_t(dib.Height()); i += 4)
    SMS_FUZZ_CHECK(bits[i + 3] == 255 || (bits[i] | bits[i + 1] | bits[i + 2] | bits[i + 3]) == 0);
}
