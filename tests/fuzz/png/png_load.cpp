// PNG from bytes through the reader's own path (the GDI+ stand-in absent), once decompressing with
// zlib and once with the built-in DEFLATE decoder.
#include "fuzz_target.h"

#include "imaging/codecs/png_reader.h"
#include "imaging/dib/c32bpp_dib.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/kernel/library.h"

#include <limits>

namespace {

// A header may declare tens of millions of pixels that a stream of a few bytes leaves zero, and
// each such input takes seconds under the sanitizers. The reader's code for a large picture is
// the code for a small one, so the fuzzer spends its time on smaller ones.
constexpr std::int64_t kFuzzPixelLimit = std::int64_t(1) << 22;

void loadPng(fuzzing::Input data) {
  if (data.size() > std::size_t(std::numeric_limits<std::int32_t>::max()) ||
      fuzzing::declaresHugePng(data, kFuzzPixelLimit))
    return;
  win::setGdiplusPresentForTests(false);
  imaging::c32bppDIB dib;
  imaging::cPNGparser parser;
  parser.LoadStream(data, dib, 0, std::int32_t(data.size()));
  if (dib.Handle() != 0) {
    SMS_FUZZ_CHECK(dib.Width() > 0 && dib.Height() > 0);
    SMS_FUZZ_CHECK(imaging::cPNGparser::pixelCountAllowed(dib.Width(), dib.Height()));
    // Every pixel is premultiplied: no colour above its alpha.
    const std::uint8_t* bits = dib.BitsPointer();
    for (std::size_t i = 0; i < std::size_t(dib.scanWidth()) * std::size_t(dib.Height()); i += 4)
      SMS_FUZZ_CHECK(bits[i] <= bits[i + 3] && bits[i + 1] <= bits[i + 3] &&
                     bits[i + 2] <= bits[i + 3]);
  }
  win::setGdiplusPresentForTests(true);
}

// The built-in decoder runs when neither zlib name can be loaded.
struct WithoutZlib {
  WithoutZlib() { win::overrideLibraryMapForTests({{"zlib1.dll", {}}, {"zlib.dll", {}}}); }
  ~WithoutZlib() { win::resetLibraryMapForTests(); }
};

} // namespace

SMS_FUZZ_TARGET(png_zlib) {
  loadPng(data);
}

SMS_FUZZ_TARGET(png_builtin) {
  WithoutZlib noZlib;
  loadPng(data);
}
