#pragma once
// The bitmap and picture reader: the last reader of the loading chain and the converter through
// which platform pictures and bitmap handles enter a c32bppDIB. Uncompressed 32-bpp "BM" data are
// read here, so that their fourth byte can serve as alpha; every other bitmap, JPEG and whatever
// else the platform's picture loader reads goes to that loader and is drawn into the image.
#include "imaging/codecs/byte_view.h"
#include "imaging/dib/mod_parsers.h"
#include "platform/ole/picture.h"

#include <span>

namespace imaging {

class c32bppDIB;

class cBMPparser {
public:
  // True when cHost holds a picture made from the slice; a slice outside the array is refused.
  bool LoadStream(std::span<const std::uint8_t> inStream, c32bppDIB& cHost,
                  std::int32_t streamOffset = 0, std::int32_t streamLength = 0);
  // With no picture, Handle is a bitmap to copy; with a picture, Handle is ignored and the picture
  // draws itself. bitCount is the depth the caller knows (0 when it does not).
  bool ConvertstdPicTo32bpp(const win::PicturePtr& stdPic, std::uint32_t Handle, c32bppDIB& cHost,
                            std::int32_t bitCount);

private:
  bool readUncompressed32(const ByteView& data, c32bppDIB& cHost, std::int32_t width,
                          std::int32_t height, std::uint32_t pixelOffset);
  bool convertBitmapHandle(std::uint32_t Handle, c32bppDIB& cHost);
  bool convertPicture(const win::Picture& picture, c32bppDIB& cHost);
  static std::int32_t HimetricToPixels(std::int32_t value, bool horizontal);
};

} // namespace imaging
