#pragma once
// The program's bitmap resources (type "BITMAP") as picture objects.
#include <string_view>

#include "platform/ole/picture.h"

namespace controls {

// Null when there is no such resource or it is not a readable bitmap.
win::PicturePtr loadBitmapResource(std::string_view name);

} // namespace controls
