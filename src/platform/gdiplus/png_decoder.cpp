#include "platform/qt/png_decoder.h"

#include "platform/ole/picture_data_check.h"

#include <png.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace win::detail {

std::shared_ptr<const PngSource>
PngSource::fromBytes(std::shared_ptr<const std::vector<std::uint8_t>> bytes) {
  if (!bytes)
    return nullptr;
  std::shared_ptr<PngSource> source(new PngSource);
  source->size_ = bytes->size();
  source->bytes_ = std::move(bytes);
  return source;
}

std::shared_ptr<const PngSource> PngSource::fromFile(const std::string& path) {
  // Non-blocking, so that a FIFO given for a picture never waits; only regular files are read.
  const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (file < 0)
    return nullptr;
  std::shared_ptr<PngSource> source(new PngSource);
  source->file_ = file;
  struct stat st;
  if (::fstat(file, &st) != 0 || !S_ISREG(st.st_mode))
    return nullptr;
  source->size_ = std::uint64_t(st.st_size);
  return source;
}

PngSource::~PngSource() {
  if (file_ >= 0)
    ::close(file_);
}

std::size_t PngSource::read(std::uint64_t at, void* out, std::size_t count) const {
  if (at >= size_)
    return 0;
  count = std::size_t(std::min<std::uint64_t>(count, size_ - at));
  if (file_ < 0) {
    std::memcpy(out, bytes_->data() + at, count);
    return count;
  }
  std::size_t done = 0;
  while (done < count) {
    const ssize_t n =
        ::pread(file_, static_cast<std::uint8_t*>(out) + done, count - done, off_t(at + done));
    if (n <= 0)
      break;
    done += std::size_t(n);
  }
  return done;
}

namespace {

std::uint32_t big32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

// The signature, then chunks that lie whole inside the data up to IEND, IHDR first, some IDAT.
// Only the chunks' heads are read, so a cut-off file is refused without its data being decoded.
bool chunksReachEnd(const PngSource& source) {
  std::uint8_t head[8];
  if (source.read(0, head, 8) != 8 || png_sig_cmp(head, 0, 8) != 0)
    return false;
  bool imageData = false;
  for (std::uint64_t at = 8;;) {
    if (source.read(at, head, 8) != 8)
      return false;
    const std::uint32_t length = big32(head);
    if (length > 0x7FFFFFFFu || at + 12 + length > source.size())
      return false;
    if (at == 8 && std::memcmp(head + 4, "IHDR", 4) != 0)
      return false;
    if (std::memcmp(head + 4, "IDAT", 4) == 0)
      imageData = true;
    if (std::memcmp(head + 4, "IEND", 4) == 0)
      return imageData;
    at += 12 + length;
  }
}

struct ReadPosition {
  const PngSource* source;
  std::uint64_t at;
};

void readBytes(png_structp png, png_bytep out, png_size_t count) {
  auto* position = static_cast<ReadPosition*>(png_get_io_ptr(png));
  if (position->source->read(position->at, out, count) != count)
    png_error(png, "the data end early");
  position->at += count;
}

// libpng's errors end the decode (back at the setjmp of the step that runs); its warnings are of
// no use to the caller.
[[noreturn]] void failed(png_structp png, png_const_charp) {
  png_longjmp(png, 1);
}

void warned(png_structp, png_const_charp) {}

} // namespace

