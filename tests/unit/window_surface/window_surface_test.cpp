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

} // namespace
