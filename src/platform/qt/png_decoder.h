#pragma once
// PNG decoding for the GDI+ stand-in, by libpng (layer-internal). Rows come out as 32-bit straight
// BGRA (the bytes of QImage::Format_ARGB32): 16-bit samples by their high byte, palettes and grey
// expanded, a transparent colour (tRNS) matched on all its bits and made alpha 0. The data are
// checked when they are opened; the pixels are decoded only when asked for, straight into the
// caller's rows.
#include <QImage>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace win::detail {

// PNG data held by an image: bytes of its own, or a file read where it lies.
class PngSource {
public:
  static std::shared_ptr<const PngSource> fromBytes(std::vector<std::uint8_t> bytes);
  // Null when the file cannot be opened for reading.
  static std::shared_ptr<const PngSource> fromFile(const std::string& path);
  ~PngSource();
  PngSource(const PngSource&) = delete;
  PngSource& operator=(const PngSource&) = delete;

  std::uint64_t size() const { return size_; }
  // Bytes read from offset `at`, fewer at the end.
  std::size_t read(std::uint64_t at, void* out, std::size_t count) const;

private:
  PngSource() = default;
  std::vector<std::uint8_t> bytes_;
  int file_ = -1;
  std::uint64_t size_ = 0;
};

struct PngHeader {
  int width = 0;
  int height = 0;
  int bitDepth = 0;
  int colourType = 0;
  bool transparentColour = false; // a tRNS chunk
  bool interlaced = false;
  // Colour with alpha (an alpha channel or a tRNS chunk).
  bool alpha() const { return transparentColour || (colourType & 4) != 0; }
};

class PngRead;

// One picture's decoding. Opening checks the data and reads the header; the pixels are decoded
// when asked for, the first time by the same pass of libpng that read the header.
class PngDecode {
public:
  // Sound-looking PNG data: the signature, chunks that reach IEND within the data, IHDR first and
  // IDAT present, and what libpng reads before the image data accepted. Null for other data, or
  // a picture of more pixels than the layer makes.
  static std::unique_ptr<PngDecode> open(std::shared_ptr<const PngSource> source);
  ~PngDecode();
  PngDecode(const PngDecode&) = delete;
  PngDecode& operator=(const PngDecode&) = delete;

  const PngHeader& header() const { return header_; }
  // Every row, top to bottom, handed to `row` once decoded (an interlaced picture's rows once all
  // its passes are in). False when the data turn out damaged; rows handed on before stay. Where
  // `place` gives a row of the picture's width for row y, a picture without interlace decodes
  // that row straight there instead, and `row` is not called for it.
  using RowPlace = std::function<std::uint32_t*(int y)>;
  bool rows(const std::function<void(int y, const std::uint32_t* pixels)>& row,
            const RowPlace& place = nullptr);
  // The whole picture straight into `image` (of the header's size, 32 bits a pixel).
  bool into(QImage& image);

private:
  PngDecode() = default;
  // The read positioned after the header with the transformations set: the one left by open,
  // else a new one.
  std::unique_ptr<PngRead> readForRows();

  std::shared_ptr<const PngSource> source_;
  PngHeader header_;
  std::unique_ptr<PngRead> opened_;
};

} // namespace win::detail
