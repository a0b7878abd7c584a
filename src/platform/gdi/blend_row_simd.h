#pragma once
// The row blend written once over the vector width: 16 bytes (SSE2), 32 (AVX2) or 64 (AVX-512
// with its byte and word forms), with the one-pixel forms for the ends of a row and for
// reference. Included only by blend_row.cpp, blend_row_avx2.cpp and blend_row_avx512.cpp, each
// building it for its own instruction set: everything here has internal linkage, so no code built
// for a wider set can be shared with a caller on a processor without it.
//
// Each pixel stays in its 32-bit lane: blue and red are worked in the 16-bit halves of one
// vector, green and alpha in those of another, so no lane shuffles are needed. Every product of
// two bytes fits 16 bits.
#include <emmintrin.h>
#include <immintrin.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "platform/gdi/blend_row.h"

namespace win {
namespace {

// ---- One pixel at a time: the reference, and the ends of a row --------------------------------

// v / 255 to the nearest (v never lies halfway, 255 being odd).
inline std::uint32_t divide255Rounded(std::uint32_t v) {
  return (v + 127) / 255;
}

// v / 255 truncated, exact for v <= 130558; every use limits the result to 255.
inline std::uint32_t divide255Truncated(std::uint32_t v) {
  return (v * 0x8081u) >> 23;
}

inline std::uint32_t limit255(std::uint32_t v) {
  return std::min<std::uint32_t>(v, 255);
}

inline void layerPixel(const std::uint8_t* s, std::uint8_t* d, std::uint32_t k) {
  std::uint32_t sc[4] = {s[0], s[1], s[2], s[3]};
  if (k != 255)
    for (std::uint32_t& c : sc)
      c = divide255Rounded(c * k);
  // An opaque source leaves nothing of the destination and a zero one all of it: the formula
  // gives both.
  const std::uint32_t left = 255 - sc[3];
  for (int c = 0; c < 4; ++c)
    d[c] = std::uint8_t(limit255(sc[c] + divide255Rounded(d[c] * left)));
}

inline void enginePixel(const std::uint8_t* s, std::uint8_t* d, std::uint32_t o, int bytes) {
  const std::uint32_t a = s[3];
  if (a == 0)
    return;
  if (o == 255) {
    const std::uint32_t t = 255 - a;
    for (int c = 0; c < bytes; ++c)
      d[c] = std::uint8_t(limit255(divide255Truncated(d[c] * t) + s[c]));
  } else {
    const std::uint32_t t = 255 - divide255Truncated(a * o);
    for (int c = 0; c < bytes; ++c)
      d[c] = std::uint8_t(limit255(divide255Truncated(d[c] * t + s[c] * o)));
  }
}

template <BlendRule kRule>
void scalarRow(const std::uint8_t* src, std::uint8_t* dst, int count, std::uint32_t opacity) {
  for (int i = 0; i < count; ++i, src += 4, dst += 4) {
    if constexpr (kRule == BlendRule::Layer)
      layerPixel(src, dst, opacity);
    else
      enginePixel(src, dst, opacity, kRule == BlendRule::EngineHost ? 4 : 3);
  }
}

// ---- Vector operations, one definition for both widths ----------------------------------------

template <int kBytes> struct Vec;
template <> struct Vec<16> { __m128i raw; };
template <> struct Vec<32> { __m256i raw; };
template <> struct Vec<64> { __m512i raw; };

template <int N> inline Vec<N> load(const std::uint8_t* p) {
  if constexpr (N == 64)
    return {_mm512_loadu_si512(p)};
  else if constexpr (N == 32)
    return {_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p))};
  else
    return {_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))};
}
template <int N> inline void store(std::uint8_t* p, Vec<N> v) {
  if constexpr (N == 64)
    _mm512_storeu_si512(p, v.raw);
  else if constexpr (N == 32)
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v.raw);
  else
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v.raw);
}
template <int N> inline Vec<N> splat16(std::uint32_t v) {
  if constexpr (N == 64)
    return {_mm512_set1_epi16(short(v))};
  else if constexpr (N == 32)
    return {_mm256_set1_epi16(short(v))};
  else
    return {_mm_set1_epi16(short(v))};
}
template <int N> inline Vec<N> splat32(std::uint32_t v) {
  if constexpr (N == 64)
    return {_mm512_set1_epi32(int(v))};
  else if constexpr (N == 32)
    return {_mm256_set1_epi32(int(v))};
  else
    return {_mm_set1_epi32(int(v))};
}
template <int N> inline Vec<N> operator&(Vec<N> a, Vec<N> b) {
  if constexpr (N == 64)
    return {_mm512_and_si512(a.raw, b.raw)};
  else if constexpr (N == 32)
    return {_mm256_and_si256(a.raw, b.raw)};
  else
    return {_mm_and_si128(a.raw, b.raw)};
}
template <int N> inline Vec<N> operator^(Vec<N> a, Vec<N> b) {
  if constexpr (N == 64)
    return {_mm512_xor_si512(a.raw, b.raw)};
  else if constexpr (N == 32)
    return {_mm256_xor_si256(a.raw, b.raw)};
  else
    return {_mm_xor_si128(a.raw, b.raw)};
}
template <int N> inline Vec<N> operator|(Vec<N> a, Vec<N> b) {
  if constexpr (N == 64)
    return {_mm512_or_si512(a.raw, b.raw)};
  else if constexpr (N == 32)
    return {_mm256_or_si256(a.raw, b.raw)};
  else
    return {_mm_or_si128(a.raw, b.raw)};
}
// v with the bits of `mask` cleared.
template <int N> inline Vec<N> clearBits(Vec<N> mask, Vec<N> v) {
  if constexpr (N == 64)
    return {_mm512_andnot_si512(mask.raw, v.raw)};
  else if constexpr (N == 32)
    return {_mm256_andnot_si256(mask.raw, v.raw)};
  else
    return {_mm_andnot_si128(mask.raw, v.raw)};
}
// Shifts of the 16-bit (kLane 16) or 32-bit (kLane 32) lanes.
template <int kLane, int n, int N> inline Vec<N> shiftRight(Vec<N> v) {
  if constexpr (N == 64)
    return {kLane == 16 ? _mm512_srli_epi16(v.raw, n) : _mm512_srli_epi32(v.raw, n)};
  else if constexpr (N == 32)
    return {kLane == 16 ? _mm256_srli_epi16(v.raw, n) : _mm256_srli_epi32(v.raw, n)};
  else
    return {kLane == 16 ? _mm_srli_epi16(v.raw, n) : _mm_srli_epi32(v.raw, n)};
}
template <int kLane, int n, int N> inline Vec<N> shiftLeft(Vec<N> v) {
  if constexpr (N == 64)
    return {kLane == 16 ? _mm512_slli_epi16(v.raw, n) : _mm512_slli_epi32(v.raw, n)};
  else if constexpr (N == 32)
    return {kLane == 16 ? _mm256_slli_epi16(v.raw, n) : _mm256_slli_epi32(v.raw, n)};
  else
    return {kLane == 16 ? _mm_slli_epi16(v.raw, n) : _mm_slli_epi32(v.raw, n)};
}
template <int N> inline Vec<N> mul16(Vec<N> a, Vec<N> b) {
  if constexpr (N == 64)
    return {_mm512_mullo_epi16(a.raw, b.raw)};
  else if constexpr (N == 32)
    return {_mm256_mullo_epi16(a.raw, b.raw)};
  else
    return {_mm_mullo_epi16(a.raw, b.raw)};
}
template <int N> inline Vec<N> mulHigh16(Vec<N> a, Vec<N> b) {
  if constexpr (N == 64)
    return {_mm512_mulhi_epu16(a.raw, b.raw)};
  else if constexpr (N == 32)
    return {_mm256_mulhi_epu16(a.raw, b.raw)};
  else
    return {_mm_mulhi_epu16(a.raw, b.raw)};
}
template <int N> inline Vec<N> add16(Vec<N> a, Vec<N> b) {
  if constexpr (N == 64)
    return {_mm512_add_epi16(a.raw, b.raw)};
  else if constexpr (N == 32)
    return {_mm256_add_epi16(a.raw, b.raw)};
  else
    return {_mm_add_epi16(a.raw, b.raw)};
}
template <int N> inline Vec<N> sub16(Vec<N> a, Vec<N> b) {
  if constexpr (N == 64)
    return {_mm512_sub_epi16(a.raw, b.raw)};
  else if constexpr (N == 32)
    return {_mm256_sub_epi16(a.raw, b.raw)};
  else
    return {_mm_sub_epi16(a.raw, b.raw)};
}
template <int N> inline Vec<N> addSat16(Vec<N> a, Vec<N> b) {
  if constexpr (N == 64)
    return {_mm512_adds_epu16(a.raw, b.raw)};
  else if constexpr (N == 32)
    return {_mm256_adds_epu16(a.raw, b.raw)};
  else
    return {_mm_adds_epu16(a.raw, b.raw)};
}
template <int N> inline Vec<N> addSatBytes(Vec<N> a, Vec<N> b) {
  if constexpr (N == 64)
    return {_mm512_adds_epu8(a.raw, b.raw)};
  else if constexpr (N == 32)
    return {_mm256_adds_epu8(a.raw, b.raw)};
  else
    return {_mm_adds_epu8(a.raw, b.raw)};
}
// Signed: every value compared here lies below 32768.
template <int N> inline Vec<N> min16(Vec<N> a, Vec<N> b) {
  if constexpr (N == 64)
    return {_mm512_min_epi16(a.raw, b.raw)};
  else if constexpr (N == 32)
    return {_mm256_min_epi16(a.raw, b.raw)};
  else
    return {_mm_min_epi16(a.raw, b.raw)};
}
// All ones in each 32-bit lane that is zero.
template <int N> inline Vec<N> zeroLanes(Vec<N> v) {
  if constexpr (N == 64)
    return {_mm512_maskz_set1_epi32(_mm512_cmpeq_epi32_mask(v.raw, _mm512_setzero_si512()), -1)};
  else if constexpr (N == 32)
    return {_mm256_cmpeq_epi32(v.raw, _mm256_setzero_si256())};
  else
    return {_mm_cmpeq_epi32(v.raw, _mm_setzero_si128())};
}

