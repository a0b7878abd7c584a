#include "platform/gdi/blend_row.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_raii.h"
#include "support/section_dc.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

using win::BlendIsa;
using win::BlendRule;

namespace {

using Pixels = std::vector<std::uint8_t>;

constexpr BlendRule kRules[] = {BlendRule::Layer, BlendRule::EngineHost, BlendRule::EngineDevice};
constexpr std::uint32_t kOpacities[] = {0, 1, 127, 128, 254, 255};

std::string nameOf(BlendRule rule, BlendIsa isa, std::uint32_t opacity, int width) {
  static const char* rules[] = {"Layer", "EngineHost", "EngineDevice"};
  static const char* isas[] = {"scalar", "sse2", "avx2", "avx512"};
  return std::string(rules[int(rule)]) + " " + isas[int(isa)] + " opacity " +
         std::to_string(opacity) + " width " + std::to_string(width);
}

// Each SIMD form against the one-pixel form over the same source and destination, from pixel
// `shift` on (so rows start at every alignment).
void expectSameAsScalar(const Pixels& src, const Pixels& dst, int width, int shift = 0) {
  for (BlendIsa isa : {BlendIsa::Sse2, BlendIsa::Avx2, BlendIsa::Avx512}) {
    if (!win::blendIsaAvailable(isa))
      continue;
    for (BlendRule rule : kRules)
      for (std::uint32_t opacity : kOpacities) {
        Pixels expected = dst, actual = dst;
        const std::size_t from = std::size_t(shift) * 4;
        win::blendRowUsing(BlendIsa::Scalar, rule, src.data() + from, expected.data() + from, width,
                           opacity);
        win::blendRowUsing(isa, rule, src.data() + from, actual.data() + from, width, opacity);
        ASSERT_EQ(actual, expected) << nameOf(rule, isa, opacity, width) << " shift " << shift;
      }
  }
}

// Groups of pixels alike (transparent, opaque, soft, colour without alpha) that SIMD lanes meet
// whole or straddle, premultiplied or not; runs of opaque pixels of every length up to five
// whole groups of eight, between soft and transparent ones, as sprites have; transparent runs
// of those lengths, as sprites have around them; and blocks of four pixels alike, each of one
// kind (every byte 0, colour without alpha, opaque, soft) in no order, so that groups and pairs of
// groups of every two kinds meet, as on a sprite sheet, whose rows change kind every few groups.
enum class Pattern {
  Random,
  Premultiplied,
  Transparent,
  Opaque,
  Blocks,
  ColourWithoutAlpha,
  Runs,
  TransparentRuns,
  GroupKinds
};

// Run k of the Runs pattern: opaque runs of 1 to 40 pixels in turn, each followed by one soft
// pixel every other time and by a few transparent ones.
bool inOpaqueRun(int i, bool& soft) {
  for (int length = 1, start = 0;; length = length % 40 + 1) {
    const int gap = length % 2 ? 1 : 3;
    if (i < start + length)
      return true;
    if (i < start + length + gap) {
      soft = length % 2 != 0;
      return false;
    }
    start += length + gap;
  }
}

// The TransparentRuns pattern: runs of 1 to 40 pixels with every byte 0 in turn, each ended by one
// pixel that is soft, opaque and colour without alpha in turn. The kind of pixel i (0, 1, 2), or
// -1 inside a run.
int afterTransparentRun(int i) {
  for (int length = 1, start = 0, kind = 0;; length = length % 40 + 1, kind = (kind + 1) % 3) {
    if (i < start + length)
      return -1;
    if (i == start + length)
      return kind;
    start += length + 1;
  }
}

// A random pixel made of a kind: -1 every byte 0, 0 soft (left as it is), 1 opaque, 2 colour
// without alpha.
void makeKind(std::uint8_t* px, int kind) {
  switch (kind) {
  case -1:
    px[0] = px[1] = px[2] = px[3] = 0;
    break;
  case 1:
    px[3] = 255;
    break;
  case 2:
    px[3] = 0;
    break;
  }
}

Pixels sourceOf(Pattern pattern, int width, std::mt19937& random) {
  Pixels p(std::size_t(width) * 4);
  for (int i = 0; i < width; ++i) {
    std::uint8_t* px = &p[std::size_t(i) * 4];
    for (int c = 0; c < 4; ++c)
      px[c] = std::uint8_t(random());
    const int block = (i / 3) % 4;
    switch (pattern) {
    case Pattern::Random:
      break;
    case Pattern::Premultiplied:
      for (int c = 0; c < 3; ++c)
        px[c] = std::uint8_t(px[c] * px[3] / 255);
      break;
    case Pattern::Transparent:
      px[0] = px[1] = px[2] = px[3] = 0;
      break;
    case Pattern::Opaque:
      px[3] = 255;
      break;
    case Pattern::Blocks:
      if (block == 0)
        px[0] = px[1] = px[2] = px[3] = 0;
      else if (block == 1)
        px[3] = 255;
      break;
    case Pattern::ColourWithoutAlpha:
      px[3] = 0;
      break;
    case Pattern::Runs: {
      bool soft = false;
      if (inOpaqueRun(i, soft))
        px[3] = 255;
      else if (!soft)
        px[0] = px[1] = px[2] = px[3] = 0;
      break;
    }
    case Pattern::GroupKinds:
      // Kinds -1 to 2 in no order, one for each block of four.
      makeKind(px, int(std::uint32_t(i / 4) * 2654435761u >> 30) - 1);
      break;
    case Pattern::TransparentRuns:
      makeKind(px, afterTransparentRun(i));
      break;
    }
  }
  return p;
}

TEST(BlendRow, SimdMatchesScalarOnPatternsWidthsAndTails) {
  std::mt19937 random(17);
  std::vector<int> widths;
  for (int w = 0; w <= 35; ++w)
    widths.push_back(w);
  widths.insert(widths.end(), {63, 64, 65, 257, 1000});
  for (Pattern pattern : {Pattern::Random, Pattern::Premultiplied, Pattern::Transparent,
                          Pattern::Opaque, Pattern::Blocks, Pattern::ColourWithoutAlpha,
                          Pattern::Runs, Pattern::TransparentRuns, Pattern::GroupKinds})
    for (int width : widths)
      for (int shift : {0, 1, 3, 4, 7}) {
        SCOPED_TRACE("pattern " + std::to_string(int(pattern)));
        Pixels dst(std::size_t(width + shift) * 4);
        for (std::uint8_t& b : dst)
          b = std::uint8_t(random());
        expectSameAsScalar(sourceOf(pattern, width + shift, random), dst, width, shift);
      }
  // A run long enough for the lines to be asked for ahead, as a whole large picture's are.
  constexpr int kLong = 140000;
  Pixels dst(std::size_t(kLong) * 4);
  for (std::uint8_t& b : dst)
    b = std::uint8_t(random());
  expectSameAsScalar(sourceOf(Pattern::GroupKinds, kLong, random), dst, kLong);
}

// Every pair of source alpha and destination byte, with colour bytes at and beyond the alpha,
// so each quotient by 255 and every saturation is met.
TEST(BlendRow, SimdMatchesScalarOnEveryAlphaAndDestinationByte) {
  constexpr int kWidth = 256;
  for (int alpha = 0; alpha < 256; ++alpha)
    for (int colour : {0, alpha / 2, alpha, 255}) {
      Pixels src(kWidth * 4), dst(kWidth * 4);
      for (int d = 0; d < kWidth; ++d) {
        std::uint8_t* s = &src[std::size_t(d) * 4];
        s[0] = std::uint8_t(colour);
        s[1] = std::uint8_t(alpha - colour / 3);
        s[2] = std::uint8_t(255 - colour);
        s[3] = std::uint8_t(alpha);
        std::uint8_t* t = &dst[std::size_t(d) * 4];
        t[0] = std::uint8_t(d);
        t[1] = std::uint8_t(255 - d);
        t[2] = std::uint8_t(d * 37);
        t[3] = std::uint8_t(d * 91);
      }
      expectSameAsScalar(src, dst, kWidth);
    }
}

// The one-pixel forms on values worked by hand.
TEST(BlendRow, ScalarFormsGiveTheWorkedValues) {
  struct Case {
    BlendRule rule;
    std::uint32_t opacity;
    Pixels src, dst, expected;
  } cases[] = {
      // Truncated: 200 x 127 \ 255 + 64 = 163; at opacity 127, t = 192 and 182.
      {BlendRule::EngineDevice, 255, {64, 64, 64, 128}, {200, 200, 200, 7}, {163, 163, 163, 7}},
      {BlendRule::EngineDevice, 127, {64, 64, 64, 128}, {200, 200, 200, 7}, {182, 182, 182, 7}},
      {BlendRule::EngineHost, 255, {64, 64, 64, 128}, {200, 200, 200, 200}, {163, 163, 163, 227}},
      // A transparent source leaves the target alone, colour bytes or not.
      {BlendRule::EngineHost, 255, {9, 9, 9, 0}, {1, 2, 3, 4}, {1, 2, 3, 4}},
      // Rounded: 64 + round(200 x 127 / 255) = 64 + 100.
      {BlendRule::Layer, 255, {64, 64, 64, 128}, {200, 200, 200, 255}, {164, 164, 164, 255}},
      {BlendRule::Layer, 255, {1, 2, 3, 255}, {9, 9, 9, 9}, {1, 2, 3, 255}},
      // Scaled to (32, 32, 32, 64) first, then over: 32 + round(200 x 191 / 255) = 32 + 150.
      {BlendRule::Layer, 128, {64, 64, 64, 128}, {200, 200, 200, 255}, {182, 182, 182, 255}},
  };
  for (const Case& c : cases) {
    Pixels out = c.dst;
    win::blendRowUsing(BlendIsa::Scalar, c.rule, c.src.data(), out.data(), 1, c.opacity);
    EXPECT_EQ(out, c.expected) << int(c.rule) << " " << c.opacity;
  }
}

using test_support::SectionDc;

// An unscaled AlphaBlend hanging over every edge of the destination blends exactly the pixels
// that overlap, each by the one-pixel rule, and leaves the rest.
TEST(BlendRow, UnscaledAlphaBlendClipsToTheDestination) {
  constexpr int kSrcW = 23, kSrcH = 9, kDstW = 14, kDstH = 6;
  std::mt19937 random(5);
  SectionDc src(kSrcW, kSrcH), dst(kDstW, kDstH);
  for (int i = 0; i < kSrcW * kSrcH * 4; ++i)
    src.bits[i] = std::uint8_t(random());
  for (int i = 0; i < kDstW * kDstH * 4; ++i)
    dst.bits[i] = std::uint8_t(random());
  const Pixels before(dst.bits, dst.bits + kDstW * kDstH * 4);
  struct Placement {
    int x, y, xs, ys, w, h;
  } placements[] = {{-3, -2, 1, 0, 20, 9}, {5, 2, 0, 1, 17, 8}, {-30, 0, 0, 0, 20, 5}};
  for (const Placement& p : placements)
    for (std::uint32_t opacity : {255u, 100u}) {
      std::copy(before.begin(), before.end(), dst.bits);
      win::BLENDFUNCTION blend;
      blend.SourceConstantAlpha = std::uint8_t(opacity);
      blend.AlphaFormat = win::AC_SRC_ALPHA;
      ASSERT_TRUE(win::AlphaBlend(dst.dc.get(), p.x, p.y, p.w, p.h, src.dc.get(), p.xs, p.ys, p.w,
                                  p.h, blend));
      for (int y = 0; y < kDstH; ++y)
        for (int x = 0; x < kDstW; ++x) {
          Pixels expected(before.begin() + (std::size_t(kDstH - 1 - y) * kDstW + x) * 4,
                          before.begin() + (std::size_t(kDstH - 1 - y) * kDstW + x) * 4 + 4);
          const int i = x - p.x, j = y - p.y;
          if (i >= 0 && i < p.w && j >= 0 && j < p.h)
            win::blendRowUsing(BlendIsa::Scalar, BlendRule::Layer, src.at(p.xs + i, p.ys + j),
                               expected.data(), 1, opacity);
          const std::uint8_t* got = dst.at(x, y);
          ASSERT_EQ(Pixels(got, got + 4), expected) << x << "," << y << " opacity " << opacity;
        }
    }
}

} // namespace