// One pass of libpng over the data, its structures freed on every way out. The steps that call
// into libpng hold nothing that needs destroying between their setjmp and its end, as libpng
// leaves them by a long jump on an error.
class PngRead {
public:
  explicit PngRead(const PngSource& source) : position_{&source, 0} {
    png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, failed, warned);
    if (png_)
      info_ = png_create_info_struct(png_);
    if (info_) {
      png_set_read_fn(png_, &position_, readBytes);
      // The layer's own pixel limit is checked against the header instead.
      png_set_user_limits(png_, 0x7FFFFFFF, 0x7FFFFFFF);
    }
  }
  ~PngRead() { png_destroy_read_struct(&png_, info_ ? &info_ : nullptr, nullptr); }
  PngRead(const PngRead&) = delete;
  PngRead& operator=(const PngRead&) = delete;

  explicit operator bool() const { return info_ != nullptr; }

  // Reads up to the image data into `header`.
  bool readHeader(PngHeader& header) {
    if (setjmp(png_jmpbuf(png_)))
      return false;
    png_read_info(png_, info_);
    header.width = int(png_get_image_width(png_, info_));
    header.height = int(png_get_image_height(png_, info_));
    header.bitDepth = png_get_bit_depth(png_, info_);
    header.colourType = png_get_color_type(png_, info_);
    header.transparentColour = png_get_valid(png_, info_, PNG_INFO_tRNS) != 0;
    header.interlaced = png_get_interlace_type(png_, info_) != PNG_INTERLACE_NONE;
    return true;
  }

  // After the header: libpng's transformations to straight BGRA with 8-bit samples.
  bool setTransformations(const PngHeader& header) {
    if (setjmp(png_jmpbuf(png_)))
      return false;
    width_ = header.width;
    if (header.colourType == PNG_COLOR_TYPE_PALETTE) {
      // Indexes one a byte, looked up in one straight BGRA table per picture: a single pass,
      // where libpng's own expansion takes three (palette, filler, byte order).
      png_set_packing(png_);
      palette_.fill(0xFF000000u); // entries past the palette are black, as libpng makes them
      png_colorp entries = nullptr;
      int count = 0;
      png_get_PLTE(png_, info_, &entries, &count);
      png_bytep alpha = nullptr;
      int alphaCount = 0;
      if (header.transparentColour)
        png_get_tRNS(png_, info_, &alpha, &alphaCount, nullptr);
      for (int i = 0; i < std::min(count, 256); ++i)
        palette_[std::size_t(i)] = std::uint32_t(i < alphaCount ? alpha[i] : 255) << 24 |
                                   std::uint32_t(entries[i].red) << 16 |
                                   std::uint32_t(entries[i].green) << 8 | entries[i].blue;
      indexed_ = true;
      png_set_interlace_handling(png_);
      png_read_update_info(png_, info_);
      return png_get_rowbytes(png_, info_) == std::size_t(header.width);
    }
    if (header.bitDepth == 16)
      png_set_strip_16(png_); // after the tRNS match, which libpng makes on all 16 bits
    if (header.colourType == PNG_COLOR_TYPE_GRAY && header.bitDepth < 8)
      png_set_expand_gray_1_2_4_to_8(png_);
    if (header.transparentColour)
      png_set_tRNS_to_alpha(png_);
    if (!(header.colourType & PNG_COLOR_MASK_COLOR))
      png_set_gray_to_rgb(png_);
    if (!header.alpha())
      png_set_filler(png_, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(png_);
    png_set_interlace_handling(png_);
    png_read_update_info(png_, info_);
    return png_get_rowbytes(png_, info_) == std::size_t(header.width) * 4;
  }

  // All rows into their places, then the rest of the data up to IEND.
  bool readImage(png_bytepp rows) {
    if (setjmp(png_jmpbuf(png_)))
      return false;
    png_read_image(png_, rows);
    png_read_end(png_, nullptr);
    for (int y = 0; indexed_ && y < int(png_get_image_height(png_, info_)); ++y)
      expand(rows[y]);
    return true;
  }

  // The rows of a picture without interlace decoded batch by batch where `sink` places them, then
  // the rest of the data up to IEND. On an error the rows of the batch decoded so far are handed
  // on before it returns.
  bool readRows(int height, RowSink& sink, std::uint32_t** places) {
    if (setjmp(png_jmpbuf(png_))) {
      if (done_ > 0)
        sink.decoded(first_, done_);
      return false;
    }
    for (int first = 0; first < height;) {
      const int count = sink.place(first, height - first, places);
      first_ = first;
      for (int i = 0; i < count; ++i) {
        done_ = i;
        png_read_row(png_, reinterpret_cast<png_bytep>(places[i]), nullptr);
        if (indexed_)
          expand(reinterpret_cast<png_bytep>(places[i]));
      }
      done_ = 0;
      sink.decoded(first, count);
      first += count;
    }
    png_read_end(png_, nullptr);
    return true;
  }

private:
  // A row of indexes, one a byte at its start, turned into its pixels in place: from the right,
  // so that no index is overwritten before it is read.
  void expand(png_bytep row) const {
    auto* pixels = reinterpret_cast<std::uint32_t*>(row);
    for (int x = width_ - 1; x >= 0; --x)
      pixels[x] = palette_[row[x]];
  }

  ReadPosition position_;
  png_structp png_ = nullptr;
  png_infop info_ = nullptr;
  int width_ = 0;
  bool indexed_ = false;
  // Where readRows is, kept in memory for its way out by a long jump.
  volatile int first_ = 0; // the batch's first row
  volatile int done_ = 0;  // its rows decoded
  // Filled for palette pictures only, and read for them only: the others never touch its memory.
  std::array<std::uint32_t, 256> palette_;
};