// ---- Pixel helpers ----------------------------------------------------------------------------

template <int N> inline Vec<N> alphaBytes() {
  return splat32<N>(0xFF000000u);
}

// No alpha bit set in the group.
template <int N> inline bool noAlpha(Vec<N> s) {
  if constexpr (N == 64)
    return _mm512_test_epi32_mask(s.raw, alphaBytes<N>().raw) == 0;
  else if constexpr (N == 32)
    return _mm256_testz_si256(s.raw, alphaBytes<N>().raw) != 0;
  else
    return _mm_movemask_epi8(zeroLanes(s & alphaBytes<N>()).raw) == 0xFFFF;
}
// Every alpha byte of the group 255.
template <int N> inline bool allOpaque(Vec<N> s) {
  if constexpr (N == 64)
    return _mm512_cmpge_epu32_mask(s.raw, alphaBytes<N>().raw) == 0xFFFF;
  else if constexpr (N == 32)
    return _mm256_testc_si256(s.raw, alphaBytes<N>().raw) != 0;
  else
    return _mm_movemask_epi8(_mm_cmpeq_epi32((s & alphaBytes<N>()).raw, alphaBytes<N>().raw)) ==
           0xFFFF;
}
template <int N> inline bool allZero(Vec<N> v) {
  if constexpr (N == 64)
    return _mm512_test_epi64_mask(v.raw, v.raw) == 0;
  else if constexpr (N == 32)
    return _mm256_testz_si256(v.raw, v.raw) != 0;
  else
    return _mm_movemask_epi8(zeroLanes(v).raw) == 0xFFFF;
}

