/*
 * Holds one loaded library, the address of the last function looked up in it and a parameter
 * block. CallFunc looks the name up when needed, copies the arguments behind a count and passes
 * the block to z_DO_NOT_CALL, which picks the function-pointer type by that count. errno is
 * cleared before the call and kept afterwards for LastError.
 */
#include "imaging/cdecl/c_cdecl.h"

#include <cerrno>

namespace imaging {
namespace {
using P = std::intptr_t;
using F0 = P (*)();
using F1 = P (*)(P);
using F2 = P (*)(P, P);
using F3 = P (*)(P, P, P);
using F4 = P (*)(P, P, P, P);
using F5 = P (*)(P, P, P, P, P);
} // namespace

std::int32_t cCDECL::z_DO_NOT_CALL(const std::intptr_t* b) {
  if (!function_ || !b)
    return 0;
  void* f = function_;
  P r = 0;
  // b[0] is the argument count; a count outside 0..5 returns 0 without calling anything.
  switch (b[0]) {
  case 0:
    r = reinterpret_cast<F0>(f)();
    break;
  case 1:
    r = reinterpret_cast<F1>(f)(b[1]);
    break;
  case 2:
    r = reinterpret_cast<F2>(f)(b[1], b[2]);
    break;
  case 3:
    r = reinterpret_cast<F3>(f)(b[1], b[2], b[3]);
    break;
  case 4:
    r = reinterpret_cast<F4>(f)(b[1], b[2], b[3], b[4]);
    break;
  case 5:
    r = reinterpret_cast<F5>(f)(b[1], b[2], b[3], b[4], b[5]);
    break;
  default:
    return 0;
  }
  // The result is a 32-bit value; the register's upper half is not part of it.
  return std::int32_t(std::uint32_t(std::uintptr_t(r)));
}

std::int32_t cCDECL::CallFunc(const std::string& sFunction,
                              const std::vector<std::intptr_t>& parms) {
  if (!module_)
    throw CdeclError(kErrDllNotLoaded, "DLL not loaded");
  // A changed name or a fresh DllLoad forces a new look-up. A failed look-up throws and leaves the
  // previous address and name in place.
  if (sFunction != cachedName_ || lookUpAgain_) {
    void* address = win::GetProcAddress(module_, sFunction);
    if (!address)
      throw CdeclError(kErrFunctionNotFound, "Failed to locate function: " + sFunction);
    function_ = address;
    lookUpAgain_ = false;
    cachedName_ = sFunction;
  }
  if (parms.size() > kMaxParameters)
    throw CdeclError(kErrTooManyParameters, "Too many parameters");
  block_[0] = std::intptr_t(parms.size());
  for (std::size_t i = 0; i < parms.size(); ++i)
    block_[i + 1] = parms[i];
  errno = 0;
  const std::int32_t result = z_DO_NOT_CALL(block_);
  lastError_ = errno;
  return result;
}

cCDECL::~cCDECL() {
  if (module_)
    win::FreeLibrary(module_);
}

bool cCDECL::DllLoad(const std::string& sName) {
  // The new library is loaded before the old one is freed, so loading the same name again does not
  // unload it in between. If the load fails, the old library is still freed and module_ stays
  // empty.
  const win::HMODULE previous = module_;
  module_ = win::LoadLibraryA(sName);
  if (previous)
    win::FreeLibrary(previous);
  if (!module_)
    return false;
  lookUpAgain_ = true;
  return true;
}

bool cCDECL::DllUnload() {
  if (!module_)
    return false;
  const bool freed = win::FreeLibrary(module_);
  module_ = 0;
  return freed;
}

std::intptr_t cCDECL::WrapCallback(std::intptr_t nModFuncAddr, std::int32_t) {
  return nModFuncAddr;
}

} // namespace imaging
