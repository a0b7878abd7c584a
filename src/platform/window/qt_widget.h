#pragma once
// Inside the layer: the Qt widget that shows a window (nullptr when headless or unknown).
#include "platform/window/types.h"

class QWidget;

namespace win::detail {

QWidget* qtWidget(HWND hwnd);

} // namespace win::detail
