/*
 * Decodes a zlib-wrapped DEFLATE stream into a caller's buffer, keeping the input position, a
 * 32-bit bit buffer and the output position as members that every helper shares. Inflate skips two
 * header bytes, then for each block reads the final flag and the type, and either copies a stored
 * block or builds fixed or dynamic Huffman tables and runs decodeBlock. Running out of input,
 * overflowing the output or meeting an unknown code throws Failure, which Inflate turns into
 * false. The table builders and storedBlock refuse by their return value instead. Symbols are
 * found by probing the table once per candidate length.
 */
#include "previous_inflate.h"

#include <algorithm>

namespace previous {
namespace {

// Indexed by length symbol minus 257. For example, symbol 265 gives index 8: base 11 plus one
// extra bit, so 11 or 12. Entries 29 to 31 are never read, because decodeBlock throws for an index
// above 28.
constexpr std::uint16_t kLengthBase[32] = {3,  4,   5,   6,   7,   8,   9,   10, 11, 13, 15,
                                           17, 19,  23,  27,  31,  35,  43,  51, 59, 67, 83,
                                           99, 115, 131, 163, 195, 227, 258, 0,  0,  0};
constexpr std::uint8_t kLengthExtra[32] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2,
                                           3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0, 0, 0, 0};
// Indexed by distance symbol; symbol 31 with its 14 extra bits all set reaches 49153 + 16383 =
// 65536.
constexpr std::uint32_t kDistanceBase[32] = {1,    2,    3,    4,     5,     7,     9,     13,
                                             17,   25,   33,   49,    65,    97,    129,   193,
                                             257,  385,  513,  769,   1025,  1537,  2049,  3073,
                                             4097, 6145, 8193, 12289, 16385, 24577, 32769, 49153};
constexpr std::uint8_t kDistanceExtra[32] = {0,  0,  0,  0,  1,  1,  2,  2,  3,  3, 4,
                                             4,  5,  5,  6,  6,  7,  7,  8,  8,  9, 9,
                                             10, 10, 11, 11, 12, 12, 13, 13, 14, 14};
// BuildDynamicTables reads only the first hclen entries of this order; the remaining code-length
// lengths stay zero.
constexpr std::uint8_t kCodeLengthOrder[19] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                               11, 4,  12, 3, 13, 2, 14, 1, 15};

// The n >= 32 branch avoids shifting a 32-bit one by 32, which is undefined.
constexpr std::uint32_t mask(int n) {
  return n >= 32 ? 0xFFFFFFFFu : (1u << n) - 1;
}

} // namespace

// Codes are defined most significant bit first but are read from the low end of bitBuffer_, so
// tables are indexed by reversed codes. For example, 0b110 with n 3 gives 0b011.
std::uint32_t DeflateDecoder::ReverseBits(std::uint32_t value, int n) {
  std::uint32_t r = 0;
  for (int i = 0; i < n; ++i, value >>= 1)
    r = (r << 1) | (value & 1);
  return r;
}

