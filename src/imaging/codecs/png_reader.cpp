/*
 * Loads a PNG from a byte slice or an open file into a c32bppDIB. Both entries hand their bytes to
 * ParsePNG, which resets state_, tests the signature (for files only above 56 bytes), offers the
 * data to the GDI+ bridge and, if it declines, walks the chunks and calls DecodeImageData. The
 * walk fills state_ with header fields, palette, transparency and views of the IDAT data; the
 * views point into the data being read and are cleared before ParsePNG returns. The geometry
 * helpers derive pixel, row, pass and total sizes from the header.
 */
#include "imaging/codecs/png_reader.h"

#include "imaging/dib/c32bpp_dib.h"
#include "imaging/gdiplus/c_gdiplus.h"

#include <cstring>

namespace imaging {
namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};

// Packs four characters with the first in the low byte, matching what little32 reads from a
// chunk's type field on a little-endian host.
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
// Chunk lengths and IHDR fields are stored big-endian in PNG; this passes the host-order read
// through SwapLongBytes.
std::uint32_t big32(const std::uint8_t* p) {
  return SwapLongBytes(little32(p));
}

} // namespace

const char* describe(PngResult result) {
  switch (result) {
  case PngResult::decoded:
    return "decoded";
  case PngResult::loadedByGdiplus:
    return "loaded by GDI+";
  case PngResult::notPng:
    return "no PNG signature";
  case PngResult::chunkOutsideData:
    return "a chunk runs past the end of the data";
  case PngResult::badHeader:
    return "the header is out of range";
  case PngResult::badCrc:
    return "a chunk's CRC does not match";
  case PngResult::badPalette:
    return "the palette's length is not a multiple of 3";
  case PngResult::noImageData:
    return "no image data";
  case PngResult::noHeader:
    return "no header";
  case PngResult::decompressionFailed:
    return "the image data do not decompress";
  case PngResult::unknownFilter:
    return "a row has an unknown filter type";
  case PngResult::paletteIndexOutOfRange:
    return "a palette index lies beyond the palette";
  case PngResult::outOfMemory:
    return "not enough memory";
  }
  return "unknown";
}

// Example: 8192 x 8192 is exactly 2^26 pixels and is refused, while 8192 x 8191 is allowed.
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
  // Adding in 64 bits keeps offset plus length from overflowing; with the default streamLength of
  // 0 the slice is empty, so the signature test fails and false is returned.
  if (streamOffset < 0 || streamLength < 0 ||
      std::uint64_t(streamOffset) + std::uint64_t(streamLength) > Stream.size())
    return false;
  return ParsePNG(Stream.subspan(std::size_t(streamOffset), std::size_t(streamLength)), false, u"",
                  GlobalToken, dibClass);
}

bool cPNGparser::LoadFile(win::HANDLE FileHandle, const std::u16string& FileName,
                          c32bppDIB& dibClass, std::uintptr_t GlobalToken) {
  state_ = LoadState{};
  std::int64_t size = 0;
  // Sizes above 0x7FFFFFFF are refused so that the size fits the 32-bit counts passed to ReadFile
  // below.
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
  // Files of 56 bytes or fewer are read whole by the first read and are not tested for the
  // signature, here or in ParsePNG.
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
  // bytes lives only for this call, which is why ParsePNG clears its views into it.
  return ParsePNG(bytes, true, FileName, GlobalToken, dibClass);
}

bool cPNGparser::Inflate(std::span<std::uint8_t> output, std::span<const std::uint8_t> input,
                         std::int32_t expectedSize, bool Deflate64) {
  return inflater_.Inflate(output, input, expectedSize, Deflate64);
}

bool cPNGparser::ParsePNG(std::span<const std::uint8_t> data, bool fileEntry,
                          const std::u16string& FileName, std::uintptr_t token, c32bppDIB& host) {
  state_ = LoadState{};
  state_.host = &host;
  bool taken = false;
  // A slice must carry the signature before anything is tried; GDI+ then gets the bytes
  // themselves, while for a file it gets only the name.
  if (!fileEntry) {
    if (!IsPNGSignature(data))
      return false;
    taken = true;
    if (cGDIPlus().LoadImageGDIplus(u"", data, host, token)) {
      state_.result = PngResult::loadedByGdiplus;
      return true;
    }
  } else {
    if (data.size() > 56) {
      if (!IsPNGSignature(data))
        return false;
      taken = true;
    }
    if (cGDIPlus().LoadImageGDIplus(FileName, {}, host, token)) {
      state_.result = PngResult::loadedByGdiplus;
      return true;
    }
  }
  state_.result = walkChunks(data);
  // Reaching IEND without any IDAT data gives noImageData; otherwise the decoder's own result
  // stands.
  if (state_.result == PngResult::decoded)
    state_.result = state_.idatBytes == 0 ? PngResult::noImageData : DecodeImageData();
  // Nothing of the data outlives the load.
  state_.idat.clear();
  state_.host = nullptr;
  // The return value only tells whether the signature was seen; result() tells how the load ended.
  return taken;
}