// Each pixel's alpha in both 16-bit halves of its lane.
template <int N> inline Vec<N> alpha16(Vec<N> v) {
  if constexpr (N == 64) {
    const __m512i pick = _mm512_broadcast_i32x4(
        _mm_setr_epi8(3, -1, 3, -1, 7, -1, 7, -1, 11, -1, 11, -1, 15, -1, 15, -1));
    return {_mm512_shuffle_epi8(v.raw, pick)};
  } else if constexpr (N == 32) {
    const __m256i pick =
        _mm256_setr_epi8(3, -1, 3, -1, 7, -1, 7, -1, 11, -1, 11, -1, 15, -1, 15, -1, 3, -1, 3, -1,
                         7, -1, 7, -1, 11, -1, 11, -1, 15, -1, 15, -1);
    return {_mm256_shuffle_epi8(v.raw, pick)};
  } else {
    const Vec<N> alpha = shiftRight<32, 24>(v);
    return alpha | shiftLeft<32, 16>(alpha);
  }
}

// `out` with the fourth byte of each pixel taken from `d`.
template <int N> inline Vec<N> withAlphaOf(Vec<N> out, Vec<N> d) {
  if constexpr (N == 64)
    return {_mm512_mask_blend_epi8(0x8888888888888888u, out.raw, d.raw)};
  else if constexpr (N == 32)
    return {_mm256_blendv_epi8(out.raw, d.raw, alphaBytes<N>().raw)};
  else
    return clearBits(alphaBytes<N>(), out) | (d & alphaBytes<N>());
}