// Each code fills only its own index in a table of 2^longest entries and is not replicated, which
// is why decodeSymbol probes length by length. With no nonzero lengths, longest stays 0, left is 1
// and the table has one empty entry.
int DeflateDecoder::BuildHuffmanTable(HuffmanTable& table, const std::uint8_t* lengths,
                                      int lastSymbol, int& longest, int& shortest) {
  int count[16] = {};
  shortest = 16;
  longest = 0;
  for (int s = 0; s <= lastSymbol; ++s) {
    const int l = lengths[s];
    if (l == 0)
      continue;
    ++count[l];
    longest = std::max(longest, l);
    shortest = std::min(shortest, l);
  }
  // left counts the code patterns still free at length l. For example, lengths {1, 2, 2} give 1,
  // then 2-1 = 1, then 2-2 = 0: a complete code.
  int left = 1;
  for (int l = 1; l <= longest; ++l) {
    left = left * 2 - count[l];
    if (left < 0)
      return left; // over-subscribed
  }
  // An incomplete code is still laid out (its missing patterns decode to nothing), so that a
  // caller that may accept one can use it; every caller refuses it otherwise.
  table.lengths.assign(std::size_t(1) << longest, 0);
  table.symbols.assign(std::size_t(1) << longest, 0);
  std::uint32_t next[16] = {};
  std::uint32_t code = 0;
  for (int l = 1; l <= longest; ++l) {
    // Canonical first code of each length. For one 1-bit and two 2-bit codes: next[1] = 0 and
    // next[2] = (0+1)<<1 = 2, so the 2-bit codes are 10 and 11.
    code = (code + std::uint32_t(l > 1 ? count[l - 1] : 0)) << 1;
    next[l] = code;
  }
  for (int s = 0; s <= lastSymbol; ++s) {
    const int l = lengths[s];
    if (l == 0)
      continue;
    const std::uint32_t index = ReverseBits(next[l]++, l);
    table.lengths[index] = std::uint8_t(l);
    table.symbols[index] = std::uint16_t(s);
  }
  return left;
}

// fixedLit_ and fixedDist_ are not reset here; Inflate clears them when it finishes.
void DeflateDecoder::InitInflateTables() {
  lit_ = HuffmanTable{};
  dist_ = HuffmanTable{};
  outPos_ = 0;
  inPos_ = 0;
  bitBuffer_ = 0;
  bitCount_ = 0;
  done_ = false;
}

// Stops quietly at the end of input, so bitCount_ may stay below n and a short code in the last
// bits can still match. Bytes are added only while bitCount_ < n, so for n up to 16 the buffer
// never holds more than 23 bits.
void DeflateDecoder::NeedBits(int n) {
  while (bitCount_ < n && inPos_ < in_.size()) {
    bitBuffer_ |= std::uint32_t(in_[inPos_++]) << bitCount_;
    bitCount_ += 8;
  }
}

// n reaches 16 only for the Deflate64 length; unlike NeedBits, this throws when the bits are not
// there.
std::uint32_t DeflateDecoder::GetBits(int n) {
  if (n == 0)
    return 0;
  while (bitCount_ < n) {
    if (inPos_ >= in_.size())
      throw Failure{}; // the stream ends here
    bitBuffer_ |= std::uint32_t(in_[inPos_++]) << bitCount_;
    bitCount_ += 8;
  }
  const std::uint32_t v = bitBuffer_ & mask(n);
  DropBits(n);
  return v;
}

void DeflateDecoder::DropBits(int n) {
  bitBuffer_ >>= n;
  bitCount_ -= n;
}

// An entry matches when its stored length equals the probed length. Bits past bitCount_ read as
// zero, so a match that needs them is refused rather than used.
int DeflateDecoder::decodeSymbol(const HuffmanTable& t, int shortest, int longest) {
  NeedBits(longest);
  for (int l = shortest; l <= longest; ++l) {
    const std::uint32_t index = bitBuffer_ & mask(l);
    if (t.lengths[index] == l) {
      if (l > bitCount_)
        throw Failure{}; // the code would need bits past the end of the stream
      DropBits(l);
      return t.symbols[index];
    }
  }
  throw Failure{};
}

// Bounded by the output span only; decodeBlock checks expected_ on its own.
void DeflateDecoder::put(std::uint8_t byte) {
  if (std::size_t(outPos_) >= out_.size())
    throw Failure{};
  out_[std::size_t(outPos_++)] = byte;
}

