#include "app/frame/get_p.h"

#include "platform/text/ascii.h"

namespace app {
namespace {

// The channel at a zero-based offset of the name; 0 unless both digits are there and valid.
int channel(const std::u16string& name, size_t at) {
  if (name.size() < at + 2)
    return 0;
  const int hi = win::hexDigitValue(name[at]);
  const int lo = win::hexDigitValue(name[at + 1]);
  return hi < 0 || lo < 0 ? 0 : hi * 16 + lo;
}

} // namespace

std::int32_t ColorFromSkinName(const std::u16string& skinName) {
  return channel(skinName, 2) + 256 * channel(skinName, 4) + 65536 * channel(skinName, 6);
}

} // namespace app
