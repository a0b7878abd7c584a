#include "imaging/codecs/inflate.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#endif

namespace imaging {
namespace {

constexpr std::uint16_t kLengthBase[32] = {3,  4,   5,   6,   7,   8,   9,   10, 11, 13, 15,
                                           17, 19,  23,  27,  31,  35,  43,  51, 59, 67, 83,
                                           99, 115, 131, 163, 195, 227, 258, 0,  0,  0};
constexpr std::uint8_t kLengthExtra[32] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2,
                                           3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0, 0, 0, 0};
constexpr std::uint32_t kDistanceBase[32] = {1,    2,    3,    4,     5,     7,     9,     13,
                                             17,   25,   33,   49,    65,    97,    129,   193,
                                             257,  385,  513,  769,   1025,  1537,  2049,  3073,
                                             4097, 6145, 8193, 12289, 16385, 24577, 32769, 49153};
constexpr std::uint8_t kDistanceExtra[32] = {0,  0,  0,  0,  1,  1,  2,  2,  3,  3, 4,
                                             4,  5,  5,  6,  6,  7,  7,  8,  8,  9, 9,
                                             10, 10, 11, 11, 12, 12, 13, 13, 14, 14};
constexpr std::uint8_t kCodeLengthOrder[19] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                               11, 4,  12, 3, 13, 2, 14, 1, 15};

// A packed table entry: bits 0-4 the bits it takes from the input, its code and the extra bits
// that follow (in a sub-table pointer: the sub-table's index bits), bits 8-11 the length of the
// code alone, bits 12-15 its kind, bits 16-31 the value (a literal, a length or distance base, a
// plain symbol, or a sub-table's offset). One look-up gives a length or distance whole, its base
// and the bits to add, and one shift takes it from the bit buffer. A length or distance has no
// kind bit set, so bits 8-15 are the length of its code as they stand.
constexpr std::uint32_t kLiteral = 1u << 12; // also every plain symbol
constexpr std::uint32_t kEndOfBlock = 2u << 12;
constexpr std::uint32_t kSubTable = 4u << 12;
constexpr std::uint32_t kInvalid = 8u << 12; // a bit pattern that begins no code, or a symbol
                                             // that stands for nothing

constexpr int entryBits(std::uint32_t e) {
  return int(e & 31);
}
constexpr int codeBits(std::uint32_t e) {
  return int(e >> 8 & 15);
}
constexpr int extraBits(std::uint32_t e) {
  return entryBits(e) - codeBits(e);
}

constexpr int rootBitsFor(DeflateDecoder::SymbolKind kind) {
  switch (kind) {
  case DeflateDecoder::SymbolKind::literalLength:
    return 10;
  case DeflateDecoder::SymbolKind::distance:
    return 8;
  default:
    return 7; // code-length codes are never longer
  }
}

std::uint32_t packedEntry(DeflateDecoder::SymbolKind kind, int symbol, int length) {
  const std::uint32_t code = std::uint32_t(length) << 8 | std::uint32_t(length);
  switch (kind) {
  case DeflateDecoder::SymbolKind::literalLength:
    if (symbol < 256)
      return kLiteral | code | std::uint32_t(symbol) << 16;
    if (symbol == 256)
      return kEndOfBlock | code;
    if (symbol > 285)
      return kInvalid; // 286 and 287 have codes in the fixed code but stand for nothing
    return (code + kLengthExtra[symbol - 257]) | std::uint32_t(kLengthBase[symbol - 257]) << 16;
  case DeflateDecoder::SymbolKind::distance:
    return (code + kDistanceExtra[symbol]) | kDistanceBase[symbol] << 16;
  default:
    return kLiteral | code | std::uint32_t(symbol) << 16;
  }
}

constexpr std::uint64_t lowBits(int n) {
  return (std::uint64_t(1) << n) - 1;
}

// The entry for the bits at the bottom of the buffer, through a sub-table when the code is long.
inline std::uint32_t tableEntry(const std::uint32_t* entries, int rootBits, std::uint64_t bits) {
  std::uint32_t e = entries[bits & lowBits(rootBits)];
  if (e & kSubTable)
    e = entries[(e >> 16) + ((bits >> rootBits) & lowBits(int(e & 15)))];
  return e;
}

constexpr int kLiteralRoot = rootBitsFor(DeflateDecoder::SymbolKind::literalLength);
constexpr int kDistanceRoot = rootBitsFor(DeflateDecoder::SymbolKind::distance);

inline std::uint64_t load64(const std::uint8_t* p) {
  std::uint64_t v;
  std::memcpy(&v, p, 8);
  return v; // little-endian hosts only, as every target of this program
}

inline void store64(std::uint8_t* p, std::uint64_t v) {
  std::memcpy(p, &v, 8);
}

