#pragma once
// Calls functions of a dynamically loaded C library by name. The library's functions follow the
// platform's one C calling convention, so a call goes through a function pointer of the matching
// arity (up to five arguments, each pointer-sized so that addresses fit); no machine code is made.
#include "platform/kernel/library.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace imaging {

// An error that CallFunc raises: number, source ("cCDECL") and description.
class CdeclError : public std::runtime_error {
public:
  CdeclError(std::uint32_t number, const std::string& description)
      : std::runtime_error(description), number_(number) {}
  std::uint32_t number() const { return number_; }
  std::string source() const { return "cCDECL"; }
  std::string description() const { return what(); }

private:
  std::uint32_t number_;
};

constexpr std::uint32_t kErrDllNotLoaded = 0x80040000u;
constexpr std::uint32_t kErrFunctionNotFound = 0x80040001u;
constexpr std::uint32_t kErrTooManyParameters = 0x80040002u;

class cCDECL {
public:
  static constexpr std::size_t kMaxParameters = 5;

  cCDECL() = default;
  cCDECL(const cCDECL&) = delete;
  cCDECL& operator=(const cCDECL&) = delete;
  // Gives its hold on the library back (each reader and writer makes its own object, so holding
  // on would leak one library handle per image).
  ~cCDECL();

  // Calls the function at the current address with the parameter block at nAddrParamBlock
  // (a count, then that many values); returns the function's result.
  std::int32_t z_DO_NOT_CALL(const std::intptr_t* nAddrParamBlock);
  // Looks the function up when its name differs from the last or after DllLoad, then calls it.
  // Raises CdeclError: no library, unknown function, more than five values (after the look-up).
  std::int32_t CallFunc(const std::string& sFunction, const std::vector<std::intptr_t>& ParmLongs);
  // Loads the library; a library held before is given back.
  bool DllLoad(const std::string& sName);
  bool DllUnload();
  // errno as the last call left it.
  std::int32_t LastError() const { return lastError_; }
  // A function callable from C code for the given one: with one calling convention it is the
  // function itself.
  std::intptr_t WrapCallback(std::intptr_t nModFuncAddr, std::int32_t nParms);

private:
  win::HMODULE module_ = 0;
  bool lookUpAgain_ = false;
  std::string cachedName_;
  void* function_ = nullptr;
  std::intptr_t block_[1 + kMaxParameters] = {};
  std::int32_t lastError_ = 0;
};

} // namespace imaging
