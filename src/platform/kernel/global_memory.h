#pragma once
// Global memory blocks by handle, as the clipboard and drag-and-drop hand data over. A block is
// plain bytes that stay put while it exists; Lock gives their address, Size their count.
#include <cstddef>
#include <cstdint>

namespace win {

using HGLOBAL = std::uint32_t;

constexpr std::uint32_t GMEM_FIXED = 0x0000;
constexpr std::uint32_t GMEM_MOVEABLE = 0x0002;
constexpr std::uint32_t GMEM_ZEROINIT = 0x0040;

// Blocks are always zero-filled; 0 when the memory cannot be had.
HGLOBAL GlobalAlloc(std::uint32_t flags, std::size_t bytes);
std::uint8_t* GlobalLock(HGLOBAL block);
bool GlobalUnlock(HGLOBAL block);
std::size_t GlobalSize(HGLOBAL block);
// 0 on success, the handle itself on failure (as the platform answers).
HGLOBAL GlobalFree(HGLOBAL block);

} // namespace win
