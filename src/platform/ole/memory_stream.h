#pragma once
// A stream over a growable block of memory (what a stream on global memory is to the platform):
// readers and writers move one position; the bytes stay with the stream until it goes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace win {

class MemoryStream {
public:
  MemoryStream() = default;
  explicit MemoryStream(std::vector<std::uint8_t> bytes)
      : bytes_(std::make_shared<std::vector<std::uint8_t>>(std::move(bytes))) {}

  // Bytes read (fewer at the end).
  std::size_t Read(void* out, std::size_t count);
  void Write(const void* data, std::size_t count);
  // origin 0 begin, 1 current, 2 end; false for a position before the start.
  bool Seek(std::int64_t offset, int origin);
  std::size_t position() const { return pos_; }
  std::size_t size() const { return bytes_ ? bytes_->size() : 0; }
  const std::vector<std::uint8_t>& bytes() const;
  std::string_view view() const { return {reinterpret_cast<const char*>(bytes().data()), size()}; }
  // The bytes as they are now, without a copy: a later write leaves them as they are (the stream
  // then writes to a copy of its own). Null while the stream is empty.
  std::shared_ptr<const std::vector<std::uint8_t>> shared() const { return bytes_; }

private:
  // Shared with those who took them by shared(); null until something is written.
  std::shared_ptr<std::vector<std::uint8_t>> bytes_;
  std::size_t pos_ = 0;
};

using MemoryStreamPtr = std::shared_ptr<MemoryStream>;

} // namespace win
