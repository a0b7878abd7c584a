// The table-driven DEFLATE decoder against its byte-at-a-time predecessor: the same verdict, the
// same output position and the same bytes on valid streams, their truncations, bit flips and
// noise, with output buffers and expected sizes around the stream's own size.
#include "imaging/codecs/inflate.h"
#include "previous_inflate.h"
#include "unit/imaging/deflate_bits.h"
#include "unit/imaging/inflate_fast_loops.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <random>
#include <span>
#include <string>

namespace {
using Bytes = std::vector<std::uint8_t>;

struct Outcome {
  bool ok;
  std::int32_t position;
  Bytes out;
};

template <typename Decoder>
Outcome run(const Bytes& in, std::size_t room, std::int32_t expected, bool deflate64) {
  Bytes out(room, 0);
  Decoder d;
  const bool ok = d.Inflate(out, in, expected, deflate64);
  return {ok, d.outputPosition(), out};
}

// Collects what the streaming decoder hands on.
struct Collected : imaging::InflateSink {
  bool take(std::span<const std::uint8_t> bytes) override {
    out.insert(out.end(), bytes.begin(), bytes.end());
    return true;
  }
  Bytes out;
};

// The input cut at the given offsets (an offset may repeat, making an empty piece).
std::vector<std::span<const std::uint8_t>> piecesOf(const Bytes& in,
                                                    std::vector<std::size_t> cuts) {
  std::vector<std::span<const std::uint8_t>> pieces;
  cuts.push_back(in.size());
  std::size_t from = 0;
  for (std::size_t to : cuts) {
    pieces.emplace_back(in.data() + from, to - from);
    from = to;
  }
  return pieces;
}

// The streaming decoder over the input in pieces gives the verdict and position of the one that
// decodes into a buffer, and exactly the bytes before that position.
void expectSameInPieces(const Bytes& in, const std::vector<std::size_t>& cuts, const Outcome& whole,
                        std::size_t room, std::int32_t expected, bool deflate64) {
  static imaging::DeflateDecoder streaming; // one window for every run
  Collected sink;
  const bool ok =
      streaming.InflatePieces(piecesOf(in, cuts), std::int64_t(room), expected, sink, deflate64);
  ASSERT_EQ(ok, whole.ok) << "room " << room << " expected " << expected << " in "
                          << cuts.size() + 1 << " pieces";
  if (!ok)
    return;
  ASSERT_EQ(streaming.outputPosition(), whole.position);
  ASSERT_EQ(sink.out.size(), std::size_t(whole.position));
  ASSERT_TRUE(std::equal(sink.out.begin(), sink.out.end(), whole.out.begin()));
}

// Both decoders on one stream; on success the whole buffers must agree. The streaming form must
// agree too, with the input whole, cut once at every offset (short streams) or cut at random.
void expectSame(const Bytes& in, std::size_t room, std::int32_t expected, bool deflate64 = false) {
  const Outcome now = run<imaging::DeflateDecoder>(in, room, expected, deflate64);
  const Outcome before = run<previous::DeflateDecoder>(in, room, expected, deflate64);
  ASSERT_EQ(now.ok, before.ok) << "room " << room << " expected " << expected;
  if (before.ok) {
    ASSERT_EQ(now.position, before.position) << "room " << room << " expected " << expected;
    ASSERT_TRUE(now.out == before.out) << "room " << room << " expected " << expected;
  }
  expectSameInPieces(in, {}, now, room, expected, deflate64);
  if (in.size() <= 48) {
    for (std::size_t at = 0; at <= in.size(); ++at)
      expectSameInPieces(in, {at}, now, room, expected, deflate64);
    return;
  }
  static std::mt19937 rng(77);
  for (int round = 0; round < 3; ++round) {
    std::vector<std::size_t> cuts;
    const std::size_t gap = round == 0 ? 7 : 1 + in.size() / (2 + rng() % 8);
    for (std::size_t at = rng() % gap; at < in.size(); at += rng() % (2 * gap))
      cuts.push_back(at);
    expectSameInPieces(in, cuts, now, room, expected, deflate64);
  }
}

Bytes deflated(const Bytes& data, int level, int strategy) {
  z_stream zs{};
  deflateInit2(&zs, level, Z_DEFLATED, 15, 9, strategy);
  Bytes z(deflateBound(&zs, uLong(data.size())) + 16);
  zs.next_in = const_cast<Bytef*>(data.data());
  zs.avail_in = uInt(data.size());
  zs.next_out = z.data();
  zs.avail_out = uInt(z.size());
  deflate(&zs, Z_FINISH);
  z.resize(zs.total_out);
  deflateEnd(&zs);
  return z;
}

// Data whose codes span the lengths the format has: text-like runs, a skewed alphabet (codes of
// 10 to 15 bits, beyond the root table), near-noise, and long repeats of short periods.
Bytes sample(int kind, std::size_t size, std::mt19937& rng) {
  Bytes b(size);
  switch (kind) {
  case 0:
    for (std::size_t i = 0; i < size; ++i)
      b[i] = std::uint8_t("the quick brown fox jumps over "[rng() % 31]);
    break;
  case 1: {
    std::geometric_distribution<int> skew(0.35);
    for (auto& c : b)
      c = std::uint8_t(std::min(skew(rng), 255));
    break;
  }
  case 2:
    for (auto& c : b)
      c = std::uint8_t(rng());
    break;
  default:
    for (std::size_t i = 0; i < size; ++i)
      b[i] = std::uint8_t(i % (1 + kind % 7) + (i / 4096));
    break;
  }
  return b;
}

class InflateEquivalence : public deflate_test::BothFastLoops {};
SMS_INFLATE_BOTH_FAST_LOOPS(InflateEquivalence);

TEST_P(InflateEquivalence, ValidStreamsAndTheirEdges) {
  std::mt19937 rng(1);
  const int settings[][2] = {{1, Z_DEFAULT_STRATEGY}, {6, Z_DEFAULT_STRATEGY},
                             {9, Z_DEFAULT_STRATEGY}, {9, Z_FIXED},
                             {6, Z_HUFFMAN_ONLY},     {0, Z_DEFAULT_STRATEGY}};
  for (int kind = 0; kind < 6; ++kind)
    for (std::size_t size : {std::size_t(0), std::size_t(300), std::size_t(70000)})
      for (const auto& s : settings) {
        SCOPED_TRACE(::testing::Message() << "kind " << kind << " size " << size << " level "
                                          << s[0] << " strategy " << s[1]);
        const Bytes z = deflated(sample(kind, size, rng), s[0], s[1]);
        const auto n = std::int32_t(size);
        for (std::int32_t room : {n, n + 9, n - 1, n - 300})
          if (room >= 0)
            expectSame(z, std::size_t(room), room);
        expectSame(z, size + 300, n - 150);
        expectSame(z, size + 300, n - 258);
        expectSame(z, size, n, true);
        // Every ending near the end of the stream, where the decoder leaves its fast loop.
        for (std::size_t cut = z.size() > 40 ? z.size() - 40 : 0; cut < z.size(); ++cut)
          expectSame(Bytes(z.begin(), z.begin() + long(cut)), size, n);
      }
}

// Runs of a repeated pattern of every period up to past 32 (flat areas of pictures, whose matches
// copy from a few bytes back), of lengths from one match to many, each run broken by a literal.
TEST_P(InflateEquivalence, RunsOfEveryShortPeriod) {
  std::mt19937 rng(4);
  for (std::size_t period = 1; period <= 34; ++period) {
    Bytes data;
    for (std::size_t run : {3, 4, 17, 31, 32, 33, 64, 258, 259, 600, 1000}) {
      Bytes pattern(period);
      for (auto& c : pattern)
        c = std::uint8_t(rng());
      for (std::size_t i = 0; i < period + run; ++i)
        data.push_back(pattern[i % period]);
      data.push_back(std::uint8_t(rng()));
    }
    for (int level : {1, 9}) {
      SCOPED_TRACE(::testing::Message() << "period " << period << " level " << level);
      const auto n = std::int32_t(data.size());
      expectSame(deflated(data, level, Z_DEFAULT_STRATEGY), data.size(), n);
      expectSame(deflated(data, level, Z_DEFAULT_STRATEGY), data.size() + 40, n - 100);
    }
  }
}

// A stored block at the very end of the input: whether its header fits is judged from where a
// byte-at-a-time reader would stand after looking ahead for the previous block's longest code.
TEST_P(InflateEquivalence, StoredBlockAtTheEndOfTheInput) {
  // End of block in one bit, literals of 2 to 15 bits: a reader looks 15 bits ahead for it.
  std::vector<int> lit(257, 0);
  lit[256] = 1;
  for (int i = 0; i < 14; ++i)
    lit[std::size_t('a' + i)] = i + 2;
  lit['a' + 14] = 15;
  const auto codes = deflate_test::canonicalCodes(lit);
  static const int order[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
  for (int literals = 0; literals < 10; ++literals)
    for (int len = 0; len < 3; ++len)
      for (int tail = 0; tail < 3; ++tail) {
        deflate_test::BitWriter w;
        w.bits(0, 1);
        w.bits(2, 2);
        w.bits(0, 5);  // HLIT 257
        w.bits(0, 5);  // HDIST 1: no distance codes
        w.bits(15, 4); // all 19 code-length lengths: 0 to 15 in four bits each
        for (int i = 0; i < 19; ++i)
          w.bits(order[i] < 16 ? 4 : 0, 3);
        for (int l : lit)
          w.code(std::uint32_t(l), 4); // code-length symbol l has code l
        w.code(0, 4);                  // the distance length 0
        for (int i = 0; i < literals; ++i)
          w.code(codes['a'], 2);
        w.code(codes[256], 1);
        w.bits(1, 1);
        w.bits(0, 2);
        Bytes s = w.finish();
        s.insert(s.end(), {std::uint8_t(len), 0, std::uint8_t(~len), 0xFF});
        s.insert(s.end(), std::size_t(len + tail), 'z');
        SCOPED_TRACE(::testing::Message() << literals << " " << len << " " << tail);
        for (std::size_t cut = s.size() - 3; cut <= s.size(); ++cut)
          expectSame(Bytes(s.begin(), s.begin() + long(cut)), 64, 64);
      }
}

// Stored blocks of noise, each followed by matches from the farthest distances the decoder
// takes (65536 and 32769), for twice the streaming window and more: some of them come just after
// the window moved on and must reach back across the move.
TEST_P(InflateEquivalence, FarDistancesAcrossTheStreamingWindow) {
  std::mt19937 rng(9);
  deflate_test::BitWriter w;
  Bytes expected;
  const struct {
    int lengthSymbol, distanceSymbol;
    std::uint32_t extra, length, distance;
  } matches[] = {{257, 31, 16383, 3, 65536}, {264, 30, 0, 10, 32769}, {257, 31, 0, 3, 49153}};
  for (int round = 0; round < 36; ++round) {
    const std::uint16_t len = round == 0 ? 65535 : 20011;
    w.bits(0, 1);
    w.bits(0, 2);
    w.byte(std::uint8_t(len));
    w.byte(std::uint8_t(len >> 8));
    w.byte(std::uint8_t(~len));
    w.byte(std::uint8_t(~len >> 8));
    for (int i = 0; i < len; ++i) {
      const auto b = std::uint8_t(rng());
      w.byte(b);
      expected.push_back(b);
    }
    w.bits(round == 35 ? 1 : 0, 1);
    w.bits(1, 2);
    for (const auto& m : matches) {
      if (m.distance > expected.size())
        continue;
      deflate_test::fixedSymbol(w, m.lengthSymbol);
      w.code(std::uint32_t(m.distanceSymbol), 5);
      w.bits(m.extra, 14);
      for (std::uint32_t i = 0; i < m.length; ++i)
        expected.push_back(expected[expected.size() - m.distance]);
    }
    deflate_test::fixedSymbol(w, 256);
  }
  const Bytes z = w.finish();
  const auto n = std::int32_t(expected.size());
  const Outcome whole = run<imaging::DeflateDecoder>(z, expected.size(), n, false);
  ASSERT_TRUE(whole.ok);
  ASSERT_TRUE(whole.out == expected);
  for (const auto& cuts : {std::vector<std::size_t>{}, std::vector<std::size_t>{1, 1, 70001},
                           std::vector<std::size_t>{z.size() - 2}})
    expectSameInPieces(z, cuts, whole, expected.size(), n, false);
  // One byte less room: both refuse.
  expectSame(z, expected.size() - 1, n - 1);
}

TEST_P(InflateEquivalence, DamagedStreams) {
  std::mt19937 rng(2);
  for (int round = 0; round < 400; ++round) {
    const int kind = round % 6;
    Bytes z = deflated(sample(kind, 2000 + rng() % 6000, rng), 1 + round % 9,
                       round % 5 == 4 ? Z_FIXED : Z_DEFAULT_STRATEGY);
    const int flips = 1 + int(rng() % 4);
    for (int f = 0; f < flips; ++f)
      z[2 + rng() % (z.size() - 2)] ^= std::uint8_t(1u << (rng() % 8));
    SCOPED_TRACE(round);
    expectSame(z, 8000, 8000, round % 7 == 0);
    expectSame(z, 8000, 5000);
  }
}

TEST_P(InflateEquivalence, Noise) {
  std::mt19937 rng(3);
  for (int round = 0; round < 3000; ++round) {
    Bytes z(3 + rng() % 300);
    for (auto& c : z)
      c = std::uint8_t(rng());
    // Block headers of each type, so that the noise reaches past the first three bits.
    z[2] = std::uint8_t((z[2] & ~6u) | ((round % 3) << 1));
    SCOPED_TRACE(round);
    expectSame(z, 4096, 4096, round % 5 == 0);
    expectSame(z, 600, 300);
  }
}

} // namespace
