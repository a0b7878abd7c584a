#pragma once
// Colour translation: an OLE colour value to RGB, without a palette.
#include "platform/gdi/gdi_types.h"

#include <cstdint>

namespace win {

using HRESULT = std::int32_t;
constexpr HRESULT S_OK = 0;
constexpr HRESULT E_INVALIDARG = std::int32_t(0x80070057u);
constexpr HRESULT E_FAIL = std::int32_t(0x80004005u);
constexpr HRESULT E_OUTOFMEMORY = std::int32_t(0x8007000Eu);
constexpr HRESULT DV_E_FORMATETC = std::int32_t(0x80040064u);

// High byte 0x80: system colour (low bytes = COLOR_* index, below 31), its current RGB.
// High byte 0: the RGB value itself; 1 (palette index) and 2 (palette RGB): the value as it is,
// there being no palette. Anything else: E_INVALIDARG.
HRESULT OleTranslateColor(std::uint32_t oleColor, std::uintptr_t palette, COLORREF* rgb);

} // namespace win
