#pragma once
// The icon and cursor reader's entries as the loading chain calls them. The reader itself is not
// built yet, so it declines every stream and every icon handle.
#include "imaging/dib/mod_parsers.h"

#include <span>

namespace imaging {

class c32bppDIB;

class cICOparser {
public:
  bool LoadStream(std::span<const std::uint8_t>, std::int32_t /*iconCx*/, std::int32_t /*iconCy*/,
                  c32bppDIB&, std::int32_t /*streamStart*/, std::int32_t /*streamLength*/,
                  std::int32_t /*iconBitDepth*/, std::uintptr_t /*token*/) {
    return false;
  }
  bool ConvertstdPicTo32bpp(std::uint32_t /*iconHandle*/, c32bppDIB&) { return false; }
};

} // namespace imaging
