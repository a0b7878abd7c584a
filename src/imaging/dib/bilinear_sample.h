#pragma once
// The bilinear sample shared by the scaler and the rotation: row iy weighs 1 - fy and the stored
// row above it fy, column ix weighs 1 - fx and the one to its right fx. Reads stay inside the
// source rectangle: its top stored row and its last column are read alone.
#include <cmath>
#include <cstdint>

#include "imaging/dib/pixel_buffer.h"

namespace imaging {

// (X, Y): absolute source position, Y counted in stored rows. topRow and lastCol bound the
// rectangle; the caller keeps (X, Y) inside it.
inline void sampleBilinear(const PixelView& in, double X, double Y, int32_t topRow, int32_t lastCol,
                           uint8_t* out) {
  const double fiy = std::floor(Y);
  const int32_t iy = int32_t(fiy);
  const double fy = Y - fiy;
  double rowWeight[2];
  int32_t rows[2];
  int rowCount = 0;
  if (iy >= topRow) {
    rows[0] = iy;
    rowWeight[0] = 1.0;
    rowCount = 1;
  } else {
    if (1.0 - fy != 0.0) {
      rows[rowCount] = iy;
      rowWeight[rowCount++] = 1.0 - fy;
    }
    if (fy != 0.0) {
      rows[rowCount] = iy + 1;
      rowWeight[rowCount++] = fy;
    }
  }

  const double fix = std::floor(X);
  const int32_t ix = int32_t(fix);
  const double fx = X - fix;
  double colWeight[2];
  int32_t cols[2];
  int colCount = 0;
  if (ix >= lastCol) {
    cols[0] = ix;
    colWeight[0] = 1.0;
    colCount = 1;
  } else {
    if (1.0 - fx != 0.0) {
      cols[colCount] = ix;
      colWeight[colCount++] = 1.0 - fx;
    }
    if (fx != 0.0) {
      cols[colCount] = ix + 1;
      colWeight[colCount++] = fx;
    }
  }

  double sum[4] = {0, 0, 0, 0};
  for (int r = 0; r < rowCount; ++r) {
    const uint8_t* row = in.storedRow(rows[r]);
    for (int c = 0; c < colCount; ++c) {
      const uint8_t* px = row + size_t(cols[c]) * 4;
      const double w = rowWeight[r] * colWeight[c];
      for (int k = 0; k < 4; ++k)
        sum[k] += w * px[k];
    }
  }
  for (int k = 0; k < 4; ++k) {
    const double v = std::floor(sum[k]);
    out[k] = uint8_t(v < 0 ? 0 : (v > 255 ? 255 : v));
  }
}

} // namespace imaging
