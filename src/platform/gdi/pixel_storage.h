#pragma once
// Zero-filled pixel memory for bitmaps. A screen-sized bitmap costs the caller no time until it is
// drawn on: its pages come from the system's zeroed pages, made ahead on a helper thread.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace win::gdi_detail {

struct FreePixels {
  std::size_t mappedBytes = 0; // a block mapped on its own; 0 for one from calloc
  // True while a helper thread is still making the block's pages; the block goes after that.
  std::shared_ptr<std::atomic<bool>> pagesPending;
  void operator()(std::uint32_t* p) const;
};
using PixelStorage = std::unique_ptr<std::uint32_t[], FreePixels>;

// `count` zero pixels; null when out of memory.
PixelStorage allocatePixels(std::size_t count);

} // namespace win::gdi_detail
