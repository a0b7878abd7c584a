/*
 * Checks metafile bytes before anything is built from them and reads their frame. readWmf skips an
 * optional placeable header and requires a plain header. Its record walk must end in an end record
 * or exactly at the data's end, and the size comes from the placeable bounds or else the first
 * window extent. readEmf checks the header fields and walks the records to the end record. Both
 * refuse a frame whose pixel size at 96 per inch is too long on a side or too large in area, and
 * both cap the record count.
 */
#include "platform/gdi/metafile_data.h"

#include "platform/ole/byte_reader.h"
#include "platform/ole/picture_data_check.h"

#include <cmath>

namespace win::detail {
namespace {

using Bytes = ByteReader;

constexpr std::size_t kPlaceableSize = 22;
constexpr std::size_t kWmfHeaderSize = 18;
constexpr std::uint32_t kWmfEof = 0x0000;
constexpr std::uint32_t kWmfSetWindowOrg = 0x020B;
constexpr std::uint32_t kWmfSetWindowExt = 0x020C;
constexpr std::size_t kEmfHeaderMinSize = 88;
constexpr std::uint32_t kEmfSignature = 0x464D4520; // " EMF"
constexpr std::uint32_t kEmrHeader = 1;
constexpr std::uint32_t kEmrEof = 14;
// A picture larger than this on a side (in pixels at 96 per inch) is refused.
constexpr double kMaxSidePixels = 32768;

std::int32_t himetric(double units, double unitsPerInch) {
  // Converts logical units to hundredths of a millimetre: 96 units at 96 per inch give 2540.
  return std::int32_t(std::lround(units * 2540.0 / unitsPerInch));
}

// The area limit, changed only by setMetafileMaxPixelsForTests.
std::int64_t maxPixels = kPictureMaxPixels;

bool sideAllowed(std::int64_t himetricSide) {
  return himetricSide > 0 && double(himetricSide) * 96.0 / 2540.0 <= kMaxSidePixels;
}

// Both sides and the area: the picture is drawn into pixels of that size, and a frame that is
// long on both sides would ask for gigabytes.
bool frameAllowed(std::int64_t himetricWidth, std::int64_t himetricHeight) {
  // Pixel count of a side, rounded up plus one, so a 2540-HIMETRIC side counts 97.
  const auto pixels = [](std::int64_t side) { return std::ceil(double(side) * 96.0 / 2540.0) + 1; };
  return sideAllowed(himetricWidth) && sideAllowed(himetricHeight) &&
         pixels(himetricWidth) * pixels(himetricHeight) <= double(maxPixels);
}

bool plainHeaderAt(const Bytes& r, std::size_t at) {
  if (!r.has(at, kWmfHeaderSize))
    return false;
  const std::uint32_t type = r.u16(at), words = r.u16(at + 2), version = r.u16(at + 4);
  // Type 1 or 2, a header size of 9 words (the 18 bytes), and version 1.0 or 3.0.
  return (type == 1 || type == 2) && words == 9 && (version == 0x0100 || version == 0x0300);
}

// Walks the records after the header; the first window origin and extent are noted.
bool wmfRecordsSound(const Bytes& r, MetafileFrame& window, bool& hasWindow) {
  std::uint64_t at = kWmfHeaderSize;
  std::int32_t orgX = 0, orgY = 0;
  bool hasOrg = false;
  const auto finish = [&] {
    // The window's right and bottom hold the extent until here; the origin shifts it, so origin
    // (10, 20) and extent (100, 50) make (10, 20, 110, 70).
    window = {orgX, orgY, orgX + window.right, orgY + window.bottom};
    return true;
  };
  for (std::uint32_t count = 0; count < kMetafileMaxRecords; ++count) {
    if (at == r.b.size())
      return finish(); // data that end on a record boundary without an end record
    if (!r.has(at, 6))
      return false;
    // A record's size is in 16-bit words and covers its own 6-byte header, hence at least 3.
    const std::uint64_t words = r.u32(at);
    const std::uint32_t function = r.u16(at + 4);
    if (function == kWmfEof)
      return finish();
    if (words < 3 || !r.has(at, words * 2))
      return false;
    if (words >= 5 && function == kWmfSetWindowOrg && !hasOrg) {
      // The parameters are stored in reverse, y before x.
      orgY = r.i16(at + 6);
      orgX = r.i16(at + 8);
      hasOrg = true;
    } else if (words >= 5 && function == kWmfSetWindowExt && !hasWindow) {
      const std::int32_t cy = r.i16(at + 6), cx = r.i16(at + 8);
      if (cx > 0 && cy > 0) {
        window = {0, 0, cx, cy};
        hasWindow = true;
      }
    }
    at += words * 2;
  }
  // More records than kMetafileMaxRecords without reaching an end: refused.
  return false;
}

} // namespace

bool looksLikeWmf(std::string_view bytes) {
  const Bytes r{bytes};
  return (r.has(0, 4) && r.u32(0) == kPlaceableKey) || plainHeaderAt(r, 0);
}

bool looksLikeEmf(std::string_view bytes) {
  const Bytes r{bytes};
  return r.has(0, 44) && r.u32(0) == kEmrHeader && r.u32(40) == kEmfSignature;
}

std::optional<WmfData> readWmf(std::string_view bytes) {
  if (bytes.size() > kMetafileMaxBytes)
    return std::nullopt;
  const Bytes whole{bytes};
  const bool placeable = whole.has(0, 4) && whole.u32(0) == kPlaceableKey;
  const std::size_t start = placeable ? kPlaceableSize : 0;
  if (!plainHeaderAt(whole, start))
    return std::nullopt;
  WmfData out;
  out.records = bytes.substr(start);
  MetafileFrame window;
  bool hasWindow = false;
  if (!wmfRecordsSound(Bytes{out.records}, window, hasWindow))
    return std::nullopt;
  double unitsPerInch = 96;
  if (placeable) {
    out.logical = {whole.i16(6), whole.i16(8), whole.i16(10), whole.i16(12)};
    // The placeable header's units per inch; 0 would divide by zero in himetric.
    unitsPerInch = whole.u16(14);
    if (unitsPerInch == 0)
      return std::nullopt;
  } else if (hasWindow) {
    out.logical = window;
  } else {
    return std::nullopt; // nothing says how large the picture is
  }
  out.himetricWidth = himetric(out.logical.width(), unitsPerInch);
  out.himetricHeight = himetric(out.logical.height(), unitsPerInch);
  if (!frameAllowed(out.himetricWidth, out.himetricHeight))
    return std::nullopt;
  return out;
}

std::optional<EmfData> readEmf(std::string_view bytes) {
  const Bytes whole{bytes};
  if (!looksLikeEmf(bytes) || !whole.has(0, kEmfHeaderMinSize))
    return std::nullopt;
  // The header's own size sits at offset 4 and the whole file's size at 48.
  const std::uint64_t headerSize = whole.u32(4), total = whole.u32(48);
  if (headerSize < kEmfHeaderMinSize || headerSize % 4 || total > bytes.size() ||
      total > kMetafileMaxBytes || headerSize > total)
    return std::nullopt;
  EmfData out;
  // Bytes past the size the header gives are dropped.
  out.bytes = bytes.substr(0, std::size_t(total));
  const Bytes r{out.bytes};
  out.bounds = {r.i32(8), r.i32(12), r.i32(16), r.i32(20)};
  out.frame = {r.i32(24), r.i32(28), r.i32(32), r.i32(36)};
  out.devicePixelsX = r.i32(72);
  out.devicePixelsY = r.i32(76);
  out.deviceMillimetresX = r.i32(80);
  out.deviceMillimetresY = r.i32(84);
  if (!frameAllowed(std::int64_t(out.frame.right) - out.frame.left,
                    std::int64_t(out.frame.bottom) - out.frame.top) ||
      out.devicePixelsX <= 0 || out.devicePixelsY <= 0 || out.deviceMillimetresX <= 0 ||
      out.deviceMillimetresY <= 0)
    return std::nullopt;
  // The renderer reads a description with no length up to its terminator, so a description
  // must have a length and lie inside the data.
  const std::uint64_t descriptionChars = r.u32(60), descriptionAt = r.u32(64);
  // The count is of 16-bit characters, so it spans twice as many bytes.
  if (descriptionAt != 0 && (descriptionChars == 0 || !r.has(descriptionAt, descriptionChars * 2)))
    return std::nullopt;
  std::uint64_t at = headerSize;
  for (std::uint32_t count = 0; count < kMetafileMaxRecords; ++count) {
    if (!r.has(at, 8))
      return std::nullopt;
    const std::uint64_t size = r.u32(at + 4);
    // Each record is at least its 8-byte type and size, a multiple of 4 bytes, and inside the
    // data.
    if (size < 8 || size % 4 || !r.has(at, size))
      return std::nullopt;
    if (r.u32(at) == kEmrEof)
      return out;
    at += size;
  }
  return std::nullopt;
}

void setMetafileMaxPixelsForTests(std::int64_t pixels) {
  // Zero or a negative count restores the default limit.
  maxPixels = pixels > 0 ? pixels : kPictureMaxPixels;
}

} // namespace win::detail
