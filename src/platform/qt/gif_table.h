#pragma once
// GIF data as the layer hands them to Qt's reader (layer-internal). When the first image has a
// colour table of its own, Qt paints the whole screen from that table before it has read it, and
// every pixel the image's codes do not set (the screen around the image, the rest of an image
// cut short) kept whatever memory held: the same file gave other pixels on every load. Qt's
// reader is therefore given the same data with that table as the global one, which decodes the
// same image and paints the rest from a table it has read.
#include <QByteArray>

#include <optional>
#include <string_view>

namespace win::detail {

// The rewritten data; nullopt when the data are no GIF whose first image has its own table (or
// their blocks up to that table do not lie inside them), and go to Qt as they are.
std::optional<QByteArray> gifWithFirstTableGlobal(std::string_view bytes);

} // namespace win::detail
