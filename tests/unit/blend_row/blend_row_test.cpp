#include "platform/gdi/blend_row.h"

#include <gtest/gtest.h>

#include <cstdint>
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
  return std::string(rules[int(rule)]) + (isa == BlendIsa::Avx2 ? " avx2" : " sse2") + " opacity " +
         std::to_string(opacity) + " width " + std::to_string(width);
}

// Each SIMD form against the one-pixel form over the same source and destination.
void expectSameAsScalar(const Pixels& src, const Pixels& dst, int width) {
  for (BlendIsa isa : {BlendIsa::Sse2, BlendIsa::Avx2}) {
    if (!win::blendIsaAvailable(isa))
      continue;
    for (BlendRule rule : kRules)
      for (std::uint32_t opacity : kOpacities) {
        Pixels expected = dst, actual = dst;
        win::blendRowUsing(BlendIsa::Scalar, rule, src.data(), expected.data(), width, opacity);
        win::blendRowUsing(isa, rule, src.data(), actual.data(), width, opacity);
        ASSERT_EQ(actual, expected) << nameOf(rule, isa, opacity, width);
      }
  }
}

// Groups of pixels alike (transparent, opaque, soft, colour without alpha) that SIMD lanes meet
// whole or straddle, premultiplied or not.
enum class Pattern { Random, Premultiplied, Transparent, Opaque, Blocks, ColourWithoutAlpha };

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
    }
  }
  return p;
}

TEST(BlendRow, SimdMatchesScalarOnPatternsWidthsAndTails) {
  std::mt19937 random(17);
  std::vector<int> widths;
  for (int w = 0; w <= 35; ++w)
    widths.push_back(w);
  widths.insert(widths.end(), {63, 64, 65, 257});
  for (Pattern pattern : {Pattern::Random, Pattern::Premultiplied, Pattern::Transparent,
                          Pattern::Opaque, Pattern::Blocks, Pattern::ColourWithoutAlpha})
    for (int width : widths) {
      SCOPED_TRACE("pattern " + std::to_string(int(pattern)));
      Pixels dst(std::size_t(width) * 4);
      for (std::uint8_t& b : dst)
        b = std::uint8_t(random());
      expectSameAsScalar(sourceOf(pattern, width, random), dst, width);
    }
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

} // namespace
