/*
 * Exercises the software render engine's stages one at a time on small Picture buffers: grey
 * weights, light adjustment, mirroring, resampling, and the final blend into a host picture or
 * into a device's colour bytes. The stages pass work along through PixelBuffer. MirrorToArray and
 * ResampleImage fill a buffer and rewrite the caller's sizes and offsets; blendToHost then draws
 * that buffer instead of the image and releases it. Both of those stages apply the light
 * themselves and zero the caller's value, so it is not applied twice. Expected values are worked
 * out in integer arithmetic, with floored division written "\".
 */
#include "imaging/dib/render_engine.h"

#include <gtest/gtest.h>

#include <vector>

#include "unit/render/picture.h"

using namespace imaging;
using render_test::Bgra;
using render_test::Picture;
using render_test::pixelOf;

namespace {

struct WeightCase {
  int32_t formula;
  float r, g, b;
};

// Formula −1 gives weights of 1, and formulas 0 to 7 have their own table entries. An unlisted
// number above the table (9) or below it (−2) falls back to formula 0's weights. Exact float
// equality holds only because the same decimal literals are stored.
TEST(GrayScaleWeights, TableAndUnlistedFormulas) {
  const WeightCase cases[] = {
      {-1, 1.0f, 1.0f, 1.0f},      {0, 0.299f, 0.587f, 0.114f}, {1, 0.213f, 0.715f, 0.072f},
      {2, 0.333f, 0.334f, 0.333f}, {3, 0.8f, 0.1f, 0.1f},       {4, 0.1f, 0.8f, 0.1f},
      {5, 0.1f, 0.1f, 0.8f},       {6, 0.45f, 0.45f, 0.1f},     {7, 0.1f, 0.45f, 0.45f},
      {9, 0.299f, 0.587f, 0.114f}, {-2, 0.299f, 0.587f, 0.114f}};
  for (const auto& c : cases) {
    int32_t f = c.formula;
    float r = 0, g = 0, b = 0;
    GetGrayScaleWeights(f, r, g, b);
    EXPECT_EQ(r, c.r) << c.formula;
    EXPECT_EQ(g, c.g) << c.formula;
    EXPECT_EQ(b, c.b) << c.formula;
  }
}

struct LightCase {
  float light;
  Bgra in, out;
};

// The delta is alpha × light / 100 with the fraction dropped: 255 × 50 / 100 = 127.5 gives 127,
// and 128 × 50 / 100 gives 64. Each colour channel gets the delta added and is then held between 0
// and the pixel's alpha; the alpha itself never changes.
TEST(ApplyLightAdjustment, DeltaRoundedThenTruncatedAndLimited) {
  const LightCase cases[] = {
      {50, {10, 100, 200, 255}, {137, 227, 255, 255}}, // delta 127, limited to alpha
      {-50, {10, 100, 200, 255}, {0, 0, 73, 255}},     // delta -127, limited to 0
      {50, {0, 20, 128, 128}, {64, 84, 128, 128}},     // delta 64 on alpha 128
      {100, {1, 2, 3, 255}, {255, 255, 255, 255}},     // opaque turns white
      {100, {10, 20, 30, 100}, {100, 100, 100, 100}},  // never above alpha
      {-100, {200, 100, 50, 255}, {0, 0, 0, 255}},     // opaque turns black
      {50, {0, 0, 0, 0}, {0, 0, 0, 0}},                // transparent untouched
  };
  for (const auto& c : cases) {
    Picture p(1, 1);
    p.set(0, 0, c.in);
    // A null source means the buffer is adjusted in place.
    ApplyLightAdjustment(nullptr, c.light, p.buffer());
    EXPECT_EQ(p.get(0, 0), c.out) << c.light;
  }
}

// Given a source view, the adjusted pixels go into a new buffer and the source keeps its black.
// The fully transparent pixel is copied unchanged, colour 5 and all, even though its colour
// exceeds its alpha of 0.
TEST(ApplyLightAdjustment, WithSourceMakesAdjustedCopyAndLeavesSource) {
  Picture src(2, 1);
  src.set(0, 0, {0, 0, 0, 255});
  src.set(1, 0, {5, 5, 5, 0});
  PixelBuffer out;
  const PixelView view = src.view();
  ApplyLightAdjustment(&view, 50, out);
  ASSERT_TRUE(out.holdsData());
  EXPECT_EQ(pixelOf(out, 0, 0), (Bgra{127, 127, 127, 255}));
  EXPECT_EQ(pixelOf(out, 1, 0), (Bgra{5, 5, 5, 0}));
  EXPECT_EQ(src.get(0, 0), (Bgra{0, 0, 0, 255}));

  // An empty view leaves nothing to copy, so the output buffer stays without data.
  PixelBuffer untouched;
  const PixelView none;
  ApplyLightAdjustment(&none, 50, untouched);
  EXPECT_FALSE(untouched.holdsData());
}

// --- blend -------------------------------------------------------------------------------

struct BlendCase {
  const char* name;
  Bgra src;
  // Byte opacity: 255 is full, 127 about half.
  uint8_t opacity;
  // Grey formula as in GetGrayScaleWeights, except that −1 leaves the colour as it is instead of
  // applying weights of 1.
  int32_t grey;
  Bgra dst;     // host pixel before
  Bgra dcOut;   // 24-bit target after (alpha unused)
  Bgra hostOut; // host after
};

TEST(BlendToDestination, VariantsOnDcAndHost) {
  const BlendCase cases[] = {
      {"opaque full", {1, 2, 3, 255}, 255, -1, {200, 200, 200, 255}, {1, 2, 3, 0}, {1, 2, 3, 255}},
      {"transparent",
       {0, 0, 0, 0},
       255,
       -1,
       {200, 200, 200, 255},
       {200, 200, 200, 0},
       {200, 200, 200, 255}},
      {"half alpha full",
       {64, 64, 64, 128},
       255,
       -1,
       {200, 200, 200, 255},
       {163, 163, 163, 0},
       {163, 163, 163, 255}},
      {"half alpha partial",
       {64, 64, 64, 128},
       127,
       -1,
       {200, 200, 200, 255},
       {182, 182, 182, 0},
       {182, 182, 182, 255}},
      {"grey red full",
       {0, 0, 255, 255},
       255,
       0,
       {9, 9, 9, 255},
       {76, 76, 76, 0},
       {76, 76, 76, 255}},
      {"grey formula 9 like 0",
       {0, 0, 255, 255},
       255,
       9,
       {9, 9, 9, 255},
       {76, 76, 76, 0},
       {76, 76, 76, 255}},
      // g = 76, t = 255 - 255 x 127 \ 255 = 128: (200 x 128 + 76 x 127) \ 255 = 138
      {"grey partial",
       {0, 0, 255, 255},
       127,
       0,
       {200, 200, 200, 255},
       {138, 138, 138, 0},
       {138, 138, 138, 255}},
      // half-transparent over a transparent host keeps premultiplied colour and alpha
      {"over empty host",
       {64, 64, 64, 128},
       255,
       -1,
       {0, 0, 0, 0},
       {64, 64, 64, 0},
       {64, 64, 64, 128}},
  };
  for (const auto& c : cases) {
    Picture image(1, 1);
    image.set(0, 0, c.src);

    // Host target.
    Picture host(1, 1);
    host.set(0, 0, c.dst);
    PixelBuffer none;
    // The arguments after the image are: the ready-made buffer (empty here, so the image itself is
    // read), source x and y, destination x and y, width and height, opacity, target, grey formula
    // and light.
    EXPECT_TRUE(
        blendToHost(image.view(), none, 0, 0, 0, 0, 1, 1, c.opacity, host.view(), c.grey, 0))
        << c.name;
    EXPECT_EQ(host.get(0, 0), c.hostOut) << c.name;

    // Device target: colour bytes blended, the fourth byte left alone.
    uint8_t dc[4] = {c.dst[0], c.dst[1], c.dst[2], 77};
    PixelBuffer src, light;
    BlendJob job;
    ASSERT_TRUE(prepareBlend(image.view(), src, light, 0, 0, 0, 0, 1, 1, c.opacity, nullptr, c.grey,
                             0, job));
    blendIntoDevice(job, dc, 4);
    EXPECT_EQ((Bgra{dc[0], dc[1], dc[2], 0}), c.dcOut) << c.name;
    EXPECT_EQ(dc[3], 77) << c.name;
  }
}

// Destination (−2, −1) skips two source columns and one row, so the 4 × 3 image leaves a 2 × 2
// part drawn at host (0, 0). Host (0, 0) is image (2, 1), and host (1, 1) is image (3, 2).
TEST(BlendToDestination, NegativeDestinationClipsSourceAndKeepsPlace) {
  Picture image(4, 3);
  image.fillCoordinates();
  Picture host(4, 3);
  PixelBuffer none;
  ASSERT_TRUE(blendToHost(image.view(), none, 0, 0, -2, -1, 4, 3, 255, host.view(), -1, 0));
  // Host (0, 0) shows image (2, 1); columns beyond the drawn part stay empty.
  EXPECT_EQ(host.get(0, 0), image.get(2, 1));
  EXPECT_EQ(host.get(1, 1), image.get(3, 2));
  EXPECT_EQ(host.get(2, 0), (Bgra{0, 0, 0, 0}));
  EXPECT_EQ(host.get(0, 2), (Bgra{0, 0, 0, 0}));
}

// A destination wholly past the host's right edge writes nothing yet returns true. At (2, 2), only
// the one pixel inside the 3 × 3 host is written.
TEST(BlendToDestination, HostOutsideDrawsNothingButSucceeds) {
  Picture image(2, 2);
  image.fillCoordinates();
  Picture host(3, 3);
  PixelBuffer none;
  EXPECT_TRUE(blendToHost(image.view(), none, 0, 0, 5, 0, 2, 2, 255, host.view(), -1, 0));
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x)
      EXPECT_EQ(host.get(x, y), (Bgra{0, 0, 0, 0}));
  // Partly outside: only the pixels inside are written.
  EXPECT_TRUE(blendToHost(image.view(), none, 0, 0, 2, 2, 2, 2, 255, host.view(), -1, 0));
  EXPECT_EQ(host.get(2, 2), image.get(0, 0));
}

