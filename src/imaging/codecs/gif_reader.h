#pragma once
// The GIF reader: the first image of a GIF87a/GIF89a stream into a premultiplied 32-bpp c32bppDIB.
// It cuts that image out, rebuilds a one-image GIF whose logical screen is the image, and lets the
// platform's picture loader decode it. With a transparent index the rebuilt colour table becomes
// greys (entry i = i, i, i), so the decoded pixels give back the palette indexes, which are then
// looked up in the input's own table.
// LoadStream is false when the data are not a GIF it handles; true once it took them, the host
// holding a picture exactly when its Handle is not 0.
#include "imaging/codecs/byte_view.h"
#include "imaging/dib/mod_parsers.h"

#include <span>

namespace imaging {

class c32bppDIB;

class cGIFparser {
public:
  bool LoadStream(std::span<const std::uint8_t> inStream, c32bppDIB& cHost,
                  std::int32_t streamOffset, std::int32_t streamLength);

private:
  // How the walk ended: declined (not a GIF of ours), taken, or a fault inside the data.
  enum class Walk { kDeclined, kTaken, kDamaged };

  Walk ParseFirstFrame(const ByteView& data);
  // Moves pos past a chain of data sub-blocks and their terminator; false when they run past the
  // end of the data.
  static bool SkipSubBlocks(const ByteView& data, std::uint64_t& pos);
  Walk ConvertGIFto32bpp(ByteArray rebuilt, std::int32_t transparentIndex,
                         const ByteView& trueColours);

  c32bppDIB* host_ = nullptr;
};

} // namespace imaging
