#pragma once
// Metafiles: recorded drawings behind handles, drawn at any size. A Windows metafile is kept as
// its enhanced translation (wmf_to_emf.h); both kinds are drawn through SVG.
//
// Drawing follows the platform's pixel rule for metafiles: every pixel the drawing covers gets
// its colour and an alpha byte of 0, every other pixel keeps its bytes, so a caller that filled
// the target with 255 tells drawn pixels from untouched ones. The SVG renderer smooths edges; a
// pixel counts as covered when at least half of it is.
#include "platform/gdi/gdi_types.h"
#include "platform/window/types.h"

#include <cstdint>

namespace win {

using HMETAFILE = HGDIOBJ;
using HENHMETAFILE = HGDIOBJ;

// A metafile from its records (from the 18-byte header on); its first window origin and extent
// are its frame. 0 when the data are not a sound metafile.
HMETAFILE SetMetaFileBitsEx(std::uint32_t size, const std::uint8_t* data);
// An enhanced metafile from its bytes; 0 when they are not a sound one.
HENHMETAFILE SetEnhMetaFileBits(std::uint32_t size, const std::uint8_t* data);
bool DeleteMetaFile(HMETAFILE metafile);
bool DeleteEnhMetaFile(HENHMETAFILE metafile);
// Draws the metafile's frame into the rectangle (right and bottom exclusive). False, with the
// pixels untouched, when it cannot be drawn: no GUI application, or no renderer module.
bool PlayEnhMetaFile(HDC dc, HENHMETAFILE metafile, const RECT* rect);
// A test switch: absent, the renderer module is taken as not found.
void setMetafileRendererPresentForTests(bool present);

namespace detail {

struct WmfData;
struct EmfData;

HMETAFILE createMetafile(const WmfData& wmf);
HENHMETAFILE createEnhMetafile(const EmfData& emf);

// The frame's size in HIMETRIC; false for a handle that is not a metafile of either kind.
bool metafileExtents(HGDIOBJ metafile, std::int32_t& width, std::int32_t& height);

// A part of the frame, as fractions of its width and height from its top left corner.
struct FramePart {
  double left = 0, top = 0, width = 1, height = 1;
};

// Draws the part of a metafile of either kind into (x, y, cx, cy) of the DC.
bool drawMetafile(HDC dc, HGDIOBJ metafile, int x, int y, int cx, int cy, const FramePart& part);

} // namespace detail
} // namespace win
