#include "platform/gdiplus/draw_rows.h"

#include <immintrin.h>

#include <cstring>

namespace win::gdiplus_detail {
namespace {

// Qt's raster engine's product of a pixel's four bytes and a ratio a / 255, rounded as it rounds
// (two bytes at a time, each product fitting its 16 bits).
inline std::uint32_t byteMul(std::uint32_t x, std::uint32_t a) {
  std::uint32_t rb = (x & 0x00FF00FFu) * a;
  rb = ((rb + ((rb >> 8) & 0x00FF00FFu) + 0x00800080u) >> 8) & 0x00FF00FFu;
  std::uint32_t ag = ((x >> 8) & 0x00FF00FFu) * a;
  ag = (ag + ((ag >> 8) & 0x00FF00FFu) + 0x00800080u) & 0xFF00FF00u;
  return rb | ag;
}

// A premultiplied pixel over another, as QPainter draws it: with the source opaque the product is
// 0, with it empty the target is kept (a / 255 of 255 is exact), so no case needs a branch.
inline std::uint32_t over(std::uint32_t d, std::uint32_t s) {
  return s + byteMul(d, 255 - (s >> 24));
}

// Straight colour premultiplied as Qt premultiplies it.
inline std::uint32_t premultiply(std::uint32_t s) {
  const std::uint32_t a = s >> 24;
  return (byteMul(s, a) & 0x00FFFFFFu) | (a << 24);
}

// The vector forms below take shortcuts that give the same bytes as the blend itself: pixels of
// alpha 0 leave the target as it is (a straight one premultiplies to 0, and 0 over a pixel is the
// pixel), opaque ones replace it unread, and anything over an empty target is itself (0 times
// any ratio is 0). Fresh bitmaps are empty, and pictures have large opaque and clear areas.

// ---- SSE2 (every x86-64 processor), four pixels at a time ----

// The ratios in `a16` are one per pixel, repeated in both 16-bit halves of its lane.
inline __m128i byteMul4(__m128i x, __m128i a16) {
  const __m128i low = _mm_set1_epi32(0x00FF00FF);
  const __m128i half = _mm_set1_epi16(0x80);
  __m128i rb = _mm_mullo_epi16(_mm_and_si128(x, low), a16);
  __m128i ag = _mm_mullo_epi16(_mm_srli_epi16(x, 8), a16);
  rb = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(rb, _mm_srli_epi16(rb, 8)), half), 8);
  ag = _mm_add_epi16(_mm_add_epi16(ag, _mm_srli_epi16(ag, 8)), half);
  return _mm_or_si128(rb, _mm_andnot_si128(low, ag));
}

inline __m128i inBothHalves(__m128i a) {
  return _mm_or_si128(a, _mm_slli_epi32(a, 16));
}

inline bool allZero4(__m128i v) {
  return _mm_movemask_epi8(_mm_cmpeq_epi32(v, _mm_setzero_si128())) == 0xFFFF;
}

template <bool straight> inline void blend4(std::uint32_t* out, const std::uint32_t* in) {
  const __m128i alpha = _mm_set1_epi32(std::int32_t(0xFF000000u));
  __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
  auto* o = reinterpret_cast<__m128i*>(out);
  const __m128i a = _mm_and_si128(s, alpha);
  if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, alpha)) == 0xFFFF) {
    _mm_storeu_si128(o, s);
    return;
  }
  if (allZero4(straight ? a : s))
    return;
  const __m128i a16 = inBothHalves(_mm_srli_epi32(s, 24));
  if constexpr (straight)
    s = _mm_or_si128(_mm_andnot_si128(alpha, byteMul4(s, a16)), a);
  const __m128i d = _mm_loadu_si128(o);
  if (!allZero4(d))
    s = _mm_add_epi32(s, byteMul4(d, _mm_xor_si128(a16, _mm_set1_epi32(0x00FF00FF))));
  _mm_storeu_si128(o, s);
}

template <bool straight>
void blendRowSse2(std::uint32_t* out, const std::uint32_t* in, std::int64_t n) {
  std::int64_t x = 0;
  for (; x + 4 <= n; x += 4)
    blend4<straight>(out + x, in + x);
  for (; x < n; ++x)
    out[x] = over(out[x], straight ? premultiply(in[x]) : in[x]);
}