PngResult cPNGparser::walkChunks(std::span<const std::uint8_t> data) {
  const std::size_t size = data.size();
  const bool withZlib = zlib_.InitZlib();
  std::size_t start = 8;
  for (;;) {
    // Testing start > size first keeps the unsigned subtraction from wrapping.
    if (start > size || size - start < 12)
      return PngResult::chunkOutsideData; // the data end before IEND
    const std::uint32_t length = big32(data.data() + start);
    // The whole chunk, its CRC included, must lie within the data.
    if (std::uint64_t(start) + 12 + length > size)
      return PngResult::chunkOutsideData;
    const std::uint8_t* chunk = data.data() + start + 4; // type, then data
    const std::uint32_t chunkType = little32(chunk);
    // Without zlib the stored CRC is taken as 0, and crcFails never reports a mismatch for 0, so
    // no CRC is checked.
    const std::uint32_t storedCrc = withZlib ? little32(chunk + 4 + length) : 0;
    PngResult read = PngResult::decoded;
    // A chunk with no data is skipped unless it is IEND, so an empty IHDR, PLTE or IDAT is passed
    // over.
    if (length < 1) {
      if (chunkType == kIEND)
        return PngResult::decoded;
    } else if (chunkType == kIHDR) {
      read = ReadIHDR(chunk, length, storedCrc);
    } else if (chunkType == kPLTE) {
      read = ReadPLTE(chunk, length, storedCrc);
    } else if (chunkType == kTRNS) {
      // A tRNS that fails or does not apply is ignored rather than ending the load.
      ReadTRNS(chunk, length, storedCrc);
    } else if (chunkType == kIEND) {
      return PngResult::decoded;
    } else if (chunkType == kIDAT) {
      if (crcFails(chunk, length, storedCrc))
        return PngResult::badCrc;
      try {
        // The view holds only the chunk's data, without type and CRC, and stays valid only while
        // data does.
        state_.idat.emplace_back(chunk + 4, length);
      } catch (const std::bad_alloc&) {
        return PngResult::outOfMemory;
      }
      state_.idatBytes += length;
    }
    // Unknown chunk types fall through with read still decoded and are skipped.
    if (read != PngResult::decoded)
      return read;
    // A chunk is 4 length bytes, 4 type bytes, the data and a 4-byte CRC; an IHDR of 13 bytes at
    // offset 8 puts the next chunk at 33.
    start += 12 + std::size_t(length);
  }
}

bool cPNGparser::crcFails(const std::uint8_t* chunk, std::uint32_t length, std::uint32_t stored) {
  // The CRC covers the type and the data, hence length + 4 from the type field.
  return stored != 0 && !zlib_.CheckChunkCRC(chunk, length + 4, stored);
}

PngResult cPNGparser::ReadIHDR(const std::uint8_t* chunk, std::uint32_t length,
                               std::uint32_t stored) {
  if (crcFails(chunk, length, stored))
    return PngResult::badCrc;
  if (length < 13)
    return PngResult::badHeader;
  const std::uint8_t* d = chunk + 4;
  // A width or height at or above 2^31 turns negative in the cast and is refused as <= 0 below.
  const std::int32_t w = std::int32_t(big32(d));
  const std::int32_t h = std::int32_t(big32(d + 4));
  const std::uint8_t depth = d[8], colour = d[9];
  // Bytes 10 and 11 must be 0 and the interlace byte 0 or 1.
  if (w <= 0 || h <= 0 || d[10] != 0 || d[11] != 0 || d[12] > 1)
    return PngResult::badHeader;
  if (depth != 1 && depth != 2 && depth != 4 && depth != 8 && depth != 16)
    return PngResult::badHeader;
  if (colour != kColourGrey && colour != kColourRgb && colour != kColourPalette &&
      colour != kColourGreyAlpha && colour != kColourRgba)
    return PngResult::badHeader;
  // Pairs the format forbids: they would make rows of no whole pixel.
  if ((colour == kColourRgb || colour == kColourGreyAlpha || colour == kColourRgba) && depth < 8)
    return PngResult::badHeader;
  if (colour == kColourPalette && depth == 16)
    return PngResult::badHeader;
  if (!pixelCountAllowed(w, h))
    return PngResult::badHeader;
  state_.width = w;
  state_.height = h;
  state_.depth = depth;
  state_.colorType = colour;
  state_.interlace = d[12];
  state_.haveHeader = true;
  // Empty Adam7 passes are counted here; rawSize is 0 when the filtered data would exceed
  // 0x7FFFFFFF bytes.
  state_.rawSize = CalcRawSize(true);
  return PngResult::decoded;
}

