#pragma once
// The bitmap and picture reader's entries as the loading chain calls them. The reader itself is
// not built yet, so it declines every stream, picture and bitmap handle.
#include "imaging/dib/mod_parsers.h"
#include "platform/ole/picture.h"

#include <span>

namespace imaging {

class c32bppDIB;

class cBMPparser {
public:
  bool LoadStream(std::span<const std::uint8_t>, c32bppDIB&, std::int32_t /*streamStart*/,
                  std::int32_t /*streamLength*/) {
    return false;
  }
  bool ConvertstdPicTo32bpp(const win::PicturePtr& /*picture*/, std::uint32_t /*handle*/,
                            c32bppDIB&, std::int32_t /*backColour*/) {
    return false;
  }
};

} // namespace imaging
