#pragma once
// One row of premultiplied 32-bpp pixels (blue, green, red, alpha) blended over another, pixel i
// of the source over pixel i of the destination. The bytes written are the same whichever
// instruction set runs: whole pixels go through SIMD lanes (SSE2, AVX2 or AVX-512 as the processor
// has them), with the exact quotients by 255 of the one-pixel form.
#include <cstddef>
#include <cstdint>

namespace win {

enum class BlendRule : std::uint8_t {
  // The layer's AlphaBlend with per-pixel alpha: the source first scaled by the opacity, then
  // laid over the destination; every quotient by 255 rounded to the nearest; all four bytes.
  Layer,
  // The image engine's colour blend into a 32-bpp picture: quotients truncated, a transparent
  // source pixel leaves its target alone; all four bytes.
  EngineHost,
  // As EngineHost into the copy of a device's pixels, whose fourth byte is not the picture's and
  // is kept.
  EngineDevice,
};

// Avx512 is its foundation with the byte and word instructions (F and BW).
enum class BlendIsa : std::uint8_t { Scalar, Sse2, Avx2, Avx512 };

// `opacity` 0..255; `src` and `dst` hold `count` pixels.
using BlendRowFunction = void (*)(const std::uint8_t* src, std::uint8_t* dst, int count,
                                  std::uint32_t opacity);

// A blend resolved once for a whole drawing: rule, opacity and instruction set, so that each row
// costs one indirect call. Source and destination pixels never overlap.
class RowBlend {
public:
  RowBlend(BlendRule rule, std::uint32_t opacity); // the best instruction set of this processor
  RowBlend(BlendIsa isa, BlendRule rule, std::uint32_t opacity);

  void row(const std::uint8_t* src, std::uint8_t* dst, int count) const {
    if (count > 0)
      row_(src, dst, count, opacity_);
  }
  // `rows` rows of `width` pixels; each row lies `srcStep` / `dstStep` bytes (negative: lower in
  // memory) after the one before it. They are taken in the order they lie in the destination's
  // memory, and rows that follow each other without a gap in both pictures as one run.
  void rows(const std::uint8_t* src, std::ptrdiff_t srcStep, std::uint8_t* dst,
            std::ptrdiff_t dstStep, int width, int rows) const;

private:
  BlendRowFunction row_;
  std::uint32_t opacity_;
};

// One row; for callers with a single row.
void blendRow(BlendRule rule, const std::uint8_t* src, std::uint8_t* dst, int count,
              std::uint32_t opacity);

// The same with a given instruction set (the scalar one is the reference); for tests and
// benchmarks. False when this processor lacks it; asked for anyway, SSE2 runs instead.
bool blendIsaAvailable(BlendIsa isa);
void blendRowUsing(BlendIsa isa, BlendRule rule, const std::uint8_t* src, std::uint8_t* dst,
                   int count, std::uint32_t opacity);

namespace blend_detail {
// The row function of one instruction set for a rule, at full opacity or below it.
BlendRowFunction sse2Row(BlendRule rule, bool fullOpacity);
BlendRowFunction avx2Row(BlendRule rule, bool fullOpacity);
BlendRowFunction avx512Row(BlendRule rule, bool fullOpacity);
} // namespace blend_detail

} // namespace win
