#include "imaging/codecs/png_row_kernels.h"

#include "imaging/codecs/png_filters.h"

#include <cstring>
#include <type_traits>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#include <tmmintrin.h>
#endif

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace imaging {
namespace {

// Bytewise sum of two words, each byte modulo 256.
inline std::uint32_t addBytes(std::uint32_t x, std::uint32_t y) {
  return ((x & 0x7F7F7F7Fu) + (y & 0x7F7F7F7Fu)) ^ ((x ^ y) & 0x80808080u);
}

#if defined(__SSE2__)

// One pixel of Step bytes, each in a 16-bit lane. Wide loads read the pixel with the bytes after
// it (4 for 3, 8 for 6), which the lanes then ignore: a load of exactly 3 or 6 bytes would go
// through a stack slot and wait on the stores that made it.
template <int Step> inline __m128i loadPixel(const std::uint8_t* p) {
  std::uint64_t v = 0;
  std::memcpy(&v, p, Step);
  return _mm_unpacklo_epi8(_mm_cvtsi64_si128(std::int64_t(v)), _mm_setzero_si128());
}

template <int Step> inline __m128i loadPixelWide(const std::uint8_t* p) {
  if constexpr (Step <= 4) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(v)), _mm_setzero_si128());
  } else {
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    return _mm_unpacklo_epi8(_mm_cvtsi64_si128(std::int64_t(v)), _mm_setzero_si128());
  }
}

template <int Step> inline void storePixel(std::uint8_t* p, __m128i lanes) {
  const auto v = std::uint64_t(_mm_cvtsi128_si64(_mm_packus_epi16(lanes, lanes)));
  std::memcpy(p, &v, Step);
}

// Runs f(i, wide) over the pixels of a row: wide where the bytes after the pixel are still in
// the row (every pixel but the last).
template <int Step, typename F> inline void forPixels(std::int64_t n, F f) {
  std::int64_t i = 0;
  for (; i + 2 * Step <= n; i += Step)
    f(i, std::true_type{});
  if (i + Step <= n)
    f(i, std::false_type{});
}

template <int Step, bool Wide> inline __m128i pixelAt(const std::uint8_t* p) {
  if constexpr (Wide)
    return loadPixelWide<Step>(p);
  else
    return loadPixel<Step>(p);
}

inline __m128i absolute(__m128i v) {
  return _mm_max_epi16(v, _mm_sub_epi16(_mm_setzero_si128(), v));
}

inline __m128i select(__m128i mask, __m128i yes, __m128i no) {
  return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
}

// Sub and Average go pixel by pixel (each depends on the one to its left), the bytes of a pixel
// side by side in byte lanes; the lanes past the pixel carry bytes that are never stored.
template <int Step> inline __m128i bytesAt(const std::uint8_t* p, bool wide) {
  if (wide && Step <= 4) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return _mm_cvtsi32_si128(int(v));
  }
  std::uint64_t v = 0;
  std::memcpy(&v, p, wide ? 8 : Step);
  return _mm_cvtsi64_si128(std::int64_t(v));
}

// Stored in pieces from a register: 3 bytes as 2 + 1, 6 as 4 + 2.
template <int Step> inline void storeBytes(std::uint8_t* p, __m128i bytes) {
  const auto v = std::uint64_t(_mm_cvtsi128_si64(bytes));
  if constexpr (Step == 3 || Step == 6) {
    constexpr int kHead = Step == 3 ? 2 : 4;
    using Head = std::conditional_t<Step == 3, std::uint16_t, std::uint32_t>;
    const auto head = Head(v);
    const auto tail = std::uint16_t(v >> (kHead * 8));
    std::memcpy(p, &head, kHead);
    std::memcpy(p + kHead, &tail, Step - kHead);
  } else {
    std::memcpy(p, &v, Step);
  }
}

template <int Step> void subLanes(std::uint8_t* row, std::int64_t n) {
  __m128i a = _mm_setzero_si128();
  forPixels<Step>(n, [&](std::int64_t i, auto wide) {
    a = _mm_add_epi8(bytesAt<Step>(row + i, decltype(wide)::value), a);
    storeBytes<Step>(row + i, a);
  });
}

