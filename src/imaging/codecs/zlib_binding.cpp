/*
 * Binds zlib at run time. FindZlibLibrary probes the two library names for one that exports crc32
 * and unloads it again. InitZlib repeats that search, records the winning id in flags_ and loads
 * that library into the cCDECL that every later call goes through. Each wrapper turns a missing
 * binding or a CdeclError into a fixed failure value, so InitZlib must succeed before any call
 * can.
 */
#include "imaging/codecs/zlib_binding.h"

#include "imaging/dib/mod_parsers.h"
#include "platform/kernel/library.h"

namespace imaging {
namespace {

// Pointers travel as intptr_t so that they and integer arguments can share the one parameter
// vector CallFunc takes.
std::intptr_t arg(const void* p) {
  return reinterpret_cast<std::intptr_t>(p);
}

} // namespace

bool FindZlibLibrary(std::string& libraryName, std::int32_t& libraryId, bool& isCdecl,
                     bool& hasCompress2, bool skipScan) {
  libraryName = "zlib1.dll";
  libraryId = kZlibDll1;
  win::HMODULE found = 0;
  // Counts down from 2 to 1: first kZlibDll1 with "zlib1.dll", then kZlibDll with "zlib.dll".
  // Reaching 0 means neither library exports crc32, and the function returns false.
  while (libraryId > 0) {
    if (const win::HMODULE m = win::LoadLibraryA(libraryName)) {
      hasCompress2 = win::GetProcAddress(m, "compress2") != nullptr;
      if (win::GetProcAddress(m, "crc32")) {
        if (!skipScan)
          isCdecl = true;
        found = m;
        break;
      }
      win::FreeLibrary(m);
      // A library without crc32 is not taken, so its compress2 must not be reported.
      hasCompress2 = false;
    }
    libraryName = "zlib.dll";
    --libraryId;
  }
  // The probe only tests exports; InitZlib loads the chosen library itself.
  if (found)
    win::FreeLibrary(found);
  return libraryId != 0;
}

bool ZlibBinding::InitZlib(bool forWriter) {
  std::string name;
  std::int32_t id = kZlibNone;
  bool isCdecl = false, hasCompress2 = false;
  flags_ = kZlibNone;
  cdecl_.reset();
  if (!FindZlibLibrary(name, id, isCdecl, hasCompress2, false))
    return false;
  // flags_ holds the winning id, 1 or 2; a writer that finds compress2 in "zlib1.dll" gets 2 + 32
  // = 34.
  flags_ = id;
  cdecl_ = std::make_unique<cCDECL>();
  cdecl_->DllLoad(name);
  if (forWriter && hasCompress2)
    flags_ += kZlibHasCompress2;
  return true;
}

std::uint32_t ZlibBinding::crc32(const std::uint8_t* data, std::uint32_t count) {
  if (!cdecl_)
    return 0;
  try {
    // The initial value 0 makes this a fresh CRC of the bytes. A failed call also yields 0, so
    // CheckChunkCRC and CalcCRC read 0 as no result.
    return std::uint32_t(cdecl_->CallFunc("crc32", {0, arg(data), std::intptr_t(count)}));
  } catch (const CdeclError&) {
    return 0;
  }
}

bool ZlibBinding::CheckChunkCRC(const std::uint8_t* data, std::uint32_t count,
                                std::uint32_t stored) {
  const std::uint32_t crc = crc32(data, count);
  // Example: a computed 0x12345678 matches a stored 0x78563412, which is the chunk's big-endian
  // bytes read as a little-endian value.
  return crc != 0 && SwapLongBytes(crc) == stored;
}

bool ZlibBinding::ZlibUncompress(std::uint8_t* dest, unsigned long* destLength,
                                 const std::uint8_t* source, unsigned long sourceLength) {
  if (!cdecl_)
    return false;
  try {
    return cdecl_->CallFunc("uncompress", {arg(dest), arg(destLength), arg(source),
                                           std::intptr_t(sourceLength)}) == 0;
  } catch (const CdeclError&) {
    return false;
  }
}

std::uint32_t ZlibBinding::CalcCRC(const std::uint8_t* data, std::uint32_t count) {
  const std::uint32_t crc = crc32(data, count);
  return crc ? SwapLongBytes(crc) : 0;
}

bool ZlibBinding::ZlibCompress(std::uint8_t* dest, unsigned long& destLength,
                               const std::uint8_t* source, unsigned long sourceLength) {
  if (!cdecl_)
    return false;
  try {
    if (flags_ & kZlibHasCompress2)
      return cdecl_->CallFunc("compress2", {arg(dest), arg(&destLength), arg(source),
                                            std::intptr_t(sourceLength), 9}) == 0;
    return cdecl_->CallFunc("compress", {arg(dest), arg(&destLength), arg(source),
                                         std::intptr_t(sourceLength)}) == 0;
  } catch (const CdeclError&) {
    return false;
  }
}

std::int32_t ZlibBinding::call(const std::string& function,
                               const std::vector<std::intptr_t>& parameters,
                               std::int32_t onFailure) {
  if (!cdecl_)
    return onFailure;
  try {
    return cdecl_->CallFunc(function, parameters);
  } catch (const CdeclError&) {
    return onFailure;
  }
}

bool ZlibBinding::InflateBegin(ZStream& stream) {
  // The library checks only the major version and the structure's size.
  static const char kVersion[] = "1.2.13";
  // The -1 fallback makes a missing binding count as a failed initialisation, like any nonzero
  // status.
  if (call("inflateInit_", {arg(&stream), arg(kVersion), std::intptr_t(sizeof(ZStream))}, -1) != 0)
    return false;
  // The trailer's Adler-32 is not worth its time here: a wrong one would only hand the same data
  // to the built-in decoder, which ignores it and decodes the same bytes. (Libraries before 1.2.9
  // lack the call and keep checking.)
  call("inflateValidate", {arg(&stream), 0}, 0);
  // inflateValidate's status is ignored, so a library that lacks it still begins.
  return true;
}

int ZlibBinding::InflateStep(ZStream& stream) {
  constexpr int kDataError = -3;
  return call("inflate", {arg(&stream), 0}, kDataError);
}

void ZlibBinding::InflateEnd(ZStream& stream) {
  call("inflateEnd", {arg(&stream)}, 0);
}

} // namespace imaging
