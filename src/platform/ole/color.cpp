/*
 * Maps an OLE colour by its high byte. 0x80 looks up a system colour, and 0 to 2 keep the value
 * unchanged. A null output pointer still returns S_OK.
 */
#include "platform/ole/color.h"

#include "platform/gdi/gdi.h"

namespace win {

HRESULT OleTranslateColor(std::uint32_t c, std::uintptr_t, COLORREF* rgb) {
  const std::uint32_t kind = c >> 24;
  COLORREF value = 0;
  if (kind == 0x80) {
    const std::uint32_t index = c & 0x00FFFFFF;
    if (index >= std::uint32_t(kSysColorCount))
      return E_INVALIDARG;
    value = GetSysColor(int(index));
  } else if (kind <= 2) {
    value = c;
  } else {
    return E_INVALIDARG;
  }
  if (rgb)
    *rgb = value;
  return S_OK;
}

} // namespace win