// A pattern of 1-7 bytes spread over a word: times this, one copy lands at every multiple of its
// length.
constexpr std::uint64_t kRepeat[8] = {0,
                                      0x0101010101010101u,
                                      0x0001000100010001u,
                                      0x0001000001000001u,
                                      0x0000000100000001u,
                                      0x0000010000000001u,
                                      0x0001000000000001u,
                                      0x0100000000000001u};
// The step between the word stores of such a pattern: its largest multiple that fits a word.
constexpr std::uint8_t kRepeatStep[8] = {0, 8, 8, 6, 8, 5, 6, 7};

// A match whose source begins distance bytes back, by stores of 32 bytes for every match and
// more for a long one, the last of which may write up to 29 bytes past the match: most matches
// take one branch on their distance and none on their length. A distance of 8 or more copies
// words (16 bytes at a time past the first 32 when the distance allows); a shorter one repeats
// its pattern, spread over a word once and stored at steps of whole patterns.
inline void copyWithin(std::uint8_t* dst, std::uint32_t distance, std::uint32_t length) {
  std::uint8_t* const end = dst + length;
  const std::uint8_t* src = dst - distance;
  if (distance >= 8) {
    for (int i = 0; i < 32; i += 8)
      store64(dst + i, load64(src + i));
    if (length <= 32)
      return;
    dst += 32;
    src += 32;
    if (distance >= 16) {
      for (; dst < end; dst += 16, src += 16)
        std::memcpy(dst, src, 16);
      return;
    }
    for (; dst < end; dst += 8, src += 8)
      store64(dst, load64(src));
    return;
  }
  const std::uint64_t pattern = (load64(src) & lowBits(int(distance) * 8)) * kRepeat[distance];
  const std::size_t step = kRepeatStep[distance];
  for (int i = 0; i < 4; ++i)
    store64(dst + i * step, pattern);
  for (dst += 4 * step; dst < end; dst += step)
    store64(dst, pattern);
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// Per distance below 16, the byte of its pattern at each of 32 places (its place modulo the
// distance), and the step between stores of 32 such bytes: its largest multiple up to 32.
struct PeriodTables {
  alignas(32) std::uint8_t index[16][32];
  std::uint8_t step[16];
  constexpr PeriodTables() : index(), step() {
    for (int d = 1; d < 16; ++d) {
      for (int i = 0; i < 32; ++i)
        index[d][i] = std::uint8_t(i % d);
      step[d] = std::uint8_t(32 - 32 % d);
    }
  }
};
constexpr PeriodTables kPeriod;

// The same match where 32-byte registers and byte shuffles are at hand: a distance below 16 as
// its pattern shuffled into a register once (from the 16 bytes at the source, of which only the
// pattern is used) and stored at steps of whole patterns, so a long run of a short pattern (a
// flat area of a picture) takes a store per 22-32 bytes instead of one per 5-8. Longer distances
// copy as above: whole registers there were slower on inputs of short matches from a few dozen
// bytes back. The last store may write up to 31 bytes past the match.
__attribute__((target("bmi2,avx2"))) inline void
copyWithinWide(std::uint8_t* dst, std::uint32_t distance, std::uint32_t length) {
  if (distance >= 16) {
    copyWithin(dst, distance, length);
    return;
  }
  std::uint8_t* const end = dst + length;
  const __m256i bytes = _mm256_broadcastsi128_si256(
      _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst - distance)));
  const __m256i pattern = _mm256_shuffle_epi8(
      bytes, _mm256_load_si256(reinterpret_cast<const __m256i*>(kPeriod.index[distance])));
  const std::size_t step = kPeriod.step[distance];
  do {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst), pattern);
    dst += step;
  } while (dst < end);
}
#endif

// Output room past a match that the word copies may write (and clear again).
constexpr std::int64_t kSpill = 32;
// Literals the fast loop decodes from one refill of the bit buffer.
constexpr std::int64_t kLiteralsPerRefill = 3;
// The most bits a distance takes: a 15-bit code and 14 extra bits.
constexpr int kLongestDistance = 29;
// Output room a symbol of the fast loop may need: the longest match plus the spill.
constexpr std::int64_t kOutMargin = 258 + kSpill;
// Input the fast loop keeps ahead of it, so that its word loads (up to two after its bounds check,
// three for a long Deflate64 length, each at most 7 bytes past the one before) never reach the
// end.
constexpr std::size_t kInMargin = 16;
constexpr std::size_t kInMargin64 = 24;
// Streaming: the history that distances reach (up to 65536 with symbols 30 and 31), and the
// decoded bytes gathered behind it before they are handed on.
constexpr std::int32_t kHistory = 1 << 16;
constexpr std::int32_t kWindowBytes = kHistory + (3 << 16);

