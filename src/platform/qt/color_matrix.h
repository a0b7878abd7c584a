#pragma once
// The colour matrix as the stand-in applies it (layer-internal).
#include "platform/gdiplus/gdiplus.h"

#include <QImage>

namespace win::gdiplus_detail {

// A premultiplied image whose pixels inside `area` went through the matrix: each pixel's straight
// colour [r g b a 1] (0 .. 1) times the matrix, each result limited to 0 .. 1, rounded to 8 bits,
// then premultiplied with rounding. Pixels outside `area` are transparent.
QImage applyColorMatrix(const QImage& premultiplied, const QRect& area, const ColorMatrix& m);

} // namespace win::gdiplus_detail