// Average over `Rows` rows, each under the one before (the first under prior), undone side by
// side: pixel i of a row needs pixel i of the row above, just restored, and its own left pixel, so
// the rows' chains run together, a pixel apart, instead of one after the other. The left pixel is
// carried inverted: (a + b) / 2 rounded down is ~avg(~a, ~b) with avg rounding up, so
// ~(x + (a + b) / 2) = avg(~a, ~b) - x, two operations from one pixel to the next, the inversions
// of the row above and of the stored result off that chain; a row's inverted result is the next
// row's ~b as it stands.
template <int Step, int Rows>
[[gnu::always_inline]] inline void averageLanes(std::uint8_t* first, std::size_t stride,
                                                const std::uint8_t* prior, std::int64_t n) {
  const __m128i ones = _mm_set1_epi8(-1);
  __m128i notA[Rows];
  for (__m128i& v : notA)
    v = ones;
  forPixels<Step>(n, [&](std::int64_t i, auto wide) {
    constexpr bool kWide = decltype(wide)::value;
    __m128i notB = _mm_xor_si128(bytesAt<Step>(prior + i, kWide), ones);
    std::uint8_t* px = first + i;
#pragma GCC unroll 4
    for (int k = 0; k < Rows; ++k, px += stride) {
      notA[k] = _mm_sub_epi8(_mm_avg_epu8(notA[k], notB), bytesAt<Step>(px, kWide));
      notB = notA[k];
      storeBytes<Step>(px, _mm_xor_si128(notA[k], ones));
    }
  });
}

#if defined(__x86_64__) || defined(__i386__)
#define SMS_AVX2 __attribute__((target("avx2")))

// One RGB pixel of each row as in averageLanes; its three restored bytes go on top of the row's
// last sixteen (`done`), the oldest three dropped.
template <int Rows>
SMS_AVX2 inline void averageRgbPixel(__m128i (&notA)[Rows], __m128i (&done)[Rows], std::uint8_t* px,
                                     std::size_t stride, __m128i notB, bool wide) {
  const __m128i ones = _mm_set1_epi8(-1);
#pragma GCC unroll 4
  for (int k = 0; k < Rows; ++k, px += stride) {
    notA[k] = _mm_sub_epi8(_mm_avg_epu8(notA[k], notB), bytesAt<3>(px, wide));
    notB = notA[k];
    done[k] = _mm_alignr_epi8(_mm_xor_si128(notA[k], ones), done[k], 3);
  }
}

// Average over RGB rows (at least six pixels) as averageLanes does, but each row's restored bytes
// gathered five pixels at a time and stored sixteen at once, the byte before the five with them:
// three bytes stored on their own take four operations, and a store of four would overlap the
// next pixel's load.
template <int Rows>
SMS_AVX2 void averageLanesRgb(std::uint8_t* first, std::size_t stride, const std::uint8_t* prior,
                              std::int64_t n) {
  const __m128i ones = _mm_set1_epi8(-1);
  __m128i notA[Rows], done[Rows];
  for (int k = 0; k < Rows; ++k) {
    notA[k] = ones;
    done[k] = _mm_setzero_si128();
  }
  std::int64_t i = 0;
  for (; i + 16 <= n; i += 15) {
#pragma GCC unroll 5
    for (int p = 0; p < 15; p += 3)
      averageRgbPixel<Rows>(notA, done, first + i + p, stride,
                            _mm_xor_si128(bytesAt<3>(prior + i + p, true), ones), true);
    std::uint8_t* row = first + i;
    for (int k = 0; k < Rows; ++k, row += stride) {
      if (i == 0) { // no byte before the row: the fifteen bytes as two stores of eight
        _mm_storel_epi64(reinterpret_cast<__m128i*>(row), _mm_srli_si128(done[k], 1));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(row + 7), _mm_srli_si128(done[k], 8));
      } else {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row - 1), done[k]);
      }
    }
  }
  for (; i < n; i += 3) {
    const bool wide = i + 6 <= n;
    averageRgbPixel<Rows>(notA, done, first + i, stride,
                          _mm_xor_si128(bytesAt<3>(prior + i, wide), ones), wide);
  }
  // The row's last sixteen bytes, five pixels or more of them restored since the last store.
  std::uint8_t* row = first + n - 16;
  for (int k = 0; k < Rows; ++k, row += stride)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(row), done[k]);
}

