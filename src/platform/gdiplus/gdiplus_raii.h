#pragma once
// Owners for the stand-in's handles and start-up tokens.
#include "platform/gdiplus/gdiplus.h"

#include <utility>

namespace win {

template <GpStatus (*Dispose)(std::uint32_t)> class GdiplusHandle {
public:
  GdiplusHandle() = default;
  explicit GdiplusHandle(std::uint32_t h) : h_(h) {}
  GdiplusHandle(GdiplusHandle&& o) noexcept : h_(std::exchange(o.h_, 0)) {}
  GdiplusHandle& operator=(GdiplusHandle&& o) noexcept {
    if (this != &o)
      reset(std::exchange(o.h_, 0));
    return *this;
  }
  ~GdiplusHandle() { reset(); }
  std::uint32_t get() const { return h_; }
  std::uint32_t* out() {
    reset();
    return &h_;
  }
  void reset(std::uint32_t h = 0) {
    if (h_)
      Dispose(h_);
    h_ = h;
  }
  explicit operator bool() const { return h_ != 0; }

private:
  std::uint32_t h_ = 0;
};

using GdipImagePtr = GdiplusHandle<GdipDisposeImage>;
using GdipGraphicsPtr = GdiplusHandle<GdipDeleteGraphics>;
using GdipAttributesPtr = GdiplusHandle<GdipDisposeImageAttributes>;

// A start-up token of one's own, shut down at the end of the scope; or, when the caller already
// holds a token (non-zero), that one, left running.
class GdiplusSession {
public:
  explicit GdiplusSession(std::uintptr_t callerToken = 0) : token_(callerToken) {
    if (!token_) {
      GdiplusStartupInput input;
      if (GdiplusStartup(&token_, &input, nullptr) == Ok)
        own_ = true;
      else
        token_ = 0;
    }
  }
  GdiplusSession(const GdiplusSession&) = delete;
  GdiplusSession& operator=(const GdiplusSession&) = delete;
  ~GdiplusSession() {
    if (own_)
      GdiplusShutdown(token_);
  }
  explicit operator bool() const { return token_ != 0; }
  bool ownsToken() const { return own_; }

private:
  std::uintptr_t token_ = 0;
  bool own_ = false;
};

} // namespace win
