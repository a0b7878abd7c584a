#pragma once
// Inside the layer: design fonts and colours as Qt sees them.
#include "platform/window/window.h"

#include <QColor>
#include <QFont>

namespace win::detail {

// The design's family through the layer's one font mapping; points become pixel heights as at
// 96 dpi (8.25 pt = 11 px).
QFont qtFont(const FontSpec& font);
// 0x00BBGGRR, or a system colour (high bit set) from the classic scheme.
QColor qtColor(std::uint32_t colorRef);
// Reads the system's font configuration on a thread of its own, while the toolkit connects to
// the display; the first text then finds it read. Reading it is safe from any thread.
void startFontConfigurationLoad();
// Registers the design faces and reads the toolkit's list of families, once, from any thread:
// a call while another thread does it waits for it.
void loadFontFamilies();

} // namespace win::detail
