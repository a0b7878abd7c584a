/*
 * Draws into memory DCs through the GDI layer and reads the result back pixel by pixel. It covers
 * end points, pen and brush edges, round corners, gradients, colour keys, regions, text layout and
 * fonts. Each test builds a Canvas, selects objects, draws, and compares Canvas::picture rows with
 * expected strings. Text and font tests need the QGuiApplication that SetUpTestSuite creates once.
 */
#include "platform/codepage/codepage.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_raii.h"
#include "platform/gdi/region.h"
#include "platform/gdi/text.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace win;

namespace {

// A memory DC holding a w x h bitmap filled with one colour.
struct Canvas {
  Canvas(int w, int h, COLORREF fill = RGB(255, 255, 255))
      : dc(CreateCompatibleDC(0)), bitmap(CreateCompatibleBitmap(dc.get(), w, h)), width(w),
        height(h) {
    // The bitmap must be selected before the fill, because drawing goes to whatever bitmap the DC
    // holds.
    SelectObject(dc.get(), bitmap.get());
    UniqueGdiObject brush(CreateSolidBrush(fill));
    FillRect(dc.get(), RECT{0, 0, w, h}, brush.get());
  }
  ~Canvas() { SelectObject(dc.get(), GetStockObject(NULL_BRUSH)); }
  // Rows of characters: '#' for `ink`, '.' for anything else.
  std::vector<std::string> picture(COLORREF ink) const {
    std::vector<std::string> rows;
    for (int y = 0; y < height; ++y) {
      std::string row;
      for (int x = 0; x < width; ++x)
        row += GetPixel(dc.get(), x, y) == ink ? '#' : '.';
      rows.push_back(row);
    }
    return rows;
  }
  UniqueDC dc;
  UniqueGdiObject bitmap;
  int width, height;
};

using Rows = std::vector<std::string>;
constexpr COLORREF kInk = RGB(10, 20, 30);

class GdiDraw : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    if (!QGuiApplication::instance()) {
      // QGuiApplication keeps references to argc and argv, so they must outlive it; statics do.
      static int argc = 1;
      static char name[] = "unit_gdi_drawing";
      static char* argv[] = {name, nullptr};
      // Never destroyed, as the program's own: Qt cannot tear down application fonts at exit.
      static QGuiApplication* app = new QGuiApplication(argc, argv);
      (void)app;
    }
  }
};

TEST_F(GdiDraw, LinesLeaveOutTheirEndPoint) {
  Canvas c(5, 4);
  UniqueGdiObject pen(CreatePen(PS_SOLID, 1, kInk));
  SelectionGuard sel(c.dc.get(), pen.get());
  MoveToEx(c.dc.get(), 0, 0);
  // LineTo stops one pixel short. (0,0) to (4,0) inks columns 0 to 3, and the diagonal from (1,1)
  // to (4,4) inks only (1,1), (2,2) and (3,3).
  LineTo(c.dc.get(), 4, 0);
  MoveToEx(c.dc.get(), 0, 1);
  LineTo(c.dc.get(), 0, 3);
  MoveToEx(c.dc.get(), 1, 1);
  LineTo(c.dc.get(), 4, 4);
  EXPECT_EQ(c.picture(kInk), (Rows{"####.", "##...", "#.#..", "...#."}));
  // Pixels are written opaque.
  const Surface s = gdi_detail::surfaceOf(c.dc.get());
  // The top byte of a surface pixel is alpha.
  EXPECT_EQ(s.pixels(0)[0] >> 24, 255u);
}

TEST_F(GdiDraw, RectangleOutlinesWithThePenAndFillsWithTheBrush) {
  Canvas c(6, 5);
  UniqueGdiObject pen(CreatePen(PS_SOLID, 1, kInk));
  UniqueGdiObject brush(CreateSolidBrush(RGB(1, 2, 3)));
  SelectionGuard sp(c.dc.get(), pen.get());
  SelectionGuard sb(c.dc.get(), GetStockObject(NULL_BRUSH));
  Rectangle(c.dc.get(), 0, 0, 5, 4);
  EXPECT_EQ(c.picture(kInk), (Rows{"#####.", "#...#.", "#...#.", "#####.", "......"}));
  SelectObject(c.dc.get(), brush.get());
  // The pen outlines columns 1 and 5 and rows 1 and 4, so the brush shows only at x 2..4, y 2..3.
  Rectangle(c.dc.get(), 1, 1, 6, 5);
  EXPECT_EQ(c.picture(RGB(1, 2, 3)), (Rows{"......", "......", "..###.", "..###.", "......"}));
  SelectObject(c.dc.get(), GetStockObject(NULL_PEN));
  Canvas d(4, 3);
  SelectionGuard dp(d.dc.get(), GetStockObject(NULL_PEN));
  SelectionGuard db(d.dc.get(), brush.get());
  Rectangle(d.dc.get(), 0, 0, 4, 3);
  // Without a pen the fill stops one pixel short of the right and bottom edges: (0,0,4,3) fills x
  // 0..2 and y 0..1.
  EXPECT_EQ(d.picture(RGB(1, 2, 3)), (Rows{"###.", "###.", "...."}));
  SelectObject(d.dc.get(), GetStockObject(WHITE_BRUSH));
  SelectObject(c.dc.get(), GetStockObject(WHITE_BRUSH));
}