PngResult cPNGparser::ReadPLTE(const std::uint8_t* chunk, std::uint32_t length,
                               std::uint32_t stored) {
  // Grey images ignore PLTE, CRC included; a PLTE before IHDR sees the default grey colour type
  // and is skipped too.
  if (state_.colorType == kColourGrey || state_.colorType == kColourGreyAlpha)
    return PngResult::decoded;
  if (crcFails(chunk, length, stored))
    return PngResult::badCrc;
  if (length % 3 != 0)
    return PngResult::badPalette;
  // Stored as raw RGB triplets, so entry k starts at byte 3k.
  state_.palette.assign(chunk + 4, chunk + 4 + length);
  return PngResult::decoded;
}

void cPNGparser::ReadTRNS(const std::uint8_t* chunk, std::uint32_t length, std::uint32_t stored) {
  if (state_.colorType == kColourGreyAlpha || state_.colorType == kColourRgba ||
      crcFails(chunk, length, stored))
    return;
  ByteArray& trns = state_.trns;
  trns.assign(chunk + 4, chunk + 4 + length);
  switch (state_.colorType) {
  case kColourGrey:
    // Only the low byte of the 16-bit grey sample is kept; a chunk under 2 bytes leaves no key
    // (-1).
    state_.transKey = length >= 2 ? trns[1] : -1;
    break;
  case kColourRgb:
    // Low bytes of the three 16-bit samples packed as 0xRRGGBB: R=0x00FF, G=0x0010, B=0x0001 gives
    // 0xFF1001.
    state_.transKey = length >= 6 ? (trns[1] << 16) | (trns[3] << 8) | trns[5] : -1;
    break;
  case kColourPalette:
    // Palette entries without a tRNS byte are padded with 255, opaque alpha, up to 256 entries.
    if (trns.size() < 256)
      trns.resize(256, 255);
    state_.transKey = 0;
    break;
  }
}

int cPNGparser::trnsByte(std::size_t i) const {
  return i < state_.trns.size() ? state_.trns[i] : -1;
}

// step is the whole bytes per pixel, at least 1 for depths under 8; RGB at 16 bits gives 48 bits
// and step 6.
void cPNGparser::GetPixelGeometry(std::int32_t& bitsPerPixel, std::int32_t& step) const {
  const std::int32_t d = state_.depth;
  switch (state_.colorType) {
  case kColourRgb:
    bitsPerPixel = d * 3;
    step = d / 8 * 3;
    break;
  case kColourPalette:
    bitsPerPixel = d;
    step = 1;
    break;
  case kColourGreyAlpha:
    bitsPerPixel = d * 2;
    step = d / 8 * 2;
    break;
  case kColourRgba:
    bitsPerPixel = d * 4;
    step = d / 8 * 4;
    break;
  default: // grey
    bitsPerPixel = d;
    step = d < 8 ? 1 : d / 8;
    break;
  }
}

std::int64_t cPNGparser::GetRowBytes(std::int64_t pixels) const {
  std::int32_t bpp = 0, step = 0;
  GetPixelGeometry(bpp, step);
  // Rounds bits up to whole bytes, without the filter byte: 10 pixels of 2-bit grey give (20 + 7)
  // / 8 = 3.
  return (bpp * pixels + 7) / 8;
}

std::int32_t cPNGparser::passColumns(int pass) const {
  const Pass& p = kPasses[std::size_t(pass)];
  // Counts columns startCol + k*colStep below width: width 5 in pass 1 (startCol 4, step 8) gives
  // 0 + 1 = 1 column, at x = 4.
  return state_.width / p.colStep + (state_.width % p.colStep > p.startCol ? 1 : 0);
}

std::int32_t cPNGparser::passRows(int pass) const {
  const Pass& p = kPasses[std::size_t(pass)];
  return state_.height / p.rowStep + (state_.height % p.rowStep > p.startRow ? 1 : 0);
}

std::int64_t cPNGparser::CalcRawSize(bool countEmptyPasses) const {
  std::int64_t total = 0;
  if (state_.interlace == 0) {
    // One filter byte per row plus its pixel bytes: 100 x 2 RGB at 8 bits gives 2 * (300 + 1) =
    // 602 bytes.
    total = std::int64_t(state_.height) * (GetRowBytes(state_.width) + 1);
  } else {
    for (int p = 0; p < kAdam7Passes; ++p) {
      const std::int32_t cols = passColumns(p), rows = passRows(p);
      // When counted, a pass with rows but no columns still adds one filter byte per row: width 1,
      // height 8 adds 1 byte for pass 1.
      if (!countEmptyPasses && (cols == 0 || rows == 0))
        continue;
      total += std::int64_t(rows) * (GetRowBytes(cols) + 1);
    }
  }
  return total > 0x7FFFFFFF ? 0 : total;
}

} // namespace imaging