// Clipping away a whole negative overhang, or a zero width, returns false, unlike the host-edge
// case above.
TEST(BlendToDestination, NothingLeftAfterClippingFails) {
  Picture image(2, 2);
  image.fillCoordinates();
  Picture host(3, 3);
  PixelBuffer none;
  EXPECT_FALSE(blendToHost(image.view(), none, 0, 0, -2, 0, 2, 2, 255, host.view(), -1, 0));
  EXPECT_FALSE(blendToHost(image.view(), none, 0, 0, 0, 0, 0, 2, 255, host.view(), -1, 0));
}

// From source (1, 1), a 2 × 2 image has one pixel left, so an 8 × 8 request draws just host (0,
// 0). A source x equal to the image's width leaves nothing and fails.
TEST(BlendToDestination, SourceRectangleNeverReadPastTheImage) {
  Picture image(2, 2);
  image.fillCoordinates();
  Picture host(8, 8);
  PixelBuffer none;
  // A caller asking for more than the image holds gets only what the image holds.
  EXPECT_TRUE(blendToHost(image.view(), none, 1, 1, 0, 0, 8, 8, 255, host.view(), -1, 0));
  EXPECT_EQ(host.get(0, 0), image.get(1, 1));
  EXPECT_EQ(host.get(1, 0), (Bgra{0, 0, 0, 0}));
  EXPECT_FALSE(blendToHost(image.view(), none, 2, 0, 0, 0, 1, 1, 255, host.view(), -1, 0));
}

