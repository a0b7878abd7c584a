// The built-in DEFLATE decoder: its departures from the format, its failures, and round trips
// against zlib on generated data.
#include "deflate_bits.h"
#include "imaging/codecs/inflate.h"
#include "inflate_fast_loops.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <string>

namespace {
using deflate_test::BitWriter;
using deflate_test::canonicalCodes;
using deflate_test::fixedSymbol;
using imaging::DeflateDecoder;
using Bytes = std::vector<std::uint8_t>;

struct Result {
  bool ok;
  Bytes out;
  int written;
};

Result inflate(const Bytes& in, std::size_t room, int expected = -1) {
  Bytes out(room, 0);
  DeflateDecoder d;
  const bool ok = d.Inflate(out, in, expected < 0 ? int(room) : expected);
  return {ok, out, d.outputPosition()};
}

Bytes storedBlock(std::uint16_t len, std::uint16_t nlen, const Bytes& data,
                  Bytes header = {0x78, 0x01}) {
  BitWriter w(header);
  w.bits(1, 1);
  w.bits(0, 2);
  Bytes s = w.finish();
  s.push_back(std::uint8_t(len));
  s.push_back(std::uint8_t(len >> 8));
  s.push_back(std::uint8_t(nlen));
  s.push_back(std::uint8_t(nlen >> 8));
  s.insert(s.end(), data.begin(), data.end());
  return s;
}

class Inflate : public deflate_test::BothFastLoops {};
SMS_INFLATE_BOTH_FAST_LOOPS(Inflate);

TEST_P(Inflate, StoredBlocks) {
  const Bytes five = {1, 2, 3, 4, 5};
  auto r = inflate(storedBlock(5, 65530, five, {0x00, 0x00}), 5);
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.out, five);
  EXPECT_FALSE(inflate(storedBlock(5, 65531, five), 5).ok);      // LEN and NLEN disagree
  EXPECT_FALSE(inflate(storedBlock(5, 65530, five), 4).ok);      // past the expected size
  EXPECT_FALSE(inflate(storedBlock(5, 65530, {1, 2, 3}), 5).ok); // the data end early
}

TEST_P(Inflate, BlockTypeThreeFails) {
  BitWriter w;
  w.bits(1, 1);
  w.bits(3, 2);
  EXPECT_FALSE(inflate(w.finish(), 8).ok);
}

TEST_P(Inflate, TwoFixedBlocks) {
  BitWriter w;
  for (int block = 0; block < 2; ++block) {
    w.bits(block, 1);
    w.bits(1, 2);
    fixedSymbol(w, 'a' + block);
    fixedSymbol(w, 257); // length 3
    w.code(0, 5);        // distance 1
    fixedSymbol(w, 256);
  }
  const auto r = inflate(w.finish(), 8);
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(std::string(r.out.begin(), r.out.begin() + r.written), "aaaabbbb");
}

