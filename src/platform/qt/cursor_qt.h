#pragma once
// Inside the layer: the Qt cursor of a cursor handle (nullopt: the window's default).
#include "platform/window/types.h"

#include <QCursor>
#include <optional>

namespace win::detail {

std::optional<QCursor> qtCursorFor(HCURSOR cursor);

} // namespace win::detail
