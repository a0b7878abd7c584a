/*
 * Decodes the first image of a GIF held in memory, using giflib through a read callback. decodeGif
 * skips leading extensions, keeping the transparent index from the last graphic control block. It
 * then hands the frame's size and colours to the canvas callback, and each decoded row to the row
 * callback. decodeGifImage supplies both callbacks: it builds a QImage filled with the background
 * colour and paints it row by row.
 */
#include "platform/qt/gif_decoder.h"

#include "platform/ole/picture_data_check.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace win::detail {
namespace {

struct ReadPosition {
  std::string_view bytes;
  std::size_t at = 0;
};

// giflib's input callback. It copies at most the bytes left from the current position and advances
// past them. A negative count reads nothing, and a short result tells giflib the data has ended.
int readBytes(GifFileType* gif, GifByteType* out, int count) {
  auto* position = static_cast<ReadPosition*>(gif->UserData);
  const std::size_t n =
      std::min(std::size_t(std::max(count, 0)), position->bytes.size() - position->at);
  std::memcpy(out, position->bytes.data() + position->at, n);
  position->at += n;
  return int(n);
}

// Deleter for the giflib handle; the error that closing reports is discarded.
struct CloseGif {
  void operator()(GifFileType* gif) const {
    int error = 0;
    DGifCloseFile(gif, &error);
  }
};

// Passes over the rows of an interlaced image: first row and step of each.
constexpr int kPassStart[4] = {0, 4, 2, 1};
// Interlaced rows are stored in four passes: every 8th row from row 0, every 8th from row 4, every
// 4th from row 2, then every 2nd from row 1.
constexpr int kPassStep[4] = {8, 8, 4, 2};

} // namespace

bool decodeGif(
    std::string_view bytes, const std::function<bool(const GifFrame&)>& canvas,
    const std::function<void(int y, int left, const std::uint8_t* indexes, int count)>& row) {
  ReadPosition position{bytes};
  int error = 0;
  const std::unique_ptr<GifFileType, CloseGif> gif(DGifOpen(&position, readBytes, &error));
  if (!gif)
    return false;
  int transparent = -1;
  for (;;) {
    GifRecordType type;
    if (DGifGetRecordType(gif.get(), &type) == GIF_ERROR)
      return false;
    if (type == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* block = nullptr;
      if (DGifGetExtension(gif.get(), &code, &block) == GIF_ERROR)
        return false;
      // The last graphic control block before the image is the one that applies to it.
      GraphicsControlBlock control;
      if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] == 4 &&
          DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK)
        transparent = control.TransparentColor;
      // The extension's remaining sub-blocks are read until giflib returns null, so that the next
      // record type is read at the right place.
      while (block)
        if (DGifGetExtensionNext(gif.get(), &block) == GIF_ERROR)
          return false;
      continue;
    }
    // Any other record before the first image, including the end of the file, makes decoding fail.
    if (type != IMAGE_DESC_RECORD_TYPE || DGifGetImageDesc(gif.get()) == GIF_ERROR)
      return false;
    break;
  }

  const GifImageDesc& image = gif->Image;
  // A local colour table takes precedence over the global one.
  const ColorMapObject* table = image.ColorMap ? image.ColorMap : gif->SColorMap;
  if (!table || table->ColorCount < 1 || image.Width < 1 || image.Height < 1 || image.Left < 0 ||
      image.Top < 0)
    return false;
  GifFrame frame;
  // The canvas grows to hold a frame that lies beyond the screen. For example, a 10x10 screen with
  // a 5-wide image at left 8 gives width 13.
  frame.width = std::max(gif->SWidth, image.Left + image.Width);
  frame.height = std::max(gif->SHeight, image.Top + image.Height);
  // The product is taken in 64 bits before it is compared with the picture limit.
  if (std::int64_t(frame.width) * frame.height > kPictureMaxPixels)
    return false;
  frame.colourCount = std::min(table->ColorCount, 256);
  for (int i = 0; i < frame.colourCount; ++i)
    frame.colours[std::size_t(i)] = {table->Colors[i].Red, table->Colors[i].Green,
                                     table->Colors[i].Blue};
  // A transparent index outside 0..255 is dropped. The background is then the transparent index
  // when there is one, else the screen's background index if it lies within the table, else 0.
  frame.transparent = transparent >= 0 && transparent < 256 ? transparent : -1;
  frame.background = frame.transparent >= 0                      ? frame.transparent
                     : gif->SBackGroundColor < frame.colourCount ? gif->SBackGroundColor
                                                                 : 0;
  // The canvas may refuse the frame, for example when its image cannot be allocated, and decoding
  // then stops with false.
  if (!canvas(frame))
    return false;

  // Rows in the order they are stored; an image whose codes end early keeps the rows it has.
  std::vector<GifByteType> line(std::size_t(image.Width));
  const int passes = image.Interlace ? 4 : 1;
  for (int pass = 0; pass < passes; ++pass) {
    const int start = image.Interlace ? kPassStart[pass] : 0;
    const int step = image.Interlace ? kPassStep[pass] : 1;
    for (int y = start; y < image.Height; y += step) {
      if (DGifGetLine(gif.get(), line.data(), image.Width) == GIF_ERROR)
        return true;
      row(image.Top + y, image.Left, line.data(), image.Width);
    }
  }
  return true;
}

QImage decodeGifImage(std::string_view bytes) {
  QImage image;
  std::array<QRgb, 256> colours{};
  const auto canvas = [&](const GifFrame& frame) {
    for (int i = 0; i < frame.colourCount; ++i) {
      const GifRgb c = frame.colours[std::size_t(i)];
      colours[std::size_t(i)] = qRgb(c.red, c.green, c.blue);
    }
    // Indexes beyond the table map to black, so every byte value is a valid index into colours.
    for (int i = frame.colourCount; i < 256; ++i)
      colours[std::size_t(i)] = qRgb(0, 0, 0);
    // The transparent entry becomes 0, which is fully transparent; only the ARGB32 format chosen
    // below keeps that alpha.
    if (frame.transparent >= 0)
      colours[std::size_t(frame.transparent)] = 0;
    image = QImage(frame.width, frame.height,
                   frame.transparent >= 0 ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull())
      return false;
    // The background is either the transparent index or an index below colourCount, so it always
    // lies within the 256 entries.
    image.fill(colours[std::size_t(frame.background)]);
    return true;
  };
  const auto row = [&](int y, int left, const std::uint8_t* indexes, int count) {
    // Every row lies inside the image, because the frame's width and height cover Left + Width and
    // Top + Height.
    auto* out = reinterpret_cast<QRgb*>(image.scanLine(y)) + left;
    for (int x = 0; x < count; ++x)
      out[x] = colours[indexes[x]];
  };
  if (!decodeGif(bytes, canvas, row))
    return QImage();
  return image;
}

} // namespace win::detail