bool averageRgbShuffled(std::uint8_t* first, std::size_t stride, int rows,
                        const std::uint8_t* prior, std::int64_t n) {
  if (n < 18)
    return false;
  switch (rows) {
  case 1:
    averageLanesRgb<1>(first, stride, prior, n);
    break;
  case 2:
    averageLanesRgb<2>(first, stride, prior, n);
    break;
  case 3:
    averageLanesRgb<3>(first, stride, prior, n);
    break;
  default:
    averageLanesRgb<4>(first, stride, prior, n);
    break;
  }
  return true;
}
#endif

template <int Step> void paethLanes(std::uint8_t* row, const std::uint8_t* prior, std::int64_t n) {
  const __m128i low = _mm_set1_epi16(0xFF);
  __m128i a = _mm_setzero_si128(), c = _mm_setzero_si128();
  forPixels<Step>(n, [&](std::int64_t i, auto wide) {
    constexpr bool kWide = decltype(wide)::value;
    const __m128i b = pixelAt<Step, kWide>(prior + i);
    const __m128i x = pixelAt<Step, kWide>(row + i);
    // With p = a + b - c: |p - a| = |b - c|, |p - b| = |a - c|, |p - c| = |a + b - 2c|.
    const __m128i pa = absolute(_mm_sub_epi16(b, c));
    const __m128i pb = absolute(_mm_sub_epi16(a, c));
    const __m128i pc = absolute(_mm_sub_epi16(_mm_add_epi16(a, b), _mm_add_epi16(c, c)));
    const __m128i smallest = _mm_min_epi16(pc, _mm_min_epi16(pa, pb));
    const __m128i nearest =
        select(_mm_cmpeq_epi16(pa, smallest), a, select(_mm_cmpeq_epi16(pb, smallest), b, c));
    a = _mm_and_si128(_mm_add_epi16(x, nearest), low);
    storePixel<Step>(row + i, a);
    c = b;
  });
}

// Paeth over two rows in the same way: the second row's b and c are the first row's restored
// pixels, this one and the one before.
template <int Step>
void paethLanesTwoRows(std::uint8_t* first, std::uint8_t* second, const std::uint8_t* prior,
                       std::int64_t n) {
  const __m128i low = _mm_set1_epi16(0xFF);
  auto predict = [](__m128i a, __m128i b, __m128i c) {
    const __m128i pa = absolute(_mm_sub_epi16(b, c));
    const __m128i pb = absolute(_mm_sub_epi16(a, c));
    const __m128i pc = absolute(_mm_sub_epi16(_mm_add_epi16(a, b), _mm_add_epi16(c, c)));
    const __m128i smallest = _mm_min_epi16(pc, _mm_min_epi16(pa, pb));
    return select(_mm_cmpeq_epi16(pa, smallest), a, select(_mm_cmpeq_epi16(pb, smallest), b, c));
  };
  __m128i a1 = _mm_setzero_si128(), c1 = a1, a2 = a1;
  forPixels<Step>(n, [&](std::int64_t i, auto wide) {
    constexpr bool kWide = decltype(wide)::value;
    const __m128i b1 = pixelAt<Step, kWide>(prior + i);
    const __m128i x1 = pixelAt<Step, kWide>(first + i);
    const __m128i x2 = pixelAt<Step, kWide>(second + i);
    const __m128i c2 = a1; // the first row's pixel to the left, restored
    a1 = _mm_and_si128(_mm_add_epi16(x1, predict(a1, b1, c1)), low);
    a2 = _mm_and_si128(_mm_add_epi16(x2, predict(a2, a1, c2)), low);
    storePixel<Step>(first + i, a1);
    storePixel<Step>(second + i, a2);
    c1 = b1;
  });
}