// The window's history moved to its start: n bytes (a multiple of 64) from src down to dst below
// it, by 16-byte blocks, each group loaded before it is stored. The C library's memmove takes
// `rep movsb` for a move this large, and on AMD Zen processors that runs about fifteen times
// slower when the source lies 1-31 bytes short of a multiple of 4 KB past the destination: where
// the slide's source nearly always lies, as the window is slid when the decoder stops within a
// match's margin of its end.
inline void moveHistoryDown(std::uint8_t* dst, const std::uint8_t* src, std::size_t n) {
#if defined(__SSE2__)
  for (std::size_t i = 0; i < n; i += 64) {
    const auto* from = reinterpret_cast<const __m128i*>(src + i);
    auto* to = reinterpret_cast<__m128i*>(dst + i);
    const __m128i a = _mm_loadu_si128(from), b = _mm_loadu_si128(from + 1),
                  c = _mm_loadu_si128(from + 2), d = _mm_loadu_si128(from + 3);
    _mm_storeu_si128(to, a);
    _mm_storeu_si128(to + 1, b);
    _mm_storeu_si128(to + 2, c);
    _mm_storeu_si128(to + 3, d);
  }
#else
  std::memmove(dst, src, n);
#endif
}

std::atomic<bool> plainLoopForTests{false};

} // namespace

void setInflatePlainLoopForTests(bool plain) {
  plainLoopForTests.store(plain, std::memory_order_relaxed);
}

std::uint32_t DeflateDecoder::ReverseBits(std::uint32_t value, int n) {
  if (n == 0)
    return 0;
  // The 32 bits reversed by halves, then only the low n kept.
  value = (value >> 1 & 0x55555555u) | (value & 0x55555555u) << 1;
  value = (value >> 2 & 0x33333333u) | (value & 0x33333333u) << 2;
  value = (value >> 4 & 0x0F0F0F0Fu) | (value & 0x0F0F0F0Fu) << 4;
  value = __builtin_bswap32(value);
  return value >> (32 - n);
}

DeflateDecoder::Entry DeflateDecoder::HuffmanTable::lookup(std::uint32_t bits) const {
  if (capacity == 0)
    return {0, 0};
  const std::uint32_t e = tableEntry(entries.get(), rootBits, bits);
  return (e & kInvalid) ? Entry{0, 0} : Entry{codeBits(e), int(e >> 16)};
}

int DeflateDecoder::BuildHuffmanTable(HuffmanTable& table, const std::uint8_t* lengths,
                                      int lastSymbol, int& longest, int& shortest,
                                      SymbolKind kind) {
  int count[16] = {};
  for (int s = 0; s <= lastSymbol; ++s)
    ++count[lengths[s]];
  shortest = 16;
  longest = 0;
  for (int l = 1; l < 16; ++l)
    if (count[l]) {
      longest = l;
      shortest = std::min(shortest, l);
    }
  int left = 1;
  for (int l = 1; l <= longest; ++l) {
    left = left * 2 - count[l];
    if (left < 0)
      return left; // over-subscribed
  }
  // Literal/length and distance tables always have their full root, so that the fast loop's
  // look-ups take a fixed number of bits; a shorter code fills it by repeats.
  const int root =
      kind == SymbolKind::plain ? std::min(rootBitsFor(kind), longest) : rootBitsFor(kind);
  table.rootBits = root;
  table.longest = longest;
  // The symbols in the order of their codes: by length, then by value.
  int start[17] = {};
  for (int l = 1; l < 16; ++l)
    start[l + 1] = start[l] + count[l];
  std::uint16_t sorted[288];
  {
    int at[16];
    std::copy(start, start + 16, at);
    for (int s = 0; s <= lastSymbol; ++s)
      if (lengths[s])
        sorted[at[lengths[s]]++] = std::uint16_t(s);
  }
  // Codes longer than the root: their reversed codes, and per root pattern the longest code
  // behind it, which sizes its sub-table.
  const int firstLong = start[root + 1], codes = start[longest + 1];
  std::uint16_t longReversed[288];
  std::uint8_t subLongest[1 << 10];
  std::uint32_t subOffset[1 << 10];
  std::size_t total = std::size_t(1) << root;
  if (longest > root) {
    std::uint32_t next[16] = {};
    std::uint32_t code = 0;
    for (int l = 1; l <= longest; ++l) {
      code = (code + std::uint32_t(l > 1 ? count[l - 1] : 0)) << 1;
      next[l] = code;
    }
    std::memset(subLongest, 0, std::size_t(1) << root);
    for (int i = firstLong; i < codes; ++i) {
      const int l = lengths[sorted[i]];
      longReversed[i] = std::uint16_t(ReverseBits(next[l]++, l));
      std::uint8_t& sub = subLongest[longReversed[i] & lowBits(root)];
      sub = std::max(sub, std::uint8_t(l));
    }
    // Sub-tables follow the root, each as wide as its longest code needs.
    for (std::size_t p = 0; p < (std::size_t(1) << root); ++p)
      if (subLongest[p]) {
        subOffset[p] = std::uint32_t(total);
        total += std::size_t(1) << (subLongest[p] - root);
      }
  }
  // A complete code writes every entry; an incomplete one is laid out too, its missing patterns
  // marked so that they fail when decoded. The table keeps its memory from one block to the next.
  if (table.capacity < total) {
    table.entries = std::make_unique_for_overwrite<std::uint32_t[]>(total);
    table.capacity = total;
  }
  std::uint32_t* entries = table.entries.get();
  if (left != 0)
    std::fill_n(entries, total, kInvalid);
  // The root, one code length at a time: the codes of length l go into a table of 2^l entries at
  // their reversed codes, which is then doubled for the next length, so that each entry of a
  // shorter code appears at every pattern that begins with it.
  std::uint32_t reversed = 0; // the next code, bits reversed
  for (int l = 1, i = 0; l <= root; ++l) {
    const std::uint32_t all = std::uint32_t(lowBits(l));
    for (int k = 0; k < count[l]; ++k, ++i) {
      entries[reversed] = packedEntry(kind, sorted[i], l);
      if (reversed == all)
        break; // the code is complete
      // Adding one to the code: its highest clear bit set and the bits above it cleared.
      const std::uint32_t bit = 1u << (31 - __builtin_clz(reversed ^ all));
      reversed = (reversed & (bit - 1)) | bit;
    }
    if (l < root)
      std::memcpy(entries + (std::size_t(1) << l), entries, sizeof(std::uint32_t) << l);
  }
  for (int i = firstLong; i < codes; ++i) {
    const int l = lengths[sorted[i]];
    const std::size_t prefix = longReversed[i] & lowBits(root);
    const int subBits = subLongest[prefix] - root;
    entries[prefix] = kSubTable | std::uint32_t(subBits) | subOffset[prefix] << 16;
    const std::uint32_t entry = packedEntry(kind, sorted[i], l);
    for (std::size_t at = longReversed[i] >> root; at < (std::size_t(1) << subBits);
         at += std::size_t(1) << (l - root))
      entries[subOffset[prefix] + at] = entry;
  }
  return left;
}

