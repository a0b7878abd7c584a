/*
 * Keeps one 32-bpp bottom-up DIB section and the memory DC it is drawn through. makeDIB and
 * DestroyDIB create and free the pair, and LoadDIBinDC selects the section into that DC and back
 * out. displaced_ remembers the object the section replaced until it is put back. flags_ starts
 * from the running system's version, and the GDI+ and AlphaBlend setters never enable what the
 * system rules out.
 */
#include "imaging/dib/c32bpp_dib.h"

#include "imaging/codecs/zlib_binding.h"
#include "imaging/gdiplus/c_gdiplus.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_raii.h"
#include "platform/kernel/version.h"

#include <cstring>
#include <limits>

namespace imaging {
namespace {

// The capability flags of the system the image runs on.
std::uint32_t systemCapabilities() {
  // The extended structure is tried first. When the system refuses it, the basic one is read and
  // wServicePackMajor stays 0, so a major version 4 system then gets kCapNoGdiplus.
  win::OSVERSIONINFOEXA v;
  v.dwOSVersionInfoSize = win::kOsVersionInfoExSize;
  if (!win::GetVersionExA(&v)) {
    v = win::OSVERSIONINFOEXA{};
    v.dwOSVersionInfoSize = win::kOsVersionInfoSize;
    win::GetVersionExA(&v);
  }
  if (v.dwPlatformId == win::VER_PLATFORM_WIN32_WINDOWS)
    return v.dwMinorVersion != 0 ? kCapAlphaBlendOffered | kCapWin9x : kCapNoGdiplus;
  if (v.dwMajorVersion > 4)
    return kCapAlphaBlendOffered | kCapAlphaBlend;
  if (v.wServicePackMajor < 6)
    return kCapNoGdiplus;
  return 0;
}

} // namespace

c32bppDIB::c32bppDIB() : flags_(systemCapabilities()) {
  // No value from systemCapabilities includes kCapGdiplus, so this always tries to start GDI+, and
  // high-quality interpolation is on only when that succeeds.
  isGDIplusEnabled(true);
  if (isGDIplusEnabled())
    highQuality_ = true;
}

c32bppDIB::~c32bppDIB() {
  DestroyDIB();
}

// A null DC stands for the screen here, as it does on the platform: no screen DC is made and
// released around each bitmap and DC.
void c32bppDIB::createOwnDC() {
  ownDC_ = win::CreateCompatibleDC(0);
}

void c32bppDIB::deleteOwnDC() {
  // The displaced object goes back first, so the DC is deleted without the section selected in it.
  if (displaced_) {
    win::SelectObject(ownDC_, displaced_);
    displaced_ = 0;
  }
  win::DeleteDC(ownDC_);
  ownDC_ = 0;
}

bool c32bppDIB::InitializeDIB(std::int32_t Width, std::int32_t Height) {
  return makeDIB(Width, Height, false);
}

bool c32bppDIB::initializeToDraw(std::int32_t Width, std::int32_t Height) {
  return makeDIB(Width, Height, true);
}

bool c32bppDIB::makeDIB(std::int32_t Width, std::int32_t Height, bool toDraw) {
  DestroyDIB();
  // A height of INT32_MIN is refused because negating it overflows. A negative height is flipped,
  // so the section is always bottom-up.
  if (Width < 0 || Height == 0 || Height == std::numeric_limits<std::int32_t>::min())
    return false;
  if (Height < 0)
    Height = -Height;
  const std::int64_t bytes = std::int64_t(Width) * Height * 4;
  // Example: 32768 × 16384 × 4 = 2^31 bytes exceeds INT32_MAX and is refused.
  if (bytes > std::numeric_limits<std::int32_t>::max())
    return false;
  win::BITMAPINFO info;
  info.bmiHeader.biWidth = Width;
  info.bmiHeader.biHeight = Height;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biSizeImage = std::uint32_t(bytes);
  void* bits = nullptr;
  // A DIB section of RGB colours takes nothing from the DC it is made for.
  const win::HBITMAP section = toDraw ? win::CreateDIBSectionToDraw(&info, &bits)
                                      : win::CreateDIBSection(0, &info, win::DIB_RGB_COLORS, &bits);
  // A managed DC is made even when the section fails, because DestroyDIB above deleted the old
  // one.
  if (manageOwnDC_ && !ownDC_)
    createOwnDC();
  if (!section)
    return false;
  width_ = Width;
  height_ = Height;
  handle_ = section;
  bits_ = static_cast<std::uint8_t*>(bits);
  alpha_ = true;
  imageType_ = 0;
  return true;
}

void c32bppDIB::DestroyDIB() {
  // The own DC goes first, which also deselects the section before DeleteObject frees it.
  if (ownDC_)
    deleteOwnDC();
  if (handle_) {
    win::DeleteObject(handle_);
    sourceBytes_.clear();
  }
  width_ = height_ = 0;
  handle_ = 0;
  bits_ = nullptr;
  displaced_ = 0;
  alpha_ = false;
  imageType_ = -1;
}

void c32bppDIB::EraseDIB() {
  if (!handle_)
    return;
  std::memset(bits_, 0, std::size_t(width_) * std::size_t(height_) * 4);
  imageType_ = 0;
  alpha_ = true;
}

win::HDC c32bppDIB::LoadDIBinDC(bool bLoad) {
  if (bLoad) {
    if (!handle_)
      return 0;
    if (!ownDC_)
      createOwnDC();
    // Only the first selection is kept: selecting again would return the section itself and lose
    // the DC's original object.
    if (!displaced_)
      displaced_ = win::SelectObject(ownDC_, handle_);
    return ownDC_;
  }
  if (displaced_) {
    win::SelectObject(ownDC_, displaced_);
    displaced_ = 0;
  }
  if (!manageOwnDC_ && ownDC_) {
    win::DeleteDC(ownDC_);
    ownDC_ = 0;
  }
  return 0;
}

void c32bppDIB::ManageOwnDC(bool bManage) {
  if (!bManage) {
    // With no image the DC is neither deleted nor made here; when managing, makeDIB makes it with
    // the next image.
    if (ownDC_ && handle_)
      deleteOwnDC();
  } else if (!ownDC_ && handle_) {
    createOwnDC();
  }
  manageOwnDC_ = bManage;
}

void c32bppDIB::isAlphaBlendFriendly(bool Enabled) {
  if (!Enabled)
    flags_ &= ~kCapAlphaBlend;
  else if (flags_ & kCapAlphaBlendOffered)
    flags_ |= kCapAlphaBlend;
}

void c32bppDIB::isGDIplusEnabled(bool Enabled) {
  if (Enabled == isGDIplusEnabled())
    return;
  flags_ &= ~kCapGdiplus;
  if (!Enabled || (flags_ & kCapNoGdiplus))
    return;
  std::uintptr_t token = 0;
  if (cGDIPlus().isGDIplusOk(token, false))
    flags_ |= kCapGdiplus;
}

bool c32bppDIB::isZlibEnabled() const {
  std::string name;
  std::int32_t id = 0;
  bool isCdecl = false, hasCompress2 = false;
  return FindZlibLibrary(name, id, isCdecl, hasCompress2, true);
}

} // namespace imaging
