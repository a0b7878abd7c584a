#include "platform/gdi/blend_row.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace win {
namespace {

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

inline std::uint32_t byteOf(std::uint32_t p, int c) {
  return (p >> (8 * c)) & 0xFF;
}

inline std::uint32_t pixelAt(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
         std::uint32_t(p[3]) << 24;
}

inline void putPixel(std::uint8_t* p, std::uint32_t v) {
  for (int c = 0; c < 4; ++c)
    p[c] = std::uint8_t(v >> (8 * c));
}

std::uint32_t layerPixel(std::uint32_t s, std::uint32_t d, std::uint32_t k) {
  if (k != 255) {
    std::uint32_t scaled = 0;
    for (int c = 0; c < 4; ++c)
      scaled |= divide255Rounded(byteOf(s, c) * k) << (8 * c);
    s = scaled;
  }
  const std::uint32_t sa = s >> 24;
  if (sa == 255)
    return s;
  if (s == 0)
    return d;
  std::uint32_t out = 0;
  for (int c = 0; c < 4; ++c)
    out |= limit255(byteOf(s, c) + divide255Rounded(byteOf(d, c) * (255 - sa))) << (8 * c);
  return out;
}

void enginePixel(const std::uint8_t* s, std::uint8_t* d, std::uint32_t o, int bytes) {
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

void blendScalar(BlendRule rule, const std::uint8_t* src, std::uint8_t* dst, int count,
                 std::uint32_t opacity) {
  for (int i = 0; i < count; ++i, src += 4, dst += 4) {
    switch (rule) {
    case BlendRule::Layer:
      putPixel(dst, layerPixel(pixelAt(src), pixelAt(dst), opacity));
      break;
    case BlendRule::EngineHost:
      enginePixel(src, dst, opacity, 4);
      break;
    case BlendRule::EngineDevice:
      enginePixel(src, dst, opacity, 3);
      break;
    }
  }
}

bool hasAvx2() {
#if defined(__x86_64__) || defined(__i386__)
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
#else
  return false;
#endif
}

#if defined(__SSE2__)
using Vec = __m128i;
constexpr int kPixels = 4;
inline Vec load(const unsigned char* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
inline void store(unsigned char* p, Vec v) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}
inline Vec zero() {
  return _mm_setzero_si128();
}
inline Vec set16(unsigned short v) {
  return _mm_set1_epi16(short(v));
}
inline Vec set32(unsigned v) {
  return _mm_set1_epi32(int(v));
}
inline Vec bitAnd(Vec a, Vec b) {
  return _mm_and_si128(a, b);
}
inline Vec bitAndNot(Vec mask, Vec v) {
  return _mm_andnot_si128(mask, v);
}
inline Vec bitOr(Vec a, Vec b) {
  return _mm_or_si128(a, b);
}
template <int n> inline Vec shiftRight16(Vec v) {
  return _mm_srli_epi16(v, n);
}
template <int n> inline Vec shiftLeft16(Vec v) {
  return _mm_slli_epi16(v, n);
}
template <int n> inline Vec shiftRight32(Vec v) {
  return _mm_srli_epi32(v, n);
}
template <int n> inline Vec shiftLeft32(Vec v) {
  return _mm_slli_epi32(v, n);
}
inline Vec mul16(Vec a, Vec b) {
  return _mm_mullo_epi16(a, b);
}
inline Vec mulHigh16(Vec a, Vec b) {
  return _mm_mulhi_epu16(a, b);
}
inline Vec add16(Vec a, Vec b) {
  return _mm_add_epi16(a, b);
}
inline Vec addSat16(Vec a, Vec b) {
  return _mm_adds_epu16(a, b);
}
inline Vec addSatBytes(Vec a, Vec b) {
  return _mm_adds_epu8(a, b);
}
inline Vec sub16(Vec a, Vec b) {
  return _mm_sub_epi16(a, b);
}
// Signed: every value compared here lies below 32768.
inline Vec min16(Vec a, Vec b) {
  return _mm_min_epi16(a, b);
}
inline Vec equal32(Vec a, Vec b) {
  return _mm_cmpeq_epi32(a, b);
}
inline bool allSet(Vec v) {
  return _mm_movemask_epi8(v) == 0xFFFF;
}
inline bool allZero(Vec v) {
  return allSet(_mm_cmpeq_epi32(v, _mm_setzero_si128()));
}
inline bool allAlphaZero(Vec v) {
  return allZero(_mm_and_si128(v, _mm_set1_epi32(int(0xFF000000u))));
}
inline bool allAlphaOpaque(Vec v) {
  const Vec alpha = _mm_set1_epi32(int(0xFF000000u));
  return allSet(_mm_cmpeq_epi32(_mm_and_si128(v, alpha), alpha));
}
inline Vec alphaLeft16(Vec v) {
  const Vec left = _mm_sub_epi16(_mm_set1_epi32(255), _mm_srli_epi32(v, 24));
  return _mm_or_si128(left, _mm_slli_epi32(left, 16));
}
#include "platform/gdi/blend_row_groups.inc"
#endif

} // namespace

namespace blend_detail {
int blendGroupsSse2(BlendRule rule, const std::uint8_t* src, std::uint8_t* dst, int count,
                    std::uint32_t opacity) {
#if defined(__SSE2__)
  return blendGroups(rule, src, dst, count, opacity);
#else
  return 0;
#endif
}
} // namespace blend_detail

bool blendIsaAvailable(BlendIsa isa) {
  switch (isa) {
  case BlendIsa::Scalar:
    return true;
  case BlendIsa::Sse2:
#if defined(__SSE2__)
    return true;
#else
    return false;
#endif
  case BlendIsa::Avx2:
    return hasAvx2();
  }
  return false;
}

void blendRowUsing(BlendIsa isa, BlendRule rule, const std::uint8_t* src, std::uint8_t* dst,
                   int count, std::uint32_t opacity) {
  if (count <= 0)
    return;
  opacity = std::min<std::uint32_t>(opacity, 255);
  if (isa == BlendIsa::Avx2 && !hasAvx2())
    isa = BlendIsa::Sse2;
  if (isa == BlendIsa::Scalar) {
    blendScalar(rule, src, dst, count, opacity);
    return;
  }
  // SSE2 groups and single pixels up to a destination aligned to the vector size, so no store
  // splits a cache line; then whole groups; then the tail the same way.
  auto smallGroups = [&](int n) {
    const int done = blend_detail::blendGroupsSse2(rule, src, dst, n, opacity);
    blendScalar(rule, src + done * 4, dst + done * 4, n - done, opacity);
    src += n * 4;
    dst += n * 4;
    count -= n;
  };
  const std::uintptr_t vectorBytes = isa == BlendIsa::Avx2 ? 32 : 16;
  const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(dst);
  if (address % 4 == 0)
    smallGroups(std::min(count, int((vectorBytes - address % vectorBytes) % vectorBytes / 4)));
  if (isa == BlendIsa::Avx2) {
    const int done = blend_detail::blendGroupsAvx2(rule, src, dst, count, opacity);
    src += done * 4;
    dst += done * 4;
    count -= done;
  }
  smallGroups(count);
}

void blendRow(BlendRule rule, const std::uint8_t* src, std::uint8_t* dst, int count,
              std::uint32_t opacity) {
  static const BlendIsa best = hasAvx2() ? BlendIsa::Avx2 : BlendIsa::Sse2;
  blendRowUsing(best, rule, src, dst, count, opacity);
}

} // namespace win
