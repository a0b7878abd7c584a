#pragma once
// Decoded Qt images as picture objects (layer-internal: the picture reader and the clipboard
// hand their images over this way).
#include "platform/ole/picture.h"

class QImage;

namespace win {

// A bottom-up bitmap picture owning a copy of the image: 8 bpp with its colour table for an
// indexed image of up to 256 colours, else 32 bpp (ARGB32 or RGB32 expected). Nothing when no
// bitmap can be made.
PicturePtr bitmapPictureOf(const QImage& image);

} // namespace win
