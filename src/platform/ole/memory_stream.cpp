/*
 * A byte stream with one position shared by reads and writes, over copy-on-write storage. A write
 * first copies the bytes when shared() has handed them out, so earlier holders keep what they saw.
 */
#include "platform/ole/memory_stream.h"

#include <algorithm>
#include <cstring>

namespace win {

const std::vector<std::uint8_t>& MemoryStream::bytes() const {
  static const std::vector<std::uint8_t> none;
  return bytes_ ? *bytes_ : none;
}

std::size_t MemoryStream::Read(void* out, std::size_t count) {
  // A position at or past the end, which Seek allows, reads nothing.
  const std::size_t n = pos_ < size() ? std::min(count, size() - pos_) : 0;
  if (n)
    std::memcpy(out, bytes_->data() + pos_, n);
  pos_ += n;
  return n;
}

void MemoryStream::Write(const void* data, std::size_t count) {
  if (!count)
    return;
  if (!bytes_)
    bytes_ = std::make_shared<std::vector<std::uint8_t>>();
  else if (bytes_.use_count() > 1) // someone holds the bytes as they were
    bytes_ = std::make_shared<std::vector<std::uint8_t>>(*bytes_);
  // Writing past the end grows the data, and a gap left by seeking beyond it is zero-filled by
  // resize.
  if (pos_ + count > bytes_->size())
    bytes_->resize(pos_ + count);
  std::memcpy(bytes_->data() + pos_, data, count);
  pos_ += count;
}

bool MemoryStream::Seek(std::int64_t offset, int origin) {
  const std::int64_t base = origin == 0   ? 0
                            : origin == 1 ? std::int64_t(pos_)
                                          : std::int64_t(size());
  const std::int64_t target = base + offset;
  // The origin is checked after the base is worked out, and a refused seek leaves the position as
  // it was.
  if (origin < 0 || origin > 2 || target < 0)
    return false;
  pos_ = std::size_t(target);
  return true;
}

} // namespace win
