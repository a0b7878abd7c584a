// GIF, icon/cursor and bitmap data from bytes through each reader on its own, the GDI+ stand-in
// absent so that the readers and the layer's picture loader do the decoding.
#include "fuzz_target.h"
#include "heap_fill.h"
#include "stand_in_draw.h"

#include "imaging/codecs/bmp_reader.h"
#include "imaging/codecs/gif_reader.h"
#include "imaging/codecs/ico_reader.h"
#include "imaging/dib/c32bpp_dib.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/ole/picture.h"

#include <algorithm>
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

// A header may declare tens of millions of pixels that a few codes legitimately leave blank, and
// each such input takes seconds under the sanitizers. The readers' code for a large picture is the
// code for a small one, so the fuzzer spends its time on smaller ones.
constexpr std::int64_t kFuzzPixelLimit = std::int64_t(1) << 22;

std::int32_t le32(fuzzing::Input data, std::size_t at) {
  return std::int32_t(std::uint32_t(data[at]) | std::uint32_t(data[at + 1]) << 8 |
                      std::uint32_t(data[at + 2]) << 16 | std::uint32_t(data[at + 3]) << 24);
}

std::int64_t le16(fuzzing::Input data, std::size_t at) {
  return std::int64_t(data[at]) | std::int64_t(data[at + 1]) << 8;
}

bool declaresHugeBitmap(fuzzing::Input data) {
  if (data.size() < 26 || data[0] != 'B' || data[1] != 'M')
    return false;
  const bool coreHeader = le32(data, 14) == 12; // 16-bit sides
  const std::int64_t width = coreHeader ? (le32(data, 18) & 0xFFFF) : le32(data, 18);
  const std::int64_t height = coreHeader ? (le32(data, 18) >> 16 & 0xFFFF) : le32(data, 22);
  return std::abs(width) * std::abs(height) > kFuzzPixelLimit;
}

// GIF data: the screen and as far as any image reaches past it, which the toolkit's reader may
// grow its canvas to. Walks the blocks, passing over stray bytes between them.
bool declaresHugeGif(fuzzing::Input data) {
  if (data.size() < 13 || std::memcmp(data.data(), "GIF8", 4) != 0)
    return false;
  const std::int64_t screenWidth = le16(data, 6), screenHeight = le16(data, 8);
  auto huge = [](std::int64_t width, std::int64_t height) {
    return width * height > kFuzzPixelLimit;
  };
  if (huge(screenWidth, screenHeight))
    return true;
  auto tableBytes = [&](std::size_t flagsAt) {
    return (data[flagsAt] & 0x80) ? std::size_t(3) << ((data[flagsAt] & 7) + 1) : 0;
  };
  auto skipSubBlocks = [&](std::size_t at) {
    while (at < data.size() && data[at] != 0)
      at += std::size_t(data[at]) + 1;
    return at + 1;
  };
  std::size_t at = 13 + tableBytes(10);
  while (at < data.size()) {
    if (data[at] == 0x21) {
      at = skipSubBlocks(at + 2);
    } else if (data[at] == 0x2C && at + 10 <= data.size()) {
      const std::int64_t right = le16(data, at + 1) + le16(data, at + 5);
      const std::int64_t bottom = le16(data, at + 3) + le16(data, at + 7);
      if (huge(std::max(screenWidth, right), std::max(screenHeight, bottom)))
        return true;
      at = skipSubBlocks(at + 10 + tableBytes(at + 9) + 1);
    } else {
      ++at; // the suite's reader passes over stray bytes between blocks, so the walk does too
    }
  }
  return false;
}

} // namespace

SMS_FUZZ_TARGET(gif) {
  if (declaresHugeGif(data))
    return;
  withoutGdiplus(data, [&](imaging::c32bppDIB& dib, std::int32_t size) {
    imaging::cGIFparser().LoadStream(data, dib, 0, size);
  });
}

SMS_FUZZ_TARGET(ico) {
  if (fuzzing::declaresHugePng(data, kFuzzPixelLimit)) // the PNG entries of an icon
    return;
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
  if (declaresHugeBitmap(data) || declaresHugeGif(data))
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

// GIF data whole through the platform's own decoding (giflib): the picture loader's palette
// section and the GDI+ stand-in's picture, each decoded twice over differently filled heaps, give
// the same pixels both times, and the two agree on whether there is a picture and its size.
SMS_FUZZ_TARGET(gif_platform) {
  if (data.size() < 6 ||
      (std::memcmp(data.data(), "GIF87a", 6) != 0 && std::memcmp(data.data(), "GIF89a", 6) != 0) ||
      declaresHugeGif(data))
    return;
  const std::string_view bytes(reinterpret_cast<const char*>(data.data()), data.size());
  struct Section {
    bool made = false;
    std::int32_t width = 0, height = 0;
    std::vector<std::uint8_t> bits;
    bool operator==(const Section&) const = default;
  };
  std::optional<Section> picture;
  for (const unsigned char fill : {0x00, 0x80}) {
    Section section;
    fuzzing::HeapFill::with(fill, [&] {
      if (const win::PicturePtr loaded = win::OleLoadPicture(bytes)) {
        win::BITMAP bm;
        SMS_FUZZ_CHECK(win::GetObject(loaded->Handle(), &bm) && bm.bmBits && bm.bmBitsPixel == 8);
        section = {true, bm.bmWidth, bm.bmHeight,
                   std::vector<std::uint8_t>(static_cast<const std::uint8_t*>(bm.bmBits),
                                             static_cast<const std::uint8_t*>(bm.bmBits) +
                                                 std::size_t(bm.bmWidthBytes) *
                                                     std::size_t(std::abs(bm.bmHeight)))};
      }
    });
    if (!picture)
      picture = section;
    else
      SMS_FUZZ_CHECK(*picture == section);
  }
  // The stand-in decodes GIF data when it loads them; the section it draws on is made apart.
  win::GdiplusSession session;
  SMS_FUZZ_CHECK(session);
  const win::MemoryStream stream(std::vector<std::uint8_t>(data.begin(), data.end()));
  std::optional<std::pair<win::GpStatus, std::vector<std::uint32_t>>> drawn;
  for (const unsigned char fill : {0x00, 0x80}) {
    win::GdipImagePtr image;
    win::GpStatus loaded = win::GenericError;
    fuzzing::HeapFill::with(fill,
                            [&] { loaded = win::GdipLoadImageFromStream(&stream, image.out()); });
    SMS_FUZZ_CHECK((loaded == win::Ok) == picture->made);
    if (loaded != win::Ok)
      return;
    std::uint32_t width = 0, height = 0;
    SMS_FUZZ_CHECK(win::GdipGetImageWidth(image.get(), &width) == win::Ok &&
                   win::GdipGetImageHeight(image.get(), &height) == win::Ok);
    SMS_FUZZ_CHECK(std::int32_t(width) == picture->width &&
                   std::int32_t(height) == std::abs(picture->height));
    const auto pixels = fuzzing::drawnByStandIn(image.get(), int(width), int(height));
    SMS_FUZZ_CHECK(pixels.first == win::Ok);
    if (!drawn)
      drawn = pixels;
    else
      SMS_FUZZ_CHECK(*drawn == pixels);
  }
}