// A dynamic block header sending each code length as a plain code-length symbol (0..15, all of
// length 4: a complete code-length code).
void dynamicHeader(BitWriter& w, const std::vector<int>& lit, const std::vector<int>& dist) {
  w.bits(int(lit.size()) - 257, 5);
  w.bits(int(dist.size()) - 1, 5);
  w.bits(19 - 4, 4);
  static const int order[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
  std::vector<int> cl(19, 0);
  for (int s = 0; s < 16; ++s)
    cl[s] = 4;
  for (int i = 0; i < 19; ++i)
    w.bits(cl[order[i]], 3);
  const auto codes = canonicalCodes(cl);
  for (int l : lit)
    w.code(codes[l], cl[l]);
  for (int l : dist)
    w.code(codes[l], cl[l]);
}

std::vector<int> literalLengths() {
  // 256 and the literals 'a', 'b' and length symbol 257: four codes of length 2.
  std::vector<int> lit(257, 0);
  lit['a'] = lit['b'] = lit[256] = 2;
  lit.push_back(2); // 257
  return lit;
}

// Distance codes as the format allows them: complete, one code of one bit, or none at all in a
// block of literals; over-subscribed ones and a match through a missing code still fail.
TEST_P(Inflate, DynamicBlocksAcceptTheDistanceCodesTheFormatAllows) {
  const auto lit = literalLengths();
  const auto litCodes = canonicalCodes(lit);
  struct Case {
    const char* name;
    std::vector<int> dist;
    int matchBits; // -1: literals only; else the distance code's bits (code 0 = distance 1)
    bool ok;
    const char* out;
  };
  const Case cases[] = {
      {"two distance codes", {1, 1}, -1, true, "ab"},
      {"one distance code of length 1", {1}, -1, true, "ab"},
      {"a match through the one code", {1}, 0, true, "abbbb"},
      {"a match through the missing pattern", {1}, 1, false, ""},
      {"no distance codes", {0}, -1, true, "ab"},
      {"a match with no distance codes", {0}, 0, false, ""},
      {"over-subscribed distance code", {1, 1, 1}, -1, false, ""},
      {"incomplete distance code of two bits", {2, 2, 2}, -1, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BitWriter w;
    w.bits(1, 1);
    w.bits(2, 2);
    dynamicHeader(w, lit, c.dist);
    w.code(litCodes['a'], 2);
    w.code(litCodes['b'], 2);
    if (c.matchBits >= 0) {
      w.code(litCodes[257], 2); // length 3
      w.bits(std::uint32_t(c.matchBits), 1);
    }
    w.code(litCodes[256], 2);
    const auto r = inflate(w.finish(), 8);
    EXPECT_EQ(r.ok, c.ok);
    if (c.ok) {
      EXPECT_EQ(std::string(r.out.begin(), r.out.begin() + r.written), c.out);
    }
  }
}

// The start of a final dynamic block: HLIT 257, the given HDIST, all 19 code-length lengths.
void dynamicStart(BitWriter& w, int hdist, const std::vector<int>& cl) {
  static const int order[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
  w.bits(1, 1);
  w.bits(2, 2);
  w.bits(0, 5);
  w.bits(hdist - 1, 5);
  w.bits(15, 4);
  for (int i = 0; i < 19; ++i)
    w.bits(cl[order[i]], 3);
}

TEST_P(Inflate, RepeatOfThePreviousLengthAsTheFirstEntryFails) {
  std::vector<int> cl(19, 0);
  cl[0] = cl[1] = cl[16] = cl[18] = 2;
  const auto codes = canonicalCodes(cl);
  BitWriter w;
  dynamicStart(w, 2, cl);
  w.code(codes[16], cl[16]);
  w.bits(0, 2);
  EXPECT_FALSE(inflate(w.finish(), 4).ok);
}

TEST_P(Inflate, RunOfEighteenEndingExactlyAtTheEndIsAccepted) {
  // 257 + 2 lengths: a literal and 256 of length 1, two distances of length 1, zeros between.
  std::vector<int> cl(19, 0);
  cl[0] = 1;
  cl[1] = 2;
  cl[18] = 2;
  const auto codes = canonicalCodes(cl);
  BitWriter w;
  dynamicStart(w, 2, cl);
  auto run18 = [&](int n) {
    w.code(codes[18], cl[18]);
    w.bits(n - 11, 7);
  };
  run18(97);
  w.code(codes[1], cl[1]); // 'a': length 1
  run18(138);
  run18(20);               // up to 255
  w.code(codes[1], cl[1]); // 256: length 1
  w.code(codes[1], cl[1]); // distance 0
  w.code(codes[1], cl[1]); // distance 1
  // The literal code {'a': 0, 256: 1} and the distance code {0, 1}.
  w.code(0, 1);
  w.code(1, 1);
  auto r = inflate(w.finish(), 2);
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.out[0], 'a');

  // A list of 257 + 13 lengths whose last entries, distances 2..12, are one run of 18 that ends
  // exactly at the last entry.
  BitWriter v;
  dynamicStart(v, 13, cl);
  auto vrun = [&](int n) {
    v.code(codes[18], cl[18]);
    v.bits(n - 11, 7);
  };
  v.code(codes[1], cl[1]); // symbol 0: 1
  vrun(138);
  vrun(117);               // 1..255
  v.code(codes[1], cl[1]); // 256
  v.code(codes[1], cl[1]); // distances 0 and 1
  v.code(codes[1], cl[1]);
  vrun(11);     // distances 2..12
  v.code(0, 1); // literal 0
  v.code(1, 1); // end
  EXPECT_TRUE(inflate(v.finish(), 2).ok);
  // One zero too many runs past the list.
  BitWriter over;
  dynamicStart(over, 2, cl);
  over.code(codes[18], cl[18]);
  over.bits(127, 7);
  over.code(codes[18], cl[18]);
  over.bits(127, 7); // 276 entries > 259
  EXPECT_FALSE(inflate(over.finish(), 2).ok);
}

TEST_P(Inflate, FarDistanceSymbolThirty) {
  // 32769 literals in a stored block, then a fixed block copying 3 bytes from 32769 back.
  Bytes data(32769);
  for (std::size_t i = 0; i < data.size(); ++i)
    data[i] = std::uint8_t(i * 7 + 1);
  BitWriter w;
  w.bits(0, 1);
  w.bits(0, 2);
  Bytes s = w.finish();
  s.push_back(0x01);
  s.push_back(0x80);
  s.push_back(0xFE);
  s.push_back(0x7F);
  s.insert(s.end(), data.begin(), data.end());
  BitWriter tail(Bytes{});
  tail.bits(1, 1);
  tail.bits(1, 2);
  fixedSymbol(tail, 257);
  tail.code(30, 5);
  tail.bits(0, 14);
  fixedSymbol(tail, 256);
  const Bytes t = tail.finish();
  s.insert(s.end(), t.begin(), t.end());
  const auto r = inflate(s, 32772);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.out[32769], data[0]);
  EXPECT_EQ(r.out[32771], data[2]);
}

TEST_P(Inflate, OutputLimits) {
  BitWriter w;
  w.bits(1, 1);
  w.bits(1, 2);
  fixedSymbol(w, 'x');
  fixedSymbol(w, 258); // length 4
  w.code(0, 5);
  fixedSymbol(w, 256);
  const Bytes s = w.finish();
  // Ending early is a success with a zero tail.
  auto r = inflate(s, 10);
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.written, 5);
  EXPECT_EQ(r.out[5], 0);
  // More than the buffer holds fails.
  EXPECT_FALSE(inflate(s, 4, 4).ok);
  // An expected size below the buffer: the copy stops once the position passes it.
  r = inflate(s, 5, 2);
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.written, 2);
  // A distance before the start of the output fails.
  BitWriter far;
  far.bits(1, 1);
  far.bits(1, 2);
  fixedSymbol(far, 'x');
  fixedSymbol(far, 257);
  far.code(1, 5); // distance 2
  EXPECT_FALSE(inflate(far.finish(), 8).ok);
}

