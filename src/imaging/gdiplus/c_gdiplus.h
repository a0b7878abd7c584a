#pragma once
// The image suite's one door to GDI+: whether it can be used, loading any picture it decodes,
// drawing an image through it (scaling, mirroring, grey scale, light, opacity, rotation), and
// PNG encoding. No state: each call brings its image and token, and its GDI+ objects end with it.
// The token rule: a non-zero token means GDI+ is running under it (neither started nor shut down
// here); with 0 each call starts GDI+ with a token of its own and shuts it down before returning.
#include "imaging/dib/mod_parsers.h"
#include "platform/gdi/gdi_types.h"
#include "platform/gdiplus/gdiplus.h"

#include <cstdint>
#include <span>
#include <string>

namespace imaging {

class c32bppDIB;

class cGDIPlus {
public:
  // Starts GDI+ into gdiToken; unless KeepToken, shuts it down again at once.
  bool isGDIplusOk(std::uintptr_t& gdiToken, bool KeepToken = false);
  bool isGDIplusOk() {
    std::uintptr_t token = 0;
    return isGDIplusOk(token, false);
  }
  // Encodes the host as PNG into the file, or (empty name) into outStream.
  bool SaveToPNG(const std::u16string& FileName, ByteArray& outStream, const c32bppDIB& cHost,
                 std::uintptr_t GlobalToken);

  // Suite-internal.
  // Decodes the file (name not empty) or the bytes into the host.
  bool LoadImageGDIplus(const std::u16string& FileName, std::span<const std::uint8_t> inStream,
                        c32bppDIB& cHost, std::uintptr_t GlobalToken);
  // Draws (SrcX, SrcY, srcWidth, srcHeight) of the host, counted from its top, into the
  // destination; negative destination sizes mirror. Opacity 0 .. 100, grayScale -1 for none.
  bool RenderGDIplus(const c32bppDIB& cHost, win::HDC destinationDC, float Angle,
                     std::int32_t Opacity, std::int32_t destX, std::int32_t destY,
                     std::int32_t destWidth, std::int32_t destHeight, std::int32_t SrcX,
                     std::int32_t SrcY, std::int32_t srcWidth, std::int32_t srcHeight,
                     bool HighQuality, std::int32_t grayScale, std::uintptr_t GlobalToken,
                     float LightAdjustment);
  // shutdown false: starts GDI+ (token 0 and false on failure); true: shuts the token down
  // (when not 0) and returns false.
  bool InitializeGDIplus(std::uintptr_t& token, bool shutdown);

private:
  int GetEncoderClsid(const std::u16string& mimeType, win::CLSID& clsid);
};

} // namespace imaging
