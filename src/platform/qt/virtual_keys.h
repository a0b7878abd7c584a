#pragma once
// Inside the layer: Qt key codes to the virtual-key codes of the key messages, one table.
#include <Qt>

namespace win::detail {

int virtualKeyFromQt(int qtKey);
int qtKeyFromVirtualKey(int vk);

} // namespace win::detail