// round(v / 255) for v <= 65407 (never halfway, 255 being odd).
template <int N> inline Vec<N> divide255Rounded(Vec<N> v) {
  return mulHigh16(add16(v, splat16<N>(128)), splat16<N>(257));
}

// v / 255 truncated, for any 16-bit v.
// With the factor given: `reciprocal` is splat16(0x8081).
template <int N> inline Vec<N> divide255Truncated(Vec<N> v, Vec<N> reciprocal) {
  return shiftRight<16, 7>(mulHigh16(v, reciprocal));
}
template <int N> inline Vec<N> divide255Truncated(Vec<N> v) {
  return divide255Truncated(v, splat16<N>(0x8081));
}

// Blue and red; green and alpha: each byte in the low half of a 16-bit lane.
template <int N> inline Vec<N> blueRed(Vec<N> v) {
  return v & splat32<N>(0x00FF00FFu);
}
template <int N> inline Vec<N> greenAlpha(Vec<N> v) {
  return shiftRight<16, 8>(v);
}
// The two halves back into pixels; each 16-bit value must be at most 255.
template <int N> inline Vec<N> joinBytes(Vec<N> blueRed, Vec<N> greenAlpha) {
  return blueRed | shiftLeft<16, 8>(greenAlpha);
}

// Each byte times k16 (a factor in every 16-bit lane), divided by 255 rounded or truncated.
template <bool kRounded, int N> inline Vec<N> scaleBytes(Vec<N> v, Vec<N> k16) {
  const auto divide = [](Vec<N> x) {
    return kRounded ? divide255Rounded(x) : divide255Truncated(x);
  };
  return joinBytes(divide(mul16(blueRed(v), k16)), divide(mul16(greenAlpha(v), k16)));
}

// An opaque group with the fourth byte of each pixel taken from `d`: the source's alpha bytes
// are all ones, so one AND keeps them where `d` has ones.
template <int N> inline Vec<N> opaqueWithAlphaOf(Vec<N> s, Vec<N> d) {
  return s & (d | splat32<N>(0x00FFFFFFu));
}

// ---- Whole groups -----------------------------------------------------------------------------

