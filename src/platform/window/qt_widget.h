#pragma once
// Inside the layer: the Qt widget that shows a window (nullptr when headless or unknown).
#include "platform/window/types.h"

class QWidget;

namespace win {

QWidget* widgetOfWindow(HWND hwnd);

namespace detail {
inline QWidget* qtWidget(HWND hwnd) {
  return widgetOfWindow(hwnd);
}
} // namespace detail

} // namespace win
