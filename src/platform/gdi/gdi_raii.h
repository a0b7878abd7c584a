#pragma once
// Owners for the handles of gdi.h: each frees its handle when it goes.
#include "platform/gdi/gdi.h"

#include <utility>

namespace win {

// A GDI object (bitmap, and later pens, brushes, fonts, regions) freed with DeleteObject.
class UniqueGdiObject {
public:
  UniqueGdiObject() = default;
  explicit UniqueGdiObject(HGDIOBJ h) : h_(h) {}
  UniqueGdiObject(UniqueGdiObject&& o) noexcept : h_(std::exchange(o.h_, 0)) {}
  UniqueGdiObject& operator=(UniqueGdiObject&& o) noexcept {
    if (this != &o)
      reset(std::exchange(o.h_, 0));
    return *this;
  }
  ~UniqueGdiObject() { reset(); }
  HGDIOBJ get() const { return h_; }
  HGDIOBJ release() { return std::exchange(h_, 0); }
  void reset(HGDIOBJ h = 0) {
    if (h_)
      DeleteObject(h_);
    h_ = h;
  }
  explicit operator bool() const { return h_ != 0; }

private:
  HGDIOBJ h_ = 0;
};
using UniqueBitmap = UniqueGdiObject;

// A memory DC freed with DeleteDC.
class UniqueDC {
public:
  UniqueDC() = default;
  explicit UniqueDC(HDC h) : h_(h) {}
  UniqueDC(UniqueDC&& o) noexcept : h_(std::exchange(o.h_, 0)) {}
  UniqueDC& operator=(UniqueDC&& o) noexcept {
    if (this != &o)
      reset(std::exchange(o.h_, 0));
    return *this;
  }
  ~UniqueDC() { reset(); }
  HDC get() const { return h_; }
  HDC release() { return std::exchange(h_, 0); }
  void reset(HDC h = 0) {
    if (h_)
      DeleteDC(h_);
    h_ = h;
  }
  explicit operator bool() const { return h_ != 0; }

private:
  HDC h_ = 0;
};

// A window's or the screen's DC, given back with ReleaseDC.
class WindowDC {
public:
  explicit WindowDC(std::uintptr_t window = 0) : window_(window), h_(GetDC(window)) {}
  WindowDC(const WindowDC&) = delete;
  WindowDC& operator=(const WindowDC&) = delete;
  ~WindowDC() {
    if (h_)
      ReleaseDC(window_, h_);
  }
  HDC get() const { return h_; }
  explicit operator bool() const { return h_ != 0; }

private:
  std::uintptr_t window_;
  HDC h_;
};

// Selects an object into a DC and puts the previous one back at the end of the scope.
class SelectionGuard {
public:
  SelectionGuard(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
  SelectionGuard(const SelectionGuard&) = delete;
  SelectionGuard& operator=(const SelectionGuard&) = delete;
  ~SelectionGuard() {
    if (previous_)
      SelectObject(dc_, previous_);
  }
  bool selected() const { return previous_ != 0; }

private:
  HDC dc_;
  HGDIOBJ previous_;
};

// Sets a DC's stretch mode and restores the previous one.
class StretchModeGuard {
public:
  StretchModeGuard(HDC dc, int mode) : dc_(dc), previous_(SetStretchBltMode(dc, mode)) {}
  StretchModeGuard(const StretchModeGuard&) = delete;
  StretchModeGuard& operator=(const StretchModeGuard&) = delete;
  ~StretchModeGuard() {
    if (previous_)
      SetStretchBltMode(dc_, previous_);
  }

private:
  HDC dc_;
  int previous_;
};

} // namespace win