// Straight colour over an empty target: premultiplied, the target unread (clear groups are 0).
void premultiplyRowSse2(std::uint32_t* out, const std::uint32_t* in, std::int64_t n) {
  const __m128i alpha = _mm_set1_epi32(std::int32_t(0xFF000000u));
  std::int64_t x = 0;
  for (; x + 4 <= n; x += 4) {
    __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
    const __m128i a = _mm_and_si128(s, alpha);
    if (allZero4(a))
      s = a;
    else if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, alpha)) != 0xFFFF)
      s = _mm_or_si128(_mm_andnot_si128(alpha, byteMul4(s, inBothHalves(_mm_srli_epi32(s, 24)))),
                       a);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), s);
  }
  for (; x < n; ++x)
    out[x] = premultiply(in[x]);
}

void copyRow(std::uint32_t* out, const std::uint32_t* in, std::int64_t n) {
  std::memcpy(out, in, std::size_t(n) * 4);
}

void opaqueRowSse2(std::uint32_t* out, const std::uint32_t* in, std::int64_t n) {
  const __m128i alpha = _mm_set1_epi32(std::int32_t(0xFF000000u));
  std::int64_t x = 0;
  for (; x + 4 <= n; x += 4)
    _mm_storeu_si128(
        reinterpret_cast<__m128i*>(out + x),
        _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x)), alpha));
  for (; x < n; ++x)
    out[x] = in[x] | 0xFF000000u;
}

// ---- AVX2, eight pixels at a time, chosen at run time ----
// Only intrinsics inside: nothing built for AVX2 here can be shared with code for other
// processors.

#define SMS_AVX2 __attribute__((target("avx2")))

SMS_AVX2 inline __m256i byteMul8(__m256i x, __m256i a16) {
  const __m256i low = _mm256_set1_epi32(0x00FF00FF);
  const __m256i half = _mm256_set1_epi16(0x80);
  __m256i rb = _mm256_mullo_epi16(_mm256_and_si256(x, low), a16);
  __m256i ag = _mm256_mullo_epi16(_mm256_srli_epi16(x, 8), a16);
  rb = _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(rb, _mm256_srli_epi16(rb, 8)), half), 8);
  ag = _mm256_add_epi16(_mm256_add_epi16(ag, _mm256_srli_epi16(ag, 8)), half);
  return _mm256_or_si256(rb, _mm256_andnot_si256(low, ag));
}

template <bool straight> SMS_AVX2 inline void blend8(std::uint32_t* out, const std::uint32_t* in) {
  const __m256i alpha = _mm256_set1_epi32(std::int32_t(0xFF000000u));
  // Each pixel's alpha byte into both 16-bit halves of its lane.
  const __m256i spread =
      _mm256_setr_epi8(3, -1, 3, -1, 7, -1, 7, -1, 11, -1, 11, -1, 15, -1, 15, -1, 3, -1, 3, -1, 7,
                       -1, 7, -1, 11, -1, 11, -1, 15, -1, 15, -1);
  __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in));
  auto* o = reinterpret_cast<__m256i*>(out);
  if (_mm256_testc_si256(s, alpha)) {
    _mm256_storeu_si256(o, s);
    return;
  }
  if (straight ? _mm256_testz_si256(s, alpha) : _mm256_testz_si256(s, s))
    return;
  const __m256i a16 = _mm256_shuffle_epi8(s, spread);
  if constexpr (straight)
    s = _mm256_blendv_epi8(byteMul8(s, a16), s, alpha);
  const __m256i d = _mm256_loadu_si256(o);
  if (!_mm256_testz_si256(d, d))
    s = _mm256_add_epi32(s, byteMul8(d, _mm256_xor_si256(a16, _mm256_set1_epi32(0x00FF00FF))));
  _mm256_storeu_si256(o, s);
}

template <bool straight>
SMS_AVX2 void blendRowAvx2(std::uint32_t* out, const std::uint32_t* in, std::int64_t n) {
  std::int64_t x = 0;
  for (; x + 8 <= n; x += 8)
    blend8<straight>(out + x, in + x);
  if (x + 4 <= n) {
    blend4<straight>(out + x, in + x);
    x += 4;
  }
  for (; x < n; ++x)
    out[x] = over(out[x], straight ? premultiply(in[x]) : in[x]);
}

