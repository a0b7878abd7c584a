#pragma once
// The pixels of a region, row by row as sorted, disjoint spans [x0, x1). Shapes follow the
// layer's exact rules:
// - a rectangle (l, t, r, b) covers columns l..r-1 and rows t..b-1;
// - a rounded rectangle covers the same pixels less its corners: in each corner the pixels whose
//   centres lie outside the ellipse inscribed in the ew x eh corner box are cut (an ellipse of
//   width or height below 2 cuts nothing). A 3 x 3 or 2 x 2 ellipse cuts one pixel per corner,
//   5 x 5 three. Region calls of the original platform leave out the right column and bottom
//   row of a rounded rectangle (CreateRoundRectRgn), drawing calls do not (RoundRect); the
//   callers say which they want.
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace win {

struct Span {
  int x0 = 0;
  int x1 = 0; // exclusive
  friend bool operator==(const Span&, const Span&) = default;
};

enum class CombineMode { And = 1, Or = 2, Xor = 3, Diff = 4, Copy = 5 };

class RegionShape {
public:
  static RegionShape rect(int l, int t, int r, int b);
  static RegionShape roundRect(int l, int t, int r, int b, int ellipseWidth, int ellipseHeight);
  // Spans gathered per row, in any order and possibly overlapping (region_data.cpp).
  static RegionShape fromRowSpans(std::map<int, std::vector<Span>> rows);

  bool empty() const { return rows_.empty(); }
  bool contains(int x, int y) const;
  // The smallest rectangle holding every pixel: left, top, right, bottom (exclusive); zeros
  // when empty.
  void bounds(int& l, int& t, int& r, int& b) const;
  void offset(int dx, int dy);
  static RegionShape combine(const RegionShape& a, const RegionShape& b, CombineMode mode);
  // The pixels within `w` columns or `h` rows of a pixel outside the region.
  RegionShape frame(int w, int h) const;

  const std::map<int, std::vector<Span>>& rows() const { return rows_; }
  // 1 simple (one rectangle), 2 complex, 0 empty (NULLREGION 1, SIMPLEREGION 2, COMPLEXREGION 3
  // are the callers' to map).
  bool isRectangle() const;
  friend bool operator==(const RegionShape& a, const RegionShape& b) { return a.rows_ == b.rows_; }

private:
  // Runs of rows [y0, y1) with the same spans, spans[first, first + count) of `spans`; what
  // point tests search, built on the first test after a change.
  struct Band {
    int y0 = 0;
    int y1 = 0;
    std::uint32_t first = 0;
    std::uint32_t count = 0;
  };
  struct BandIndex {
    std::vector<Band> bands;
    std::vector<Span> spans;
  };
  void setRow(int y, std::vector<Span> spans);
  const BandIndex& bandIndex() const;
  std::map<int, std::vector<Span>> rows_;
  mutable std::optional<BandIndex> bands_;
};

} // namespace win