TEST_F(GdiDraw, RoundRectOutlineHasCutCorners) {
  Canvas c(7, 6);
  UniqueGdiObject pen(CreatePen(PS_SOLID, 1, kInk));
  SelectionGuard sp(c.dc.get(), pen.get());
  SelectionGuard sb(c.dc.get(), GetStockObject(NULL_BRUSH));
  RoundRect(c.dc.get(), 0, 0, 7, 6, 5, 5);
  EXPECT_EQ(c.picture(kInk),
            (Rows{"..###..", ".#...#.", "#.....#", "#.....#", ".#...#.", "..###.."}));
}

TEST_F(GdiDraw, FrameFillAndFocusRectangles) {
  Canvas c(5, 4);
  UniqueGdiObject brush(CreateSolidBrush(kInk));
  // The border lies inside the rectangle, covering columns 0..3 and rows 0..2 of (0,0,4,3).
  FrameRect(c.dc.get(), RECT{0, 0, 4, 3}, brush.get());
  EXPECT_EQ(c.picture(kInk), (Rows{"####.", "#..#.", "####.", "....."}));
  Canvas f(5, 3, RGB(0, 0, 0));
  DrawFocusRect(f.dc.get(), RECT{0, 0, 5, 3});
  // On a black canvas the focus rectangle turns every other border pixel white.
  EXPECT_EQ(f.picture(RGB(255, 255, 255)), (Rows{"#.#.#", ".....", "#.#.#"}));
  DrawFocusRect(f.dc.get(), RECT{0, 0, 5, 3}); // a second call takes it away
  EXPECT_EQ(f.picture(RGB(255, 255, 255)), (Rows{".....", ".....", "....."}));
}

TEST_F(GdiDraw, GradientFillInterpolatesEachColumn) {
  Canvas c(3, 2);
  TRIVERTEX v[2];
  v[0].x = 0, v[0].y = 0;
  // Vertex colours are 16-bit and the top byte becomes the 8-bit channel, so 0xFF00 gives 255 and
  // 0x6400 gives 100.
  v[1].x = 3, v[1].y = 2, v[1].Red = 0xFF00, v[1].Green = 0x6400;
  GRADIENT_RECT r{0, 1};
  // In a horizontal fill, column x lies x / (width - 1) of the way along. With width 3, column 1
  // gets 255 / 2 = 127 red and 100 / 2 = 50 green, and column 2 reaches the full colour.
  ASSERT_TRUE(GradientFill(c.dc.get(), v, 2, &r, 1, GRADIENT_FILL_RECT_H));
  EXPECT_EQ(GetPixel(c.dc.get(), 0, 1), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(c.dc.get(), 1, 1), RGB(127, 50, 0));
  EXPECT_EQ(GetPixel(c.dc.get(), 2, 0), RGB(255, 100, 0));
  // A vertical fill uses the same rule by rows, so row 0 is black and row 1 has the full colour in
  // every column.
  ASSERT_TRUE(GradientFill(c.dc.get(), v, 2, &r, 1, GRADIENT_FILL_RECT_V));
  EXPECT_EQ(GetPixel(c.dc.get(), 2, 0), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(c.dc.get(), 0, 1), RGB(255, 100, 0));
  // Vertex index 5 lies outside the two vertices passed, so the call fails.
  GRADIENT_RECT bad{0, 5};
  EXPECT_FALSE(GradientFill(c.dc.get(), v, 2, &bad, 1, GRADIENT_FILL_RECT_H));
}