// Opaque black with light 50 gets delta 127 in the host, while the image keeps its black.
TEST(BlendToDestination, LightAdjustmentUsesACopy) {
  Picture image(1, 1);
  image.set(0, 0, {0, 0, 0, 255});
  Picture host(1, 1);
  PixelBuffer none;
  ASSERT_TRUE(blendToHost(image.view(), none, 0, 0, 0, 0, 1, 1, 255, host.view(), -1, 50));
  EXPECT_EQ(host.get(0, 0), (Bgra{127, 127, 127, 255}));
  EXPECT_EQ(image.get(0, 0), (Bgra{0, 0, 0, 255}));
}

// --- mirror ------------------------------------------------------------------------------

TEST(MirrorToArray, HorizontalFlipOfLeftCellReadsRightHalfReversed) {
  // Output column x comes from source column width − 1 − sx − x, so with sx = 0 on the 26-wide
  // picture, column 0 reads column 25 and column 12 reads column 13. After success sx stays 0, and
  // dw and dh are made positive, the sizes the following stages draw with.
  Picture image(26, 13);
  image.fillCoordinates();
  int32_t sx = 0, sy = 0, dw = -13, dh = 13;
  float light = 0;
  PixelBuffer out;
  ASSERT_TRUE(MirrorToArray(image.view(), sx, sy, 13, 13, dw, dh, out, nullptr, light));
  EXPECT_EQ(out.kind(), BufferKind::kMirrored);
  ASSERT_EQ(out.width(), 13);
  for (int x = 0; x < 13; ++x)
    EXPECT_EQ(pixelOf(out, x, 4), image.get(25 - x, 4)) << x;
  EXPECT_EQ(sx, 0);
  EXPECT_EQ(dw, 13);
  EXPECT_EQ(dh, 13);
}

