// The AVX2 form of the row blend, chosen at run time. This file is built for AVX2 as a whole, so
// it holds intrinsics and internal functions only: nothing here may be shared with code that
// runs on a processor without it.
#if defined(__x86_64__) || defined(__i386__)
#pragma GCC target("avx2")
#include <immintrin.h>
#endif

#include "platform/gdi/blend_row.h"

namespace win {
namespace {
#if defined(__x86_64__) || defined(__i386__)
using Vec = __m256i;
constexpr int kPixels = 8;
inline Vec load(const unsigned char* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}
inline void store(unsigned char* p, Vec v) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}
inline Vec zero() {
  return _mm256_setzero_si256();
}
inline Vec set16(unsigned short v) {
  return _mm256_set1_epi16(short(v));
}
inline Vec set32(unsigned v) {
  return _mm256_set1_epi32(int(v));
}
inline Vec bitAnd(Vec a, Vec b) {
  return _mm256_and_si256(a, b);
}
inline Vec bitAndNot(Vec mask, Vec v) {
  return _mm256_andnot_si256(mask, v);
}
inline Vec bitOr(Vec a, Vec b) {
  return _mm256_or_si256(a, b);
}
template <int n> inline Vec shiftRight16(Vec v) {
  return _mm256_srli_epi16(v, n);
}
template <int n> inline Vec shiftLeft16(Vec v) {
  return _mm256_slli_epi16(v, n);
}
template <int n> inline Vec shiftRight32(Vec v) {
  return _mm256_srli_epi32(v, n);
}
template <int n> inline Vec shiftLeft32(Vec v) {
  return _mm256_slli_epi32(v, n);
}
inline Vec mul16(Vec a, Vec b) {
  return _mm256_mullo_epi16(a, b);
}
inline Vec mulHigh16(Vec a, Vec b) {
  return _mm256_mulhi_epu16(a, b);
}
inline Vec add16(Vec a, Vec b) {
  return _mm256_add_epi16(a, b);
}
inline Vec addSat16(Vec a, Vec b) {
  return _mm256_adds_epu16(a, b);
}
inline Vec addSatBytes(Vec a, Vec b) {
  return _mm256_adds_epu8(a, b);
}
inline Vec sub16(Vec a, Vec b) {
  return _mm256_sub_epi16(a, b);
}
// Signed: every value compared here lies below 32768.
inline Vec min16(Vec a, Vec b) {
  return _mm256_min_epi16(a, b);
}
inline Vec equal32(Vec a, Vec b) {
  return _mm256_cmpeq_epi32(a, b);
}
inline bool allZero(Vec v) {
  return _mm256_testz_si256(v, v) != 0;
}
inline bool allAlphaZero(Vec v) {
  return _mm256_testz_si256(v, _mm256_set1_epi32(int(0xFF000000u))) != 0;
}
inline bool allAlphaOpaque(Vec v) {
  return _mm256_testc_si256(v, _mm256_set1_epi32(int(0xFF000000u))) != 0;
}
// The complement's alpha byte moved into bytes 0 and 2 of its lane, zeros into 1 and 3.
inline Vec alphaLeft16(Vec v) {
  const Vec pick = _mm256_setr_epi8(3, -1, 3, -1, 7, -1, 7, -1, 11, -1, 11, -1, 15, -1, 15, -1, 3,
                                    -1, 3, -1, 7, -1, 7, -1, 11, -1, 11, -1, 15, -1, 15, -1);
  return _mm256_shuffle_epi8(_mm256_xor_si256(v, _mm256_set1_epi32(-1)), pick);
}
#include "platform/gdi/blend_row_groups.inc"
#endif
} // namespace

namespace blend_detail {
int blendGroupsAvx2(BlendRule rule, const std::uint8_t* src, std::uint8_t* dst, int count,
                    std::uint32_t opacity) {
#if defined(__x86_64__) || defined(__i386__)
  return blendGroups(rule, src, dst, count, opacity);
#else
  return 0;
#endif
}
} // namespace blend_detail

} // namespace win