// The header test uses inPos_ before any bytes of lookahead are given back, so it also counts
// bytes NeedBits fetched ahead.
bool DeflateDecoder::storedBlock() {
  // The header must fit before the bit buffer's whole bytes go back to the input.
  if (std::int64_t(inPos_) + 4 > std::int64_t(in_.size()) - 1)
    return false;
  // Stored data starts on a byte boundary: whole buffered bytes go back to the input and the
  // partial byte's bits are dropped. For example, 13 buffered bits return one byte and discard 5
  // bits.
  if (bitCount_ >= 8) {
    inPos_ -= std::size_t(bitCount_ / 8);
    bitCount_ %= 8;
  }
  bitBuffer_ = 0;
  bitCount_ = 0;
  const std::uint32_t len = in_[inPos_] | (std::uint32_t(in_[inPos_ + 1]) << 8);
  const std::uint32_t nlen = in_[inPos_ + 2] | (std::uint32_t(in_[inPos_ + 3]) << 8);
  inPos_ += 4;
  if (len != (nlen ^ 0xFFFFu))
    return false;
  // For example, inPos_ 10, len 5 and input size 15 give 14 > 14, which is false, so the block is
  // accepted.
  if (std::int64_t(inPos_) + len - 1 > std::int64_t(in_.size()) - 1)
    return false;
  // A stored block that would pass expected_ is refused, while a match that passes it stops with
  // success.
  if (std::int64_t(outPos_) + len > expected_ || std::size_t(outPos_) + len > out_.size())
    return false;
  std::copy_n(in_.begin() + std::ptrdiff_t(inPos_), len, out_.begin() + outPos_);
  inPos_ += len;
  outPos_ += std::int32_t(len);
  return true;
}

// Copies go byte by byte, so a distance shorter than the length repeats the last bytes, as runs
// require.
void DeflateDecoder::decodeBlock(int litShortest, int litLongest, int distShortest,
                                 int distLongest) {
  for (;;) {
    const int symbol = decodeSymbol(lit_, litShortest, litLongest);
    if (symbol < 256) {
      put(std::uint8_t(symbol));
      continue;
    }
    if (symbol == 256)
      return;
    const int li = symbol - 257;
    if (li > 28)
      throw Failure{}; // symbols 286 and 287
    std::uint32_t length = kLengthBase[li] + GetBits(kLengthExtra[li]);
    // Any decoded length of 258 is replaced in Deflate64 mode by 16 extra bits plus 3.
    if (deflate64_ && length == 258)
      length = GetBits(16) + 3;
    const int di = decodeSymbol(dist_, distShortest, distLongest);
    const std::uint32_t distance = kDistanceBase[di] + GetBits(kDistanceExtra[di]);
    for (std::uint32_t i = 0; i < length; ++i) {
      // Tested before each byte, so a copy may write index expected_ before the next test clamps
      // the position back and sets done_, which ends Inflate's block loop.
      if (outPos_ > expected_) {
        outPos_ = expected_;
        done_ = true;
        return;
      }
      // There is no history before the start of output, so a distance beyond the bytes written
      // fails.
      if (distance > std::uint32_t(outPos_))
        throw Failure{};
      put(out_[std::size_t(outPos_) - distance]);
    }
  }
}

// built lives in Inflate, so the fixed tables are built once per call. Later fixed blocks reuse
// the copies with constant extents equal to those the first build computes. Both fixed codes are
// complete: 288 and 32 lengths whose Kraft sums are exactly 1.
int DeflateDecoder::BuildFixedTables(int& litShortest, int& litLongest, int& distShortest,
                                     int& distLongest, bool& built) {
  if (!built) {
    std::uint8_t lengths[288];
    std::fill(lengths, lengths + 144, 8);
    std::fill(lengths + 144, lengths + 256, 9);
    std::fill(lengths + 256, lengths + 280, 7);
    std::fill(lengths + 280, lengths + 288, 8);
    if (BuildHuffmanTable(fixedLit_, lengths, 287, litLongest, litShortest) != 0)
      return -1;
    std::uint8_t distances[32];
    std::fill(distances, distances + 32, 5);
    const int r = BuildHuffmanTable(fixedDist_, distances, 31, distLongest, distShortest);
    if (r != 0)
      return r;
    built = true;
  } else {
    litShortest = 7;
    litLongest = 9;
    distShortest = distLongest = 5;
  }
  lit_ = fixedLit_;
  dist_ = fixedDist_;
  return 0;
}

