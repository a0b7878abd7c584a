#pragma once
// Inside the layer: pens, brushes, regions and fonts behind their handles, and the drawing state
// that each DC keeps for them (text colour, background, current position).
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/region_shape.h"
#include "platform/gdi/text_measure.h"

#include <memory>
#include <string>

namespace win::gdi_detail {

class PenObject : public GdiObject {
public:
  PenObject(int s, int w, COLORREF c) : GdiObject(OBJ_PEN), style(s), width(w), color(c) {}
  int style;
  int width;
  COLORREF color;
};

class BrushObject : public GdiObject {
public:
  BrushObject(bool h, COLORREF c) : GdiObject(OBJ_BRUSH), hollow(h), color(c) {}
  bool hollow;
  COLORREF color;
};

class RegionObject : public GdiObject {
public:
  explicit RegionObject(RegionShape s) : GdiObject(OBJ_REGION), shape(std::move(s)) {}
  RegionShape shape;
};

// What a font resolves to: the installed family and the pixel size it is drawn at.
struct ResolvedFont {
  std::u16string family;
  int pixelSize = 11; // the em height
  int weight = 400;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
};

class FontObject : public GdiObject {
public:
  explicit FontObject(ResolvedFont f) : GdiObject(OBJ_FONT), font(std::move(f)) {}
  ResolvedFont font;
};

struct DcDrawState {
  COLORREF textColor = 0;
  COLORREF bkColor = 0xFFFFFF;
  int bkMode = 2; // OPAQUE
  int x = 0;      // current position
  int y = 0;
};

// The drawing state of a DC, made on first use; null for a handle that is not a DC.
DcDrawState* drawState(HDC dc);

// The objects selected into a DC now, or the DC's defaults (black pen, white brush, the
// default GUI font).
std::shared_ptr<PenObject> selectedPen(HDC dc);
std::shared_ptr<BrushObject> selectedBrush(HDC dc);
std::shared_ptr<FontObject> selectedFont(HDC dc);

// Opaque 32-bit pixel of a colour (blue, green, red, alpha 255).
inline std::uint32_t opaquePixel(COLORREF c) {
  return 0xFF000000u | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
// The pixel's colour as 0x00BBGGRR.
inline COLORREF pixelColor(std::uint32_t p) {
  return ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16);
}

// The DC's default font: "MS Sans Serif" at 8.25 points.
ResolvedFont resolveDefaultFont();

// Measures text in a font; through the test seam when one is set.
std::unique_ptr<TextMeasure> measureFor(const ResolvedFont& font);

} // namespace win::gdi_detail
