// c32bppDIB::Render and RenderRotated: argument normalisation and the choice among the layer's
// AlphaBlend, the GDI+ bridge and the software engine.
#include <cmath>
#include <cstdlib>

#include "imaging/dib/blend_to_destination.h"
#include "imaging/dib/c32bpp_dib.h"
#include "imaging/dib/render_engine.h"
#include "imaging/dib/rotation.h"
#include "imaging/gdiplus/c_gdiplus.h"
#include "platform/gdi/gdi.h"

namespace imaging {
namespace {

// The view points at the image's own bits; nothing is copied.
PixelView viewOf(const c32bppDIB& dib) {
  return {dib.BitsPointer(), dib.Width(), dib.Height()};
}

// The image's DIB in a memory DC for one call: its own DC, or a temporary one, and the object
// that selecting the DIB displaced; put back as it was found when the call ends.
class OwnDcSelection {
public:
  // ownDC and displaced are references to the image's own members, so the DC and the displaced
  // object stay recorded in the image while the call runs.
  OwnDcSelection(win::HDC& ownDC, win::HGDIOBJ& displaced, win::HBITMAP dib)
      : ownDC_(ownDC), displaced_(displaced) {
    if (!ownDC_) {
      // A null DC asks for one compatible with the screen, without a screen DC made and let go
      // for each drawing.
      ownDC_ = win::CreateCompatibleDC(0);
      temporary_ = ownDC_ != 0;
    }
    // A nonzero displaced value means the DIB is already selected. In that case it is left
    // selected, and this instance does not restore it.
    if (ownDC_ && !displaced_) {
      displaced_ = win::SelectObject(ownDC_, dib);
      selected_ = displaced_ != 0;
    }
  }
  // The object is deselected before the temporary DC is deleted. Each step undoes only what the
  // constructor did.
  ~OwnDcSelection() {
    if (selected_) {
      win::SelectObject(ownDC_, displaced_);
      displaced_ = 0;
    }
    if (temporary_) {
      win::DeleteDC(ownDC_);
      ownDC_ = 0;
    }
  }
  OwnDcSelection(const OwnDcSelection&) = delete;
  OwnDcSelection& operator=(const OwnDcSelection&) = delete;

private:
  win::HDC& ownDC_;
  win::HGDIOBJ& displaced_;
  bool temporary_ = false;
  bool selected_ = false;
};

// Puts the host's DIB into its DC for the length of a scope.
class HostDc {
public:
  // The caller's DC variable is taken by reference and replaced by the host's DC. The host
  // releases it again in the destructor.
  HostDc(c32bppDIB* host, win::HDC& dc) : host_(host) {
    if (host_)
      dc = host_->LoadDIBinDC(true);
  }
  ~HostDc() {
    if (host_)
      host_->LoadDIBinDC(false);
  }
  HostDc(const HostDc&) = delete;
  HostDc& operator=(const HostDc&) = delete;

private:
  c32bppDIB* host_;
};

} // namespace

bool c32bppDIB::Render(win::HDC destinationDC, std::int32_t destX, std::int32_t destY,
                       std::int32_t destWidth, std::int32_t destHeight, std::int32_t SrcX,
                       std::int32_t SrcY, std::int32_t srcWidth, std::int32_t srcHeight,
                       std::int32_t Opacity, bool Blend, bool SetHalfTone, c32bppDIB* destHostDIB,
                       std::int32_t grayScale, float LightAdjustment, float Angle,
                       bool CenterOnDestXY) {
  (void)Blend; // accepted for callers; it changes nothing
  // With no opacity nothing is drawn, and success only reports whether the image exists.
  if (Opacity <= 0)
    return handle_ != 0;
  // There must be somewhere to draw, either a DC or a host picture.
  if (!handle_ || (destinationDC == 0 && destHostDIB == nullptr))
    return false;

  if (destWidth == 0)
    destWidth = width_;
  if (destHeight == 0)
    destHeight = height_;
  SrcX = std::max(SrcX, 0);
  SrcY = std::max(SrcY, 0);
  // A negative source size is made positive and flips the sign of the destination size instead.
  // For example, srcWidth -50 with destWidth 100 becomes 50 and -100, a horizontal mirror.
  if (srcWidth == 0) {
    srcWidth = width_;
  } else if (srcWidth < 0) {
    srcWidth = -srcWidth;
    destWidth = -destWidth;
  }
  if (srcHeight == 0) {
    srcHeight = height_;
  } else if (srcHeight < 0) {
    srcHeight = -srcHeight;
    destHeight = -destHeight;
  }
  // The sum is taken in 64 bits so that a large origin plus size cannot overflow.
  if (int64_t(SrcX) + srcWidth > width_)
    srcWidth = width_ - SrcX;
  if (int64_t(SrcY) + srcHeight > height_)
    srcHeight = height_ - SrcY;
  // An origin at or beyond the right or bottom edge leaves nothing to draw.
  if (srcWidth <= 0 || srcHeight <= 0)
    return false;

  const bool rotating = isRotation(Angle);
  // Opacity wraps at 100, with a remainder of 0 read as full: 100 gives 100, 150 gives 50 and 35
  // gives 35.
  std::int32_t op = Opacity % 100;
  if (op == 0)
    op = 100;
  // A light adjustment outside -100..100, or NaN, is ignored.
  if (LightAdjustment > 100 || LightAdjustment < -100 || std::isnan(LightAdjustment))
    LightAdjustment = 0;
  if (CenterOnDestXY) {
    if (rotating) {
      destX -= destWidth / 2;
      destY -= destHeight / 2;
    } else {
      // Without rotation the absolute half is subtracted, so a mirrored, negative size still
      // centres on the point. For example, destWidth -100 moves destX left by 50.
      destX -= std::abs(destWidth / 2);
      destY -= std::abs(destHeight / 2);
    }
  }

  if (rotating) {
    // The host's DC replaces destinationDC before rotating and is released when RenderRotated
    // returns.
    HostDc host(destHostDIB, destinationDC);
    return RenderRotated(destinationDC, Angle, destX, destY, destWidth, destHeight, SrcX, SrcY,
                         srcWidth, srcHeight, op, destHostDIB, grayScale, LightAdjustment);
  }

  // Percent is scaled to a byte, truncating: 50 gives 127.
  const uint8_t byteOpacity = uint8_t(op * 255 / 100);
  const bool mirrored = destWidth < 0 || destHeight < 0;
  const bool stretched =
      std::abs(int64_t(destWidth)) != srcWidth || std::abs(int64_t(destHeight)) != srcHeight;
  // The layer's AlphaBlend is used only without an active GDI+ token, with no mirror, grey or
  // light, and when the image is unstretched or high quality is off.
  const bool alphaBlendOk = !(gdiToken_ != 0 && isGDIplusEnabled()) && isAlphaBlendFriendly() &&
                            !mirrored && grayScale == -1 && LightAdjustment == 0 &&
                            (!stretched || !highQuality_);

  // GDI+ takes every case that AlphaBlend cannot take, whenever it is enabled.
  if (isGDIplusEnabled() && !alphaBlendOk) {
    HostDc host(destHostDIB, destinationDC);
    cGDIPlus bridge;
    return bridge.RenderGDIplus(*this, destinationDC, 0, op, destX, destY, destWidth, destHeight,
                                SrcX, SrcY, srcWidth, srcHeight, highQuality_, grayScale, gdiToken_,
                                LightAdjustment);
  }

  // The selection is made for both paths below and is undone when Render returns.
  OwnDcSelection own(ownDC_, displaced_, handle_);
  if (alphaBlendOk) {
    // AlphaBlend needs the DIB selected into a DC; without that the call fails.
    if (!ownDC_ || !displaced_)
      return false;
    HostDc host(destHostDIB, destinationDC);
    const bool halftone = SetHalfTone && (flags_ & kCapWin9x) == 0;
    // SetStretchBltMode returns 0 on failure, so the old mode is restored only when one was
    // actually returned.
    const int previousMode = halftone ? win::SetStretchBltMode(destinationDC, win::HALFTONE) : 0;
    win::BLENDFUNCTION blend;
    blend.BlendOp = win::AC_SRC_OVER;
    blend.BlendFlags = 0;
    blend.SourceConstantAlpha = byteOpacity;
    // Per-pixel alpha is used only when the image has an alpha channel; otherwise only the
    // constant opacity applies.
    blend.AlphaFormat = alpha_ ? win::AC_SRC_ALPHA : 0;
    const bool ok = win::AlphaBlend(destinationDC, destX, destY, destWidth, destHeight, ownDC_,
                                    SrcX, SrcY, srcWidth, srcHeight, blend);
    if (halftone && previousMode != 0)
      win::SetStretchBltMode(destinationDC, previousMode);
    return ok;
  }

  const PixelView self = viewOf(*this);
  PixelView hostView;
  if (destHostDIB)
    hostView = viewOf(*destHostDIB);
  // An empty buffer stands for the image's own pixels. It stays empty when nothing is mirrored.
  PixelBuffer mirroredPixels;
  // Mirroring moves SrcX and SrcY to 0, makes the destination sizes positive and uses up
  // LightAdjustment, all through references, so the steps after it see the mirrored picture.
  if (mirrored)
    MirrorToArray(self, SrcX, SrcY, srcWidth, srcHeight, destWidth, destHeight, mirroredPixels,
                  nullptr, LightAdjustment);
  if (stretched) {
    PixelBuffer resampled;
    // Resampling consumes mirroredPixels as its input, releasing it, and returns the clipped
    // output size through destWidth and destHeight.
    if (!ResampleImage(self, highQuality_, resampled, mirroredPixels, nullptr, SrcX, SrcY, srcWidth,
                       srcHeight, destX, destY, destWidth, destHeight, LightAdjustment))
      return false;
    return BlendToDestination(self, destinationDC, resampled, SrcX, SrcY, destX, destY, destWidth,
                              destHeight, byteOpacity, destHostDIB ? &hostView : nullptr, grayScale,
                              LightAdjustment);
  }
  return BlendToDestination(self, destinationDC, mirroredPixels, SrcX, SrcY, destX, destY,
                            destWidth, destHeight, byteOpacity, destHostDIB ? &hostView : nullptr,
                            grayScale, LightAdjustment);
}

bool c32bppDIB::RenderRotated(win::HDC destinationDC, float Angle, std::int32_t destX,
                              std::int32_t destY, std::int32_t destWidth, std::int32_t destHeight,
                              std::int32_t SrcX, std::int32_t SrcY, std::int32_t srcWidth,
                              std::int32_t srcHeight, std::int32_t op, c32bppDIB* destHostDIB,
                              std::int32_t grayScale, float LightAdjustment) {
  // GDI+ is tried first. If it fails, the software path below runs.
  if (isGDIplusEnabled()) {
    cGDIPlus bridge;
    if (bridge.RenderGDIplus(*this, destinationDC, Angle, op, destX, destY, destWidth, destHeight,
                             SrcX, SrcY, srcWidth, srcHeight, highQuality_, grayScale, gdiToken_,
                             LightAdjustment))
      return true;
  }

  // A negative size moves the origin to the rectangle's left or top edge: destX 200 with destWidth
  // -100 becomes 100.
  if (destWidth < 0)
    destX += destWidth;
  if (destHeight < 0)
    destY += destHeight;

  const PixelView self = viewOf(*this);
  PixelBuffer source;
  // When mirroring succeeds it has already applied the light and set it to 0, so a lit copy is
  // made only for an unmirrored picture.
  if (!MirrorToArray(self, SrcX, SrcY, srcWidth, srcHeight, destWidth, destHeight, source, nullptr,
                     LightAdjustment) &&
      LightAdjustment != 0)
    ApplyLightAdjustment(&self, LightAdjustment, source);
  // The destination sizes are still negative here only if mirroring did not take place.
  if (destWidth <= 0 || destHeight <= 0)
    return false;

  const std::int32_t side = rotationSide(destWidth, destHeight);
  if (side == 0)
    return false;
  c32bppDIB square;
  if (!square.InitializeDIB(side, side))
    return false;
  square.isGDIplusEnabled(isGDIplusEnabled());
  square.HighQualityInterpolation(highQuality_);
  // The rotation reads the mirrored or lit copy when there is one, and otherwise the image's own
  // pixels.
  const PixelView from = source.holdsData() ? source.view() : self;
  if (!rotateIntoSquare(from, SrcX, SrcY, srcWidth, srcHeight, destWidth, destHeight, Angle,
                        highQuality_, viewOf(square)))
    return false;
  // The copy is freed before the square is drawn, since the square now holds the rotated pixels.
  source.release();

  square.gdiToken(gdiToken_);
  // The square is centred on the destination rectangle. For example, a 100x60 rectangle at (0, 0)
  // with side 120 is drawn at (-10, -30). It is drawn at full size with angle 0 and no light, and
  // uses halftone only when there is no host.
  return square.Render(destinationDC, destX + destWidth / 2 - side / 2,
                       destY + destHeight / 2 - side / 2, 0, 0, 0, 0, 0, 0, op, true,
                       destHostDIB == nullptr, destHostDIB, grayScale, 0, 0, false);
}

} // namespace imaging