void DeflateDecoder::InitInflateTables() {
  outPos_ = 0;
  outBase_ = 0;
  flushed_ = 0;
  piece_ = 0;
  inBase_ = 0;
  in_ = pieces_.empty() ? std::span<const std::uint8_t>() : pieces_[0];
  inTotal_ = 0;
  for (const auto& piece : pieces_)
    inTotal_ += piece.size();
  seekInput(2); // past the zlib header, not examined
  bitBuffer_ = 0;
  bitCount_ = 0;
  readAhead_ = 16;
  done_ = false;
  activeLit_ = activeDist_ = nullptr;
}

void DeflateDecoder::NeedBits(int n) {
  if (n == 0)
    return;
  readAhead_ = std::max(readAhead_, bitsConsumed() + std::uint64_t(n));
  while (bitCount_ < n && moreInput()) {
    bitBuffer_ |= std::uint64_t(in_[inPos_++]) << bitCount_;
    bitCount_ += 8;
  }
}

bool DeflateDecoder::moreInput() {
  while (inPos_ >= in_.size()) {
    if (piece_ + 1 >= pieces_.size())
      return false;
    inBase_ += in_.size();
    in_ = pieces_[++piece_];
    inPos_ = 0;
  }
  return true;
}

// To a position of the joined input; one past the end (or beyond) leaves no byte to read.
void DeflateDecoder::seekInput(std::uint64_t position) {
  while (piece_ > 0 && position < inBase_) {
    in_ = pieces_[--piece_];
    inBase_ -= in_.size();
  }
  while (position > inBase_ + in_.size() && piece_ + 1 < pieces_.size()) {
    inBase_ += in_.size();
    in_ = pieces_[++piece_];
  }
  inPos_ = std::size_t(std::min<std::uint64_t>(position - inBase_, in_.size()));
}

std::uint8_t DeflateDecoder::nextByte() {
  if (!moreInput())
    throw Failure{};
  return in_[inPos_++];
}

void DeflateDecoder::makeRoom() {
  if (outBase_ + outPos_ >= outLimit_)
    throw Failure{}; // past the end of the output
  if (std::size_t(outPos_) >= out_.size())
    slideWindow();
}

// Hands the new bytes on and keeps the reachable history at the window's start.
void DeflateDecoder::slideWindow() {
  flushOutput();
  const std::int32_t drop = outPos_ - kHistory;
  moveHistoryDown(out_.data(), out_.data() + drop, std::size_t(kHistory));
  outBase_ += drop;
  outPos_ = kHistory;
  flushed_ = kHistory;
}

