#pragma once
// Bounded little-endian reads over untrusted bytes: every read says whether it lay inside the data,
// so a reader never looks past the end of what it was given.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace imaging {

class ByteView {
public:
  ByteView() = default;
  explicit ByteView(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::size_t size() const { return bytes_.size(); }
  const std::uint8_t* data() const { return bytes_.data(); }
  std::span<const std::uint8_t> span() const { return bytes_; }

  // True when [offset, offset + count) lies inside the data; false on overflow too.
  bool holds(std::uint64_t offset, std::uint64_t count) const {
    return offset <= bytes_.size() && count <= bytes_.size() - offset;
  }
  std::optional<std::uint8_t> u8(std::uint64_t offset) const {
    if (!holds(offset, 1))
      return std::nullopt;
    return bytes_[std::size_t(offset)];
  }
  std::optional<std::uint16_t> u16(std::uint64_t offset) const {
    if (!holds(offset, 2))
      return std::nullopt;
    const auto* p = bytes_.data() + offset;
    return std::uint16_t(p[0] | (p[1] << 8));
  }
  std::optional<std::uint32_t> u32(std::uint64_t offset) const {
    if (!holds(offset, 4))
      return std::nullopt;
    const auto* p = bytes_.data() + offset;
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
           (std::uint32_t(p[3]) << 24);
  }
  std::optional<std::int32_t> i32(std::uint64_t offset) const {
    const auto v = u32(offset);
    if (!v)
      return std::nullopt;
    return std::int32_t(*v);
  }
  // The sub-range, or an empty view when it does not lie inside the data.
  ByteView slice(std::uint64_t offset, std::uint64_t count) const {
    if (!holds(offset, count))
      return ByteView();
    return ByteView(bytes_.subspan(std::size_t(offset), std::size_t(count)));
  }

private:
  std::span<const std::uint8_t> bytes_;
};

} // namespace imaging
