// c32bppDIB: copies into another image (same size, scaled or mirrored) and the kept source bytes.
#include "imaging/dib/c32bpp_dib.h"
#include "imaging/dib/render_engine.h"
#include "imaging/gdiplus/c_gdiplus.h"

#include <cstdlib>
#include <cstring>

namespace imaging {
namespace {

// A view over the image's pixel buffer. It owns nothing, so it is only valid while the image keeps
// its buffer.
PixelView viewOf(const c32bppDIB& dib) {
  return {dib.BitsPointer(), dib.Width(), dib.Height()};
}

// Both images in their DCs for one drawing call; the source's DC is put back only when it was
// not selected before.
class BothSelected {
public:
  BothSelected(c32bppDIB& source, c32bppDIB& target) : source_(source), target_(target) {
    // Whether the source was already selected is recorded before selecting. The destructor can
    // then leave it exactly as the caller had it.
    sourceWasSelected_ = source_.isSelectedInOwnDC();
    source_.LoadDIBinDC(true);
    targetDC_ = target_.LoadDIBinDC(true);
  }
  ~BothSelected() {
    // The target is always taken back out of its DC. The source is taken out only if this object
    // selected it.
    target_.LoadDIBinDC(false);
    if (!sourceWasSelected_)
      source_.LoadDIBinDC(false);
  }
  BothSelected(const BothSelected&) = delete;
  BothSelected& operator=(const BothSelected&) = delete;
  win::HDC targetDC() const { return targetDC_; }

private:
  c32bppDIB& source_;
  c32bppDIB& target_;
  win::HDC targetDC_ = 0;
  bool sourceWasSelected_ = false;
};

} // namespace

void c32bppDIB::CopyImageTo(std::unique_ptr<c32bppDIB>& cDIBclass, std::int32_t newWidth,
                            std::int32_t newHeight, bool CopyOriginalFormat) {
  if (!handle_)
    return;
  // A zero size means the source's size. A negative size mirrors along that axis at its absolute
  // size, so -100 by 50 on a 100 x 50 image gives a left-right mirror of the same size.
  if (newWidth == 0)
    newWidth = width_;
  if (newHeight == 0)
    newHeight = height_;
  const std::int32_t w = std::abs(newWidth), h = std::abs(newHeight);
  // A new target inherits the GDI+ token, the GDI+ setting and the interpolation choice. An
  // existing one is re-initialised only when its size differs or it has no handle.
  if (!cDIBclass) {
    cDIBclass = std::make_unique<c32bppDIB>();
    cDIBclass->gdiToken(gdiToken_);
    cDIBclass->isGDIplusEnabled(isGDIplusEnabled());
    cDIBclass->HighQualityInterpolation(highQuality_);
    if (!cDIBclass->InitializeDIB(w, h))
      return;
  } else {
    cDIBclass->gdiToken(gdiToken_);
    if ((cDIBclass->Width() != w || cDIBclass->Height() != h || !cDIBclass->Handle()) &&
        !cDIBclass->InitializeDIB(w, h))
      return;
  }
  c32bppDIB& target = *cDIBclass;
  target.SetAlpha(alpha_);
  target.SetImageType(imageType_);

  // Only an identical signed size is a raw byte copy; any mirroring or scaling takes a drawing
  // path below.
  if (newWidth == width_ && newHeight == height_) {
    std::memcpy(target.BitsPointer(), bits_, std::size_t(width_) * std::size_t(height_) * 4);
  } else {
    // Windows 98/ME cannot stretch with AlphaBlend: off for the length of the copy.
    const bool win9xAlphaBlend = (flags_ & kCapAlphaBlend) && (flags_ & kCapWin9x);
    // No branch below returns early, so the flag is always restored once the copy is done.
    if (win9xAlphaBlend)
      flags_ &= ~kCapAlphaBlend;
    const PixelView self = viewOf(*this);
    PixelView targetView = viewOf(target);
    float light = 0;
    // GDI+ draws the copy unless the image is AlphaBlend-friendly and high quality is off.
    if (isGDIplusEnabled() && !(isAlphaBlendFriendly() && !highQuality_)) {
      BothSelected dcs(*this, target);
      cGDIPlus().RenderGDIplus(*this, dcs.targetDC(), 0, 100, 0, 0, newWidth, newHeight, 0, 0,
                               width_, height_, true, -1, gdiToken_, 0);
    } else if (newWidth < 0 || newHeight < 0) {
      std::int32_t srcX = 0, srcY = 0, dw = newWidth, dh = newHeight;
      PixelBuffer mirrored, unused;
      if (w == width_ && h == height_) {
        // Mirroring at the same size writes straight into the target's pixels.
        MirrorToArray(self, srcX, srcY, width_, height_, dw, dh, unused, &targetView, light);
      } else if (MirrorToArray(self, srcX, srcY, width_, height_, dw, dh, mirrored, nullptr,
                               light)) {
        // The mirroring routine does not scale: mirror at the image's own size, then scale.
        std::int32_t sw = w, sh = h;
        ResampleImage(self, highQuality_, unused, mirrored, &targetView, 0, 0, width_, height_, 0,
                      0, sw, sh, light);
      }
    } else if (!isAlphaBlendFriendly() || highQuality_) {
      PixelBuffer unused, none;
      std::int32_t sw = w, sh = h;
      ResampleImage(self, highQuality_, unused, none, &targetView, 0, 0, width_, height_, 0, 0, sw,
                    sh, light);
    } else {
      BothSelected dcs(*this, target);
      Render(dcs.targetDC(), 0, 0, newWidth, newHeight, 0, 0, width_, height_, 100, true, false,
             &target, -1, 0, 0, false);
    }
    if (win9xAlphaBlend)
      flags_ |= kCapAlphaBlend;
  }
  // Gives the target the kept source bytes, so it can later be reloaded from them.
  if (CopyOriginalFormat)
    target.SetOriginalFormat(sourceBytes_);
}

// An image with no kept bytes gives an empty stream and false.
bool c32bppDIB::GetOrginalFormat(ByteArray& outStream) const {
  outStream = sourceBytes_;
  return !outStream.empty();
}

} // namespace imaging