TEST_F(GdiDraw, TransparentBltLeavesOutTheKeyColour) {
  Canvas src(2, 2, RGB(255, 0, 255));
  SetPixelV(src.dc.get(), 0, 0, kInk);
  SetPixelV(src.dc.get(), 1, 1, kInk);
  Canvas dst(4, 4);
  // Stretching 2 x 2 to 4 x 4 makes each source pixel a 2 x 2 block. The magenta blocks are
  // skipped, so the white destination shows through there.
  TransparentBlt(dst.dc.get(), 0, 0, 4, 4, src.dc.get(), 0, 0, 2, 2, RGB(255, 0, 255));
  EXPECT_EQ(dst.picture(kInk), (Rows{"##..", "##..", "..##", "..##"}));
  EXPECT_EQ(dst.picture(RGB(255, 255, 255)), (Rows{"..##", "..##", "##..", "##.."}));
}

TEST_F(GdiDraw, RoundRectRegionOfAButtonAndItsFill) {
  // The push button's region for a 6 x 4 client: (0, 0, W + 1, H + 1) with 3 x 3 corners.
  UniqueGdiObject rgn(CreateRoundRectRgn(0, 0, 7, 5, 3, 3));
  UniqueGdiObject half(CreateRectRgn(0, 0, 3, 5));
  // The round-rect region drops its right and bottom edges, covering x 0..5 and y 0..3. ORing in
  // (0,0,3,5) squares the left corners and reaches y 4, which gives the bounding box (0,0,6,5).
  ASSERT_EQ(CombineRgn(rgn.get(), rgn.get(), half.get(), RGN_OR), COMPLEXREGION);
  Canvas c(6, 4);
  UniqueGdiObject brush(CreateSolidBrush(kInk));
  FillRgn(c.dc.get(), rgn.get(), brush.get());
  EXPECT_EQ(c.picture(kInk), (Rows{"#####.", "######", "######", "#####."}));
  RECT box;
  EXPECT_EQ(GetRgnBox(rgn.get(), &box), COMPLEXREGION);
  EXPECT_EQ(box, (RECT{0, 0, 6, 5}));
  EXPECT_EQ(OffsetRgn(rgn.get(), 1, 1), COMPLEXREGION);
  EXPECT_TRUE(PtInRegion(rgn.get(), 1, 1));
  // After the offset, the old (0,0), which the square half kept, sits at (1,1), and (0,0) is now
  // outside.
  EXPECT_FALSE(PtInRegion(rgn.get(), 0, 0));
  Canvas f(5, 4);
  UniqueGdiObject r2(CreateRectRgn(0, 0, 5, 4));
  FrameRgn(f.dc.get(), r2.get(), brush.get(), 1, 1);
  EXPECT_EQ(f.picture(kInk), (Rows{"#####", "#...#", "#...#", "#####"}));
}

TEST_F(GdiDraw, DrawTextMeasuresThroughTheSeamAndClipsToItsRectangle) {
  // Fixed metrics give 5 pixels a character and 10 a line, so the layouts below are exact.
  setFixedTextMetricsForTests(5, 10, 8);
  Canvas c(40, 30);
  UniqueGdiObject font(createDesignFont(u"MS Sans Serif", 8.25));
  SelectionGuard sf(c.dc.get(), font.get());
  RECT r{0, 0, 40, 30};
  // "ab cd" is 5 characters, 25 pixels, on one 10-pixel line. The call returns that height and
  // shrinks r to fit the text.
  EXPECT_EQ(DrawTextW(c.dc.get(), u"ab cd", r, DT_CALCRECT | DT_WORDBREAK), 10);
  EXPECT_EQ(r, (RECT{0, 0, 25, 10}));
  RECT narrow{0, 0, 12, 30};
  // At width 12, "ab" (10 px) fits but "ab cd" does not, so the text breaks into two lines of 20
  // pixels in total.
  EXPECT_EQ(DrawTextW(c.dc.get(), u"ab cd", narrow, DT_CALCRECT | DT_WORDBREAK), 20);
  EXPECT_EQ(narrow.bottom, 20);
  SIZE sz;
  ASSERT_TRUE(GetTextExtentPoint32W(c.dc.get(), u"abc", &sz));
  EXPECT_EQ(sz.cx, 15);
  // Zeros turn the fixed metrics off, so the glyphs below are measured and drawn from the real
  // font.
  setFixedTextMetricsForTests(0, 0, 0);

  // Real glyphs: ink lands inside the rectangle only.
  SetTextColor(c.dc.get(), kInk);
  SetBkMode(c.dc.get(), TRANSPARENT);
  RECT clip{2, 2, 14, 14};
  DrawTextW(c.dc.get(), u"WWWW", clip, DT_SINGLELINE);
  int inside = 0, outside = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) {
      const bool ink = GetPixel(c.dc.get(), x, y) != RGB(255, 255, 255);
      const bool in = x >= 2 && x < 14 && y >= 2 && y < 14;
      (in ? inside : outside) += ink;
    }
  EXPECT_GT(inside, 5);
  EXPECT_EQ(outside, 0);
}