// Two pixels as 16-bit lanes red, green, blue, alpha each, premultiplied and in blue, green, red,
// alpha order; c x a \ 255 is (x + 1 + x / 256) / 256 for x = c x a, exactly.
inline __m128i premultiplyLanes(__m128i rgba) {
  const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(rgba, 0xFF), 0xFF);
  __m128i x = _mm_mullo_epi16(rgba, alpha);
  x = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8);
  const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
  x = select(alphaLanes, rgba, x);
  constexpr int kSwapRedBlue = (3 << 6) | (0 << 4) | (1 << 2) | 2;
  return _mm_shufflehi_epi16(_mm_shufflelo_epi16(x, kSwapRedBlue), kSwapRedBlue);
}

#endif

template <typename Predict>
void unfilterScalar(std::uint8_t* row, const std::uint8_t* prior, std::int64_t from, std::int64_t n,
                    int step, Predict predict) {
  for (std::int64_t i = from; i < n; ++i) {
    const int a = i >= step ? row[i - step] : 0;
    const int c = i >= step ? prior[i - step] : 0;
    row[i] = std::uint8_t(row[i] + predict(a, int(prior[i]), c));
  }
}

} // namespace

void unfilterSub(std::uint8_t* row, std::int64_t n, int step) {
  if (step == 4) {
    std::int64_t i = 0;
#if defined(__SSE2__)
    // Four pixels at a time: sums within the group in two shifts, then the group's left pixel.
    __m128i left4 = _mm_setzero_si128();
    for (; i + 16 <= n; i += 16) {
      __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
      x = _mm_add_epi8(x, _mm_slli_si128(x, 4));
      x = _mm_add_epi8(x, _mm_slli_si128(x, 8));
      x = _mm_add_epi8(x, left4);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i), x);
      left4 = _mm_shuffle_epi32(x, 0xFF);
    }
#endif
    // Then four bytes at a time, each added on its own.
    std::uint32_t left = 0;
    if (i >= 4)
      std::memcpy(&left, row + i - 4, 4);
    for (; i + 4 <= n; i += 4) {
      std::uint32_t x;
      std::memcpy(&x, row + i, 4);
      left = addBytes(x, left);
      std::memcpy(row + i, &left, 4);
    }
    for (; i < n; ++i)
      row[i] = std::uint8_t(row[i] + (i >= 4 ? row[i - 4] : 0));
    return;
  }
#if defined(__SSE2__)
  switch (step) {
  case 3:
    return subLanes<3>(row, n);
  case 6:
    return subLanes<6>(row, n);
  case 8:
    return subLanes<8>(row, n);
  }
#endif
  for (std::int64_t i = step; i < n; ++i)
    row[i] = std::uint8_t(row[i] + row[i - step]);
}

void unfilterUp(std::uint8_t* row, const std::uint8_t* prior, std::int64_t n) {
  if (!prior)
    return;
  std::int64_t i = 0;
#if defined(__SSE2__)
  for (; i + 16 <= n; i += 16) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(prior + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i), _mm_add_epi8(x, b));
  }
#endif
  for (; i < n; ++i)
    row[i] = std::uint8_t(row[i] + prior[i]);
}

