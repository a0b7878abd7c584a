#pragma once
// zlib, found at run time: "zlib1.dll", else "zlib.dll" (the layer maps both to the system's
// libz), the first that exports crc32. Its functions are called through cCDECL.
#include "imaging/cdecl/c_cdecl.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace imaging {

constexpr std::int32_t kZlibNone = 0;
constexpr std::int32_t kZlibDll = 1;  // "zlib.dll"
constexpr std::int32_t kZlibDll1 = 2; // "zlib1.dll"
constexpr std::int32_t kZlibHasCompress2 = 32;

// Leaves nothing loaded. The calling convention needs no look at machine code here: every C
// library of this platform uses the same one, so is-cdecl becomes true, unless skipScan keeps the
// caller's value.
bool FindZlibLibrary(std::string& libraryName, std::int32_t& libraryId, bool& isCdecl,
                     bool& hasCompress2, bool skipScan);

// The zlib calls of the PNG reader and writer, through the library that InitZlib found.
class ZlibBinding {
public:
  // The reader's search; the writer's adds kZlibHasCompress2 to the flags when offered.
  bool InitZlib(bool forWriter = false);
  std::int32_t flags() const { return flags_; }
  bool found() const { return flags_ != kZlibNone; }

  // crc32 of the bytes, compared with the chunk's stored CRC as its four bytes lie in the file;
  // false for a CRC of 0.
  bool CheckChunkCRC(const std::uint8_t* data, std::uint32_t count, std::uint32_t stored);
  // True when uncompress returned 0; destLength in: the room, out: the bytes written.
  bool ZlibUncompress(std::uint8_t* dest, unsigned long* destLength, const std::uint8_t* source,
                      unsigned long sourceLength);
  // crc32 of the bytes with its bytes reversed, ready to be stored little-endian (so that the file
  // holds it big-endian); 0 when crc32 gives 0.
  std::uint32_t CalcCRC(const std::uint8_t* data, std::uint32_t count);
  // compress2 at level 9 when offered, else compress; true when it returned 0.
  bool ZlibCompress(std::uint8_t* dest, unsigned long& destLength, const std::uint8_t* source,
                    unsigned long sourceLength);

  // zlib's stream state as its library lays it out (z_stream of a 64-bit build), so that data can
  // be inflated piece by piece without gathering them first.
  struct ZStream {
    const std::uint8_t* next_in = nullptr;
    unsigned int avail_in = 0;
    unsigned long total_in = 0;
    std::uint8_t* next_out = nullptr;
    unsigned int avail_out = 0;
    unsigned long total_out = 0;
    const char* msg = nullptr;
    void* state = nullptr;
    void* zalloc = nullptr;
    void* zfree = nullptr;
    void* opaque = nullptr;
    int data_type = 0;
    unsigned long adler = 0;
    unsigned long reserved = 0;
  };
  static constexpr int kStreamEnd = 1; // inflate's status at the end of the stream
  static constexpr int kBufError = -5; // no progress possible
  // inflateInit_ (true when it returned 0) with the check value's test turned off, inflate
  // without flushing (its status; a failed call counts as a data error) and inflateEnd.
  bool InflateBegin(ZStream& stream);
  int InflateStep(ZStream& stream);
  void InflateEnd(ZStream& stream);

private:
  std::int32_t call(const std::string& function, const std::vector<std::intptr_t>& parameters,
                    std::int32_t onFailure);
  std::uint32_t crc32(const std::uint8_t* data, std::uint32_t count);
  std::int32_t flags_ = kZlibNone;
  std::unique_ptr<cCDECL> cdecl_;
};

// One inflate stream of a ZlibBinding, ended when it goes.
class ZlibInflateStream {
public:
  explicit ZlibInflateStream(ZlibBinding& zlib) : zlib_(zlib), begun_(zlib.InflateBegin(stream_)) {}
  ~ZlibInflateStream() {
    if (begun_)
      zlib_.InflateEnd(stream_);
  }
  ZlibInflateStream(const ZlibInflateStream&) = delete;
  ZlibInflateStream& operator=(const ZlibInflateStream&) = delete;
  bool begun() const { return begun_; }
  ZlibBinding::ZStream& stream() { return stream_; }
  int step() { return zlib_.InflateStep(stream_); }

private:
  ZlibBinding& zlib_;
  ZlibBinding::ZStream stream_;
  bool begun_;
};

} // namespace imaging