namespace {

// Rows laid out every way a drawing meets them (one run without gaps, gaps, bottom-up, the two
// pictures in opposite orders) give, blended as a whole, what each row blended alone gives.
TEST(BlendRow, RowsBlendLikeEachRowAlone) {
  constexpr int kWidth = 21, kRows = 7;
  struct Layout {
    int srcStride, dstStride; // in pixels; negative: each row lies below the one before it
  } layouts[] = {{kWidth, kWidth},
                 {-kWidth, -kWidth},
                 {kWidth + 3, kWidth},
                 {-kWidth, kWidth + 5},
                 {kWidth, -kWidth - 1}};
  std::mt19937 random(23);
  for (const Layout& l : layouts)
    for (BlendRule rule : kRules)
      for (std::uint32_t opacity : {255u, 127u}) {
        const int srcSpan = std::abs(l.srcStride), dstSpan = std::abs(l.dstStride);
        Pixels src = sourceOf(Pattern::Blocks, srcSpan * kRows, random);
        Pixels dst(std::size_t(dstSpan) * kRows * 4);
        for (std::uint8_t& b : dst)
          b = std::uint8_t(random());
        Pixels expected = dst;
        // The first row of each picture: at its start, or at its end for rows going downward.
        const std::size_t srcFirst = l.srcStride < 0 ? std::size_t(srcSpan) * (kRows - 1) * 4 : 0;
        const std::size_t dstFirst = l.dstStride < 0 ? std::size_t(dstSpan) * (kRows - 1) * 4 : 0;
        for (int r = 0; r < kRows; ++r)
          win::blendRowUsing(
              BlendIsa::Scalar, rule, src.data() + srcFirst + std::ptrdiff_t(r) * l.srcStride * 4,
              expected.data() + dstFirst + std::ptrdiff_t(r) * l.dstStride * 4, kWidth, opacity);
        win::RowBlend(rule, opacity)
            .rows(src.data() + srcFirst, std::ptrdiff_t(l.srcStride) * 4, dst.data() + dstFirst,
                  std::ptrdiff_t(l.dstStride) * 4, kWidth, kRows);
        ASSERT_EQ(dst, expected) << "rule " << int(rule) << " opacity " << opacity << " strides "
                                 << l.srcStride << " " << l.dstStride;
      }
}

} // namespace
