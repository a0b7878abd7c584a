#pragma once
// Little-endian fields of picture data, read only after `has` has said they lie inside.
#include <cstdint>
#include <string_view>

namespace win::detail {

struct ByteReader {
  std::string_view b;
  bool has(std::uint64_t at, std::uint64_t n) const { return at <= b.size() && n <= b.size() - at; }
  std::uint32_t u8(std::uint64_t at) const { return std::uint8_t(b[std::size_t(at)]); }
  std::uint32_t u16(std::uint64_t at) const { return u8(at) | (u8(at + 1) << 8); }
  std::uint32_t u32(std::uint64_t at) const { return u16(at) | (u16(at + 2) << 16); }
  std::int32_t i16(std::uint64_t at) const { return std::int16_t(std::uint16_t(u16(at))); }
  std::int32_t i32(std::uint64_t at) const { return std::int32_t(u32(at)); }
};

} // namespace win::detail
