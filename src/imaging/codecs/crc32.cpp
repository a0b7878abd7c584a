#include "imaging/codecs/crc32.h"

#include <array>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace imaging {
namespace {

constexpr std::uint32_t kReflectedPolynomial = 0xEDB88320u;

constexpr std::array<std::uint32_t, 256> makeTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i;
    for (int k = 0; k < 8; ++k)
      c = c & 1 ? (c >> 1) ^ kReflectedPolynomial : c >> 1;
    table[i] = c;
  }
  return table;
}
constexpr std::array<std::uint32_t, 256> kTable = makeTable();

// The register as it runs (not inverted), a byte at a time.
std::uint32_t bytewise(std::uint32_t c, const std::uint8_t* p, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i)
    c = kTable[(c ^ p[i]) & 0xFF] ^ (c >> 8);
  return c;
}

#if defined(__x86_64__) || defined(__i386__)

// A 16-byte block, taken little-endian, is the polynomial of its bits in the order the CRC reads
// them: bit k of the block is the coefficient of x^(127 - k), so the first 8 bytes hold the high
// half. Moving a block n bits further on is multiplying it by x^n modulo the polynomial; each half
// is multiplied by its power of x reduced to 32 bits, and the products (below 96 bits) are added
// to the block that lies there.

// x^n modulo the polynomial, placed for a carry-less product with a reflected 64-bit half: the
// coefficient of x^d at bit 63 - d. The product of two such reflected values stands one bit lower
// than the block's own order, which the exponents below absorb (n - 1 instead of n).
constexpr std::uint64_t reducedPower(int n) {
  std::uint32_t r = 0x80000000u; // x^0
  for (int i = 0; i < n; ++i)
    r = r & 1 ? (r >> 1) ^ kReflectedPolynomial : r >> 1;
  return std::uint64_t(r) << 32;
}

// The factors that move a block Bits further on: the high half (low 8 bytes) by x^(Bits + 64),
// the low half by x^Bits.
template <int Bits> __attribute__((target("pclmul"))) inline __m128i factors() {
  constexpr std::uint64_t kHigh = reducedPower(Bits + 63), kLow = reducedPower(Bits - 1);
  return _mm_set_epi64x(std::int64_t(kLow), std::int64_t(kHigh));
}

__attribute__((target("pclmul"))) inline __m128i fold(__m128i block, __m128i by) {
  return _mm_xor_si128(_mm_clmulepi64_si128(block, by, 0x00),
                       _mm_clmulepi64_si128(block, by, 0x11));
}

// Folds the blocks from `next` on into x one at a time, then runs x through the table, which
// reduces it to the register.
__attribute__((target("pclmul"))) std::uint32_t finish(__m128i x, const std::uint8_t* p,
                                                       std::size_t next, std::size_t blocks) {
  const __m128i by128 = factors<128>();
  for (; next < blocks; ++next)
    x = _mm_xor_si128(fold(x, by128),
                      _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + next * 16)));
  alignas(16) std::uint8_t last[16];
  _mm_store_si128(reinterpret_cast<__m128i*>(last), x);
  return bytewise(0, last, 16);
}

// The register over `blocks` 16-byte blocks (at least four): four blocks side by side, 64 bytes a
// step, as long as four more are there.
__attribute__((target("pclmul"))) std::uint32_t folded(std::uint32_t c, const std::uint8_t* p,
                                                       std::size_t blocks) {
  auto load = [p](std::size_t i) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i * 16));
  };
  // The register so far counts as added to the first four bytes.
  __m128i x0 = _mm_xor_si128(load(0), _mm_cvtsi32_si128(int(c)));
  __m128i x1 = load(1), x2 = load(2), x3 = load(3);
  std::size_t i = 4;
  const __m128i by512 = factors<512>();
  for (; i + 4 <= blocks; i += 4) {
    x0 = _mm_xor_si128(fold(x0, by512), load(i));
    x1 = _mm_xor_si128(fold(x1, by512), load(i + 1));
    x2 = _mm_xor_si128(fold(x2, by512), load(i + 2));
    x3 = _mm_xor_si128(fold(x3, by512), load(i + 3));
  }
  const __m128i x = _mm_xor_si128(_mm_xor_si128(fold(x0, factors<384>()), fold(x1, factors<256>())),
                                  _mm_xor_si128(fold(x2, factors<128>()), x3));
  return finish(x, p, i, blocks);
}

// The same with two blocks in each of four 32-byte lanes, 128 bytes a step (at least eight
// blocks): one instruction makes the products of both, at the rate of one 16-byte product.
#define SMS_WIDE_CLMUL __attribute__((target("avx2,vpclmulqdq,pclmul")))

template <int Bits> SMS_WIDE_CLMUL inline __m256i wideFactors() {
  return _mm256_broadcastsi128_si256(factors<Bits>());
}

SMS_WIDE_CLMUL inline __m256i fold(__m256i lanes, __m256i by) {
  return _mm256_xor_si256(_mm256_clmulepi64_epi128(lanes, by, 0x00),
                          _mm256_clmulepi64_epi128(lanes, by, 0x11));
}

SMS_WIDE_CLMUL std::uint32_t foldedWide(std::uint32_t c, const std::uint8_t* p,
                                        std::size_t blocks) {
#define SMS_LANE(i) _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + (i)*32))
  __m256i x0 = _mm256_xor_si256(SMS_LANE(0), _mm256_zextsi128_si256(_mm_cvtsi32_si128(int(c))));
  __m256i x1 = SMS_LANE(1), x2 = SMS_LANE(2), x3 = SMS_LANE(3);
  const std::size_t lanes = blocks / 2;
  std::size_t i = 4;
  const __m256i by1024 = wideFactors<1024>();
  for (; i + 4 <= lanes; i += 4) {
    x0 = _mm256_xor_si256(fold(x0, by1024), SMS_LANE(i));
    x1 = _mm256_xor_si256(fold(x1, by1024), SMS_LANE(i + 1));
    x2 = _mm256_xor_si256(fold(x2, by1024), SMS_LANE(i + 2));
    x3 = _mm256_xor_si256(fold(x3, by1024), SMS_LANE(i + 3));
  }
#undef SMS_LANE
  const __m256i y =
      _mm256_xor_si256(_mm256_xor_si256(fold(x0, wideFactors<768>()), fold(x1, wideFactors<512>())),
                       _mm256_xor_si256(fold(x2, wideFactors<256>()), x3));
  const __m128i x = _mm_xor_si128(fold(_mm256_castsi256_si128(y), factors<128>()),
                                  _mm256_extracti128_si256(y, 1));
  return finish(x, p, i * 2, blocks);
}

bool wideFolds() {
  static const bool wide = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("vpclmulqdq") &&
                           __builtin_cpu_supports("pclmul");
  return wide;
}

#endif

} // namespace

bool crc32Folds() {
#if defined(__x86_64__) || defined(__i386__)
  static const bool folds = __builtin_cpu_supports("pclmul");
  return folds;
#else
  return false;
#endif
}

std::uint32_t updateCrc32(std::uint32_t crc, const std::uint8_t* data, std::size_t count) {
  std::uint32_t c = ~crc;
#if defined(__x86_64__) || defined(__i386__)
  // The wide form takes runs of 256 bytes and more; shorter ones fold 16 bytes a lane.
  if (count >= 64 && crc32Folds()) {
    const std::size_t blocks = count / 16;
    c = count >= 256 && wideFolds() ? foldedWide(c, data, blocks) : folded(c, data, blocks);
    data += blocks * 16;
    count -= blocks * 16;
  }
#endif
  return ~bytewise(c, data, count);
}

} // namespace imaging
