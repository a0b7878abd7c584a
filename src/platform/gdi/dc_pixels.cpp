/*
 * Takes a DC's surface on construction; destruction reports a change only after changed().
 */
#include "platform/gdi/dc_pixels.h"

#include "platform/gdi/gdi_objects.h"

namespace win {

DcPixels::DcPixels(HDC dc) : dc_(dc), surface_(gdi_detail::surfaceOf(dc)) {}

DcPixels::~DcPixels() {
  if (changed_)
    gdi_detail::surfaceChanged(dc_);
}

} // namespace win
