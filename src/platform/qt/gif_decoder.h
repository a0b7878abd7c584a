#pragma once
// GIF decoding for every path of the layer that reads GIF data, by giflib (layer-internal).
// The first image only, on a canvas of the logical screen (grown to hold the image where it
// reaches past it); the canvas around the image, and whatever an image cut short leaves, is the
// background: the transparent index when the image has one, else the screen's background entry
// of the image's colour table.
#include <QImage>

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

namespace win::detail {

struct GifRgb {
  std::uint8_t red = 0, green = 0, blue = 0;
};

struct GifFrame {
  int width = 0; // the canvas
  int height = 0;
  std::array<GifRgb, 256> colours{}; // the table of the first image: its own, else the global one
  int colourCount = 0;
  int transparent = -1; // the transparent index, -1 for none
  int background = 0;   // the index the canvas starts filled with
};

// Decodes the first image: `canvas` is told the frame (and answers false when it cannot hold it),
// then each decoded row of the image comes to `row` as palette indexes for the canvas row `y`
// from column `left`, in the picture's own order (an interlaced image's rows de-interlaced).
// False when the data are no GIF with an image and a colour table, or the canvas is larger than
// the layer makes; an image whose codes end early still gives the rows decoded.
bool decodeGif(
    std::string_view bytes, const std::function<bool(const GifFrame&)>& canvas,
    const std::function<void(int y, int left, const std::uint8_t* indexes, int count)>& row);

// The first image as straight colour (transparent pixels 0) when it has a transparent index, else
// as colour without alpha; null where decodeGif fails.
QImage decodeGifImage(std::string_view bytes);

} // namespace win::detail
