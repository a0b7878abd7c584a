#pragma once
// The fields of a bitmap file's info header that the layer's own bitmap decoders go by.
#include "platform/ole/byte_reader.h"

#include <cstdint>
#include <optional>

namespace win::detail {

struct BitmapInfo {
  std::uint32_t headerSize;
  std::uint32_t compression;
  std::uint32_t bits;
  std::int64_t width;
  std::int64_t height; // negative for rows stored top-down
};

// Empty when the data are no bitmap file with an info header of at least 40 bytes.
inline std::optional<BitmapInfo> bitmapInfo(const ByteReader& r) {
  if (!r.has(0, 54) || r.b[0] != 'B' || r.b[1] != 'M' || r.u32(14) < 40)
    return std::nullopt;
  return BitmapInfo{r.u32(14), r.u32(30), r.u16(28), std::int32_t(r.u32(18)),
                    std::int32_t(r.u32(22))};
}

} // namespace win::detail
