// PNG from bytes through the GDI+ stand-in, which decodes them with libpng: the bridge's load into
// an image, and the stand-in's two ways of drawing a PNG (the first draw decodes row by row onto
// its target, a later one from the picture decoded whole), which must agree.
#include "fuzz_target.h"
#include "stand_in_draw.h"

#include "imaging/dib/c32bpp_dib.h"
#include "imaging/gdiplus/c_gdiplus.h"

#include <cstring>
#include <vector>

namespace {

// Headers may declare pictures of tens of millions of pixels that take seconds under the
// sanitizers; the code for a large picture is the code for a small one.
constexpr std::uint64_t kFuzzPixelLimit = std::uint64_t(1) << 22;

bool declaresHugePng(fuzzing::Input data) {
  if (data.size() < 24 || std::memcmp(data.data() + 12, "IHDR", 4) != 0)
    return false;
  const auto big32 = [&](std::size_t at) {
    return std::uint64_t(data[at]) << 24 | std::uint64_t(data[at + 1]) << 16 |
           std::uint64_t(data[at + 2]) << 8 | data[at + 3];
  };
  return big32(16) * big32(20) > kFuzzPixelLimit;
}

} // namespace

SMS_FUZZ_TARGET(png_gdiplus) {
  // Other data would reach the toolkit's readers, which are not what this target is about.
  if (data.size() < 8 || std::memcmp(data.data(), "\x89PNG\r\n\x1a\n", 8) != 0 ||
      declaresHugePng(data))
    return;
  imaging::c32bppDIB dib;
  if (imaging::cGDIPlus().LoadImageGDIplus(u"", data, dib, 0)) {
    SMS_FUZZ_CHECK(dib.Handle() != 0 && dib.Width() > 0 && dib.Height() > 0);
    const std::uint8_t* bits = dib.BitsPointer();
    for (std::size_t i = 0; i < std::size_t(dib.scanWidth()) * std::size_t(dib.Height()); i += 4)
      SMS_FUZZ_CHECK(bits[i] <= bits[i + 3] && bits[i + 1] <= bits[i + 3] &&
                     bits[i + 2] <= bits[i + 3]);
  } else {
    SMS_FUZZ_CHECK(dib.Handle() == 0);
  }

  win::GdiplusSession session;
  SMS_FUZZ_CHECK(session);
  const win::MemoryStream stream(std::vector<std::uint8_t>(data.begin(), data.end()));
  win::GdipImagePtr image;
  if (win::GdipLoadImageFromStream(&stream, image.out()) != win::Ok)
    return;
  std::uint32_t width = 0, height = 0;
  SMS_FUZZ_CHECK(win::GdipGetImageWidth(image.get(), &width) == win::Ok &&
                 win::GdipGetImageHeight(image.get(), &height) == win::Ok);
  const auto first = fuzzing::drawnByStandIn(image.get(), int(width), int(height));
  const auto second = fuzzing::drawnByStandIn(image.get(), int(width), int(height));
  SMS_FUZZ_CHECK(first.first == second.first);
  if (first.first == win::Ok)
    SMS_FUZZ_CHECK(first.second == second.second);
}