TEST(MirrorToArray, BothAxesAndLight) {
  Picture image(4, 5);
  image.fillCoordinates();
  // With both sizes negative, both axes flip, and the light of −100 is applied in the copy. Source
  // (2, 2) is opaque, so it turns black, and light is set to 0 so that no later stage applies it
  // again.
  int32_t sx = 1, sy = 2, dw = -2, dh = -3;
  float light = -100;
  PixelBuffer out;
  ASSERT_TRUE(MirrorToArray(image.view(), sx, sy, 2, 3, dw, dh, out, nullptr, light));
  EXPECT_EQ(light, 0);
  // Output (0, 0) = source (4 - 1 - 1 - 0, 5 - 1 - 2 - 0) = (2, 2), darkened to black.
  EXPECT_EQ(pixelOf(out, 0, 0), (Bgra{0, 0, 0, 255}));

  // With only the height negative, columns read straight (sx + x) and rows are reversed (5 − 1 −
  // sy − y), so output (1, 2) is source (2, 0).
  int32_t vx = 1, vy = 2, vw = 2, vh = -3;
  float none = 0;
  PixelBuffer vertical;
  ASSERT_TRUE(MirrorToArray(image.view(), vx, vy, 2, 3, vw, vh, vertical, nullptr, none));
  EXPECT_EQ(pixelOf(vertical, 0, 0), image.get(1, 2));
  EXPECT_EQ(pixelOf(vertical, 1, 2), image.get(2, 0));
}

// With neither size negative there is nothing to mirror: the call fails and leaves sx and light
// alone. Next, source x 1 plus width 4 runs past the 4-wide picture, which also fails, allocating
// nothing and leaving dw negative.
TEST(MirrorToArray, NoNegativeSizeOrOutsideRectangleChangesNothing) {
  Picture image(4, 4);
  int32_t sx = 1, sy = 1, dw = 2, dh = 2;
  float light = 10;
  PixelBuffer out;
  EXPECT_FALSE(MirrorToArray(image.view(), sx, sy, 2, 2, dw, dh, out, nullptr, light));
  EXPECT_EQ(sx, 1);
  EXPECT_EQ(light, 10);
  dw = -2;
  EXPECT_FALSE(MirrorToArray(image.view(), sx, sy, 4, 2, dw, dh, out, nullptr, light));
  EXPECT_FALSE(out.holdsData());
  EXPECT_EQ(dw, -2);
}

// Because of the −5 destination, blendToHost draws the mirrored buffer from its sixth column, and
// it releases the buffer once drawn.
TEST(BlendToDestination, MirroredUnscaledWithNegativeDestX) {
  Picture image(10, 1);
  image.fillCoordinates();
  int32_t sx = 0, sy = 0, dw = -10, dh = 1;
  float light = 0;
  PixelBuffer mirrored;
  ASSERT_TRUE(MirrorToArray(image.view(), sx, sy, 10, 1, dw, dh, mirrored, nullptr, light));
  Picture host(10, 1);
  ASSERT_TRUE(blendToHost(image.view(), mirrored, sx, sy, -5, 0, dw, dh, 255, host.view(), -1, 0));
  // The mirrored picture from its sixth column: image column 9 - 5 = 4 at x = 0.
  EXPECT_EQ(host.get(0, 0), image.get(4, 0));
  EXPECT_EQ(host.get(4, 0), image.get(0, 0));
  EXPECT_EQ(host.get(5, 0), (Bgra{0, 0, 0, 0}));
  EXPECT_FALSE(mirrored.holdsData());
}

