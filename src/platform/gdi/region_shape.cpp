/*
 * Stores a region as a map from each row y to sorted, disjoint spans, which normalise keeps in
 * that form through setRow. Set operations work row by row over the rows of both shapes, cutting
 * each row at every span edge. Point tests use a band index, built lazily, that merges equal
 * adjacent rows. setRow and offset reset the index, so it is rebuilt on the next contains after a
 * change.
 */
#include "platform/gdi/region_shape.h"

#include <algorithm>
#include <cmath>

namespace win {

namespace {

// Drops empty spans, sorts by x0, and merges spans that overlap or touch; for example, {5, 8}, {0,
// 3}, {3, 4} becomes {0, 4}, {5, 8}.
std::vector<Span> normalise(std::vector<Span> spans) {
  std::erase_if(spans, [](const Span& s) { return s.x1 <= s.x0; });
  std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.x0 < b.x0; });
  std::vector<Span> out;
  for (const Span& s : spans) {
    if (!out.empty() && s.x0 <= out.back().x1)
      out.back().x1 = std::max(out.back().x1, s.x1);
    else
      out.push_back(s);
  }
  return out;
}

// Pixel boundaries of a row's spans combined by a set operation.
std::vector<Span> combineRow(const std::vector<Span>& a, const std::vector<Span>& b,
                             CombineMode mode) {
  // The sorted, unique edges of both rows cut x into intervals on which membership in a and in b
  // does not change, so testing each interval's left edge decides the whole interval.
  std::vector<int> edges;
  for (const Span& s : a) {
    edges.push_back(s.x0);
    edges.push_back(s.x1);
  }
  for (const Span& s : b) {
    edges.push_back(s.x0);
    edges.push_back(s.x1);
  }
  std::sort(edges.begin(), edges.end());
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
  auto inside = [](const std::vector<Span>& spans, int x) {
    for (const Span& s : spans)
      if (x >= s.x0 && x < s.x1)
        return true;
    return false;
  };
  std::vector<Span> out;
  // Example: a = {0, 4} and b = {2, 6} give edges 0, 2, 4, 6. Xor keeps [0, 2) and [4, 6); And
  // keeps [2, 4).
  for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
    const int x = edges[i];
    const bool ia = inside(a, x);
    const bool ib = inside(b, x);
    bool keep = false;
    switch (mode) {
    case CombineMode::And:
      keep = ia && ib;
      break;
    case CombineMode::Or:
      keep = ia || ib;
      break;
    case CombineMode::Xor:
      keep = ia != ib;
      break;
    case CombineMode::Diff:
      keep = ia && !ib;
      break;
    case CombineMode::Copy:
      keep = ia;
      break;
    }
    if (keep)
      out.push_back({x, edges[i + 1]});
  }
  // normalise joins kept intervals that touch; for example, Or's [0, 2), [2, 4), [4, 6) becomes
  // [0, 6).
  return normalise(std::move(out));
}

// How many pixels the corner cuts from the outer edge on corner row j (0 = the outermost row).
int cornerCut(int j, int ew, int eh) {
  // This check also stops a division by a zero radius when a size is 1.
  if (ew < 2 || eh < 2)
    return 0;
  const double rx = (ew - 1) / 2.0;
  const double ry = (eh - 1) / 2.0;
  // Rows at or beyond the vertical radius lie past the corner and cut nothing.
  if (j >= ry)
    return 0;
  const double dy = (j - ry) / ry;
  int cut = 0;
  // Counts the pixels from the outer edge whose centres lie outside the ellipse, stopping at the
  // first one inside. For a 5 x 5 ellipse, row 0 cuts 2 pixels, row 1 cuts 1 and row 2 cuts 0:
  // three pixels per corner.
  for (int i = 0; i < rx; ++i) {
    const double dx = (i - rx) / rx;
    if (dx * dx + dy * dy <= 1.0)
      break;
    ++cut;
  }
  return cut;
}

} // namespace

void RegionShape::setRow(int y, std::vector<Span> spans) {
  // Any change invalidates the band index.
  bands_.reset();
  spans = normalise(std::move(spans));
  // Emptied rows are erased, so no row holds an empty vector; bounds and isRectangle rely on that
  // when they read front() and back().
  if (spans.empty())
    rows_.erase(y);
  else
    rows_[y] = std::move(spans);
}

RegionShape RegionShape::rect(int l, int t, int r, int b) {
  if (l > r)
    std::swap(l, r);
  if (t > b)
    std::swap(t, b);
  RegionShape s;
  // A zero width gives an empty shape, and a zero height leaves the loop below empty. For example,
  // rect(0, 0, 3, 2) gives rows 0 and 1, each {0, 3}.
  if (l == r)
    return s;
  for (int y = t; y < b; ++y)
    s.rows_[y] = {{l, r}};
  return s;
}

RegionShape RegionShape::roundRect(int l, int t, int r, int b, int ew, int eh) {
  if (l > r)
    std::swap(l, r);
  if (t > b)
    std::swap(t, b);
  // Before corners are cut, the shape covers columns l..r-1 and rows t..b-1, as rect does.
  const int w = r - l;
  const int h = b - t;
  // Negative ellipse sizes count as positive, and the ellipse is clamped to the box.
  ew = std::clamp(std::abs(ew), 0, w);
  eh = std::clamp(std::abs(eh), 0, h);
  RegionShape s;
  for (int j = 0; j < h; ++j) {
    // Rows are measured from the nearer of the top and bottom edges, so the cuts are symmetric;
    // for h = 5, rows 0..4 give 0, 1, 2, 1, 0.
    const int fromEdge = std::min(j, h - 1 - j);
    const int cut = cornerCut(fromEdge, ew, eh);
    // When a cut meets in the middle, the span is empty and setRow drops the row.
    s.setRow(t + j, {{l + cut, r - cut}});
  }
  return s;
}

