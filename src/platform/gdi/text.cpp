/*
 * Creates font objects from a LOGFONT or from a design name and point size, keeps a DC's text
 * colour, background colour and background mode, and draws text. DrawTextW lays the text out with
 * layoutText through the TextMeasure that measureFor picks. drawLine then renders each line with
 * QPainter in white on a transparent image and uses each pixel's alpha as coverage to blend the
 * DC's text colour into the surface inside a clip. TextOutW draws one unprocessed line the same
 * way, and both call surfaceChanged after drawing.
 */
#include "platform/gdi/text.h"

#include "platform/codepage/codepage.h"
#include "platform/gdi/draw_objects.h"
#include "platform/qt/qt_text_measure.h"

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace win {
using namespace gdi_detail;

namespace {

// Weights from semibold up draw bold.
constexpr int kBoldWeight = 600;

// Set through the test seam; a charWidth of 0, as at start, means none are set.
struct FixedMetrics {
  int charWidth = 0;
  int lineHeight = 0;
  int ascent = 0;
};

FixedMetrics& fixedMetrics() {
  static FixedMetrics m;
  return m;
}

// Qt fonts need a QGuiApplication; without one, measuring uses rough fixed metrics and drawLine
// draws no glyphs.
bool haveFonts() {
  return QGuiApplication::instance() != nullptr;
}

// The glyph image's alpha serves as coverage in drawLine, so the font asks for greyscale
// antialiasing without hinting.
QFont qfontOf(const ResolvedFont& f) {
  QFont q(QString::fromStdU16String(f.family));
  q.setPixelSize(std::max(1, f.pixelSize));
  q.setWeight(f.weight >= kBoldWeight ? QFont::Bold : QFont::Normal);
  q.setItalic(f.italic);
  q.setUnderline(f.underline);
  q.setStrikeOut(f.strikeOut);
  q.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoSubpixelAntialias));
  q.setHintingPreference(QFont::PreferNoHinting);
  return q;
}

// Mixes the opaque colour into dest by coverage/255, rounding to nearest, and leaves the result
// opaque: coverage 128 of white over black gives 128 in each channel.
std::uint32_t blend(std::uint32_t dest, COLORREF color, int coverage) {
  if (coverage <= 0)
    return dest;
  const std::uint32_t src = opaquePixel(color);
  if (coverage >= 255)
    return src;
  std::uint32_t out = 0xFF000000u;
  for (int shift = 0; shift < 24; shift += 8) {
    const int s = (src >> shift) & 0xFF;
    const int d = (dest >> shift) & 0xFF;
    out |= std::uint32_t((s * coverage + d * (255 - coverage) + 127) / 255) << shift;
  }
  return out;
}

struct Clip {
  int left, top, right, bottom;
};

// Draws one laid-out line onto the surface, glyphs through Qt.
void drawLine(const Surface& s, const Clip& clip, const ResolvedFont& font, const TextMeasure& m,
              const TextLine& line, const DcDrawState& st) {
  const int lh = m.lineHeight();
  auto put = [&](int x, int y, COLORREF c, int coverage) {
    if (x < clip.left || y < clip.top || x >= clip.right || y >= clip.bottom)
      return;
    std::uint32_t& p = s.pixels(y)[x];
    p = blend(p, c, coverage);
  };
  // OPAQUE fills the line's box, its advance width by one line height, before the glyphs are
  // drawn.
  if (st.bkMode == OPAQUE)
    for (int y = line.y; y < line.y + lh; ++y)
      for (int x = line.x; x < line.x + line.width; ++x)
        put(x, y, st.bkColor, 255);
  if (line.text.empty() || !haveFonts())
    return;
  // Room beyond the advance for overhangs (italics, wide glyphs).
  const int pad = std::max(2, lh / 2);
  // The image starts pad pixels left of line.x and the text is drawn at x=pad with its baseline at
  // the ascent, so image column gx lands on line.x - pad + gx.
  QImage glyphs(line.width + 2 * pad, lh, QImage::Format_ARGB32_Premultiplied);
  if (glyphs.isNull())
    return;
  glyphs.fill(Qt::transparent);
  {
    QPainter p(&glyphs);
    p.setFont(qfontOf(font));
    p.setPen(Qt::white);
    p.drawText(pad, m.ascent(), QString::fromStdU16String(line.text));
    // The access key is underlined from the advance of the text before it to the advance including
    // it: one pixel high, just below the baseline, and kept inside the line.
    if (line.underline >= 0 && line.underline < static_cast<int>(line.text.size())) {
      const std::u16string_view t(line.text);
      const int x0 = m.width(t.substr(0, static_cast<std::size_t>(line.underline)));
      const int x1 = m.width(t.substr(0, static_cast<std::size_t>(line.underline) + 1));
      p.fillRect(pad + x0, std::min(lh - 1, m.ascent() + 1), std::max(1, x1 - x0), 1, Qt::white);
    }
  }
  // Drawing in premultiplied white leaves each pixel's alpha as the glyph coverage; put drops
  // pixels outside the clip.
  for (int gy = 0; gy < glyphs.height(); ++gy) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(glyphs.constScanLine(gy));
    for (int gx = 0; gx < glyphs.width(); ++gx)
      put(line.x - pad + gx, line.y + gy, st.textColor, int(row[gx] >> 24));
  }
}

} // namespace

