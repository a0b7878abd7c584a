// Decompression, row filters and pixel conversion of the PNG reader.
#include "imaging/codecs/png_reader.h"

#include "imaging/dib/c32bpp_dib.h"

#include <cstdlib>
#include <cstring>

namespace imaging {
namespace {

// DEFLATE turns n bytes into at most about 1032 n; more expected output than that cannot come
// from the data, so it is refused before anything that size is allocated.
constexpr std::int64_t kMaxInflateRatio = 1032;

inline void store(std::uint8_t* px, std::uint32_t r, std::uint32_t g, std::uint32_t b,
                  std::uint32_t a) {
  px[3] = std::uint8_t(a);
  if (a == 0)
    return; // stays 0, 0, 0, 0
  if (a == 255) {
    px[0] = std::uint8_t(b);
    px[1] = std::uint8_t(g);
    px[2] = std::uint8_t(r);
    return;
  }
  px[0] = std::uint8_t(b * a / 255);
  px[1] = std::uint8_t(g * a / 255);
  px[2] = std::uint8_t(r * a / 255);
}

std::uint8_t paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc)
    return std::uint8_t(a);
  return std::uint8_t(pb <= pc ? b : c);
}

} // namespace

bool cPNGparser::DecodeImageData() {
  const std::int64_t needed = CalcRawSize(false);
  const std::int64_t rawSize = rawSize_;
  if (!haveHeader_ || rawSize <= 0 || needed <= 0 ||
      needed > kMaxInflateRatio * (std::int64_t(gatheredCount_) + 2)) {
    gathered_ = ByteArray{};
    return false;
  }
  ByteArray raw;
  try {
    raw.resize(std::size_t(rawSize));
  } catch (const std::bad_alloc&) {
    gathered_ = ByteArray{};
    return false;
  }
  std::int64_t produced = -1;
  if (zlib_.found()) {
    unsigned long length = static_cast<unsigned long>(rawSize);
    if (zlib_.ZlibUncompress(raw.data(), &length, gathered_.data(), gatheredCount_))
      produced = std::int64_t(length);
  }
  if (produced < 0) {
    // Only the gathered bytes: a truncated stream must run out, not read on into zeros.
    if (Inflate(raw, std::span(gathered_.data(), gatheredCount_), std::int32_t(rawSize), false))
      produced = inflater_.outputPosition();
  }
  gathered_ = ByteArray{};
  gatheredCount_ = 0;
  // A stream that ends before every row is there is damaged, not a picture with a zero tail.
  if (produced < needed)
    return false;
  PrepareDefaultPalette();
  host_->InitializeDIB(width_, height_);
  const bool ok = host_->BitsPointer() && (interlace_ == 0 ? DecodeNonInterlaced(raw.data())
                                                           : DecodeInterlaced(raw.data()));
  if (!ok) {
    host_->DestroyDIB();
    return false;
  }
  host_->SetAlpha(colorType_ == 4 || colorType_ == 6 || transKey_ != -1);
  host_->SetImageType(10);
  return true;
}

void cPNGparser::PrepareDefaultPalette() {
  if ((colorType_ != 0 && colorType_ != 3) || !palette_.empty())
    return;
  palette_.assign(768, 0);
  if (colorType_ == 0 && depth_ < 16) {
    const int top = powers_[depth_ < 8 ? depth_ : 8] - 1;
    for (int i = 1; i <= top; ++i)
      std::memset(&palette_[std::size_t(i) * 3], (255 / top) * i, 3);
  } else if (colorType_ == 3 && depth_ == 1) {
    std::memset(&palette_[3], 255, 3);
  }
}

bool cPNGparser::unfilterRow(std::uint8_t filter, std::uint8_t* row, const std::uint8_t* prior,
                             std::int64_t n, std::int32_t step) {
  switch (filter) {
  case 0:
    return true;
  case 1:
    for (std::int64_t i = step; i < n; ++i)
      row[i] = std::uint8_t(row[i] + row[i - step]);
    return true;
  case 2:
    if (prior)
      for (std::int64_t i = 0; i < n; ++i)
        row[i] = std::uint8_t(row[i] + prior[i]);
    return true;
  case 3:
    for (std::int64_t i = 0; i < n; ++i) {
      const int a = i >= step ? row[i - step] : 0;
      const int b = prior ? prior[i] : 0;
      row[i] = std::uint8_t(row[i] + (a + b) / 2);
    }
    return true;
  case 4:
    for (std::int64_t i = 0; i < n; ++i) {
      const int a = i >= step ? row[i - step] : 0;
      const int b = prior ? prior[i] : 0;
      const int c = prior && i >= step ? prior[i - step] : 0;
      row[i] = std::uint8_t(row[i] + paeth(a, b, c));
    }
    return true;
  default:
    return false;
  }
}

bool cPNGparser::DecodeNonInterlaced(std::uint8_t* raw) {
  std::int32_t bpp = 0, step = 0;
  GetPixelGeometry(bpp, step);
  const std::int64_t rowBytes = GetRowBytes(width_);
  const std::int64_t stride = rowBytes + 1;
  const std::uint8_t* prior = nullptr;
  for (std::int32_t r = 0; r < height_; ++r) {
    std::uint8_t* row = raw + r * stride;
    // An unknown filter leaves the row as it is.
    unfilterRow(row[0], row + 1, prior, rowBytes, step);
    prior = row + 1;
  }
  return convertRows(7, raw, height_, stride);
}