TEST_F(GdiDraw, DesignFontsMapToInstalledFamilies) {
  EXPECT_EQ(mapFontFamily(u"MS Sans Serif"), u"MS Sans Serif");
  EXPECT_EQ(mapFontFamily(u""), u"MS Sans Serif");
  EXPECT_EQ(mapFontFamily(u"Tahoma"), u"Tahoma");
  EXPECT_EQ(mapFontFamily(u"Arial"), u"Liberation Sans");
  EXPECT_EQ(mapFontFamily(u"Comic Sans MS", 11), u"Tahoma");
  // The same face maps differently by size: 11 points gives Tahoma and 24 gives Liberation Sans
  // Narrow.
  EXPECT_EQ(mapFontFamily(u"Comic Sans MS", 24), u"Liberation Sans Narrow");
  // Points are multiplied by 4/3, as at 96 pixels an inch: 8.25 gives 11 and 9.75 gives 13.
  EXPECT_EQ(pointsToPixels(8.25), 11);
  EXPECT_EQ(pointsToPixels(9.75), 13);
}

// Ink of a text drawn black on white with a font, weighted by how dark each pixel is.
long inkOf(HFONT font, std::u16string_view text) {
  Canvas c(200, 40);
  SelectionGuard sf(c.dc.get(), font);
  SetTextColor(c.dc.get(), RGB(0, 0, 0));
  SetBkMode(c.dc.get(), TRANSPARENT);
  RECT r{2, 2, 200, 40};
  DrawTextW(c.dc.get(), text, r, DT_SINGLELINE);
  long ink = 0;
  for (int y = 0; y < c.height; ++y)
    for (int x = 0; x < c.width; ++x)
      ink += 255 - (GetPixel(c.dc.get(), x, y) & 0xFF);
  return ink;
}

// The controls draw their captions through the DC's fonts: a bold design font shows bold in
// every design face, also in "MS Sans Serif", whose installed face has no bold style.
TEST_F(GdiDraw, BoldFontsDrawWithMoreInkThanRegularOnes) {
  const struct {
    const char16_t* face;
    double points;
  } faces[] = {{u"MS Sans Serif", 8.25}, {u"", 8.25},           {u"Tahoma", 8.25}, {u"Arial", 9},
               {u"Comic Sans MS", 8.25}, {u"Comic Sans MS", 18}};
  const std::u16string text = u"Zemtra Номер 7900";
  for (const auto& f : faces) {
    SCOPED_TRACE(toUtf8(f.face) + " " + std::to_string(f.points));
    UniqueGdiObject regular(createDesignFont(f.face, f.points));
    UniqueGdiObject bold(createDesignFont(f.face, f.points, true));
    const long regularInk = inkOf(regular.get(), text);
    ASSERT_GT(regularInk, 0);
    // Bold must carry over 25% more ink in integer terms; a regular ink of 4000 needs more than
    // 5000.
    EXPECT_GT(inkOf(bold.get(), text), regularInk * 5 / 4) << "regular ink " << regularInk;
  }
  // A LOGFONT asks for bold by its weight.
  LOGFONTA lf;
  lf.lfHeight = -11;
  std::strcpy(lf.lfFaceName, "MS Sans Serif");
  UniqueGdiObject regular(CreateFontIndirectA(&lf));
  lf.lfWeight = FW_BOLD;
  UniqueGdiObject bold(CreateFontIndirectA(&lf));
  const long regularInk = inkOf(regular.get(), text);
  EXPECT_GT(inkOf(bold.get(), text), regularInk * 5 / 4) << "regular ink " << regularInk;
}

TEST_F(GdiDraw, DrawingObjectsAreReleased) {
  // Every GDI object made in the inner scope must be gone once its owner leaves that scope.
  const std::size_t before = gdiObjectCount();
  {
    UniqueGdiObject pen(CreatePen(PS_SOLID, 1, kInk));
    UniqueGdiObject rgn(CreateRoundRectRgn(0, 0, 5, 5, 2, 2));
    UniqueGdiObject font(createDesignFont(u"Tahoma", 8));
  }
  EXPECT_EQ(gdiObjectCount(), before);
}

} // namespace
