#pragma once
// One row of premultiplied 32-bpp pixels (blue, green, red, alpha) blended over another, pixel i
// of the source over pixel i of the destination. The bytes written are the same whichever
// instruction set runs: whole pixels go through SIMD lanes (SSE2, AVX2 when the processor has
// it), with the exact quotients by 255 of the one-pixel form.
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

enum class BlendIsa : std::uint8_t { Scalar, Sse2, Avx2 };

// `opacity` 0..255; `src` and `dst` hold `count` pixels and do not overlap.
void blendRow(BlendRule rule, const std::uint8_t* src, std::uint8_t* dst, int count,
              std::uint32_t opacity);

// The same with a given instruction set (the scalar one is the reference); for tests and
// benchmarks. False when this processor lacks it.
bool blendIsaAvailable(BlendIsa isa);
void blendRowUsing(BlendIsa isa, BlendRule rule, const std::uint8_t* src, std::uint8_t* dst,
                   int count, std::uint32_t opacity);

namespace blend_detail {
// The whole groups of a row that one SIMD kernel handles; returns how many pixels it did, the
// rest being left to the scalar form.
int blendGroupsSse2(BlendRule rule, const std::uint8_t* src, std::uint8_t* dst, int count,
                    std::uint32_t opacity);
int blendGroupsAvx2(BlendRule rule, const std::uint8_t* src, std::uint8_t* dst, int count,
                    std::uint32_t opacity);
} // namespace blend_detail

} // namespace win
