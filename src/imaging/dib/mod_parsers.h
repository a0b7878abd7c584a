#pragma once
// Helpers that every reader and writer of the image suite shares.
#include "platform/gdi/gdi_types.h"
#include "platform/kernel/files.h"
#include "platform/ole/picture.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace imaging {

using ByteArray = std::vector<std::uint8_t>;

// A colour property value to RGB (red in the low byte): system colours (high bit set) become
// their current RGB, RGB values pass; 0 when the value cannot be translated.
std::uint32_t ColorToRGB(std::uint32_t colour);

// Bytes per row padded to a multiple of 4.
std::int32_t RowByteWidth(std::uint8_t bitCount, std::int32_t width);

// The value with its four bytes in reverse order (the big-endian fields of PNG and icon data).
std::uint32_t SwapLongBytes(std::uint32_t value);

// The first element's address, null when the array has no elements (not dimensioned).
template <class T> const void* ReadPointer(const std::vector<T>& array) {
  return array.empty() ? nullptr : array.data();
}

// address + offset, the address taken as unsigned.
inline std::uintptr_t AddOffsetUnsigned(std::uintptr_t offset, std::uintptr_t address) {
  return address + offset;
}

// A 32-bpp pixel block: `rows` rows of `width` pixels (blue, green, red, alpha), `stride` bytes
// apart, in the order the caller keeps them.
struct PixelBlock {
  std::uint8_t* bits = nullptr;
  std::int32_t width = 0;
  std::int32_t rows = 0;
  std::ptrdiff_t stride = 0;
};

// Classifies the block's alpha (type 1 none, 6 straight, 7 premultiplied) and, with modify,
// normalises it: no alpha makes every pixel opaque, straight alpha is premultiplied. A type of
// -1 on entry means "no alpha" without looking.
void ValidateAlphaChannel(const PixelBlock& pixels, bool modify, bool& alphaResult,
                          std::int32_t& type);

// Opens a file for reading (shared, existing) or writing (exclusive, created or replaced, keeping
// an existing file's attributes); INVALID_HANDLE_VALUE on failure. `wide` chooses the UTF-16
// functions; otherwise the name goes through the ANSI code page, as the system decides.
win::HANDLE OpenFileHandle(const std::u16string& FileName, bool forReading, bool wide = true);
// Makes the file writable, then deletes it.
bool DeleteFileForced(const std::u16string& FileName, bool wide = true);
// Loads the library, looks the export up, frees the library.
bool IsDllFunctionAvailable(std::string_view library, std::string_view function);
// A picture object from the platform's picture loader, or null.
win::PicturePtr PictureFromBytes(std::span<const std::uint8_t> bytes, std::size_t start,
                                 std::size_t length);
// A picture object that takes ownership of the handle (deletes it when released), or null.
win::PicturePtr PictureFromHandle(std::uint32_t handle, int pictureKind);

} // namespace imaging