std::unique_ptr<PngDecode> PngDecode::open(std::shared_ptr<const PngSource> source) {
  if (!source || !chunksReachEnd(*source))
    return nullptr;
  auto read = std::make_unique<PngRead>(*source);
  std::unique_ptr<PngDecode> decode(new PngDecode);
  PngHeader& header = decode->header_;
  if (!*read || !read->readHeader(header))
    return nullptr;
  if (header.width < 1 || header.height < 1 ||
      std::int64_t(header.width) * header.height > kPictureMaxPixels)
    return nullptr;
  decode->source_ = std::move(source);
  decode->opened_ = std::move(read);
  return decode;
}

PngDecode::~PngDecode() = default;

std::unique_ptr<PngRead> PngDecode::readForRows() {
  std::unique_ptr<PngRead> read = std::move(opened_);
  if (!read) {
    read = std::make_unique<PngRead>(*source_);
    PngHeader again;
    if (!*read || !read->readHeader(again) || again.width != header_.width ||
        again.height != header_.height || again.alpha() != header_.alpha() ||
        again.interlaced != header_.interlaced)
      return nullptr;
  }
  return read->setTransformations(header_) ? std::move(read) : nullptr;
}

bool PngDecode::into(QImage& image) {
  if (header_.width != image.width() || header_.height != image.height() || image.depth() != 32)
    return false;
  const std::unique_ptr<PngRead> read = readForRows();
  if (!read)
    return false;
  std::vector<png_bytep> rows(std::size_t(header_.height));
  for (int y = 0; y < header_.height; ++y)
    rows[std::size_t(y)] = image.scanLine(y);
  return read->readImage(rows.data());
}

bool PngDecode::rows(RowSink& sink) {
  const int height = header_.height;
  std::vector<std::uint32_t*> places(std::size_t(height), nullptr);
  if (!header_.interlaced) {
    const std::unique_ptr<PngRead> read = readForRows();
    return read && read->readRows(height, sink, places.data());
  }
  // Each pass adds to rows the earlier ones filled, so all rows are decoded before any is handed
  // on: in their places when the sink has places for all of them, else in a picture of their own.
  if (sink.place(0, height, places.data()) == height) {
    const std::unique_ptr<PngRead> read = readForRows();
    if (!read || !read->readImage(reinterpret_cast<png_bytepp>(places.data())))
      return false;
    sink.decoded(0, height);
    return true;
  }
  QImage image(header_.width, header_.height,
               header_.alpha() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  if (image.isNull() || !into(image))
    return false;
  const std::size_t rowBytes = std::size_t(header_.width) * 4;
  for (int first = 0, count = 0; first < height; first += count) {
    count = sink.place(first, height - first, places.data());
    for (int i = 0; i < count; ++i)
      std::memcpy(places[std::size_t(i)], image.constScanLine(first + i), rowBytes);
    sink.decoded(first, count);
  }
  return true;
}

} // namespace win::detail