// Large pictures wait on memory. Asked for 96 cache lines (6 KB) ahead of the pair at hand, the
// lines are there when the pair is taken: a full-HD drawing takes about 3 ns a pair and a line
// from memory takes on the order of a hundred, so 24 lines ahead (about 70 ns) came too late. The
// processor's own prefetch alone leaves the loads of a sprite sheet's rows waiting (perf at full
// HD: more than half the samples on the two loads). In the cache the requests only cost (about a
// tenth on a 256x256 sheet), so runs shorter than a core's second-level cache (512 KB here) go
// without. A prefetch past the end of a picture is harmless: it never faults.
constexpr int kPrefetchFrom = 1 << 17; // pixels
constexpr std::ptrdiff_t kPrefetchAhead = 96 * 64;
inline void prefetchAhead(const std::uint8_t* p) {
  _mm_prefetch(reinterpret_cast<const char*>(reinterpret_cast<std::uintptr_t>(p) + kPrefetchAhead),
               _MM_HINT_T0);
}

// The row's whole groups are taken two at a time (one cache line of the destination with AVX2,
// as the wide part of a row starts there; a 64-byte group is a line by itself and goes alone) and
// each pair by what its alphas have in common: a pair that changes nothing is passed over, an
// opaque one at full opacity is stored, and any other is blended, both groups, whatever each
// holds. The blend gives transparent and opaque pixels their bytes too, so one test of the pair
// is enough: sprite sheets, whose rows change kind every few groups, would otherwise pay a
// mispredicted branch at every change.
template <int N> constexpr bool kPaired = N < 64;
template <int N> constexpr std::ptrdiff_t kStep = kPaired<N> ? 2 * N : N;

template <int N, BlendRule kRule, bool kFull>
int blendGroups(const std::uint8_t* src, std::uint8_t* dst, int count, std::uint32_t opacity) {
  constexpr bool kLayer = kRule == BlendRule::Layer;
  constexpr bool kKeepDestAlpha = kRule == BlendRule::EngineDevice;
  const Vec<N> o16 = splat16<N>(opacity);
  const Vec<N> full16 = splat16<N>(255);
  // Kept in a register for the whole row: the empty asm hides that it is a constant, which GCC
  // would otherwise build again from an immediate for every group.
  Vec<N> reciprocal = splat16<N>(0x8081);
  asm("" : "+x"(reciprocal.raw));

  // Groups that leave the destination as it is: those without an alpha bit (the engine's rule)
  // or without a bit set at all (the layer's, which adds a source's colour even where its alpha
  // is 0).
  const auto untouched = [](Vec<N> s) {
    if constexpr (kLayer)
      return allZero(s);
    else
      return noAlpha(s);
  };
  // An opaque group at full opacity: nothing of the destination is left, nor read, but the
  // device's fourth bytes.
  const auto putOpaque = [&](std::ptrdiff_t at, Vec<N> s) {
    if constexpr (kKeepDestAlpha)
      store(dst + at, opaqueWithAlphaOf(s, load<N>(dst + at)));
    else
      store(dst + at, s);
  };
  const auto blend = [&](std::ptrdiff_t at, Vec<N> s) {
    const Vec<N> d = load<N>(dst + at);
    if constexpr (kLayer) {
      // The source (scaled first unless the opacity is full) plus the destination times what
      // the source leaves, rounded; the sum limited to 255.
      if constexpr (!kFull)
        s = scaleBytes<true>(s, o16);
      store(dst + at, addSatBytes(s, scaleBytes<true>(d, sub16(full16, alpha16(s)))));
    } else {
      // Quotients truncated; a transparent source pixel changes nothing, whatever its colour.
      const Vec<N> a16 = alpha16(s);
      const Vec<N> shown = clearBits(zeroLanes(a16), s);
      Vec<N> out;
      if constexpr (kFull) {
        // 255 - a as a XOR 255, with the blue-red mask already at hand.
        const Vec<N> left = a16 ^ splat32<N>(0x00FF00FFu);
        out = addSatBytes(shown,
                          joinBytes(divide255Truncated(mul16(blueRed(d), left), reciprocal),
                                    divide255Truncated(mul16(greenAlpha(d), left), reciprocal)));
      } else {
        const Vec<N> left = sub16(full16, divide255Truncated(mul16(a16, o16), reciprocal));
        // (D x t + S x o) \ 255 limited to 255; a sum past 16 bits saturates, and its quotient,
        // 257, is limited to 255 as the exact one would be.
        const auto blendHalf = [&](Vec<N> s16, Vec<N> d16) {
          return min16(divide255Truncated(addSat16(mul16(d16, left), mul16(s16, o16)), reciprocal),
                       full16);
        };
        out = joinBytes(blendHalf(blueRed(shown), blueRed(d)),
                        blendHalf(greenAlpha(shown), greenAlpha(d)));
      }
      if constexpr (kKeepDestAlpha)
        out = withAlphaOf(out, d);
      store(dst + at, out);
    }
  };

  const std::ptrdiff_t end = std::ptrdiff_t(count / (N / 4)) * N;
  std::ptrdiff_t at = 0;
  const bool ahead = count >= kPrefetchFrom;
  for (; at + kStep<N> <= end; at += kStep<N>) {
    if (ahead)
      prefetchAhead(src + at);
    const Vec<N> s1 = load<N>(src + at);
    const Vec<N> s2 = kPaired<N> ? load<N>(src + at + N) : s1;
    if (untouched(s1 | s2))
      continue;
    if (ahead)
      prefetchAhead(dst + at); // not for a run left alone: its lines are never needed
    if constexpr (kFull) {
      if (allOpaque(s1 & s2)) {
        putOpaque(at, s1);
        if constexpr (kPaired<N>)
          putOpaque(at + N, s2);
        continue;
      }
    }
    blend(at, s1);
    if constexpr (kPaired<N>)
      blend(at + N, s2);
  }
  if (kPaired<N> && at < end) {
    const Vec<N> s = load<N>(src + at);
    if (kFull && allOpaque(s))
      putOpaque(at, s);
    else if (!untouched(s))
      blend(at, s);
  }
  return int(end / 4);
}