void DeflateDecoder::flushOutput() {
  if (!sink_ || outPos_ <= flushed_)
    return;
  if (!sink_->take(
          std::span<const std::uint8_t>(out_.data() + flushed_, std::size_t(outPos_ - flushed_))))
    throw Failure{};
  flushed_ = outPos_;
}

std::uint32_t DeflateDecoder::GetBits(int n) {
  if (n == 0)
    return 0;
  while (bitCount_ < n) {
    bitBuffer_ |= std::uint64_t(nextByte()) << bitCount_; // fails where the stream ends
    bitCount_ += 8;
  }
  readAhead_ = std::max(readAhead_, bitsConsumed() + std::uint64_t(n));
  const auto v = std::uint32_t(bitBuffer_ & lowBits(n));
  DropBits(n);
  return v;
}

void DeflateDecoder::DropBits(int n) {
  bitBuffer_ >>= n;
  bitCount_ -= n;
}

std::uint32_t DeflateDecoder::decodeEntry(const HuffmanTable& t) {
  NeedBits(t.longest);
  const std::uint32_t e = tableEntry(t.entries.get(), t.rootBits, bitBuffer_);
  // No code for these bits, or one that needs bits past the end of the stream.
  if ((e & kInvalid) || codeBits(e) > bitCount_)
    throw Failure{};
  DropBits(codeBits(e));
  return e;
}

bool DeflateDecoder::storedBlock() {
  // The header must fit before the bit buffer's whole bytes go back to the input; "before" is
  // where a byte-at-a-time reader would stand.
  const std::uint64_t readerPos = (readAhead_ + 7) / 8;
  if (std::int64_t(readerPos) + 4 > std::int64_t(inTotal_) - 1)
    return false;
  std::uint64_t pos = (bitsConsumed() + 7) / 8;
  bitBuffer_ = 0;
  bitCount_ = 0;
  if (pos + 4 > inTotal_)
    return false;
  seekInput(pos);
  std::uint8_t header[4];
  for (std::uint8_t& byte : header)
    byte = nextByte();
  const std::uint32_t len = header[0] | (std::uint32_t(header[1]) << 8);
  const std::uint32_t nlen = header[2] | (std::uint32_t(header[3]) << 8);
  pos += 4;
  if (len != (nlen ^ 0xFFFFu))
    return false;
  if (pos + len > inTotal_)
    return false;
  const std::int64_t at = outBase_ + outPos_;
  if (at + len > expected_ || at + len > outLimit_)
    return false;
  for (std::uint32_t left = len; left;) {
    moreInput();
    makeRoom();
    const std::size_t n =
        std::min({std::size_t(left), in_.size() - inPos_, out_.size() - std::size_t(outPos_)});
    std::memcpy(out_.data() + outPos_, in_.data() + inPos_, n);
    inPos_ += n;
    outPos_ += std::int32_t(n);
    left -= std::uint32_t(n);
  }
  readAhead_ = (pos + len) * 8;
  return true;
}

// Byte by byte, so that an overlapping copy repeats its pattern, with every check of the edges:
// the checks are made at a byte, and the bytes up to the next edge follow without them.
void DeflateDecoder::copyMatch(std::uint32_t length, std::uint32_t distance) {
  for (std::uint32_t i = 0; i < length;) {
    if (outPos_ > expected_) {
      outPos_ = expected_;
      done_ = true;
      return;
    }
    if (distance > outBase_ + outPos_)
      throw Failure{};
    makeRoom();
    const std::int64_t run =
        std::min({std::int64_t(length - i), std::int64_t(expected_) + 1 - outPos_,
                  outLimit_ - outBase_ - outPos_, std::int64_t(out_.size()) - outPos_});
    std::uint8_t* dst = out_.data() + outPos_;
    for (std::int64_t k = 0; k < run; ++k)
      dst[k] = dst[k - std::ptrdiff_t(distance)];
    outPos_ += std::int32_t(run);
    i += std::uint32_t(run);
  }
}