bool cPNGparser::DecodeInterlaced(const std::uint8_t* raw) {
  std::int32_t bpp = 0, step = 0;
  GetPixelGeometry(bpp, step);
  std::int64_t largest = 0;
  for (int p = 0; p < 7; ++p)
    if (passColumns(p) && passRows(p))
      largest = std::max(largest, passRows(p) * (GetRowBytes(passColumns(p)) + 1));
  ByteArray scratch(static_cast<std::size_t>(largest));
  std::int64_t offset = 0;
  for (int p = 0; p < 7; ++p) {
    const std::int32_t cols = passColumns(p), rows = passRows(p);
    if (cols == 0 || rows == 0)
      continue;
    const std::int64_t rowBytes = GetRowBytes(cols);
    const std::int64_t stride = rowBytes + 1;
    const std::int64_t bytes = rows * stride;
    std::memcpy(scratch.data(), raw + offset, std::size_t(bytes));
    for (std::int32_t j = 0; j < rows; ++j) {
      std::uint8_t* row = scratch.data() + j * stride;
      const std::uint8_t* prior = j ? row - stride + 1 : nullptr;
      if (!unfilterRow(row[0], row + 1, prior, rowBytes, step))
        return false;
    }
    if (!convertRows(p, scratch.data(), rows, stride))
      return false;
    offset += bytes;
  }
  return true;
}

bool cPNGparser::convertRows(int pass, const std::uint8_t* rows, std::int32_t rowCount,
                             std::int64_t stride) {
  const Pass& p = passes_[std::size_t(pass)];
  const std::int32_t columns = passColumns(pass);
  for (std::int32_t j = 0; j < rowCount; ++j) {
    const std::uint8_t* row = rows + j * stride + 1;
    const std::int32_t y = p.startRow + j * p.rowStep;
    bool ok;
    if (depth_ == 16)
      ok = ConvertDeep16(row, p, columns, y);
    else if (colorType_ == 2 || colorType_ == 4 || colorType_ == 6)
      ok = ConvertTrueColor8(row, p, columns, y);
    else
      ok = ConvertPaletteGray(row, p, columns, y);
    if (!ok)
      return false;
  }
  return true;
}

std::uint8_t* cPNGparser::dibPixel(std::int32_t x, std::int32_t y) const {
  return host_->BitsPointer() + (std::size_t(height_ - 1 - y) * std::size_t(width_) + x) * 4;
}

bool cPNGparser::ConvertTrueColor8(const std::uint8_t* row, const Pass& p, std::int32_t columns,
                                   std::int32_t y) {
  std::int32_t bpp = 0, step = 0;
  GetPixelGeometry(bpp, step);
  const std::uint32_t kr = (transKey_ >> 16) & 0xFF, kg = (transKey_ >> 8) & 0xFF,
                      kb = transKey_ & 0xFF;
  for (std::int32_t k = 0; k < columns; ++k, row += step) {
    std::uint8_t* px = dibPixel(p.startCol + k * p.colStep, y);
    switch (colorType_) {
    case 6:
      store(px, row[0], row[1], row[2], row[3]);
      break;
    case 4:
      store(px, row[0], row[0], row[0], row[1]);
      break;
    default: {
      const bool keyed = transKey_ != -1 && row[0] == kr && row[1] == kg && row[2] == kb;
      store(px, row[0], row[1], row[2], keyed ? 0 : 255);
      break;
    }
    }
  }
  return true;
}

bool cPNGparser::ConvertPaletteGray(const std::uint8_t* row, const Pass& p, std::int32_t columns,
                                    std::int32_t y) {
  const std::int32_t depth = depth_;
  const std::uint32_t sampleMask = std::uint32_t(powers_[std::size_t(depth)] - 1);
  for (std::int32_t k = 0; k < columns; ++k) {
    const std::int64_t bit = std::int64_t(k) * depth;
    const std::uint32_t sample =
        (std::uint32_t(row[bit >> 3]) >> (8 - depth - int(bit & 7))) & sampleMask;
    const std::size_t entry = std::size_t(sample) * 3;
    if (entry + 2 >= palette_.size())
      return false; // an index beyond the palette
    const std::int32_t x = p.startCol + k * p.colStep;
    if (colorType_ == 3) {
      int alpha = 255;
      if (transKey_ != -1) {
        alpha = trnsByte(sample);
        if (alpha < 0)
          alpha = 255;
      }
      store(dibPixel(x, y), palette_[entry], palette_[entry + 1], palette_[entry + 2],
            std::uint32_t(alpha));
    } else {
      if (transKey_ != -1 && std::int32_t(sample) == transKey_)
        continue; // fully transparent, as the fresh buffer already is
      const std::uint8_t grey = palette_[entry];
      store(dibPixel(x, y), grey, grey, grey, 255);
    }
  }
  return true;
}

bool cPNGparser::ConvertDeep16(const std::uint8_t* row, const Pass& p, std::int32_t columns,
                               std::int32_t y) {
  std::int32_t bpp = 0, step = 0;
  GetPixelGeometry(bpp, step);
  const bool keyed = transKey_ != -1;
  for (std::int32_t k = 0; k < columns; ++k, row += step) {
    std::uint8_t* px = dibPixel(p.startCol + k * p.colStep, y);
    switch (colorType_) {
    case 6:
      store(px, row[0], row[2], row[4], row[6]);
      break;
    case 2: {
      const bool clear =
          keyed && row[0] == trnsByte(0) && row[2] == trnsByte(2) && row[4] == trnsByte(4);
      store(px, row[0], row[2], row[4], clear ? 0 : 255);
      break;
    }
    case 4:
      store(px, row[0], row[0], row[0], row[2]);
      break;
    case 0: {
      const bool clear = keyed && row[0] == trnsByte(0);
      store(px, row[0], row[0], row[0], clear ? 0 : 255);
      break;
    }
    default:
      break; // a palette at this depth: transparent
    }
  }
  return true;
}

} // namespace imaging
