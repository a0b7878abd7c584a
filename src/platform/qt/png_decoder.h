#pragma once
// PNG decoding for the GDI+ stand-in, by libpng (layer-internal). Rows come out as 32-bit straight
// BGRA (the bytes of QImage::Format_ARGB32): 16-bit samples by their high byte, palettes and grey
// expanded, a transparent colour (tRNS) matched on all its bits and made alpha 0. The data are
// checked when they are opened; the pixels are decoded only when asked for, straight into the
// caller's rows.
#include <QImage>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace win::detail {

// PNG data held by an image: bytes of its own, or a file read where it lies.
class PngSource {
public:
  // Null when there are no bytes.
  static std::shared_ptr<const PngSource>
  fromBytes(std::shared_ptr<const std::vector<std::uint8_t>> bytes);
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
  std::shared_ptr<const std::vector<std::uint8_t>> bytes_;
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

// Where a draw wants a picture's rows as they are decoded: it gives places for some rows, each a
// row of the picture's width, and hears when those rows are in them.
class RowSink {
public:
  virtual ~RowSink() = default;
  // Places for rows first, first + 1, ... (at most `count` of them) in `places`; returns how many
  // it gave, at least 1.
  virtual int place(int first, int count, std::uint32_t** places) = 0;
  // Rows first .. first + count - 1 are decoded in the places given for them last.
  virtual void decoded(int first, int count) = 0;
};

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
  // Every row, top to bottom, decoded where `sink` places it (an interlaced picture's rows once
  // all its passes are in). False when the data turn out damaged; the rows decoded before that are
  // handed on.
  bool rows(RowSink& sink);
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