template <bool deflate64, bool bmi2>
[[gnu::always_inline]] inline DeflateDecoder::FastExit DeflateDecoder::fastLoopBody() {
  const std::size_t inSize = in_.size();
  // A literal needs its byte and the scratch word cleared past it; a match is checked on its own
  // against the same room, the output limit and the expected size (where copies stop).
  const std::int64_t room = std::int64_t(out_.size()) - kSpill;
  const std::int64_t litLimit = std::min(room, outLimit_ - outBase_);
  const std::int64_t matchLimit = std::min(litLimit, std::int64_t(expected_) + 1 - outBase_);
  const std::size_t inMargin = deflate64 ? kInMargin64 : kInMargin;
  if (inSize < inMargin || inPos_ > inSize - inMargin || outPos_ > litLimit - kLiteralsPerRefill)
    return FastExit::nearEdge;
  const std::uint8_t* ip = in_.data() + inPos_;
  const std::uint8_t* const ipLimit = in_.data() + (inSize - inMargin);
  std::uint8_t* const out = out_.data();
  std::uint8_t* op = out + outPos_;
  std::uint8_t* const opLimit = out + (litLimit - kLiteralsPerRefill);
  const std::uint32_t* const lit = activeLit_->entries.get();
  const std::uint32_t* const dist = activeDist_->entries.get();
  std::uint64_t buf = bitBuffer_;
  // The bit count is its low 6 bits: whole entries are subtracted from it, each taking the bits
  // of its low byte, and what borrows into the upper bits is never looked at.
  auto count = std::uint32_t(bitCount_);
  bool spilled = false; // word copies wrote scratch bytes past op
  FastExit exit = FastExit::nearEdge;
  bool failed = false;
  // The bits of an entry: its code, with the extra bits of a length or distance.
  auto consume = [&](std::uint32_t e) __attribute__((always_inline)) {
    buf >>= e & 63;
    count -= e;
  };
  // Whole bytes into the buffer up to 56 or more bits, by one word load.
  auto refill = [&]() __attribute__((always_inline)) {
    buf |= load64(ip) << (count & 63);
    ip += ((count & 63) ^ 63) >> 3;
    count |= 56;
  };
  // A length or distance, before its bits are consumed: its base plus the extra bits that follow
  // its code.
  auto value = [&](std::uint32_t e) __attribute__((always_inline)) {
    std::uint64_t bits;
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    // One instruction, which reads only the low byte of its index; an assembly statement, since
    // the intrinsic is refused outside functions built for BMI2.
    if constexpr (bmi2)
      asm("bzhi %2, %1, %0" : "=r"(bits) : "r"(buf), "r"(std::uint64_t(e)));
    else
#endif
      bits = buf & lowBits(entryBits(e));
    return (e >> 16) + std::uint32_t(bits >> ((e >> 8) & 63));
  };
  auto saveState = [&] {
    bitBuffer_ = buf;
    bitCount_ = int(count & 63);
    inPos_ = std::size_t(ip - in_.data());
    outPos_ = std::int32_t(op - out);
    // Scratch bytes past the position are cleared, so that bytes never decoded read as zero.
    if (spilled)
      std::memset(op, 0, kSpill);
  };
  // The next symbol's root entry is looked up before the refill that follows the symbol before
  // it (the refill only adds bits above those it looks at), so that the table load overlaps the
  // refill and a match's stores. At the top of the loop the buffer holds 56 bits or more and e is
  // the root entry of its lowest bits.
  auto rootEntry = [&]() __attribute__((always_inline)) {
    return lit[buf & lowBits(kLiteralRoot)];
  };
  refill();
  std::uint32_t e = rootEntry();
  while (ip <= ipLimit && op <= opLimit) {
    if (e & kLiteral) {
      // Three literals of the root (10 bits at most each) leave 26 bits, enough for the next
      // look-up; two leave 36, enough for a long code with its sub-table, or a length (20 bits)
      // and the root of a distance.
      consume(e);
      op[0] = std::uint8_t(e >> 16);
      e = rootEntry();
      if (!(e & kLiteral)) {
        op += 1;
      } else {
        consume(e);
        op[1] = std::uint8_t(e >> 16);
        e = rootEntry();
        if (e & kLiteral) {
          consume(e);
          op[2] = std::uint8_t(e >> 16);
          op += 3;
          e = rootEntry();
          refill();
          continue;
        }
        op += 2;
      }
    }
    if (e & (kSubTable | kEndOfBlock | kInvalid)) {
      if (e & kSubTable) {
        e = lit[(e >> 16) + ((buf >> kLiteralRoot) & lowBits(int(e & 15)))];
        if (e & kLiteral) {
          consume(e);
          *op++ = std::uint8_t(e >> 16);
          e = rootEntry();
          refill();
          continue;
        }
      }
      if (e & kEndOfBlock) {
        consume(e);
        exit = FastExit::endOfBlock;
        break;
      }
      if (e & kInvalid) {
        failed = true;
        break;
      }
    }
    std::uint32_t length = value(e);
    consume(e);
    if (deflate64 && length == 258) {
      refill();
      length = std::uint32_t(buf & 0xFFFF) + 3;
      buf >>= 16;
      count -= 16;
    }
    // The distance's root entry first, then a refill for its longest form (29 bits).
    std::uint32_t d = dist[buf & lowBits(kDistanceRoot)];
    refill();
    if (d & kSubTable)
      d = dist[(d >> 16) + ((buf >> kDistanceRoot) & lowBits(int(d & 15)))];
    if (d & kInvalid) {
      failed = true;
      break;
    }
    const std::uint32_t distance = value(d);
    consume(d);
    if (distance > std::size_t(op - out)) {
      failed = true;
      break;
    }
    e = rootEntry();
    refill();
    if ((op - out) + std::int64_t(length) > matchLimit) {
      // A match near an edge (or a long Deflate64 run): the checked copy decides.
      saveState();
      copyMatch(length, distance);
      if (done_)
        return FastExit::endOfBlock;
      return FastExit::nearEdge;
    }
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    if constexpr (bmi2)
      copyWithinWide(op, distance, length);
    else
#endif
      copyWithin(op, distance, length);
    spilled = true;
    op += length;
  }
  saveState();
  if (failed)
    throw Failure{};
  return exit;
}

