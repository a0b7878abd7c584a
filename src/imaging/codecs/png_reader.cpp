#include "imaging/codecs/png_reader.h"

#include "imaging/dib/c32bpp_dib.h"
#include "imaging/gdiplus/c_gdiplus.h"

#include <cstring>

namespace imaging {
namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};

constexpr std::uint32_t type(const char (&t)[5]) {
  return std::uint32_t(std::uint8_t(t[0])) | (std::uint32_t(std::uint8_t(t[1])) << 8) |
         (std::uint32_t(std::uint8_t(t[2])) << 16) | (std::uint32_t(std::uint8_t(t[3])) << 24);
}
constexpr std::uint32_t kIHDR = type("IHDR");
constexpr std::uint32_t kPLTE = type("PLTE");
constexpr std::uint32_t kTRNS = type("tRNS");
constexpr std::uint32_t kIDAT = type("IDAT");
constexpr std::uint32_t kIEND = type("IEND");

std::uint32_t little32(const std::uint8_t* p) {
  std::uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
std::uint32_t big32(const std::uint8_t* p) {
  return SwapLongBytes(little32(p));
}

} // namespace

bool cPNGparser::pixelCountAllowed(std::int32_t width, std::int32_t height) {
  // 32 bits a pixel must stay under 2^31 bits; dividing the limit first keeps the product of
  // two 31-bit sides inside 64 bits.
  return width > 0 && height > 0 && std::int64_t(width) * height < (std::int64_t(1) << 26);
}

bool cPNGparser::IsPNGSignature(std::span<const std::uint8_t> data) {
  return data.size() >= 8 && std::memcmp(data.data(), kSignature, 8) == 0;
}

bool cPNGparser::LoadStream(std::span<const std::uint8_t> Stream, c32bppDIB& dibClass,
                            std::int32_t streamOffset, std::int32_t streamLength,
                            std::uintptr_t GlobalToken) {
  if (streamOffset < 0 || streamLength < 0 ||
      std::uint64_t(streamOffset) + std::uint64_t(streamLength) > Stream.size())
    return false;
  host_ = &dibClass;
  const bool result = ParsePNG(Stream.subspan(std::size_t(streamOffset), std::size_t(streamLength)),
                               false, u"", GlobalToken);
  host_ = nullptr;
  return result;
}

bool cPNGparser::LoadFile(win::HANDLE FileHandle, const std::u16string& FileName,
                          c32bppDIB& dibClass, std::uintptr_t GlobalToken) {
  std::int64_t size = 0;
  if (!win::GetFileSizeEx(FileHandle, &size) || size > std::int64_t(0x7FFFFFFF) ||
      !win::SetFilePointerEx(FileHandle, 0, nullptr, win::FILE_BEGIN))
    return false;
  ByteArray bytes;
  // The signature is tested before the rest of the file is read.
  const std::uint32_t head = size > 56 ? 58 : std::uint32_t(size);
  bytes.resize(head);
  std::uint32_t done = 0;
  if (!win::ReadFile(FileHandle, bytes.data(), head, &done) || done != head)
    return false;
  if (size > 56 && !IsPNGSignature(bytes))
    return false;
  try {
    bytes.resize(std::size_t(size));
  } catch (const std::bad_alloc&) {
    return false;
  }
  const std::uint32_t rest = std::uint32_t(size) - head;
  if (rest && (!win::ReadFile(FileHandle, bytes.data() + head, rest, &done) || done != rest))
    bytes.resize(head + done); // a file that shrank: what was read is the data
  host_ = &dibClass;
  const bool result = ParsePNG(bytes, true, FileName, GlobalToken);
  host_ = nullptr;
  return result;
}

bool cPNGparser::Inflate(std::span<std::uint8_t> output, std::span<const std::uint8_t> input,
                         std::int32_t expectedSize, bool Deflate64) {
  return inflater_.Inflate(output, input, expectedSize, Deflate64);
}

