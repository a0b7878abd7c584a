#pragma once
// Inside the layer: the Qt cursor of a cursor handle that the bridge's own table lacks.
#include "platform/window/types.h"

#include <QCursor>
#include <optional>

namespace win::detail {

std::optional<QCursor> qtCursorFor(HCURSOR cursor);

} // namespace win::detail
