#pragma once
// Pixel buffers of the render engine: rows of width x 4 bytes, the bottom row of the picture
// first, each pixel blue, green, red, alpha premultiplied.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace imaging {

// A view over pixels the engine does not own (an image's own bits).
struct PixelView {
  uint8_t* bits = nullptr;
  int32_t width = 0;
  int32_t height = 0;

  bool valid() const { return bits != nullptr && width > 0 && height > 0; }
  uint8_t* storedRow(int32_t row) const { return bits + size_t(row) * size_t(width) * 4; }
};

// What filled a buffer; the blend addresses a resampled buffer differently from the others.
enum class BufferKind { kEmpty, kMirrored, kResampled, kLightCopy };

// A buffer the engine allocates for its caller; empty stands for the image's own pixels.
class PixelBuffer {
public:
  // Zero-filled (fully transparent) buffer; false, leaving it empty, for a size that is not
  // positive or whose byte count does not fit 32-bit arithmetic.
  bool allocate(int32_t width, int32_t height, BufferKind kind);
  void release();

  bool holdsData() const { return !bytes_.empty(); }
  int32_t width() const { return width_; }
  int32_t height() const { return height_; }
  BufferKind kind() const { return kind_; }
  PixelView view() { return {bytes_.data(), width_, height_}; }
  std::vector<uint8_t>& bytes() { return bytes_; }

private:
  std::vector<uint8_t> bytes_;
  int32_t width_ = 0;
  int32_t height_ = 0;
  BufferKind kind_ = BufferKind::kEmpty;
};

// The byte count of a w x h 32-bpp picture, or -1 when it is not positive or overflows int32.
int64_t pixelByteCount(int64_t width, int64_t height);

} // namespace imaging
