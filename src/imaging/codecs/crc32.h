#pragma once
// CRC-32 as PNG chunks and zlib use it (reflected, polynomial 0xEDB88320, inverted before and
// after), the same value as zlib's crc32. Where the processor multiplies carry-less, long runs are
// folded 64 bytes a step, several times faster than zlib's own loop; chosen at run time.
#include <cstddef>
#include <cstdint>

namespace imaging {

// Whether updateCrc32 has its carry-less path on this processor.
bool crc32Folds();

// The CRC of the bytes before (crc, 0 for none) extended over count more bytes.
std::uint32_t updateCrc32(std::uint32_t crc, const std::uint8_t* data, std::size_t count);

} // namespace imaging
