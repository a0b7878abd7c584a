#pragma once
// Windows metafiles are drawn as enhanced ones: the records that draw shapes, lines and fills,
// with their pens, brushes, colours, modes and window, become their enhanced twins; the rest
// (text, bitmaps, clipping, palettes, raster operations) are left out. The logical frame is
// mapped onto the picture's pixels, whatever mapping mode the records ask for.
#include "platform/gdi/metafile_data.h"

#include <string>

namespace win::detail {

// Enhanced-metafile bytes (96 pixels per inch reference device) for a metafile that readWmf
// took.
std::string emfFromWmf(const WmfData& wmf);

} // namespace win::detail