namespace gdi_detail {

// Fixed test metrics come first, then rough metrics when there is no application (11 px gives char
// width 5, line height 14 and ascent 11), then Qt's measure of the font.
std::unique_ptr<TextMeasure> measureFor(const ResolvedFont& font) {
  const FixedMetrics& f = fixedMetrics();
  if (f.charWidth > 0)
    return std::make_unique<FixedTextMeasure>(f.charWidth, f.lineHeight, f.ascent);
  if (!haveFonts()) // no font machinery without the application: rough, fixed metrics
    return std::make_unique<FixedTextMeasure>(
        std::max(1, font.pixelSize / 2), font.pixelSize + font.pixelSize / 4 + 1, font.pixelSize);
  return std::make_unique<detail::QtTextMeasure>(qfontOf(font));
}

// The default face is resolved at the 11 px that 8.25 pt gives; the other fields keep
// ResolvedFont's defaults.
ResolvedFont resolveDefaultFont() {
  ResolvedFont f;
  f.pixelSize = pointsToPixels(8.25);
  f.family = mapFontFamily(u"MS Sans Serif", f.pixelSize);
  return f;
}

} // namespace gdi_detail

int pointsToPixels(double points) {
  return static_cast<int>(std::lround(points * 96.0 / 72.0));
}

HFONT CreateFontIndirectA(const LOGFONTA* lf) {
  if (!lf)
    return 0;
  ResolvedFont f;
  // strnlen stops at the array's 32 bytes when the name has no terminator.
  const std::size_t n = strnlen(lf->lfFaceName, sizeof lf->lfFaceName);
  const std::u16string face = fromAnsi(std::string_view(lf->lfFaceName, n));
  f.weight = lf->lfWeight == 0 ? FW_NORMAL : lf->lfWeight;
  const bool bold = f.weight >= kBoldWeight;
  // The family is mapped first at the absolute height so that the probe below has one, and mapped
  // again at the final pixel size because the face can depend on it.
  f.family = mapFontFamily(face, std::abs(lf->lfHeight), bold);
  if (lf->lfHeight < 0) {
    f.pixelSize = -lf->lfHeight;
  } else if (lf->lfHeight > 0) {
    // A cell height: the em is the part of it without the internal leading.
    ResolvedFont probe = f;
    // To turn a cell height into an em, the cell of a 100 px em is measured and scaled: if that
    // cell is 116 px, lfHeight 13 gives round(1300/116) = 11 px.
    probe.pixelSize = 100;
    const int cell = measureFor(probe)->lineHeight();
    f.pixelSize =
        std::max(1, static_cast<int>(std::lround(lf->lfHeight * 100.0 / std::max(cell, 1))));
  } else {
    // A height of 0 gives the default 11 px.
    f.pixelSize = pointsToPixels(8.25);
  }
  f.family = mapFontFamily(face, f.pixelSize, bold);
  f.italic = lf->lfItalic != 0;
  f.underline = lf->lfUnderline != 0;
  f.strikeOut = lf->lfStrikeOut != 0;
  return insertObject(std::make_shared<FontObject>(std::move(f)));
}

HFONT createDesignFont(std::u16string_view name, double points, bool bold, bool italic,
                       bool underline, bool strikeOut) {
  ResolvedFont f;
  f.pixelSize = std::max(1, pointsToPixels(points));
  f.family = mapFontFamily(name, f.pixelSize, bold);
  f.weight = bold ? FW_BOLD : FW_NORMAL;
  f.italic = italic;
  f.underline = underline;
  f.strikeOut = strikeOut;
  return insertObject(std::make_shared<FontObject>(std::move(f)));
}

