#include "platform/ole/memory_stream.h"

#include <algorithm>
#include <cstring>

namespace win {

std::size_t MemoryStream::Read(void* out, std::size_t count) {
  const std::size_t n = pos_ < bytes_.size() ? std::min(count, bytes_.size() - pos_) : 0;
  if (n)
    std::memcpy(out, bytes_.data() + pos_, n);
  pos_ += n;
  return n;
}

void MemoryStream::Write(const void* data, std::size_t count) {
  if (!count)
    return;
  if (pos_ + count > bytes_.size())
    bytes_.resize(pos_ + count);
  std::memcpy(bytes_.data() + pos_, data, count);
  pos_ += count;
}

bool MemoryStream::Seek(std::int64_t offset, int origin) {
  const std::int64_t base = origin == 0   ? 0
                            : origin == 1 ? std::int64_t(pos_)
                                          : std::int64_t(bytes_.size());
  const std::int64_t target = base + offset;
  if (origin < 0 || origin > 2 || target < 0)
    return false;
  pos_ = std::size_t(target);
  return true;
}

} // namespace win