bool cPNGparser::ParsePNG(std::span<const std::uint8_t> data, bool fileEntry,
                          const std::u16string& FileName, std::uintptr_t token) {
  transKey_ = -1;
  bool result = false;
  if (!fileEntry) {
    if (!IsPNGSignature(data))
      return false;
    result = true;
    if (cGDIPlus().LoadImageGDIplus(u"", data, *host_, token))
      return true;
  } else {
    if (data.size() > 56) {
      if (!IsPNGSignature(data))
        return false;
      result = true;
    }
    if (cGDIPlus().LoadImageGDIplus(FileName, {}, *host_, token))
      return true;
  }
  const bool damaged = walkChunks(data);
  if (gatheredCount_ == 0 || damaged) {
    gathered_ = ByteArray{};
    return result;
  }
  DecodeImageData();
  return result;
}

bool cPNGparser::walkChunks(std::span<const std::uint8_t> data) {
  const std::size_t size = data.size();
  gathered_.clear();
  gathered_.reserve(size / 2 + 1);
  gatheredCount_ = 0;
  const bool withZlib = zlib_.InitZlib();
  std::size_t start = 8;
  for (;;) {
    if (start > size || size - start < 12)
      return true; // the data end before IEND
    const std::uint32_t length = big32(data.data() + start);
    // The whole chunk, its CRC included, must lie within the data.
    if (std::uint64_t(start) + 12 + length > size)
      return true;
    const std::uint8_t* chunk = data.data() + start + 4; // type, then data
    const std::uint32_t chunkType = little32(chunk);
    const std::uint32_t storedCrc = withZlib ? little32(chunk + 4 + length) : 0;
    bool error = false;
    if (length < 1) {
      if (chunkType == kIEND)
        return false;
    } else if (chunkType == kIHDR) {
      error = ReadIHDR(chunk, length, storedCrc);
    } else if (chunkType == kPLTE) {
      error = ReadPLTE(chunk, length, storedCrc);
    } else if (chunkType == kTRNS) {
      ReadTRNS(chunk, length, storedCrc);
    } else if (chunkType == kIEND) {
      return false;
    } else if (chunkType == kIDAT) {
      if (crcFails(chunk, length, storedCrc)) {
        error = true;
      } else {
        try {
          if (gatheredCount_ + length > gathered_.capacity())
            gathered_.reserve(gatheredCount_ + length + size / 4 + 1);
          gathered_.insert(gathered_.end(), chunk + 4, chunk + 4 + length);
          gatheredCount_ += length;
        } catch (const std::bad_alloc&) {
          error = true;
        }
      }
    }
    if (error)
      return true;
    start += 12 + std::size_t(length);
  }
}

bool cPNGparser::crcFails(const std::uint8_t* chunk, std::uint32_t length, std::uint32_t stored) {
  return stored != 0 && !zlib_.CheckChunkCRC(chunk, length + 4, stored);
}

bool cPNGparser::ReadIHDR(const std::uint8_t* chunk, std::uint32_t length, std::uint32_t stored) {
  if (crcFails(chunk, length, stored) || length < 13)
    return true;
  const std::uint8_t* d = chunk + 4;
  const std::int32_t w = std::int32_t(big32(d));
  const std::int32_t h = std::int32_t(big32(d + 4));
  const std::uint8_t depth = d[8], colour = d[9];
  if (w <= 0 || h <= 0 || d[10] != 0 || d[11] != 0 || d[12] > 1)
    return true;
  if (depth != 1 && depth != 2 && depth != 4 && depth != 8 && depth != 16)
    return true;
  if (colour != 0 && colour != 2 && colour != 3 && colour != 4 && colour != 6)
    return true;
  // Pairs the format forbids: they would make rows of no whole pixel.
  if ((colour == 2 || colour == 4 || colour == 6) && depth < 8)
    return true;
  if (colour == 3 && depth == 16)
    return true;
  if (!pixelCountAllowed(w, h))
    return true;
  width_ = w;
  height_ = h;
  depth_ = depth;
  colorType_ = colour;
  interlace_ = d[12];
  haveHeader_ = true;
  rawSize_ = CalcRawSize(true);
  return false;
}

