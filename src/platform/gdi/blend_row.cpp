/*
 * Picks and runs the row blend for an instruction set. The processor's AVX2 and AVX-512 support is
 * detected once and cached; other architectures report neither, so SSE2 serves. RowBlend fixes the
 * row function and the clamped opacity at construction. rows() then walks the rows in ascending
 * memory and merges rows without gaps into one call.
 */
#include "platform/gdi/blend_row.h"

#include <algorithm>
#include <climits>

#include "platform/gdi/blend_row_simd.h"

namespace win {
namespace {

bool hasAvx2() {
#if defined(__x86_64__) || defined(__i386__)
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
#else
  return false;
#endif
}

bool hasAvx512() {
#if defined(__x86_64__) || defined(__i386__)
  static const bool has = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
  return has;
#else
  return false;
#endif
}

BlendIsa bestIsa() {
  // Scalar is never chosen automatically; it is reached only by asking for it.
  return hasAvx512() ? BlendIsa::Avx512 : hasAvx2() ? BlendIsa::Avx2 : BlendIsa::Sse2;
}

BlendRowFunction scalarRowFor(BlendRule rule) {
  switch (rule) {
  case BlendRule::Layer:
    return scalarRow<BlendRule::Layer>;
  case BlendRule::EngineHost:
    return scalarRow<BlendRule::EngineHost>;
  case BlendRule::EngineDevice:
    return scalarRow<BlendRule::EngineDevice>;
  }
  return nullptr;
}

BlendRowFunction rowFunction(BlendIsa isa, BlendRule rule, std::uint32_t opacity) {
  // Opacity 255 or more selects the full-opacity variant of the SIMD row.
  const bool full = opacity >= 255;
  switch (isa) {
  case BlendIsa::Scalar:
    return scalarRowFor(rule);
  case BlendIsa::Avx512:
    if (hasAvx512())
      return blend_detail::avx512Row(rule, full);
    break;
  case BlendIsa::Avx2:
    if (hasAvx2())
      return blend_detail::avx2Row(rule, full);
    break;
  case BlendIsa::Sse2:
    break;
  }
  // Also the fallback when the requested AVX2 or AVX-512 set is absent.
  return blend_detail::sse2Row(rule, full);
}

} // namespace

namespace blend_detail {
BlendRowFunction sse2Row(BlendRule rule, bool fullOpacity) {
  return simdRowFor<16>(rule, fullOpacity);
}
} // namespace blend_detail

RowBlend::RowBlend(BlendIsa isa, BlendRule rule, std::uint32_t opacity)
    : row_(rowFunction(isa, rule, opacity)), opacity_(std::min<std::uint32_t>(opacity, 255)) {}

RowBlend::RowBlend(BlendRule rule, std::uint32_t opacity) : RowBlend(bestIsa(), rule, opacity) {}

void RowBlend::rows(const std::uint8_t* src, std::ptrdiff_t srcStep, std::uint8_t* dst,
                    std::ptrdiff_t dstStep, int width, int rows) const {
  if (width <= 0 || rows <= 0)
    return;
  // Memory order keeps the processor's prefetch streaming.
  if (dstStep < 0) {
    // Starts from the last row and negates both steps, so the destination is walked upward in
    // memory.
    src += srcStep * (rows - 1);
    dst += dstStep * (rows - 1);
    srcStep = -srcStep;
    dstStep = -dstStep;
  }
  const std::ptrdiff_t rowBytes = std::ptrdiff_t(width) * 4;
  // Example: width 100, 10 rows, both steps 400 bytes gives one call of 1000 pixels. A source step
  // that is still negative fails this test and falls back to the row loop.
  if (srcStep == rowBytes && dstStep == rowBytes && std::int64_t(width) * rows <= INT_MAX) {
    row(src, dst, width * rows);
    return;
  }
  for (int i = 0; i < rows; ++i, src += srcStep, dst += dstStep)
    row(src, dst, width);
}

bool blendIsaAvailable(BlendIsa isa) {
  switch (isa) {
  case BlendIsa::Avx2:
    return hasAvx2();
  case BlendIsa::Avx512:
    return hasAvx512();
  default:
    return true;
  }
}

void blendRowUsing(BlendIsa isa, BlendRule rule, const std::uint8_t* src, std::uint8_t* dst,
                   int count, std::uint32_t opacity) {
  // The blend is resolved again on each call.
  RowBlend(isa, rule, opacity).row(src, dst, count);
}

void blendRow(BlendRule rule, const std::uint8_t* src, std::uint8_t* dst, int count,
              std::uint32_t opacity) {
  RowBlend(rule, opacity).row(src, dst, count);
}

} // namespace win
