/*
 * Computes each byte's PNG filter prediction from its left, above and above-left neighbours, and
 * uses it both to pick a row's filter by trial and to write the filtered row.
 */
#include "imaging/codecs/png_filters.h"

#include <cstdlib>

namespace imaging {
namespace {

// The neighbours of byte i: left, above, above-left.
struct Neighbours {
  int a, b, c;
};

// Left neighbours exist only from the second pixel on; with no prior row, above and above-left
// count 0.
Neighbours neighbours(const std::uint8_t* row, const std::uint8_t* prior, std::size_t i, int step) {
  const bool hasLeft = i >= std::size_t(step);
  return {hasLeft ? row[i - step] : 0, prior ? prior[i] : 0,
          hasLeft && prior ? prior[i - step] : 0};
}

int prediction(int type, const Neighbours& n) {
  switch (type) {
  case kFilterSub:
    return n.a;
  case kFilterUp:
    return n.b;
  case kFilterAverage:
    // Both are non-negative, so this floors: a=200, b=101 predicts 150.
    return (n.a + n.b) / 2;
  case kFilterPaeth:
    return PaethPredictor(n.a, n.b, n.c);
  default:
    return 0;
  }
}

} // namespace

int chooseAdaptiveFilter(const std::uint8_t* row, const std::uint8_t* prior, std::size_t rowBytes,
                         int step) {
  int chosen = kFilterNone;
  std::uint64_t limit = std::uint64_t(rowBytes) * 254;
  const int last = prior ? kFilterPaeth : kFilterSub;
  for (int type = kFilterNone; type <= last; ++type) {
    std::uint64_t sum = 0;
    bool dropped = false;
    for (std::size_t i = 0; i < rowBytes; ++i) {
      // Distances are taken between the raw byte and its prediction, not modulo 256, so each lies
      // in 0..255.
      sum += std::uint64_t(std::abs(row[i] - prediction(type, neighbours(row, prior, i, step))));
      if (sum > limit) {
        dropped = true;
        break;
      }
    }
    if (!dropped) {
      chosen = type;
      limit = sum ? sum : 1;
    }
  }
  return chosen;
}

void filterRow(int type, const std::uint8_t* row, const std::uint8_t* prior, std::size_t rowBytes,
               int step, std::uint8_t* out) {
  for (std::size_t i = 0; i < rowBytes; ++i)
    out[i] = std::uint8_t(row[i] - prediction(type, neighbours(row, prior, i, step)));
}

} // namespace imaging