const RegionShape::BandIndex& RegionShape::bandIndex() const {
  if (bands_)
    return *bands_;
  BandIndex index;
  const std::vector<Span>* previous = nullptr;
  for (const auto& [y, spans] : rows_) {
    // A row whose y continues the last band and whose spans equal the previous row's extends that
    // band; a gap in y or a change in spans starts a new band.
    if (previous && index.bands.back().y1 == y && *previous == spans) {
      ++index.bands.back().y1;
      continue;
    }
    // Spans are stored once per band, and first and count index into index.spans.
    index.bands.push_back(
        {y, y + 1, std::uint32_t(index.spans.size()), std::uint32_t(spans.size())});
    index.spans.insert(index.spans.end(), spans.begin(), spans.end());
    previous = &spans;
  }
  // bands_ is mutable, so this const query can cache the index it builds.
  bands_ = std::move(index);
  return *bands_;
}

bool RegionShape::contains(int x, int y) const {
  const BandIndex& index = bandIndex();
  // Finds the last band starting at or before y, then checks y against that band's y1. For
  // example, with bands [0, 3) and [5, 6), y = 4 lands on [0, 3) and fails.
  auto band = std::upper_bound(index.bands.begin(), index.bands.end(), y,
                               [](int v, const Band& b) { return v < b.y0; });
  if (band == index.bands.begin() || y >= (--band)->y1)
    return false;
  const auto first = index.spans.begin() + band->first;
  const auto last = first + band->count;
  auto span = std::upper_bound(first, last, x, [](int v, const Span& s) { return v < s.x0; });
  // The span with the largest x0 not above x holds x only when x is below its x1.
  return span != first && x < (--span)->x1;
}

void RegionShape::bounds(int& l, int& t, int& r, int& b) const {
  l = t = r = b = 0;
  if (rows_.empty())
    return;
  // Keys are sorted and no row is empty, so the first and last keys give top and bottom, and each
  // row's front and back spans give its horizontal extent.
  t = rows_.begin()->first;
  b = rows_.rbegin()->first + 1;
  l = rows_.begin()->second.front().x0;
  r = rows_.begin()->second.back().x1;
  for (const auto& [y, spans] : rows_) {
    l = std::min(l, spans.front().x0);
    r = std::max(r, spans.back().x1);
  }
}

bool RegionShape::isRectangle() const {
  if (rows_.empty())
    return false;
  const auto& first = rows_.begin()->second;
  if (first.size() != 1)
    return false;
  // A gap in y, or any row that differs from the first row's single span, makes the shape complex.
  int expected = rows_.begin()->first;
  for (const auto& [y, spans] : rows_) {
    if (y != expected++ || spans != first)
      return false;
  }
  return true;
}

void RegionShape::offset(int dx, int dy) {
  bands_.reset();
  std::map<int, std::vector<Span>> moved;
  for (auto& [y, spans] : rows_) {
    for (Span& s : spans) {
      s.x0 += dx;
      s.x1 += dx;
    }
    // Rows go into a new map because shifting keys in place could collide with rows not yet moved.
    moved[y + dy] = std::move(spans);
  }
  rows_ = std::move(moved);
}

RegionShape RegionShape::combine(const RegionShape& a, const RegionShape& b, CombineMode mode) {
  RegionShape out;
  // Copy returns a as it is.
  if (mode == CombineMode::Copy)
    return a;
  // A static empty row stands in for any row a shape lacks, so the lambda can return a reference.
  static const std::vector<Span> none;
  auto rowOf = [](const RegionShape& s, int y) -> const std::vector<Span>& {
    auto it = s.rows_.find(y);
    return it == s.rows_.end() ? none : it->second;
  };
  // Only rows present in one of the shapes are visited; for the other modes, two empty rows
  // combine to nothing.
  std::vector<int> ys;
  for (const auto& [y, _] : a.rows_)
    ys.push_back(y);
  for (const auto& [y, _] : b.rows_)
    ys.push_back(y);
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
  for (int y : ys)
    out.setRow(y, combineRow(rowOf(a, y), rowOf(b, y), mode));
  return out;
}

RegionShape RegionShape::frame(int w, int h) const {
  // Widths and heights below 1 count as 1, so the frame is at least one pixel thick.
  w = std::max(w, 1);
  h = std::max(h, 1);
  static const std::vector<Span> none;
  auto rowAt = [this](int y) -> const std::vector<Span>& {
    auto it = rows_.find(y);
    return it == rows_.end() ? none : it->second;
  };
  RegionShape out;
  for (const auto& [y, spans] : rows_) {
    // The inner part: at least w columns from the ends of its span and inside the region for
    // h rows above and below; the rest of the row is the frame.
    std::vector<Span> inner;
    // A span no wider than 2w is all frame; for example, span {0, 10} with w = 2 gives the inner
    // span {2, 8}.
    for (const Span& s : spans)
      if (s.x1 - s.x0 > 2 * w)
        inner.push_back({s.x0 + w, s.x1 - w});
    // Intersecting with each row up to h above and below trims columns near a horizontal edge. A
    // missing neighbouring row empties inner and ends the loop, which makes the whole row frame.
    for (int k = 1; k <= h && !inner.empty(); ++k) {
      inner = combineRow(inner, rowAt(y - k), CombineMode::And);
      inner = combineRow(inner, rowAt(y + k), CombineMode::And);
    }
    // The frame is the row less its inner part; for the example above, with full neighbouring
    // rows, that leaves {0, 2} and {8, 10}.
    out.setRow(y, combineRow(spans, inner, CombineMode::Diff));
  }
  return out;
}

} // namespace win