namespace {

#if defined(__SSE2__)
template <int Step>
[[gnu::always_inline]] inline void averageLanesOfCount(std::uint8_t* first, std::size_t stride,
                                                       int rows, const std::uint8_t* prior,
                                                       std::int64_t n) {
  switch (rows) {
  case 1:
    return averageLanes<Step, 1>(first, stride, prior, n);
  case 2:
    return averageLanes<Step, 2>(first, stride, prior, n);
  case 3:
    return averageLanes<Step, 3>(first, stride, prior, n);
  default:
    return averageLanes<Step, 4>(first, stride, prior, n);
  }
}

// False for a pixel size without a lane form. Rows of these pixels hold whole pixels only.
template <bool Shuffles>
[[gnu::always_inline]] inline bool averageInLanes(std::uint8_t* first, std::size_t stride, int rows,
                                                  const std::uint8_t* prior, std::int64_t n,
                                                  int step) {
  switch (step) {
  case 3:
#if defined(__x86_64__) || defined(__i386__)
    if (Shuffles && averageRgbShuffled(first, stride, rows, prior, n))
      return true;
#endif
    averageLanesOfCount<3>(first, stride, rows, prior, n);
    return true;
  case 4:
    averageLanesOfCount<4>(first, stride, rows, prior, n);
    return true;
  case 6:
    averageLanesOfCount<6>(first, stride, rows, prior, n);
    return true;
  case 8:
    averageLanesOfCount<8>(first, stride, rows, prior, n);
    return true;
  }
  return false;
}

bool averageInLanesSse2(std::uint8_t* first, std::size_t stride, int rows,
                        const std::uint8_t* prior, std::int64_t n, int step) {
  return averageInLanes<false>(first, stride, rows, prior, n, step);
}
#endif

#if defined(__SSE2__) && (defined(__x86_64__) || defined(__i386__))
// The same loops in the three-operand forms, which spare the register copies that the two-operand
// ones need for four chains. Chosen at run time.
__attribute__((target("avx2"))) bool averageInLanesAvx2(std::uint8_t* first, std::size_t stride,
                                                        int rows, const std::uint8_t* prior,
                                                        std::int64_t n, int step) {
  return averageInLanes<true>(first, stride, rows, prior, n, step);
}
#endif

} // namespace

void unfilterAverageRows(std::uint8_t* first, std::size_t stride, int rows,
                         const std::uint8_t* prior, std::int64_t n, int step) {
#if defined(__SSE2__) && (defined(__x86_64__) || defined(__i386__))
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (avx2 && averageInLanesAvx2(first, stride, rows, prior, n, step))
    return;
#endif
#if defined(__SSE2__)
  if (averageInLanesSse2(first, stride, rows, prior, n, step))
    return;
#endif
  for (int k = 0; k < rows; ++k, prior = first, first += stride)
    unfilterScalar(first, prior, 0, n, step, [](int a, int b, int) { return (a + b) / 2; });
}

void unfilterAverage(std::uint8_t* row, const std::uint8_t* prior, std::int64_t n, int step) {
  if (!prior) {
    for (std::int64_t i = step; i < n; ++i)
      row[i] = std::uint8_t(row[i] + row[i - step] / 2);
    return;
  }
  unfilterAverageRows(row, 0, 1, prior, n, step);
}

void unfilterPaeth(std::uint8_t* row, const std::uint8_t* prior, std::int64_t n, int step) {
  if (!prior) // Paeth of (a, 0, 0) is a
    return unfilterSub(row, n, step);
#if defined(__SSE2__)
  switch (step) {
  case 3:
    return paethLanes<3>(row, prior, n);
  case 4:
    return paethLanes<4>(row, prior, n);
  case 6:
    return paethLanes<6>(row, prior, n);
  case 8:
    return paethLanes<8>(row, prior, n);
  }
#endif
  unfilterScalar(row, prior, 0, n, step, PaethPredictor);
}

void unfilterPaethTwoRows(std::uint8_t* first, std::uint8_t* second, const std::uint8_t* prior,
                          std::int64_t n, int step) {
#if defined(__SSE2__)
  switch (step) {
  case 3:
    return paethLanesTwoRows<3>(first, second, prior, n);
  case 4:
    return paethLanesTwoRows<4>(first, second, prior, n);
  case 6:
    return paethLanesTwoRows<6>(first, second, prior, n);
  case 8:
    return paethLanesTwoRows<8>(first, second, prior, n);
  }
#endif
  unfilterPaeth(first, prior, n, step);
  unfilterPaeth(second, first, n, step);
}

