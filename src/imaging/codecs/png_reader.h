#pragma once
// The PNG reader: a PNG stream (a slice of a byte array, or an open file) into a premultiplied
// 32-bpp c32bppDIB. Data that carry the signature go to the GDI+ bridge first; only when it
// declines does the reader walk the chunks, decompress (zlib, else the built-in decoder), undo the
// row filters, take Adam7 images apart and convert every colour type and depth.
// Both entries return true as soon as the data carry the signature, whatever follows; whether a
// picture was made is told by the host's Handle. Nothing is raised and no error is left pending.
#include "imaging/codecs/inflate.h"
#include "imaging/codecs/zlib_binding.h"
#include "imaging/dib/mod_parsers.h"
#include "platform/kernel/files.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace imaging {

class c32bppDIB;

// Colour types of the PNG header.
constexpr std::uint8_t kColourGrey = 0;
constexpr std::uint8_t kColourRgb = 2;
constexpr std::uint8_t kColourPalette = 3;
constexpr std::uint8_t kColourGreyAlpha = 4;
constexpr std::uint8_t kColourRgba = 6;

// The image type a picture made by this reader carries.
constexpr std::int32_t kImageTypePng = 10;

// How the last load ended; describe() gives a short text for each.
enum class PngResult {
  decoded,
  loadedByGdiplus,
  notPng,
  chunkOutsideData,
  badHeader,
  badCrc,
  badPalette,
  noImageData,
  noHeader,
  decompressionFailed,
  unknownFilter,
  paletteIndexOutOfRange,
  outOfMemory,
};
const char* describe(PngResult result);

class cPNGparser {
public:
  // Reads streamLength bytes from index streamOffset of Stream, in place. A slice that does not
  // lie within the array is refused (false).
  bool LoadStream(std::span<const std::uint8_t> Stream, c32bppDIB& dibClass,
                  std::int32_t streamOffset = 0, std::int32_t streamLength = 0,
                  std::uintptr_t GlobalToken = 0);
  // Reads the open file from its start; FileName (not empty) goes to the GDI+ bridge.
  bool LoadFile(win::HANDLE FileHandle, const std::u16string& FileName, c32bppDIB& dibClass,
                std::uintptr_t GlobalToken = 0);
  // Why the last load made no picture (or that it made one).
  PngResult result() const { return state_.result; }

  // The built-in DEFLATE decoder, as the reader uses it.
  bool Inflate(std::span<std::uint8_t> output, std::span<const std::uint8_t> input,
               std::int32_t expectedSize, bool Deflate64 = false);

  // Largest picture the reader makes: width x 32 x height below 2^31 (2^26 pixels, 256 MB).
  static bool pixelCountAllowed(std::int32_t width, std::int32_t height);

private:
  struct Pass {
    std::int32_t startRow, startCol, rowStep, colStep;
  };
  // The seven Adam7 passes, then the whole image as one pass (how plain images are read).
  static constexpr int kAdam7Passes = 7;
  static constexpr int kWholeImagePass = 7;
  static constexpr Pass kPasses[8] = {{0, 0, 8, 8}, {0, 4, 8, 8}, {4, 0, 8, 4}, {0, 2, 4, 4},
                                      {2, 0, 4, 2}, {0, 1, 2, 2}, {1, 0, 2, 1}, {0, 0, 1, 1}};
  // The rows of one pass that the data hold.
  struct PassRows {
    int pass;
    std::int32_t rows;
    std::int64_t rowBytes;
  };
  class RowAssembler;
  class ZlibInput;

  // Everything one load learns; reset when a load begins, so one parser serves any number.
  struct LoadState {
    // From IHDR.
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint8_t depth = 0;
    std::uint8_t colorType = kColourGrey;
    std::uint8_t interlace = 0;
    bool haveHeader = false;
    std::int64_t rawSize = 0;

    ByteArray palette;
    ByteArray trns;
    std::int32_t transKey = -1;
    // The IDAT chunks' data, in order, viewed where they lie in the data being read.
    std::vector<std::span<const std::uint8_t>> idat;
    std::size_t idatBytes = 0;
    // Palette and grey images below 16 bits: the premultiplied pixel of each sample value, and
    // how many values have a palette entry.
    std::array<std::uint32_t, 256> sampleColours{};
    std::int32_t usableSamples = 0;
    c32bppDIB* host = nullptr;
    PngResult result = PngResult::notPng;
  };

  bool ParsePNG(std::span<const std::uint8_t> data, bool fileEntry, const std::u16string& FileName,
                std::uintptr_t token, c32bppDIB& host);
  static bool IsPNGSignature(std::span<const std::uint8_t> data);
  PngResult walkChunks(std::span<const std::uint8_t> data);
  PngResult ReadIHDR(const std::uint8_t* chunk, std::uint32_t length, std::uint32_t storedCrc);
  PngResult ReadPLTE(const std::uint8_t* chunk, std::uint32_t length, std::uint32_t storedCrc);
  void ReadTRNS(const std::uint8_t* chunk, std::uint32_t length, std::uint32_t storedCrc);
  bool crcFails(const std::uint8_t* chunk, std::uint32_t length, std::uint32_t storedCrc);
  std::int64_t CalcRawSize(bool countEmptyPasses) const;
  void GetPixelGeometry(std::int32_t& bitsPerPixel, std::int32_t& step) const;
  std::int64_t GetRowBytes(std::int64_t pixels) const;
  std::int32_t passColumns(int pass) const;
  std::int32_t passRows(int pass) const;
  PngResult DecodeImageData();
  void PrepareDefaultPalette();
  void buildSampleColours();
  std::vector<PassRows> nonEmptyPasses() const;
  PngResult inflateWithZlib(const std::vector<PassRows>& passes, std::int64_t needed);
  PngResult inflateWithZlib(const std::vector<PassRows>& passes, std::int64_t needed,
                            ZlibInput& input);
  PngResult inflateBuiltIn(const std::vector<PassRows>& passes, std::int64_t needed);
  // Undoes the filter of row j of a pass (filter byte first; unless already unfiltered) and
  // converts it into the host.
  PngResult decodeRow(const PassRows& pass, std::int32_t j, std::uint8_t* row,
                      const std::uint8_t* prior, bool unfiltered);
  bool unfilterRow(std::uint8_t filter, std::uint8_t* row, const std::uint8_t* prior,
                   std::int64_t rowBytes, std::int32_t step);
  bool ConvertTrueColor8(const std::uint8_t* row, const Pass& p, std::int32_t columns,
                         std::int32_t y);
  bool ConvertPaletteGray(const std::uint8_t* row, const Pass& p, std::int32_t columns,
                          std::int32_t y);
  bool ConvertDeep16(const std::uint8_t* row, const Pass& p, std::int32_t columns, std::int32_t y);
  std::uint8_t* dibPixel(std::int32_t x, std::int32_t y) const;
  int trnsByte(std::size_t i) const;

  LoadState state_;
  ZlibBinding zlib_;
  DeflateDecoder inflater_;
};

} // namespace imaging