// --- resample ----------------------------------------------------------------------------

TEST(ResampleImage, NearestDoublesColumnsAndRows) {
  // In nearest-neighbour doubling, output column x samples source column floor(x × 2 / 4), giving
  // 0, 0, 1, 1; rows work the same way.
  Picture image(2, 2);
  image.fillCoordinates();
  PixelBuffer out, in;
  int32_t dw = 4, dh = 4;
  float light = 0;
  ASSERT_TRUE(
      ResampleImage(image.view(), false, out, in, nullptr, 0, 0, 2, 2, 0, 0, dw, dh, light));
  ASSERT_EQ(out.width(), 4);
  const int from[] = {0, 0, 1, 1};
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      EXPECT_EQ(pixelOf(out, x, y), image.get(from[x], from[y])) << x << "," << y;
}

// The scale is 5 / 10 = 0.5 per output column. A destination x of −3 drops three columns, so dw
// becomes 7 and output column c samples (c + 3) × 0.5: 1.5 → 1 for c = 0, and 4.5 → 4 for c = 6.
TEST(ResampleImage, NegativeDestXSkipsClippedColumns) {
  Picture image(5, 1);
  image.fillCoordinates();
  PixelBuffer out, in;
  int32_t dw = 10, dh = 1;
  float light = 0;
  ASSERT_TRUE(
      ResampleImage(image.view(), false, out, in, nullptr, 0, 0, 5, 1, -3, 0, dw, dh, light));
  EXPECT_EQ(dw, 7);
  EXPECT_EQ(out.kind(), BufferKind::kResampled);
  // First column sampled at 0 + 3 x 0.5 = 1.5.
  EXPECT_EQ(pixelOf(out, 0, 0), image.get(1, 0));
  EXPECT_EQ(pixelOf(out, 6, 0), image.get(4, 0));

  // At −4 with width 4 no column is left, and the call fails.
  PixelBuffer gone;
  int32_t w2 = 4, h2 = 1;
  EXPECT_FALSE(
      ResampleImage(image.view(), false, gone, in, nullptr, 0, 0, 5, 1, -4, 0, w2, h2, light));
}

// The top output row is dropped, so dh becomes 3, and at this 1:1 vertical scale output row 0 is
// source row 1.
TEST(ResampleImage, NegativeDestYDropsTopRows) {
  Picture image(1, 4);
  image.fillCoordinates();
  PixelBuffer out, in;
  int32_t dw = 1, dh = 4;
  float light = 0;
  ASSERT_TRUE(
      ResampleImage(image.view(), false, out, in, nullptr, 0, 0, 1, 4, 0, -1, dw, dh, light));
  ASSERT_EQ(dh, 3);
  EXPECT_EQ(pixelOf(out, 0, 0), image.get(0, 1));
  EXPECT_EQ(pixelOf(out, 0, 2), image.get(0, 3));
}

// The 2 × 2 white cell at (0, 2) is sampled up to 8 × 8. If bilinear weights reached column 2 or
// row 4, black would bleed into the edges; every output pixel staying pure white shows the reads
// are held inside the cell.
TEST(ResampleImage, BilinearStaysInsideTheSpriteCell) {
  // Two 2 x 2 cells side by side and stacked: a white cell at (0, 2) surrounded by black.
  Picture image(4, 6);
  image.fill({0, 0, 0, 255});
  for (int y = 2; y < 4; ++y)
    for (int x = 0; x < 2; ++x)
      image.set(x, y, {255, 255, 255, 255});
  PixelBuffer out, in;
  int32_t dw = 8, dh = 8;
  float light = 0;
  ASSERT_TRUE(ResampleImage(image.view(), true, out, in, nullptr, 0, 2, 2, 2, 0, 0, dw, dh, light));
  // Neither the column right of the cell nor the row below it is ever read.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      EXPECT_EQ(pixelOf(out, x, y), (Bgra{255, 255, 255, 255})) << x << "," << y;
}