// ---- Whole rows -------------------------------------------------------------------------------

// Groups of kWide bytes with the ends of the row in 16-byte groups and single pixels. The wide
// part starts at a destination aligned to a cache line, so that each pair of AVX2 groups, and
// each AVX-512 group, is one line and no store splits one.
constexpr std::uintptr_t kLine = 64;

template <int kWide, BlendRule kRule, bool kFull>
void simdRow(const std::uint8_t* src, std::uint8_t* dst, int count, std::uint32_t opacity) {
  const auto end = [&](int n) {
    const int done = blendGroups<16, kRule, kFull>(src, dst, n, opacity);
    scalarRow<kRule>(src + done * 4, dst + done * 4, n - done, opacity);
    src += n * 4;
    dst += n * 4;
    count -= n;
  };
  const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(dst);
  if (address % 4 == 0)
    end(std::min(count, int((kLine - address % kLine) % kLine / 4)));
  if constexpr (kWide > 16) {
    const int done = blendGroups<kWide, kRule, kFull>(src, dst, count, opacity);
    src += done * 4;
    dst += done * 4;
    count -= done;
  }
  end(count);
}

template <int kWide> BlendRowFunction simdRowFor(BlendRule rule, bool full) {
  switch (rule) {
  case BlendRule::Layer:
    return full ? simdRow<kWide, BlendRule::Layer, true> : simdRow<kWide, BlendRule::Layer, false>;
  case BlendRule::EngineHost:
    return full ? simdRow<kWide, BlendRule::EngineHost, true>
                : simdRow<kWide, BlendRule::EngineHost, false>;
  case BlendRule::EngineDevice:
    return full ? simdRow<kWide, BlendRule::EngineDevice, true>
                : simdRow<kWide, BlendRule::EngineDevice, false>;
  }
  return nullptr;
}

} // namespace
} // namespace win