TEST_P(Inflate, HeaderAndTrailerAreNotExamined) {
  const Bytes text = {'h', 'e', 'l', 'l', 'o', ' ', 'h', 'e', 'l', 'l', 'o'};
  Bytes z(64);
  uLongf n = z.size();
  ASSERT_EQ(compress2(z.data(), &n, text.data(), text.size(), 9), Z_OK);
  z.resize(n);
  z[0] = z[1] = 0;
  z.back() ^= 0xFF; // a wrong Adler-32
  const auto r = inflate(z, text.size());
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.out, text);
}

// Length symbols 286 and 287 have codes in the fixed code but stand for no length: zlib refuses
// a stream that uses them, and so does the decoder, near the input's end (symbol by symbol) and
// far from it (the fast loop).
TEST_P(Inflate, LengthSymbols286And287Fail) {
  for (const int symbol : {286, 287})
    for (const int literalsBefore : {1, 200}) {
      BitWriter w;
      w.bits(1, 1);
      w.bits(1, 2);
      for (int i = 0; i < literalsBefore; ++i)
        fixedSymbol(w, 'a' + i % 3);
      fixedSymbol(w, symbol);
      w.code(0, 5); // distance 1
      for (int i = 0; i < 200; ++i)
        fixedSymbol(w, 'z');
      fixedSymbol(w, 256);
      const Bytes z = w.finish();
      Bytes out(1000);
      uLongf n = uLongf(out.size());
      EXPECT_EQ(uncompress(out.data(), &n, z.data(), uLong(z.size())), Z_DATA_ERROR);
      EXPECT_FALSE(inflate(z, 1000).ok) << symbol << " after " << literalsBefore << " literals";
    }
}

TEST_P(Inflate, TruncatedStreamFails) {
  Bytes data(5000);
  std::mt19937 rng(7);
  for (auto& b : data)
    b = std::uint8_t(rng() % 16);
  Bytes z(compressBound(data.size()));
  uLongf n = z.size();
  ASSERT_EQ(compress2(z.data(), &n, data.data(), data.size(), 9), Z_OK);
  for (uLongf cut : {uLongf(2), n / 2, n - 5}) {
    const Bytes part(z.begin(), z.begin() + cut);
    EXPECT_FALSE(inflate(part, data.size()).ok) << cut;
  }
}

