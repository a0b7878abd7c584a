#pragma once
// Fonts and text on DCs. Design fonts draw with faces whose metrics follow them (see
// mapFontFamily), DejaVu Sans where those are missing; a LOGFONT height below 0 is the em height in
// pixels, above 0 the cell height. Glyphs are drawn through Qt, anti-aliased, in the DC's text
// colour; with OPAQUE background each line's box is first filled with the background colour. Layout
// follows text_layout.h, measured through the font's TextMeasure (or the fixed metrics that tests
// set).
#include "platform/gdi/draw.h"
#include "platform/gdi/text_layout.h"
#include "platform/gdi/text_measure.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace win {

using HFONT = HGDIOBJ;

struct LOGFONTA {
  std::int32_t lfHeight = 0;
  std::int32_t lfWidth = 0;
  std::int32_t lfEscapement = 0;
  std::int32_t lfOrientation = 0;
  std::int32_t lfWeight = 0;
  std::uint8_t lfItalic = 0;
  std::uint8_t lfUnderline = 0;
  std::uint8_t lfStrikeOut = 0;
  std::uint8_t lfCharSet = 0;
  std::uint8_t lfOutPrecision = 0;
  std::uint8_t lfClipPrecision = 0;
  std::uint8_t lfQuality = 0;
  std::uint8_t lfPitchAndFamily = 0;
  char lfFaceName[32] = {}; // ANSI, zero-terminated
};

constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;
constexpr int FW_NORMAL = 400;
constexpr int FW_BOLD = 700;

HFONT CreateFontIndirectA(const LOGFONTA* font);
// Our own shorthand for the controls' fonts: a design name and size in points.
HFONT createDesignFont(std::u16string_view name, double points, bool bold = false,
                       bool italic = false, bool underline = false, bool strikeOut = false);

// The installed family a design font draws with at a pixel size: "MS Sans Serif" (and an empty
// name) and "Tahoma" the faces of fonts-wine, "Arial" Liberation Sans, "Comic Sans MS" Tahoma
// and, from 16 px, Liberation Sans Narrow; bold text of the fonts-wine faces Liberation Sans, as
// their own bold does not show; DejaVu Sans for any of these that is not installed.
std::u16string mapFontFamily(std::u16string_view designName, int pixelSize = 11, bool bold = false);
// Points to pixels at 96 dpi, rounded (8.25 pt = 11 px, 9.75 pt = 13 px).
int pointsToPixels(double points);

COLORREF SetTextColor(HDC dc, COLORREF color); // the previous colour, CLR_INVALID on failure
COLORREF GetTextColor(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF color);
COLORREF GetBkColor(HDC dc);
int SetBkMode(HDC dc, int mode); // the previous mode, 0 on failure
int GetBkMode(HDC dc);

// The text's height (with DT_VCENTER or DT_BOTTOM its bottom's offset from the top); 0 on
// failure. DT_CALCRECT measures only and changes the rectangle's right and bottom.
int DrawTextW(HDC dc, std::u16string_view text, RECT& rect, std::uint32_t format);
// The same for text in the system code page.
int DrawTextA(HDC dc, std::string_view ansi, RECT& rect, std::uint32_t format);
bool GetTextExtentPoint32W(HDC dc, std::u16string_view text, SIZE* size);
bool TextOutW(HDC dc, int x, int y, std::u16string_view text);

// Test seam: every font measures with these fixed metrics while set (glyphs still draw with
// the real font); a char width of 0 goes back to the real metrics.
void setFixedTextMetricsForTests(int charWidth, int lineHeight, int ascent);

} // namespace win
