#pragma once
// The handle and parameter types of the window layer, sized as the windows' code expects them.
#include <cstdint>

namespace win {

using HWND = std::uint32_t; // 0 is no window
using UINT = std::uint32_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using HCURSOR = std::uint32_t;
using HICON = std::uint32_t;

struct POINT {
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend bool operator==(const POINT&, const POINT&) = default;
};

struct RECT {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
  std::int32_t width() const { return right - left; }
  std::int32_t height() const { return bottom - top; }
  friend bool operator==(const RECT&, const RECT&) = default;
};

constexpr std::uint16_t LOWORD(std::uintptr_t v) {
  return std::uint16_t(v & 0xFFFF);
}
constexpr std::uint16_t HIWORD(std::uintptr_t v) {
  return std::uint16_t((v >> 16) & 0xFFFF);
}
constexpr LPARAM MAKELPARAM(int lo, int hi) {
  return LPARAM(
      std::int32_t(std::uint32_t(std::uint16_t(lo)) | (std::uint32_t(std::uint16_t(hi)) << 16)));
}
// Mouse positions travel as signed 16-bit halves (a point left of or above a window is negative).
constexpr int GET_X_LPARAM(LPARAM l) {
  return std::int16_t(LOWORD(std::uintptr_t(l)));
}
constexpr int GET_Y_LPARAM(LPARAM l) {
  return std::int16_t(HIWORD(std::uintptr_t(l)));
}

} // namespace win
