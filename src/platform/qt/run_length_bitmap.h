#pragma once
// Run-length bitmaps (BI_RLE8, BI_RLE4) decoded by the layer itself (layer-internal). Qt's reader
// leaves every pixel the codes skip (jumps, rows and pictures ended early) as whatever memory
// held, so the same file gave other pixels on every load. Here skipped pixels are transparent,
// runs and literal pixels past the row's end are dropped, and decoding stops at the end mark,
// at the last row or where the data end.
#include <QImage>

#include <optional>
#include <string_view>

namespace win::detail {

// nullopt when the data are no run-length bitmap (other readers take them); otherwise the
// picture as ARGB32, or a null image when its header or colour table cannot be read. The data
// are expected to have passed bitmapDataComplete.
std::optional<QImage> decodeRunLengthBitmap(std::string_view bytes);

} // namespace win::detail