// Every processor with BMI2 shifts by a register and extracts low bits in one instruction each,
// without tying the count to one register, and those with AVX2 as well store 32 bytes at once
// and shuffle bytes within a register: the fast loop is built for both as well, and chosen at
// run time.
DeflateDecoder::FastExit DeflateDecoder::fastLoop() {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
  static const bool bmi2Avx2 = __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("avx2");
  if (bmi2Avx2 && !deflate64_ && !plainLoopForTests.load(std::memory_order_relaxed))
    return fastLoopBmi2();
#endif
  return deflate64_ ? fastLoopBody<true, false>() : fastLoopPlain();
}

DeflateDecoder::FastExit DeflateDecoder::fastLoopPlain() {
  return fastLoopBody<false, false>();
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
__attribute__((target("bmi2,avx2"))) DeflateDecoder::FastExit DeflateDecoder::fastLoopBmi2() {
  return fastLoopBody<false, true>();
}
#endif

// Near the end of an input piece with more after it, the fast loop runs over a copy of the piece's
// last bytes and the next ones, and the input moves on to where it stopped: symbols across a
// boundary need not go one by one through the checked loop. True when it decoded anything.
bool DeflateDecoder::fastLoopAcrossPieces(FastExit& exit) {
  if (piece_ + 1 >= pieces_.size() || in_.size() - inPos_ >= kInMargin64)
    return false; // the last piece, or the fast loop stopped for the output
  const std::size_t start = inBase_ + inPos_;
  std::size_t n = 0;
  for (std::size_t p = piece_, from = inPos_; p < pieces_.size() && n < sizeof bridge_;
       ++p, from = 0) {
    const std::span<const std::uint8_t> piece = pieces_[p];
    const std::size_t k = std::min(piece.size() - from, sizeof bridge_ - n);
    std::memcpy(bridge_ + n, piece.data() + from, k);
    n += k;
  }
  const std::uint64_t before = bitsConsumed();
  const std::span<const std::uint8_t> piece = in_;
  const std::size_t pieceBase = inBase_;
  in_ = std::span<const std::uint8_t>(bridge_, n);
  inBase_ = start;
  inPos_ = 0;
  exit = fastLoop();
  const std::size_t stop = inBase_ + inPos_;
  in_ = piece;
  inBase_ = pieceBase;
  seekInput(stop);
  return bitsConsumed() != before;
}

void DeflateDecoder::decodeBlock() {
  for (;;) {
    // A streaming window near its end moves on first, so the fast loop has room.
    if (sink_ && std::size_t(outPos_) + kOutMargin > out_.size())
      slideWindow();
    FastExit exit = fastLoop();
    if (exit == FastExit::endOfBlock || done_)
      return;
    if (fastLoopAcrossPieces(exit)) {
      if (exit == FastExit::endOfBlock || done_)
        return;
      continue;
    }
    // Near an edge of input or output: one symbol with every check.
    const std::uint32_t e = decodeEntry(*activeLit_);
    if (e & kLiteral) {
      makeRoom();
      out_[std::size_t(outPos_++)] = std::uint8_t(e >> 16);
      continue;
    }
    if (e & kEndOfBlock)
      return;
    std::uint32_t length = (e >> 16) + GetBits(extraBits(e));
    if (deflate64_ && length == 258)
      length = GetBits(16) + 3;
    const std::uint32_t d = decodeEntry(*activeDist_);
    const std::uint32_t distance = (d >> 16) + GetBits(extraBits(d));
    copyMatch(length, distance);
    if (done_)
      return;
  }
}

// The fixed codes are the same for every stream: built once, on first use.
void DeflateDecoder::BuildFixedTables() {
  static const struct Fixed {
    HuffmanTable lit, dist;
    Fixed() {
      std::uint8_t lengths[288];
      std::fill(lengths, lengths + 144, 8);
      std::fill(lengths + 144, lengths + 256, 9);
      std::fill(lengths + 256, lengths + 280, 7);
      std::fill(lengths + 280, lengths + 288, 8);
      int shortest = 0, longest = 0;
      BuildHuffmanTable(lit, lengths, 287, longest, shortest, SymbolKind::literalLength);
      std::uint8_t distances[32];
      std::fill(distances, distances + 32, 5);
      BuildHuffmanTable(dist, distances, 31, longest, shortest, SymbolKind::distance);
    }
  } fixed; // both codes are complete
  activeLit_ = &fixed.lit;
  activeDist_ = &fixed.dist;
}

int DeflateDecoder::BuildDynamicTables() {
  const int hlit = int(GetBits(5)) + 257;
  const int hdist = int(GetBits(5)) + 1;
  const int hclen = int(GetBits(4)) + 4;
  std::uint8_t codeLengths[19] = {};
  for (int i = 0; i < hclen; ++i)
    codeLengths[kCodeLengthOrder[i]] = std::uint8_t(GetBits(3));
  int shortest = 0, longest = 0;
  if (BuildHuffmanTable(lengthCode_, codeLengths, 18, longest, shortest) != 0)
    return -1;
  const int total = hlit + hdist;
  std::uint8_t lengths[288 + 32 + 1] = {};
  for (int n = 0; n < total;) {
    const int symbol = int(decodeEntry(lengthCode_) >> 16);
    if (symbol < 16) {
      lengths[n++] = std::uint8_t(symbol);
      continue;
    }
    std::uint8_t value = 0;
    int repeat = 0;
    if (symbol == 16) {
      if (n == 0)
        return -5;
      value = lengths[n - 1];
      repeat = 3 + int(GetBits(2));
    } else if (symbol == 17) {
      repeat = 3 + int(GetBits(3));
    } else {
      repeat = 11 + int(GetBits(7));
    }
    if (n + repeat > total)
      return -6;
    std::fill_n(lengths + n, repeat, value);
    n += repeat;
  }
  if (BuildHuffmanTable(lit_, lengths, hlit - 1, longest, shortest, SymbolKind::literalLength) != 0)
    return -1;
  const int r =
      BuildHuffmanTable(dist_, lengths + hlit, hdist - 1, longest, shortest, SymbolKind::distance);
  activeLit_ = &lit_;
  activeDist_ = &dist_;
  // Valid streams may carry a single one-bit distance code, or none at all in a block of only
  // literals; using the missing pattern still fails when a symbol is decoded.
  const bool allowedIncomplete = r == 1 && longest <= 1;
  return allowedIncomplete ? 0 : r;
}

bool DeflateDecoder::Inflate(std::span<std::uint8_t> output, std::span<const std::uint8_t> input,
                             std::int32_t expectedSize, bool Deflate64) {
  const std::span<const std::uint8_t> pieces[1] = {input};
  pieces_ = pieces;
  out_ = output;
  outLimit_ = std::int64_t(output.size());
  sink_ = nullptr;
  expected_ = expectedSize;
  deflate64_ = Deflate64;
  return run();
}

bool DeflateDecoder::InflatePieces(std::span<const std::span<const std::uint8_t>> input,
                                   std::int64_t outputLimit, std::int32_t expectedSize,
                                   InflateSink& sink, bool Deflate64) {
  // A window that holds the whole output (with the fast loop's margin) never slides: small
  // pictures get one that size, not the full window.
  const std::int64_t limit = std::clamp<std::int64_t>(outputLimit, 0, kWindowBytes);
  const auto size = std::size_t(std::min<std::int64_t>(kWindowBytes, limit + kOutMargin));
  if (windowSize_ < size) {
    window_ = std::make_unique_for_overwrite<std::uint8_t[]>(size);
    windowSize_ = size;
  }
  pieces_ = input;
  out_ = std::span(window_.get(), windowSize_);
  outLimit_ = outputLimit;
  sink_ = &sink;
  expected_ = expectedSize;
  deflate64_ = Deflate64;
  return run();
}

bool DeflateDecoder::run() {
  InitInflateTables();
  bool ok = true;
  try {
    for (bool last = false; !last && ok && !done_;) {
      last = GetBits(1) != 0;
      switch (GetBits(2)) {
      case 0:
        ok = storedBlock();
        break;
      case 1:
        BuildFixedTables();
        decodeBlock();
        break;
      case 2:
        ok = BuildDynamicTables() == 0;
        if (ok)
          decodeBlock();
        break;
      default:
        ok = false;
        break;
      }
    }
    if (ok)
      flushOutput();
  } catch (const Failure&) {
    ok = false;
  }
  out_ = {};
  in_ = {};
  pieces_ = {};
  sink_ = nullptr;
  return ok;
}

} // namespace imaging
