#pragma once
// The five PNG row filters and the writer's adaptive choice among them. `prior` is the row above
// (null for the top row, whose missing neighbours count 0); `step` the bytes of one pixel.
#include <cstddef>
#include <cstdint>

namespace imaging {

constexpr int kFilterNone = 0;
constexpr int kFilterSub = 1;
constexpr int kFilterUp = 2;
constexpr int kFilterAverage = 3;
constexpr int kFilterPaeth = 4;

// Of left, above and above-left, the one nearest to left + above - above-left (ties in that order).
inline int PaethPredictor(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = p > a ? p - a : a - p;
  const int pb = p > b ? p - b : b - p;
  const int pc = p > c ? p - c : c - p;
  if (pa <= pb && pa <= pc)
    return a;
  return pb <= pc ? b : c;
}

// The filter type whose sum of distances between the raw bytes and their predictions is least
// (ties go to the later filter); Up, Average and Paeth are not tried on the top row. A candidate
// is dropped as soon as its running sum passes the best so far.
int chooseAdaptiveFilter(const std::uint8_t* row, const std::uint8_t* prior, std::size_t rowBytes,
                         int step);

// Writes the row filtered by `type` into `out` (rowBytes bytes, modulo 256).
void filterRow(int type, const std::uint8_t* row, const std::uint8_t* prior, std::size_t rowBytes,
               int step, std::uint8_t* out);

} // namespace imaging
