// GIF, icon/cursor and bitmap data from bytes through each reader on its own, the GDI+ stand-in
// absent so that the readers and the layer's picture loader do the decoding.
#include "fuzz_target.h"
#include "heap_fill.h"

#include "imaging/codecs/bmp_reader.h"
#include "imaging/codecs/gif_reader.h"
#include "imaging/codecs/ico_reader.h"
#include "imaging/dib/c32bpp_dib.h"
#include "platform/gdiplus/gdiplus.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

namespace {

// A picture that was made is whole and premultiplied: no colour above its alpha.
void checkPicture(const imaging::c32bppDIB& dib) {
  if (dib.Handle() == 0)
    return;
  SMS_FUZZ_CHECK(dib.Width() > 0 && dib.Height() > 0);
  const std::uint8_t* bits = dib.BitsPointer();
  for (std::size_t i = 0; i < std::size_t(dib.scanWidth()) * std::size_t(dib.Height()); i += 4)
    SMS_FUZZ_CHECK(bits[i] <= bits[i + 3] && bits[i + 1] <= bits[i + 3] &&
                   bits[i + 2] <= bits[i + 3]);
}

template <typename Load> void withoutGdiplus(fuzzing::Input data, Load load) {
  if (data.size() > std::size_t(std::numeric_limits<std::int32_t>::max()))
    return;
  win::setGdiplusPresentForTests(false);
  imaging::c32bppDIB dib;
  load(dib, std::int32_t(data.size()));
  checkPicture(dib);
  win::setGdiplusPresentForTests(true);
}

// A bitmap's header may declare tens of millions of pixels that a few RLE codes legitimately
// leave blank, and each such input takes seconds under the sanitizers. The reader's code for a
// large picture is the code for a small one, so the fuzzer spends its time on smaller ones.
bool declaresHugeBitmap(fuzzing::Input data) {
  constexpr std::int64_t kFuzzPixelLimit = std::int64_t(1) << 22;
  if (data.size() < 26 || data[0] != 'B' || data[1] != 'M')
    return false;
  auto le32 = [&](std::size_t at) {
    return std::int32_t(std::uint32_t(data[at]) | std::uint32_t(data[at + 1]) << 8 |
                        std::uint32_t(data[at + 2]) << 16 | std::uint32_t(data[at + 3]) << 24);
  };
  const bool coreHeader = le32(14) == 12; // 16-bit sides
  const std::int64_t width = coreHeader ? (le32(18) & 0xFFFF) : le32(18);
  const std::int64_t height = coreHeader ? (le32(18) >> 16 & 0xFFFF) : le32(22);
  return std::abs(width) * std::abs(height) > kFuzzPixelLimit;
}

} // namespace

SMS_FUZZ_TARGET(gif) {
  withoutGdiplus(data, [&](imaging::c32bppDIB& dib, std::int32_t size) {
    imaging::cGIFparser().LoadStream(data, dib, 0, size);
  });
}

SMS_FUZZ_TARGET(ico) {
  withoutGdiplus(data, [&](imaging::c32bppDIB& dib, std::int32_t size) {
    imaging::cICOparser().LoadStream(data, 32, 32, &dib, 0, size, 32);
  });
}

namespace {

// What a decode made, to compare with another.
struct Picture {
  explicit Picture(const imaging::c32bppDIB& dib)
      : made(dib.Handle() != 0), width(dib.Width()), height(dib.Height()), alpha(dib.Alpha()),
        type(dib.ImageType()) {
    if (made)
      bits.assign(dib.BitsPointer(),
                  dib.BitsPointer() + std::size_t(dib.scanWidth()) * std::size_t(dib.Height()));
  }
  bool operator==(const Picture&) const = default;
  bool made;
  std::int32_t width, height;
  bool alpha;
  std::int32_t type;
  std::vector<std::uint8_t> bits;
};

} // namespace

// Two decodes, the heap filled with other bytes for each, give the same picture: no pixel comes
// from memory that nobody wrote.
SMS_FUZZ_TARGET(bmp) {
  if (declaresHugeBitmap(data))
    return;
  // Other formats reach the platform's picture loader through this reader too; the comparison
  // holds for bitmap and GIF data, the ones whose unwritten pixels the layer settles itself.
  const bool bitmapData = data.size() >= 2 && data[0] == 'B' && data[1] == 'M';
  const bool gifData = data.size() >= 4 && std::memcmp(data.data(), "GIF8", 4) == 0;
  std::optional<Picture> first;
  for (const unsigned char fill : {0x00, 0x80})
    withoutGdiplus(data, [&](imaging::c32bppDIB& dib, std::int32_t size) {
      fuzzing::HeapFill::with(fill, [&] { imaging::cBMPparser().LoadStream(data, dib, 0, size); });
      if (!first)
        first.emplace(dib);
      else if (bitmapData || gifData)
        SMS_FUZZ_CHECK(*first == Picture(dib));
    });
}
