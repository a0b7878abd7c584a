#pragma once
// The GIF reader's entry as the loading chain calls it. The reader itself is not built yet, so it
// declines every stream and the chain goes on to the next reader.
#include "imaging/dib/mod_parsers.h"

#include <span>

namespace imaging {

class c32bppDIB;

class cGIFparser {
public:
  bool LoadStream(std::span<const std::uint8_t>, c32bppDIB&, std::int32_t /*streamStart*/,
                  std::int32_t /*streamLength*/) {
    return false;
  }
};

} // namespace imaging