namespace {
using DcColor = COLORREF DcDrawState::*;

// A DC keeps its text and back colours as plain RGB; the old one comes back, CLR_INVALID for a
// handle that is not a DC.
COLORREF setDcColor(HDC dc, DcColor which, COLORREF color) {
  DcDrawState* st = drawState(dc);
  // The stored colour loses its high byte, so a system colour flag or any other bits there are
  // dropped.
  return st ? std::exchange(st->*which, color & 0xFFFFFF) : CLR_INVALID;
}

COLORREF dcColor(HDC dc, DcColor which) {
  DcDrawState* st = drawState(dc);
  return st ? st->*which : CLR_INVALID;
}
} // namespace

COLORREF SetTextColor(HDC dc, COLORREF color) {
  return setDcColor(dc, &DcDrawState::textColor, color);
}

COLORREF GetTextColor(HDC dc) {
  return dcColor(dc, &DcDrawState::textColor);
}

COLORREF SetBkColor(HDC dc, COLORREF color) {
  return setDcColor(dc, &DcDrawState::bkColor, color);
}

COLORREF GetBkColor(HDC dc) {
  return dcColor(dc, &DcDrawState::bkColor);
}

int SetBkMode(HDC dc, int mode) {
  DcDrawState* st = drawState(dc);
  // Any mode other than TRANSPARENT or OPAQUE fails with 0 and leaves the DC unchanged.
  if (!st || (mode != TRANSPARENT && mode != OPAQUE))
    return 0;
  return std::exchange(st->bkMode, mode);
}

int GetBkMode(HDC dc) {
  DcDrawState* st = drawState(dc);
  return st ? st->bkMode : 0;
}

int DrawTextW(HDC dc, std::u16string_view text, RECT& rect, std::uint32_t format) {
  DcDrawState* st = drawState(dc);
  if (!st)
    return 0;
  auto font = selectedFont(dc);
  if (!font)
    return 0;
  // One measure serves both layout and drawing, so glyph positions agree with the computed widths.
  const auto measure = measureFor(font->font);
  const TextLayout layout =
      layoutText(*measure, text, rect.left, rect.top, rect.right, rect.bottom, format);
  // DT_CALCRECT returns before touching the surface; left and top stay as they were given.
  if (format & DT_CALCRECT) {
    rect.right = layout.right;
    rect.bottom = layout.bottom;
    return layout.height;
  }
  const Surface s = surfaceOf(dc);
  if (s && !layout.lines.empty()) {
    Clip clip{0, 0, s.width, s.height};
    // Unless DT_NOCLIP is set, drawing is cut to the rectangle as well as to the surface.
    if (!(format & DT_NOCLIP))
      clip = {std::max(0, rect.left), std::max(0, rect.top), std::min(s.width, rect.right),
              std::min(s.height, rect.bottom)};
    for (const TextLine& line : layout.lines)
      drawLine(s, clip, font->font, *measure, line, *st);
    surfaceChanged(dc);
  }
  return layout.height;
}

int DrawTextA(HDC dc, std::string_view ansi, RECT& rect, std::uint32_t format) {
  return DrawTextW(dc, fromAnsi(ansi), rect, format);
}

bool GetTextExtentPoint32W(HDC dc, std::u16string_view text, SIZE* size) {
  auto font = selectedFont(dc);
  // cy is the line height whatever the text, so empty text gives width 0 and one line's height.
  if (!find<DcObject>(dc) || !font || !size)
    return false;
  const auto measure = measureFor(font->font);
  size->cx = measure->width(text);
  size->cy = measure->lineHeight();
  return true;
}

bool TextOutW(HDC dc, int x, int y, std::u16string_view text) {
  DcDrawState* st = drawState(dc);
  auto font = selectedFont(dc);
  if (!st || !font)
    return false;
  const auto measure = measureFor(font->font);
  // The text is taken as it is, with no prefix handling and no underline; y is the top of the
  // line, not the baseline, and clipping is only to the surface.
  TextLine line{std::u16string(text), x, y, measure->width(text), -1};
  const Surface s = surfaceOf(dc);
  if (s) {
    drawLine(s, Clip{0, 0, s.width, s.height}, font->font, *measure, line, *st);
    surfaceChanged(dc);
  }
  return true;
}

void setFixedTextMetricsForTests(int charWidth, int lineHeight, int ascent) {
  fixedMetrics() = {charWidth, lineHeight, ascent};
}

} // namespace win