bool cPNGparser::ReadPLTE(const std::uint8_t* chunk, std::uint32_t length, std::uint32_t stored) {
  if (colorType_ == 0 || colorType_ == 4)
    return false;
  if (crcFails(chunk, length, stored) || length % 3 != 0)
    return true;
  palette_.assign(chunk + 4, chunk + 4 + length);
  return false;
}

void cPNGparser::ReadTRNS(const std::uint8_t* chunk, std::uint32_t length, std::uint32_t stored) {
  if (colorType_ == 4 || colorType_ == 6 || crcFails(chunk, length, stored))
    return;
  trns_.assign(chunk + 4, chunk + 4 + length);
  switch (colorType_) {
  case 0:
    transKey_ = length >= 2 ? trns_[1] : -1;
    break;
  case 2:
    transKey_ = length >= 6 ? (trns_[1] << 16) | (trns_[3] << 8) | trns_[5] : -1;
    break;
  case 3:
    if (trns_.size() < 256)
      trns_.resize(256, 255);
    transKey_ = 0;
    break;
  }
}

int cPNGparser::trnsByte(std::size_t i) const {
  return i < trns_.size() ? trns_[i] : -1;
}

void cPNGparser::BuildTables() {
  for (int i = 0; i <= 8; ++i)
    powers_[std::size_t(i)] = 1 << i;
  passes_ = {{{0, 0, 8, 8},
              {0, 4, 8, 8},
              {4, 0, 8, 4},
              {0, 2, 4, 4},
              {2, 0, 4, 2},
              {0, 1, 2, 2},
              {1, 0, 2, 1},
              {0, 0, 1, 1}}};
}

void cPNGparser::GetPixelGeometry(std::int32_t& bitsPerPixel, std::int32_t& step) const {
  const std::int32_t d = depth_;
  switch (colorType_) {
  case 2:
    bitsPerPixel = d * 3;
    step = d / 8 * 3;
    break;
  case 3:
    bitsPerPixel = d;
    step = 1;
    break;
  case 4:
    bitsPerPixel = d * 2;
    step = d / 8 * 2;
    break;
  case 6:
    bitsPerPixel = d * 4;
    step = d / 8 * 4;
    break;
  default:
    bitsPerPixel = d;
    step = d < 8 ? 1 : d / 8;
    break;
  }
}

std::int64_t cPNGparser::GetRowBytes(std::int64_t pixels) const {
  std::int32_t bpp = 0, step = 0;
  GetPixelGeometry(bpp, step);
  return (bpp * pixels + 7) / 8;
}

std::int32_t cPNGparser::passColumns(int pass) const {
  const Pass& p = passes_[std::size_t(pass)];
  return width_ / p.colStep + (width_ % p.colStep > p.startCol ? 1 : 0);
}

std::int32_t cPNGparser::passRows(int pass) const {
  const Pass& p = passes_[std::size_t(pass)];
  return height_ / p.rowStep + (height_ % p.rowStep > p.startRow ? 1 : 0);
}

std::int64_t cPNGparser::CalcRawSize(bool countEmptyPasses) {
  BuildTables();
  std::int64_t total = 0;
  if (interlace_ == 0) {
    total = std::int64_t(height_) * (GetRowBytes(width_) + 1);
  } else {
    for (int p = 0; p < 7; ++p) {
      const std::int32_t cols = passColumns(p), rows = passRows(p);
      if (!countEmptyPasses && (cols == 0 || rows == 0))
        continue;
      total += std::int64_t(rows) * (GetRowBytes(cols) + 1);
    }
  }
  return total > 0x7FFFFFFF ? 0 : total;
}

} // namespace imaging