#if defined(__x86_64__) || defined(__i386__)
namespace {

// Eight pixels at a time: opaque ones by one byte shuffle, the others premultiplied in 16-bit
// lanes with the same exact quotient as premultiplyLanes. Chosen at run time.
// Two pixels in each 128-bit half, as 16-bit lanes red, green, blue, alpha, premultiplied in
// place with the exact quotient of premultiplyLanes.
__attribute__((target("avx2"))) inline __m256i premultiplyLanesAvx2(__m256i lanes) {
  // Per pixel (r, g, b, a) in four lanes: (a, a, a, a).
  const __m256i spreadAlpha =
      _mm256_setr_epi8(6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15, 6, 7, 6, 7, 6, 7, 6,
                       7, 14, 15, 14, 15, 14, 15, 14, 15);
  const __m256i alphaLanes = _mm256_set1_epi64x(std::int64_t(0xFFFF000000000000ull));
  const __m256i alpha = _mm256_shuffle_epi8(lanes, spreadAlpha);
  __m256i x = _mm256_mullo_epi16(lanes, alpha);
  x = _mm256_srli_epi16(
      _mm256_add_epi16(_mm256_add_epi16(x, _mm256_set1_epi16(1)), _mm256_srli_epi16(x, 8)), 8);
  return _mm256_blendv_epi8(x, lanes, alphaLanes);
}

// Eight RGBA pixels into premultiplied BGRA: opaque ones only reordered, the others premultiplied
// first, then red and blue swapped by one byte shuffle.
__attribute__((target("avx2"))) inline __m256i premultiplyEightAvx2(__m256i v) {
  const __m256i colours = _mm256_set1_epi32(0x00FFFFFF);
  const __m256i swapRedBlue =
      _mm256_setr_epi8(2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15, 2, 1, 0, 3, 6, 5, 4, 7,
                       10, 9, 8, 11, 14, 13, 12, 15);
  const __m256i zero = _mm256_setzero_si256();
  __m256i bgra = v;
  if (_mm256_movemask_epi8(
          _mm256_cmpeq_epi32(_mm256_or_si256(v, colours), _mm256_set1_epi32(-1))) != -1) {
    // Unpacking works within each 128-bit half, and packing puts the halves back in order.
    bgra = _mm256_packus_epi16(premultiplyLanesAvx2(_mm256_unpacklo_epi8(v, zero)),
                               premultiplyLanesAvx2(_mm256_unpackhi_epi8(v, zero)));
  }
  return _mm256_shuffle_epi8(bgra, swapRedBlue);
}

// Eight pixels at a time. Chosen at run time, as the 16-bit form below.
__attribute__((target("avx2"))) std::int32_t
premultiplyRgba8Avx2(const std::uint8_t* rgba, std::uint8_t* out, std::int32_t count) {
  std::int32_t k = 0;
  for (; k + 8 <= count; k += 8, rgba += 32, out += 32)
    _mm256_storeu_si256(
        reinterpret_cast<__m256i*>(out),
        premultiplyEightAvx2(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(rgba))));
  return k;
}

// The high bytes of eight 16-bit pixels gathered into eight 8-bit ones, then as above.
__attribute__((target("avx2"))) std::int32_t
premultiplyRgba16Avx2(const std::uint8_t* rgba, std::uint8_t* out, std::int32_t count) {
  // The high byte of each big-endian sample is the low byte of its 16-bit lane.
  const __m256i high = _mm256_set1_epi16(0xFF);
  constexpr int kHalvesInOrder = (3 << 6) | (1 << 4) | (2 << 2) | 0;
  std::int32_t k = 0;
  for (; k + 8 <= count; k += 8, rgba += 64, out += 32) {
    const __m256i first = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rgba));
    const __m256i second = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rgba + 32));
    // Packing works within each 128-bit half: pixels 0-1, 4-5, 2-3, 6-7 until put in order.
    const __m256i packed = _mm256_permute4x64_epi64(
        _mm256_packus_epi16(_mm256_and_si256(first, high), _mm256_and_si256(second, high)),
        kHalvesInOrder);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), premultiplyEightAvx2(packed));
  }
  return k;
}

} // namespace
#endif

