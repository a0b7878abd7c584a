/*
 * Allocates the engine's zero-filled pixel buffers under an overflow check on their byte count,
 * and releases them back to an empty state.
 */
#include "imaging/dib/pixel_buffer.h"

#include <limits>

namespace imaging {

int64_t pixelByteCount(int64_t width, int64_t height) {
  if (width <= 0 || height <= 0)
    return -1;
  constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
  // Testing width against kMax / 4 first keeps width * 4 from overflowing the divisor; for
  // example, width 8192 allows at most 2147483647 / 32768 = 65535 rows.
  if (width > kMax / 4 || height > kMax / (width * 4))
    return -1;
  return width * height * 4;
}

bool PixelBuffer::allocate(int32_t width, int32_t height, BufferKind kind) {
  // Releasing first means a failed allocation leaves the buffer empty rather than holding its old
  // pixels.
  release();
  const int64_t bytes = pixelByteCount(width, height);
  if (bytes < 0)
    return false;
  bytes_.assign(size_t(bytes), 0);
  width_ = width;
  height_ = height;
  kind_ = kind;
  return true;
}

void PixelBuffer::release() {
  bytes_.clear();
  bytes_.shrink_to_fit();
  width_ = 0;
  height_ = 0;
  kind_ = BufferKind::kEmpty;
}

} // namespace imaging
