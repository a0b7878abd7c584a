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

  // The built-in DEFLATE decoder, as the reader uses it.
  bool Inflate(std::span<std::uint8_t> output, std::span<const std::uint8_t> input,
               std::int32_t expectedSize, bool Deflate64 = false);

  // Largest picture the reader makes: width x 32 x height below 2^31 (2^26 pixels, 256 MB).
  static bool pixelCountAllowed(std::int32_t width, std::int32_t height);

private:
  struct Pass {
    std::int32_t startRow, startCol, rowStep, colStep;
  };

  bool ParsePNG(std::span<const std::uint8_t> data, bool fileEntry, const std::u16string& FileName,
                std::uintptr_t token);
  static bool IsPNGSignature(std::span<const std::uint8_t> data);
  bool walkChunks(std::span<const std::uint8_t> data);
  bool ReadIHDR(const std::uint8_t* chunk, std::uint32_t length, std::uint32_t storedCrc);
  bool ReadPLTE(const std::uint8_t* chunk, std::uint32_t length, std::uint32_t storedCrc);
  void ReadTRNS(const std::uint8_t* chunk, std::uint32_t length, std::uint32_t storedCrc);
  bool crcFails(const std::uint8_t* chunk, std::uint32_t length, std::uint32_t storedCrc);
  std::int64_t CalcRawSize(bool countEmptyPasses);
  void BuildTables();
  void GetPixelGeometry(std::int32_t& bitsPerPixel, std::int32_t& step) const;
  std::int64_t GetRowBytes(std::int64_t pixels) const;
  std::int32_t passColumns(int pass) const;
  std::int32_t passRows(int pass) const;
  bool DecodeImageData();
  void PrepareDefaultPalette();
  // How decompression ended: every row decoded; the data refused (no picture); zlib failed, so
  // the built-in decoder gets its turn.
  enum class Outcome { decoded, refused, zlibFailed };
  struct PassRows {
    int pass;
    std::int32_t rows;
    std::int64_t rowBytes;
  };
  std::vector<PassRows> nonEmptyPasses() const;
  Outcome inflateWithZlib(const std::vector<PassRows>& passes, std::int64_t needed);
  Outcome inflateBuiltIn(const std::vector<PassRows>& passes, std::int64_t needed);
  // Undoes the filter of row j of a pass (filter byte first) and converts it into the host.
  bool decodeRow(const PassRows& pass, std::int32_t j, std::uint8_t* row,
                 const std::uint8_t* prior);
  bool unfilterRow(std::uint8_t filter, std::uint8_t* row, const std::uint8_t* prior,
                   std::int64_t rowBytes, std::int32_t step);
  bool ConvertTrueColor8(const std::uint8_t* row, const Pass& p, std::int32_t columns,
                         std::int32_t y);
  bool ConvertPaletteGray(const std::uint8_t* row, const Pass& p, std::int32_t columns,
                          std::int32_t y);
  bool ConvertDeep16(const std::uint8_t* row, const Pass& p, std::int32_t columns, std::int32_t y);
  std::uint8_t* dibPixel(std::int32_t x, std::int32_t y) const;
  int trnsByte(std::size_t i) const;

  // From IHDR.
  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
  std::uint8_t depth_ = 0;
  std::uint8_t colorType_ = 0;
  std::uint8_t interlace_ = 0;
  bool haveHeader_ = false;
  std::int64_t rawSize_ = 0;

  ByteArray palette_;
  ByteArray trns_;
  std::int32_t transKey_ = -1;
  std::array<std::int32_t, 9> powers_{};
  std::array<Pass, 8> passes_{};

  ZlibBinding zlib_;
  DeflateDecoder inflater_;
  // The IDAT chunks' data, in order, viewed where they lie in the data being read.
  std::vector<std::span<const std::uint8_t>> idat_;
  std::size_t idatBytes_ = 0;
  c32bppDIB* host_ = nullptr;
};

} // namespace imaging
