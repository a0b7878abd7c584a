#pragma once
// The screen around a GIF's first image, as the layer gives it (layer-internal). When that image
// has a colour table of its own, Qt's reader paints the screen around it from that table before
// it has read it, so those pixels were whatever memory held and the same file gave other pixels
// on every load. They are painted again here as Qt paints them for an image without its own
// table: the background entry of the global table, transparent when it is the transparent index
// or when there is no global table.
#include <QImage>

#include <string_view>

namespace win::detail {

// `image` is Qt's decode of `bytes`; left as it is unless the data are a GIF whose first image
// has its own colour table and leaves part of the screen uncovered.
void settleGifBackground(QImage& image, std::string_view bytes);

} // namespace win::detail