SMS_AVX2 void premultiplyRowAvx2(std::uint32_t* out, const std::uint32_t* in, std::int64_t n) {
  const __m256i alpha = _mm256_set1_epi32(std::int32_t(0xFF000000u));
  const __m256i spread =
      _mm256_setr_epi8(3, -1, 3, -1, 7, -1, 7, -1, 11, -1, 11, -1, 15, -1, 15, -1, 3, -1, 3, -1, 7,
                       -1, 7, -1, 11, -1, 11, -1, 15, -1, 15, -1);
  std::int64_t x = 0;
  for (; x + 8 <= n; x += 8) {
    __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + x));
    if (_mm256_testz_si256(s, alpha))
      s = _mm256_setzero_si256();
    else if (!_mm256_testc_si256(s, alpha))
      s = _mm256_blendv_epi8(byteMul8(s, _mm256_shuffle_epi8(s, spread)), s, alpha);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), s);
  }
  premultiplyRowSse2(out + x, in + x, n - x);
}

SMS_AVX2 void opaqueRowAvx2(std::uint32_t* out, const std::uint32_t* in, std::int64_t n) {
  const __m256i alpha = _mm256_set1_epi32(std::int32_t(0xFF000000u));
  std::int64_t x = 0;
  for (; x + 8 <= n; x += 8)
    _mm256_storeu_si256(
        reinterpret_cast<__m256i*>(out + x),
        _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + x)), alpha));
  opaqueRowSse2(out + x, in + x, n - x);
}

#undef SMS_AVX2

// ---- AVX-512 (with its byte and word instructions), sixteen pixels at a time, for the draw onto
// an empty target, chosen at run time ----

#define SMS_AVX512 __attribute__((target("avx2,avx512f,avx512bw")))

SMS_AVX512 inline __m512i byteMul16(__m512i x, __m512i a16) {
  const __m512i low = _mm512_set1_epi32(0x00FF00FF);
  const __m512i half = _mm512_set1_epi16(0x80);
  __m512i rb = _mm512_mullo_epi16(_mm512_and_si512(x, low), a16);
  __m512i ag = _mm512_mullo_epi16(_mm512_srli_epi16(x, 8), a16);
  rb = _mm512_srli_epi16(_mm512_add_epi16(_mm512_add_epi16(rb, _mm512_srli_epi16(rb, 8)), half), 8);
  ag = _mm512_add_epi16(_mm512_add_epi16(ag, _mm512_srli_epi16(ag, 8)), half);
  // (GCC 12's andnot form warns of an undefined vector inside its header.)
  return _mm512_or_si512(rb, _mm512_and_si512(ag, _mm512_set1_epi32(std::int32_t(0xFF00FF00u))));
}

// As the AVX2 form, without its branches on the pixels: a ratio of 0 makes a pixel 0 and one of 255
// leaves it as it is, so every group takes the one product, and antialiased edges, where clear,
// partly clear and opaque groups alternate, cost no mispredicted branches.
SMS_AVX512 void premultiplyRowAvx512(std::uint32_t* out, const std::uint32_t* in, std::int64_t n) {
  // Each pixel's alpha byte into both 16-bit halves of its lane, as in the AVX2 form.
  const __m512i spread = _mm512_set4_epi32(std::int32_t(0xFF0FFF0Fu), std::int32_t(0xFF0BFF0Bu),
                                           std::int32_t(0xFF07FF07u), std::int32_t(0xFF03FF03u));
  const __mmask64 alphaBytes = 0x8888888888888888ull;
  std::int64_t x = 0;
  for (; x + 16 <= n; x += 16) {
    const __m512i s = _mm512_loadu_si512(in + x);
    _mm512_storeu_si512(out + x, _mm512_mask_blend_epi8(
                                     alphaBytes, byteMul16(s, _mm512_shuffle_epi8(s, spread)), s));
  }
  premultiplyRowAvx2(out + x, in + x, n - x);
}

#undef SMS_AVX512

} // namespace

DrawRowFunction drawRowFor(RowLayout layout, bool ontoEmpty) {
  static const bool avx2 = __builtin_cpu_supports("avx2");
  static const bool avx512 =
      avx2 && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
  switch (layout) {
  case RowLayout::opaque:
    return avx2 ? opaqueRowAvx2 : opaqueRowSse2;
  case RowLayout::straight:
    if (ontoEmpty)
      return avx512 ? premultiplyRowAvx512 : avx2 ? premultiplyRowAvx2 : premultiplyRowSse2;
    return avx2 ? blendRowAvx2<true> : blendRowSse2<true>;
  case RowLayout::premultiplied:
    break;
  }
  if (ontoEmpty)
    return copyRow;
  return avx2 ? blendRowAvx2<false> : blendRowSse2<false>;
}

} // namespace win::gdiplus_detail
