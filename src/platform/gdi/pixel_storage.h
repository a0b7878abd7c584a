#pragma once
// Zero-filled pixel memory for bitmaps. A screen-sized bitmap costs the caller no time until it is
// drawn on: its pages come from the system's zeroed pages, made ahead on a helper thread.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace win::gdi_detail {

struct FreePixels {
  std::size_t mappedBytes = 0; // a block mapped on its own; 0 for one from the heap
  // True while a helper thread is still making the block's pages; the block goes after that.
  std::shared_ptr<std::atomic<bool>> pagesPending;
  // A mapped block given out unfilled: kept for the next such request when it is dropped.
  bool unfilled = false;
  void operator()(std::uint32_t* p) const;
};
using PixelStorage = std::unique_ptr<std::uint32_t[], FreePixels>;

enum class Fill {
  zero, // every pixel 0
  none, // pixels as they are (for a caller that writes every one before reading any)
};

// `count` pixels; null when out of memory. Unfilled blocks come from the heap, or, when large,
// are the last large unfilled block dropped if it is of the same size: a picture loaded into a
// new bitmap each time, as the heap does for the pictures of other code, is decoded into memory
// the last one warmed instead of into fresh pages the system zeroes.
PixelStorage allocatePixels(std::size_t count, Fill fill = Fill::zero);

} // namespace win::gdi_detail
