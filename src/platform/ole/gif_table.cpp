/*
 * Rewrites GIF data so that the first image's local colour table becomes the global one. The
 * 13-byte header is kept with its flags rebuilt and the old global table is dropped. The
 * extensions before the image follow, then the image descriptor with only its interlace bit left,
 * then the rest of the data unchanged. Null when the data do not start as GIF8, an extension runs
 * past the end, no image descriptor follows, or the image has no local table.
 */
#include "platform/qt/gif_table.h"

#include "platform/ole/byte_reader.h"

#include <cstdint>

namespace win::detail {
namespace {

constexpr std::uint32_t kExtension = 0x21, kImage = 0x2C;
constexpr std::uint32_t kHasTable = 0x80, kInterlaced = 0x40, kImageSorted = 0x20;
constexpr std::uint32_t kColourResolution = 0x70, kScreenSorted = 0x08;

std::uint64_t tableBytes(std::uint32_t packed) {
  // The size of the table a packed byte flags is 3 bytes per entry times 2 << n entries, so an n
  // of 7 gives 3 * 256 = 768 bytes.
  return (packed & kHasTable) ? 3 * (std::uint64_t(2) << (packed & 7)) : 0;
}

} // namespace

std::optional<QByteArray> gifWithFirstTableGlobal(std::string_view bytes) {
  const ByteReader r{bytes};
  if (!r.has(0, 13) || bytes.substr(0, 4) != "GIF8")
    return std::nullopt;
  const std::uint64_t blocks = 13 + tableBytes(r.u8(10));
  std::uint64_t at = blocks;
  while (r.has(at, 2) && r.u8(at) == kExtension) {
    // An extension is its introducer and label, then sub-blocks each led by its length byte, ended
    // by a zero length.
    std::uint64_t block = at + 2;
    while (r.has(block, 1) && r.u8(block) != 0)
      block += 1 + r.u8(block);
    if (!r.has(block, 1))
      return std::nullopt;
    at = block + 1;
  }
  if (!r.has(at, 10) || r.u8(at) != kImage)
    return std::nullopt;
  const std::uint32_t packed = r.u8(at + 9);
  const std::uint64_t table = tableBytes(packed);
  if (table == 0 || !r.has(at + 10, table))
    return std::nullopt;
  const auto part = [&](std::uint64_t from, std::uint64_t to) {
    return QByteArray(bytes.data() + from, qsizetype(to - from));
  };
  QByteArray out = part(0, 13);
  out[10] = char((r.u8(10) & kColourResolution) | kHasTable |
                 ((packed & kImageSorted) ? kScreenSorted : 0) | (packed & 7));
  out += part(at + 10, at + 10 + table); // the image's table, now the global one
  out += part(blocks, at);               // the extensions before the image
  QByteArray descriptor = part(at, at + 10);
  descriptor[9] = char(packed & kInterlaced);
  out += descriptor;
  out += part(at + 10 + table, bytes.size());
  return out;
}

} // namespace win::detail