// For each output x, X = x × 0.5, and the two neighbouring columns are weighted by 1 − f and f for
// the fraction f of X.
TEST(ResampleImage, BilinearBlendsNeighboursWithFlooredSums) {
  Picture image(2, 1);
  image.set(0, 0, {0, 0, 0, 255});
  image.set(1, 0, {101, 101, 101, 255});
  PixelBuffer out, in;
  int32_t dw = 4, dh = 1;
  float light = 0;
  ASSERT_TRUE(ResampleImage(image.view(), true, out, in, nullptr, 0, 0, 2, 1, 0, 0, dw, dh, light));
  // X = 0, 0.5, 1 (last column alone), 1.5 (last column alone).
  EXPECT_EQ(pixelOf(out, 0, 0)[0], 0);
  EXPECT_EQ(pixelOf(out, 1, 0)[0], 50); // 50.5 floored
  EXPECT_EQ(pixelOf(out, 2, 0)[0], 101);
  EXPECT_EQ(pixelOf(out, 3, 0)[0], 101);
}

// MirrorToArray turns the 2 × 2 block at (0, 0) into a buffer, and ResampleImage reads that buffer
// instead of the image, at the sx and sy the mirror left. It then releases the buffer and spends
// the light of 100, so the opaque pixel comes out white and light ends at 0.
TEST(ResampleImage, UsesAndReleasesTheInputBuffer) {
  Picture image(4, 4);
  image.fillCoordinates();
  int32_t sx = 0, sy = 0, mw = -2, mh = 2;
  float light = 0;
  PixelBuffer mirrored;
  ASSERT_TRUE(MirrorToArray(image.view(), sx, sy, 2, 2, mw, mh, mirrored, nullptr, light));
  PixelBuffer out;
  int32_t dw = 4, dh = 4;
  light = 100;
  ASSERT_TRUE(ResampleImage(image.view(), false, out, mirrored, nullptr, sx, sy, 2, 2, 0, 0, dw, dh,
                            light));
  EXPECT_FALSE(mirrored.holdsData());
  EXPECT_EQ(light, 0);
  EXPECT_EQ(pixelOf(out, 0, 0), (Bgra{255, 255, 255, 255}));
}

// Source x 2 plus width 4 runs past the 4-wide picture, and a zero destination width is refused;
// in both cases the output buffer stays empty.
TEST(ResampleImage, RejectsRectangleOutsideInputAndZeroSizes) {
  Picture image(4, 4);
  PixelBuffer out, in;
  int32_t dw = 4, dh = 4;
  float light = 0;
  EXPECT_FALSE(
      ResampleImage(image.view(), false, out, in, nullptr, 2, 0, 4, 4, 0, 0, dw, dh, light));
  int32_t zw = 0;
  EXPECT_FALSE(
      ResampleImage(image.view(), true, out, in, nullptr, 0, 0, 4, 4, 0, 0, zw, dh, light));
  EXPECT_FALSE(out.holdsData());
}

// 70000 × 70000 is already 4.9 billion pixels, more than 2^32, so the request is refused. A zero
// width is refused too, and nothing is allocated.
TEST(PixelBuffer, RejectsOverflowingSizes) {
  PixelBuffer b;
  EXPECT_FALSE(b.allocate(70000, 70000, BufferKind::kResampled));
  EXPECT_FALSE(b.allocate(0, 3, BufferKind::kResampled));
  EXPECT_FALSE(b.holdsData());
}

// Resampled at destination (−2, −2), the 4 × 4 result is cut to dw = dh = 2, holding scaled
// columns and rows 2 and 3, all taken from image (1, 1). blendToHost draws that buffer whole at
// host (0, 0) instead of clipping it a second time, so host column 2 stays empty.
TEST(BlendToDestination, ResampledBufferDrawnWholeAtClippedOrigin) {
  Picture image(2, 2);
  image.fillCoordinates();
  PixelBuffer out, in;
  int32_t dw = 4, dh = 4;
  float light = 0;
  ASSERT_TRUE(
      ResampleImage(image.view(), false, out, in, nullptr, 0, 0, 2, 2, -2, -2, dw, dh, light));
  Picture host(4, 4);
  ASSERT_TRUE(blendToHost(image.view(), out, 0, 0, -2, -2, dw, dh, 255, host.view(), -1, 0));
  EXPECT_EQ(host.get(0, 0), image.get(1, 1));
  EXPECT_EQ(host.get(1, 1), image.get(1, 1));
  EXPECT_EQ(host.get(2, 0), (Bgra{0, 0, 0, 0}));
}

} // namespace
