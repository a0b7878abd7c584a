#pragma once
// For the kernel's library loader: "gdiplus.dll" is the stand-in built into the layer.
#include <string_view>

namespace win {

bool gdiplusModulePresent();
// The address of an export of the flat interface, null for names the stand-in does not offer.
void* gdiplusModuleExport(std::string_view name);

} // namespace win
