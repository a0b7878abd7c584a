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

// `count` pixels; null when out of memory. Unfilled blocks of 64 KB and more are the last such
// block dropped when it is of the same size (smaller ones come from the heap): a picture loaded
// into a new bitmap each time is decoded into the memory the last one warmed, as the heap gives
// other code's pictures, instead of into fresh pages the system zeroes.
PixelStorage allocatePixels(std::size_t count, Fill fill = Fill::zero);

} // namespace win::gdi_detail
