/*
 * Software drawing: it mirrors a source rectangle, resamples it to the destination size, applies a
 * light adjustment and blends with opacity and optional grey weights into a host picture or device
 * bits. Buffers pass one way: MirrorToArray's output is ResampleImage's input, whose output is
 * prepareBlend's source. Each step that applies the light sets LightAdjustment to 0, so later
 * steps do not apply it again. Pixels are stored bottom row first, so picture row y of a view is
 * stored row height-1-y.
 */
#include "imaging/dib/render_engine.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "imaging/dib/bilinear_sample.h"
#include "platform/gdi/blend_row.h"

namespace imaging {
namespace {

// The arguments are 64-bit so that x + w and y + h cannot overflow.
bool rectInside(const PixelView& v, int64_t x, int64_t y, int64_t w, int64_t h) {
  return v.valid() && x >= 0 && y >= 0 && w > 0 && h > 0 && x + w <= v.width && y + h <= v.height;
}

int32_t clampTo(int64_t v, int32_t lo, int32_t hi) {
  return int32_t(std::clamp<int64_t>(v, lo, hi));
}

double greyValue(const uint8_t* px, float wr, float wg, float wb) {
  // Products of bytes and singles are exact in double, so this equals the extended-precision sum.
  return double(px[2]) * wr + double(px[1]) * wg + double(px[0]) * wb;
}

// The weighted sum is rounded to the nearest integer and clamped into a byte.
uint8_t greyByte(const uint8_t* px, float wr, float wg, float wb) {
  const double g = std::nearbyint(greyValue(px, wr, wg, wb));
  return uint8_t(std::clamp(g, 0.0, 255.0));
}

// Values reaching here are never negative, so only the upper end is capped.
uint8_t sat(int32_t v) {
  return uint8_t(v > 255 ? 255 : v);
}

// Where one blend's rows lie: the rectangle's top row in the source and in the target, the byte
// step from each row to the one below it, and the size drawn.
struct BlendRows {
  const uint8_t* src;
  ptrdiff_t srcStep;
  uint8_t* dst;
  ptrdiff_t dstStep;
  int32_t width;
  int32_t height;
};

// The steps may be negative, walking back through memory for bottom-up storage.
template <class Row> void forEachRow(const BlendRows& rows, Row row) {
  const uint8_t* s = rows.src;
  uint8_t* d = rows.dst;
  for (int32_t y = 0; y < rows.height; ++y, s += rows.srcStep, d += rows.dstStep)
    row(s, d);
}

// One row of the grey variants, at full opacity or below it. Both targets are 32-bit; a device's
// fourth byte is not the picture's and is left as it is.
template <bool kHost, bool kFull>
void greyRow(const uint8_t* s, uint8_t* d, int32_t count, int32_t o, float wr, float wg, float wb) {
  // A pixel with alpha 0 leaves the target untouched.
  for (int32_t x = 0; x < count; ++x, s += 4, d += 4) {
    const int32_t a = s[3];
    if (a == 0)
      continue;
    const int32_t g = greyByte(s, wr, wg, wb);
    if constexpr (kFull) {
      if (a == 255) {
        d[0] = d[1] = d[2] = uint8_t(g);
        if constexpr (kHost)
          d[3] = 255;
        continue;
      }
      // The grey comes from premultiplied bytes, so it is added without scaling. For example, a
      // 128, g 60 and d 200 give 200*127/255 + 60 = 99 + 60 = 159.
      const int32_t t = 255 - a;
      for (int c = 0; c < 3; ++c)
        d[c] = sat(d[c] * t / 255 + g);
      if constexpr (kHost)
        d[3] = sat(d[3] * t / 255 + a);
    } else {
      // Source alpha is scaled by opacity first. For example, o 128, a 255, g 100 and d 200 give t
      // 127 and (25400 + 12800) / 255 = 149.
      const int32_t t = 255 - a * o / 255;
      for (int c = 0; c < 3; ++c)
        d[c] = sat((d[c] * t + g * o) / 255);
      if constexpr (kHost)
        d[3] = sat((d[3] * t + a * o) / 255);
    }
  }
}

template <bool kHost> void blendGrey(const BlendJob& job, const BlendRows& rows) {
  float wr = 1, wg = 1, wb = 1;
  // A copy is made because GetGrayScaleWeights takes the formula by reference.
  int32_t formula = job.grayScale;
  GetGrayScaleWeights(formula, wr, wg, wb);
  // The full-opacity or partial kernel is chosen once per call, not once per pixel.
  const auto greyOf = job.opacity == 255 ? greyRow<kHost, true> : greyRow<kHost, false>;
  forEachRow(rows, [&](const uint8_t* s, uint8_t* d) {
    greyOf(s, d, rows.width, job.opacity, wr, wg, wb);
  });
}

// The variant of the call, chosen once. The colour ones run the shared row kernel; a target that
// shares memory with the source (the picture drawn into itself) gets the one-pixel form in the
// picture's row order, so pixels already written are read as the pixel loop would read them.
void blendRows(const BlendJob& job, const BlendRows& rows, bool host, bool targetIsSource) {
  // Grey blending runs row by row for every target, whether or not it overlaps the source.
  if (job.grayScale != -1) {
    host ? blendGrey<true>(job, rows) : blendGrey<false>(job, rows);
    return;
  }
  const win::BlendRule rule = host ? win::BlendRule::EngineHost : win::BlendRule::EngineDevice;
  if (!targetIsSource) {
    win::RowBlend(rule, job.opacity)
        .rows(rows.src, rows.srcStep, rows.dst, rows.dstStep, rows.width, rows.height);
    return;
  }
  const win::RowBlend onePixelForm(win::BlendIsa::Scalar, rule, job.opacity);
  forEachRow(rows, [&](const uint8_t* s, uint8_t* d) { onePixelForm.row(s, d, rows.width); });
}

// The job's source rows, from its top row down, with a target of the given place and size.
BlendRows rowsOf(const BlendJob& job, uint8_t* topRow, ptrdiff_t rowStep, int32_t width,
                 int32_t height) {
  const PixelView& src = job.source;
  // The source's top picture row is stored row height-1-srcY, and moving down the picture steps
  // back one stored row. For example, height 10 and srcY 2 give stored row 7.
  return {src.storedRow(src.height - 1 - job.srcY) + size_t(job.srcX) * 4,
          -ptrdiff_t(src.width) * 4,
          topRow,
          rowStep,
          width,
          height};
}

} // namespace

void GetGrayScaleWeights(int32_t& formula, float& red, float& green, float& blue) {
  struct Weights {
    float red, green, blue;
  };
  // Formulas 0 to 7; -1 is colour, and every other value weighs as 0 does.
  static constexpr Weights kFormulas[] = {
      {0.299f, 0.587f, 0.114f}, {0.213f, 0.715f, 0.072f}, {0.333f, 0.334f, 0.333f},
      {0.8f, 0.1f, 0.1f},       {0.1f, 0.8f, 0.1f},       {0.1f, 0.1f, 0.8f},
      {0.45f, 0.45f, 0.1f},     {0.1f, 0.45f, 0.45f},
  };
  Weights w{1.0f, 1.0f, 1.0f};
  // A formula outside 0..7 other than -1 uses formula 0's weights, so 9 weighs as 0 does. The
  // formula itself is left unchanged.
  if (formula != -1)
    w = kFormulas[formula >= 0 && formula < 8 ? formula : 0];
  red = w.red;
  green = w.green;
  blue = w.blue;
}

void applyLightAdjustmentInPlace(PixelView pixels, float LightAdjustment) {
  if (!pixels.valid())
    return;
  // The percentage is scaled to the byte range, so 50 becomes 127.5.
  const float b = LightAdjustment / 100.0f * 255.0f;
  const size_t count = size_t(pixels.width) * size_t(pixels.height);
  uint8_t* p = pixels.bits;
  for (size_t i = 0; i < count; ++i, p += 4) {
    const int32_t a = p[3];
    if (a == 0)
      continue;
    // The shift is scaled by alpha, keeping colours premultiplied. With b 127.5 and a 200, the
    // shift is 25500 / 255 = 100.
    const int32_t delta = int32_t(std::nearbyint(double(a) * b)) / 255;
    for (int k = 0; k < 3; ++k) {
      const int32_t c = p[k] + delta;
      // Brightening caps each colour at its alpha, and darkening floors it at 0. For example, 150
      // + 100 is capped at 200, and 60 - 100 becomes 0.
      p[k] = uint8_t(b > 0 ? std::min(c, a) : std::max(c, 0));
    }
  }
}

void ApplyLightAdjustment(const PixelView* source, float LightAdjustment, PixelBuffer& buffer) {
  // With no source, the buffer's own pixels are adjusted in place.
  if (source == nullptr) {
    applyLightAdjustmentInPlace(buffer.view(), LightAdjustment);
    return;
  }
  if (!source->valid())
    return;
  // On a failed allocation the buffer stays empty and nothing is adjusted.
  if (!buffer.allocate(source->width, source->height, BufferKind::kLightCopy))
    return;
  std::memcpy(buffer.view().bits, source->bits, buffer.bytes().size());
  applyLightAdjustmentInPlace(buffer.view(), LightAdjustment);
}

bool MirrorToArray(const PixelView& image, int32_t& SrcX, int32_t& SrcY, int32_t srcWidth,
                   int32_t srcHeight, int32_t& destWidth, int32_t& destHeight, PixelBuffer& out,
                   PixelView* target, float& LightAdjustment) {
  const bool flipH = destWidth < 0;
  const bool flipV = destHeight < 0;
  // False covers both the no-flip case and failure; in either case nothing in the arguments has
  // changed.
  if (!flipH && !flipV)
    return false;
  // The flipped picture has the image's size, so the rectangle must lie inside the image.
  if (!rectInside(image, SrcX, SrcY, srcWidth, srcHeight))
    return false;
  PixelView dst;
  if (target != nullptr) {
    // A supplied target must be exactly the rectangle's size.
    if (!target->valid() || target->width != srcWidth || target->height != srcHeight)
      return false;
    dst = *target;
  } else {
    if (!out.allocate(srcWidth, srcHeight, BufferKind::kMirrored))
      return false;
    dst = out.view();
  }

  for (int32_t y = 0; y < srcHeight; ++y) {
    const int32_t sy = flipV ? image.height - 1 - SrcY - y : SrcY + y;
    const uint8_t* srow = image.storedRow(image.height - 1 - sy);
    // Output row y is written to stored row srcHeight-1-y, so it is picture row y of the output.
    uint8_t* drow = dst.storedRow(srcHeight - 1 - y);
    if (!flipH) {
      // Without a horizontal flip the whole row is copied at once.
      std::memcpy(drow, srow + size_t(SrcX) * 4, size_t(srcWidth) * 4);
      continue;
    }
    for (int32_t x = 0; x < srcWidth; ++x)
      std::memcpy(drow + size_t(x) * 4, srow + size_t(image.width - 1 - SrcX - x) * 4, 4);
  }

  // The output starts at its own origin with positive sizes, which the later resampling and
  // blending expect.
  SrcX = 0;
  SrcY = 0;
  destWidth = std::abs(destWidth);
  destHeight = std::abs(destHeight);
  if (LightAdjustment != 0) {
    applyLightAdjustmentInPlace(dst, LightAdjustment);
    LightAdjustment = 0;
  }
  return true;
}

bool ResampleImage(const PixelView& image, bool HighQualityInterpolation, PixelBuffer& out,
                   PixelBuffer& in, PixelView* target, int32_t SrcX, int32_t SrcY, int32_t srcWidth,
                   int32_t srcHeight, int32_t destX, int32_t destY, int32_t& destWidth,
                   int32_t& destHeight, float& LightAdjustment) {
  if (srcWidth == 0)
    srcWidth = image.width;
  if (srcHeight == 0)
    srcHeight = image.height;

  int64_t outW = 0, outH = 0, skipX = 0, skipY = 0;
  double xRatio = 0, yRatio = 0;
  // The ratios use the unclipped size, so clipping does not change the scale. For example,
  // destWidth 200 at destX -50 gives outW 150 and skipX 50. A negative destY needs no skip: stored
  // rows count from the bottom, so shortening outH drops the picture's top rows, which lie above
  // the destination.
  if (target == nullptr) {
    outW = std::abs(int64_t(destWidth));
    outH = std::abs(int64_t(destHeight));
    if (outW == 0 || outH == 0)
      return false;
    xRatio = double(srcWidth) / double(outW);
    yRatio = double(srcHeight) / double(outH);
    if (destX < 0) {
      outW += destX;
      skipX = -int64_t(destX);
    }
    if (destY < 0)
      outH += destY;
  } else {
    if (!target->valid())
      return false;
    outW = target->width;
    outH = target->height;
    xRatio = double(srcWidth) / double(outW);
    yRatio = double(srcHeight) / double(outH);
    // For a target, destX and destY are offsets into the full scaled picture rather than
    // positions.
    skipX = destX;
    skipY = destY;
  }
  if (outW <= 0 || outH <= 0)
    return false;

  // The mirrored copy, when there is one, replaces the image as the input.
  const PixelView input = in.holdsData() ? in.view() : image;
  if (!rectInside(input, SrcX, SrcY, srcWidth, srcHeight))
    return false;
  PixelView dst;
  if (target != nullptr) {
    dst = *target;
  } else {
    if (!out.allocate(int32_t(outW), int32_t(outH), BufferKind::kResampled))
      return false;
    dst = out.view();
  }

  // rowBase is the stored row of the rectangle's bottom. For example, height 100, SrcY 10 and
  // srcHeight 50 give rowBase 40 and topRow 89.
  const int32_t rowBase = input.height - srcHeight - SrcY;
  const int32_t lastCol = SrcX + srcWidth - 1;
  const int32_t topRow = rowBase + srcHeight - 1;
  // A target with skip offsets may map past the rectangle; such samples stay on its edge.
  if (!HighQualityInterpolation) {
    // Column offsets are computed once for all rows. With xRatio 0.5 and SrcX 4, the columns read
    // are 4, 4, 5, 5 and so on.
    std::vector<size_t> colOffset(static_cast<size_t>(outW));
    for (int64_t i = 0; i < outW; ++i)
      colOffset[size_t(i)] =
          size_t(clampTo(int64_t(std::floor(double(skipX + i) * xRatio + SrcX)), SrcX, lastCol)) *
          4;
    for (int64_t r = outH - 1; r >= 0; --r) {
      const int32_t sr =
          clampTo(int64_t(std::floor(double(skipY + r) * yRatio)) + rowBase, rowBase, topRow);
      const uint8_t* srow = input.storedRow(sr);
      uint8_t* d = dst.storedRow(int32_t(r));
      for (int64_t i = 0; i < outW; ++i, d += 4)
        std::memcpy(d, srow + colOffset[size_t(i)], 4);
    }
  } else {
    std::vector<double> xs(static_cast<size_t>(outW));
    for (int64_t i = 0; i < outW; ++i)
      xs[size_t(i)] = std::clamp(SrcX + double(skipX + i) * xRatio, double(SrcX), double(lastCol));
    for (int64_t r = 0; r < outH; ++r) {
      // Y is kept strictly below topRow + 1, the largest double under it, so the sample never
      // starts past the rectangle's top stored row.
      const double Y = std::clamp(double(skipY + r) * yRatio + rowBase, double(rowBase),
                                  std::nextafter(double(topRow) + 1.0, 0.0));
      uint8_t* d = dst.storedRow(int32_t(r));
      for (int64_t i = 0; i < outW; ++i, d += 4)
        sampleBilinear(input, xs[size_t(i)], Y, topRow, lastCol, d);
    }
  }

  // The mirrored input is no longer needed once sampled, and is released here.
  in.release();
  // The caller receives the clipped output size, which the later blending draws.
  destWidth = int32_t(outW);
  destHeight = int32_t(outH);
  if (LightAdjustment != 0) {
    applyLightAdjustmentInPlace(dst, LightAdjustment);
    LightAdjustment = 0;
  }
  return true;
}

bool prepareBlend(const PixelView& image, PixelBuffer& source, PixelBuffer& lightCopy, int32_t SrcX,
                  int32_t SrcY, int32_t destX, int32_t destY, int32_t destWidth, int32_t destHeight,
                  uint8_t opacity, const PixelView* host, int32_t grayScale, float LightAdjustment,
                  BlendJob& job) {
  int64_t sx = SrcX, sy = SrcY, dx = destX, dy = destY, w = destWidth, h = destHeight;
  PixelView src;
  // A resampled buffer is already clipped and starts at its own top-left, so only negative
  // destination origins are clamped to 0.
  if (source.holdsData() && source.kind() == BufferKind::kResampled) {
    // Already clipped: drawn whole from its top left.
    src = source.view();
    sx = sy = 0;
    dx = std::max<int64_t>(dx, 0);
    dy = std::max<int64_t>(dy, 0);
  } else {
    if (source.holdsData()) {
      src = source.view();
    } else if (LightAdjustment != 0) {
      // A lit copy is made only when drawing the image's own pixels. job.source then points into
      // lightCopy, so lightCopy must outlive the job.
      ApplyLightAdjustment(&image, LightAdjustment, lightCopy);
      src = lightCopy.view();
    } else {
      src = image;
    }
    // A negative origin shifts the source right and narrows the width. For example, destX -30,
    // SrcX 5 and width 100 give sx 35, width 70 and dx 0.
    if (dx < 0) {
      sx -= dx;
      w += dx;
      dx = 0;
    }
    if (dy < 0) {
      sy -= dy;
      h += dy;
      dy = 0;
    }
  }
  if (host != nullptr) {
    // The size is capped at the host's size here; blendIntoHost then clips it again against the
    // host's space after destX and destY.
    w = std::min<int64_t>(w, host->width);
    h = std::min<int64_t>(h, host->height);
  }
  if (!src.valid() || sx < 0 || sy < 0)
    return false;
  // Never read outside the source.
  w = std::min<int64_t>(w, src.width - sx);
  h = std::min<int64_t>(h, src.height - sy);
  if (w <= 0 || h <= 0)
    return false;
  job.source = src;
  job.srcX = int32_t(sx);
  job.srcY = int32_t(sy);
  job.destX = int32_t(std::min<int64_t>(dx, INT32_MAX));
  job.destY = int32_t(std::min<int64_t>(dy, INT32_MAX));
  job.width = int32_t(w);
  job.height = int32_t(h);
  job.opacity = opacity;
  job.grayScale = grayScale;
  return true;
}

void blendIntoHost(const BlendJob& job, const PixelView& host) {
  if (!host.valid())
    return;
  // The width and height are cut to the space left in the host after the destination origin.
  const int64_t width = std::min<int64_t>(job.width, int64_t(host.width) - job.destX);
  const int64_t height = std::min<int64_t>(job.height, int64_t(host.height) - job.destY);
  if (width <= 0 || height <= 0)
    return;
  // The rectangle's top picture row destY is stored row host.height-1-destY.
  uint8_t* top = host.storedRow(host.height - 1 - job.destY) + size_t(job.destX) * 4;
  const uint8_t* hostEnd = host.bits + size_t(host.width) * size_t(host.height) * 4;
  const PixelView& src = job.source;
  const uint8_t* srcEnd = src.bits + size_t(src.width) * size_t(src.height) * 4;
  // The byte ranges intersect when the picture is drawn into itself, which selects the one-pixel
  // form.
  const bool overlap = host.bits < srcEnd && src.bits < hostEnd;
  blendRows(job, rowsOf(job, top, -ptrdiff_t(host.width) * 4, int32_t(width), int32_t(height)),
            true, overlap);
}

void blendIntoDevice(const BlendJob& job, uint8_t* topRow, ptrdiff_t rowStep, int32_t width,
                     int32_t height) {
  blendRows(job, rowsOf(job, topRow, rowStep, width, height), false, false);
}

void blendIntoDevice(const BlendJob& job, uint8_t* bits, int32_t rowBytes) {
  if (job.width <= 0 || job.height <= 0)
    return;
  // The bits hold job.height rows stored bottom first, so the top row is the last one. For
  // example, height 3 and rowBytes 400 start at byte 800, then 400, then 0.
  blendIntoDevice(job, bits + size_t(job.height - 1) * size_t(rowBytes), -ptrdiff_t(rowBytes),
                  job.width, job.height);
}

bool blendToHost(const PixelView& image, PixelBuffer& source, int32_t SrcX, int32_t SrcY,
                 int32_t destX, int32_t destY, int32_t destWidth, int32_t destHeight,
                 uint8_t opacity, const PixelView& host, int32_t grayScale, float LightAdjustment) {
  PixelBuffer lightCopy;
  BlendJob job;
  const bool ok = prepareBlend(image, source, lightCopy, SrcX, SrcY, destX, destY, destWidth,
                               destHeight, opacity, &host, grayScale, LightAdjustment, job);
  if (ok)
    blendIntoHost(job, host);
  // The source is released whether or not the blend took place; lightCopy is freed when the
  // function returns.
  source.release();
  return ok;
}

} // namespace imaging