int DeflateDecoder::BuildDynamicTables(int& litShortest, int& litLongest, int& distShortest,
                                       int& distLongest) {
  const int hlit = int(GetBits(5)) + 257;
  const int hdist = int(GetBits(5)) + 1;
  const int hclen = int(GetBits(4)) + 4;
  std::uint8_t codeLengths[19] = {};
  for (int i = 0; i < hclen; ++i)
    codeLengths[kCodeLengthOrder[i]] = std::uint8_t(GetBits(3));
  HuffmanTable lengthCode;
  int cs = 0, cl = 0;
  if (BuildHuffmanTable(lengthCode, codeLengths, 18, cl, cs) != 0)
    return -1;
  const int total = hlit + hdist;
  // One array holds the literal and distance lengths together, so a repeat may run across the
  // boundary between them.
  std::vector<std::uint8_t> lengths(std::size_t(total) + 1, 0);
  for (int n = 0; n < total;) {
    const int symbol = decodeSymbol(lengthCode, cs, cl);
    if (symbol < 16) {
      lengths[std::size_t(n++)] = std::uint8_t(symbol);
      continue;
    }
    std::uint8_t value = 0;
    int repeat = 0;
    if (symbol == 16) {
      // Code 16 repeats the previous length, so it cannot come first.
      if (n == 0)
        return -5;
      value = lengths[std::size_t(n - 1)];
      repeat = 3 + int(GetBits(2));
    } else if (symbol == 17) {
      repeat = 3 + int(GetBits(3));
    } else {
      repeat = 11 + int(GetBits(7));
    }
    if (n + repeat > total)
      return -6;
    std::fill_n(lengths.begin() + n, repeat, value);
    n += repeat;
  }
  if (BuildHuffmanTable(lit_, lengths.data(), hlit - 1, litLongest, litShortest) != 0)
    return -1;
  const int r =
      BuildHuffmanTable(dist_, lengths.data() + hlit, hdist - 1, distLongest, distShortest);
  // Valid streams may carry a single one-bit distance code, or none at all in a block of only
  // literals; using the missing pattern still fails when a symbol is decoded.
  const bool allowedIncomplete = r == 1 && distLongest <= 1;
  return allowedIncomplete ? 0 : r;
}

bool DeflateDecoder::Inflate(std::span<std::uint8_t> output, std::span<const std::uint8_t> input,
                             std::int32_t expectedSize, bool Deflate64) {
  out_ = output;
  in_ = input;
  expected_ = expectedSize;
  deflate64_ = Deflate64;
  InitInflateTables();
  bool ok = true;
  try {
    inPos_ = 2; // the zlib header, not examined
    bool fixedBuilt = false;
    int ls = 0, ll = 0, ds = 0, dl = 0;
    // The loop ends after the final block, on a refusal, or once a copy reached expected_.
    for (bool last = false; !last && ok && !done_;) {
      last = GetBits(1) != 0;
      switch (GetBits(2)) {
      case 0:
        ok = storedBlock();
        break;
      case 1:
        ok = BuildFixedTables(ls, ll, ds, dl, fixedBuilt) == 0;
        if (ok)
          decodeBlock(ls, ll, ds, dl);
        break;
      case 2:
        ok = BuildDynamicTables(ls, ll, ds, dl) == 0;
        if (ok)
          decodeBlock(ls, ll, ds, dl);
        break;
      default:
        ok = false;
        break;
      }
    }
  } catch (const Failure&) {
    ok = false;
  }
  // Releasing the spans leaves no reference to the caller's buffers. outPos_ is kept for
  // outputPosition().
  lit_ = dist_ = fixedLit_ = fixedDist_ = HuffmanTable{};
  out_ = {};
  in_ = {};
  return ok;
}

} // namespace previous
