#include "platform/window/window.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

std::uint32_t pattern(int step, int x, int y) {
  return 0xFF000000u | std::uint32_t(step) << 20 | std::uint32_t(x) << 10 | std::uint32_t(y);
}

// A window without a screen, drawn on and resized through a chain of sizes: narrower, shorter,
// larger again within the buffer it has, much smaller, larger than ever, the same area reshaped.
// After each resize the part that still fits shows what was drawn and the rest is clear.
TEST(WindowSurface, AResizeKeepsWhatStillFitsAndClearsTheRest) {
  win::CreateParams p;
  p.width = 40;
  p.height = 30;
  const win::HWND hwnd = win::CreateWindowEx(p);
  ASSERT_NE(hwnd, 0u);
  struct Size {
    int width, height;
  };
  const Size sizes[] = {{30, 30}, {30, 20}, {36, 24}, {10, 5}, {50, 50}, {25, 100}, {100, 25}};
  int step = 0;
  Size before{40, 30};
  for (const Size& after : sizes) {
    ++step;
    SCOPED_TRACE(testing::Message() << before.width << "x" << before.height << " to " << after.width
                                    << "x" << after.height);
    win::WindowSurface* s = win::windowSurface(hwnd);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->width, before.width);
    ASSERT_EQ(s->height, before.height);
    for (int y = 0; y < s->height; ++y)
      for (int x = 0; x < s->width; ++x)
        s->pixels[std::size_t(y) * std::size_t(s->width) + std::size_t(x)] = pattern(step, x, y);

    win::MoveWindow(hwnd, 0, 0, after.width, after.height, false);
    s = win::windowSurface(hwnd);
    ASSERT_EQ(s->width, after.width);
    ASSERT_EQ(s->height, after.height);
    ASSERT_EQ(s->pixels.size(), std::size_t(after.width) * std::size_t(after.height));
    for (int y = 0; y < after.height; ++y)
      for (int x = 0; x < after.width; ++x) {
        const bool kept = x < before.width && y < before.height;
        ASSERT_EQ(s->pixels[std::size_t(y) * std::size_t(after.width) + std::size_t(x)],
                  kept ? pattern(step, x, y) : 0u)
            << x << "," << y;
      }
    before = after;
  }
  win::DestroyWindow(hwnd);
}

// A window filled with one colour holds no pixels through fills and resizes; when they are asked
// for, the colour stands where the fill still reaches and the rest is clear, as when the pixels
// were there all along. A fill of a surface that has pixels, or a translucent fill, writes them.
TEST(WindowSurface, AOneColourFillTakesNoMemoryUntilThePixelsAreAskedFor) {
  win::CreateParams p;
  p.width = 40;
  p.height = 30;
  const win::HWND hwnd = win::CreateWindowEx(p);
  ASSERT_NE(hwnd, 0u);
  constexpr std::uint32_t kBlue = 0xFF0000FFu;
  win::fillWindowSurface(hwnd, 0xFFFF0000u);
  win::MoveWindow(hwnd, 0, 0, 50, 20, false); // the old fill is kept where it still fits
  win::fillWindowSurface(hwnd, kBlue);        // a fill covers the whole new size
  win::MoveWindow(hwnd, 0, 0, 30, 10, false);
  win::MoveWindow(hwnd, 0, 0, 60, 40, false);
  const win::WindowSurface* peeked = win::peekWindowSurface(hwnd);
  ASSERT_NE(peeked, nullptr);
  EXPECT_FALSE(peeked->holdsPixels());

  const win::WindowSurface* s = win::windowSurface(hwnd);
  ASSERT_EQ(s->pixels.size(), 60u * 40u);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 60; ++x)
      ASSERT_EQ(s->pixels[std::size_t(y) * 60 + std::size_t(x)], x < 30 && y < 10 ? kBlue : 0u)
          << x << "," << y;

  win::fillWindowSurface(hwnd, 0xFF00FF00u);
  EXPECT_EQ(s->pixels.front(), 0xFF00FF00u);
  EXPECT_EQ(s->pixels.back(), 0xFF00FF00u);
  win::DestroyWindow(hwnd);

  const win::HWND translucent = win::CreateWindowEx(p);
  win::fillWindowSurface(translucent, 0x80404040u);
  ASSERT_TRUE(win::peekWindowSurface(translucent)->holdsPixels());
  EXPECT_EQ(win::peekWindowSurface(translucent)->pixels.back(), 0x80404040u);
  win::DestroyWindow(translucent);
}

} // namespace