// Data of several kinds and sizes through zlib's compressor at several settings.
Bytes generated(int kind, std::size_t size) {
  Bytes b(size);
  std::mt19937 rng(unsigned(kind * 1000 + size));
  const std::string words[] = {"send ", "sms ", "balance ", "login ", "\r\n", "0123456789 "};
  std::size_t i = 0;
  switch (kind) {
  case 0: // noise
    for (auto& x : b)
      x = std::uint8_t(rng());
    break;
  case 1: // text
    while (i < size)
      for (char c : words[rng() % 6])
        if (i < size)
          b[i++] = std::uint8_t(c);
    break;
  case 2: // long runs
    while (i < size) {
      const std::uint8_t v = std::uint8_t(rng());
      for (std::size_t n = rng() % 700; n-- && i < size;)
        b[i++] = v;
    }
    break;
  case 3: // image-like rows: smooth gradients with filter bytes
    for (; i < size; ++i)
      b[i] = i % 97 == 0 ? std::uint8_t(rng() % 5) : std::uint8_t((i / 3) + (i % 97));
    break;
  default: // zeros
    break;
  }
  return b;
}

TEST_P(Inflate, RoundTripsAgainstZlib) {
  const std::size_t sizes[] = {0, 1, 100, 65537, 1 << 20};
  const struct {
    int level, strategy;
  } settings[] = {{0, Z_DEFAULT_STRATEGY},
                  {1, Z_DEFAULT_STRATEGY},
                  {6, Z_DEFAULT_STRATEGY},
                  {9, Z_DEFAULT_STRATEGY},
                  {9, Z_FIXED},
                  {6, Z_HUFFMAN_ONLY},
                  {6, Z_RLE},
                  {9, Z_FILTERED}};
  for (int kind = 0; kind < 5; ++kind)
    for (std::size_t size : sizes)
      for (auto s : settings) {
        SCOPED_TRACE(::testing::Message() << "kind " << kind << " size " << size << " level "
                                          << s.level << " strategy " << s.strategy);
        const Bytes data = generated(kind, size);
        z_stream zs{};
        ASSERT_EQ(deflateInit2(&zs, s.level, Z_DEFLATED, 15, 9, s.strategy), Z_OK);
        Bytes z(deflateBound(&zs, uLong(size)) + 16);
        zs.next_in = const_cast<Bytef*>(data.data());
        zs.avail_in = uInt(size);
        zs.next_out = z.data();
        zs.avail_out = uInt(z.size());
        ASSERT_EQ(deflate(&zs, Z_FINISH), Z_STREAM_END);
        z.resize(zs.total_out);
        deflateEnd(&zs);
        Bytes out(size);
        DeflateDecoder d;
        ASSERT_TRUE(d.Inflate(out, z, int(size)));
        EXPECT_EQ(d.outputPosition(), int(size));
        EXPECT_TRUE(out == data);
      }
}

TEST(HuffmanTable, CompletenessAndReversedIndexes) {
  DeflateDecoder::HuffmanTable t;
  int longest = 0, shortest = 0;
  const std::uint8_t complete[] = {2, 1, 3, 3};
  EXPECT_EQ(DeflateDecoder::BuildHuffmanTable(t, complete, 3, longest, shortest), 0);
  EXPECT_EQ(longest, 3);
  EXPECT_EQ(shortest, 1);
  EXPECT_EQ(t.lookup(0).length, 1); // symbol 1: code 0
  EXPECT_EQ(t.lookup(0).symbol, 1);
  EXPECT_EQ(t.lookup(1).length, 2); // symbol 0: code 10, reversed 01
  EXPECT_EQ(t.lookup(1).symbol, 0);
  const std::uint8_t over[] = {1, 1, 1};
  EXPECT_LT(DeflateDecoder::BuildHuffmanTable(t, over, 2, longest, shortest), 0);
  const std::uint8_t incomplete[] = {1, 0};
  EXPECT_GT(DeflateDecoder::BuildHuffmanTable(t, incomplete, 1, longest, shortest), 0);
  EXPECT_EQ(DeflateDecoder::ReverseBits(0b110, 3), 0b011u);
}

} // namespace
