#pragma once
// Checks made before the toolkit's readers see picture data: they pad a cut-off bitmap with
// whatever memory held and read past an icon directory's lies, so such data are refused here.
#include <cstdint>
#include <string_view>

namespace win {

// Largest picture the loader makes, in pixels (256 MB of 32-bpp pixels).
constexpr std::int64_t kPictureMaxPixels = std::int64_t(1) << 26;

// "BM" data whose header is readable, whose size is sane and whose pixel rows (or run-length
// codes, up to their end mark) lie inside the data.
bool bitmapDataComplete(std::string_view bytes);
// Icon or cursor data whose directory and every entry's image lie inside the data.
bool iconDataComplete(std::string_view bytes);

} // namespace win