void premultiplyRgba8(const std::uint8_t* rgba, std::uint8_t* out, std::int32_t count) {
  std::int32_t k = 0;
#if defined(__x86_64__) || defined(__i386__)
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (avx2) {
    k = premultiplyRgba8Avx2(rgba, out, count);
    rgba += k * 4;
    out += k * 4;
  }
#endif
#if defined(__SSE2__)
  const __m128i colours = _mm_set1_epi32(0x00FFFFFF);
  const __m128i redBlue = _mm_set1_epi32(0x00FF00FF);
  for (; k + 4 <= count; k += 4, rgba += 16, out += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rgba));
    const __m128i opaque = _mm_cmpeq_epi32(_mm_or_si128(v, colours), _mm_set1_epi32(-1));
    __m128i bgra;
    if (_mm_movemask_epi8(opaque) == 0xFFFF) {
      // Red and blue change places; green and alpha stay.
      constexpr int kSwapHalves = (2 << 6) | (3 << 4) | (0 << 2) | 1;
      const __m128i rb = _mm_and_si128(v, redBlue);
      bgra = _mm_or_si128(_mm_andnot_si128(redBlue, v),
                          _mm_shufflehi_epi16(_mm_shufflelo_epi16(rb, kSwapHalves), kSwapHalves));
    } else {
      const __m128i zero = _mm_setzero_si128();
      bgra = _mm_packus_epi16(premultiplyLanes(_mm_unpacklo_epi8(v, zero)),
                              premultiplyLanes(_mm_unpackhi_epi8(v, zero)));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), bgra);
  }
#endif
  for (; k < count; ++k, rgba += 4, out += 4)
    storePremultiplied(out, rgba[0], rgba[1], rgba[2], rgba[3]);
}

namespace {

#if defined(__x86_64__) || defined(__i386__)
// Four pixels at a time by one byte shuffle, while 16 bytes can be read (all but the last
// pixels); the rest as below. Chosen at run time: SSSE3 is not part of the baseline.
__attribute__((target("ssse3"))) std::int32_t
rgb8ToBgraShuffled(const std::uint8_t* rgb, std::uint8_t* out, std::int32_t count) {
  const __m128i order = _mm_setr_epi8(2, 1, 0, -1, 5, 4, 3, -1, 8, 7, 6, -1, 11, 10, 9, -1);
  const __m128i opaque = _mm_set1_epi32(int(0xFF000000u));
  std::int32_t k = 0;
  for (; k + 6 <= count; k += 4)
    _mm_storeu_si128(
        reinterpret_cast<__m128i*>(out + k * 4),
        _mm_or_si128(
            _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(rgb + k * 3)), order),
            opaque));
  return k;
}
#endif

} // namespace

void rgb8ToBgra(const std::uint8_t* rgb, std::uint8_t* out, std::int32_t count) {
  std::int32_t k = 0;
#if defined(__x86_64__) || defined(__i386__)
  static const bool shuffles = __builtin_cpu_supports("ssse3");
  if (shuffles) {
    k = rgb8ToBgraShuffled(rgb, out, count);
    rgb += k * 3;
    out += k * 4;
  }
#endif
  // Four bytes read per pixel (the next pixel's red as well), all but the last: red, green, blue
  // reversed by one byte swap.
  for (; k + 1 < count; ++k, rgb += 3, out += 4) {
    std::uint32_t v;
    std::memcpy(&v, rgb, 4);
    v = (__builtin_bswap32(v) >> 8) | 0xFF000000u;
    std::memcpy(out, &v, 4);
  }
  for (; k < count; ++k, rgb += 3, out += 4)
    storePremultiplied(out, rgb[0], rgb[1], rgb[2], 255);
}

void premultiplyRgba16(const std::uint8_t* rgba, std::uint8_t* out, std::int32_t count) {
  std::int32_t k = 0;
#if defined(__x86_64__) || defined(__i386__)
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (avx2) {
    k = premultiplyRgba16Avx2(rgba, out, count);
    rgba += k * 8;
    out += k * 4;
  }
#endif
#if defined(__SSE2__)
  // The high byte of each big-endian sample is the low byte of its 16-bit lane.
  const __m128i high = _mm_set1_epi16(0xFF);
  for (; k + 4 <= count; k += 4, rgba += 32, out += 16) {
    const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rgba));
    const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rgba + 16));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                     _mm_packus_epi16(premultiplyLanes(_mm_and_si128(first, high)),
                                      premultiplyLanes(_mm_and_si128(second, high))));
  }
#endif
  for (; k < count; ++k, rgba += 8, out += 4)
    storePremultiplied(out, rgba[0], rgba[2], rgba[4], rgba[6]);
}

} // namespace imaging
