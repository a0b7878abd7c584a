/*
 * Fills the version record from the test setting, or from VersionForTests defaults when none is
 * set. The size field must hold exactly the plain or the extended record size. The service-pack
 * text is always written, and the extended fields only for the extended size. GetTickCount reads
 * the monotonic clock.
 */
#include "platform/kernel/version.h"

#include "platform/kernel/last_error.h"

#include <cstring>
#include <time.h>

namespace win {
namespace {
std::optional<VersionForTests>& versionOverride() {
  static std::optional<VersionForTests> v;
  return v;
}
} // namespace

bool GetVersionExA(OSVERSIONINFOEXA* info) {
  if (!info) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  const VersionForTests v = versionOverride().value_or(VersionForTests{});
  const std::uint32_t size = info->dwOSVersionInfoSize;
  // Any other size, or the extended size while the test setting makes it fail, leaves the record
  // untouched and sets ERROR_INSUFFICIENT_BUFFER.
  const bool extended = size == kOsVersionInfoExSize;
  if ((!extended && size != kOsVersionInfoSize) || (extended && v.extendedQueryFails)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return false;
  }
  info->dwMajorVersion = v.major;
  info->dwMinorVersion = v.minor;
  info->dwBuildNumber = v.platformId == VER_PLATFORM_WIN32_NT ? 7601 : 2222;
  info->dwPlatformId = v.platformId;
  std::memset(info->szCSDVersion, 0, sizeof info->szCSDVersion);
  if (v.servicePackMajor) {
    const char prefix[] = "Service Pack ";
    std::memcpy(info->szCSDVersion, prefix, sizeof prefix - 1);
    // Only the last decimal digit is written: 1 gives "Service Pack 1", and 12 gives "Service Pack
    // 2". The memset above supplies the terminating zero.
    info->szCSDVersion[sizeof prefix - 1] = char('0' + v.servicePackMajor % 10);
  }
  if (extended) {
    info->wServicePackMajor = v.servicePackMajor;
    info->wServicePackMinor = 0;
    info->wSuiteMask = 0x100; // single user
    info->wProductType = 1;   // workstation
  }
  return true;
}

void overrideVersionForTests(std::optional<VersionForTests> version) {
  versionOverride() = version;
}

std::uint32_t GetTickCount() {
  timespec ts{};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  // The 64-bit millisecond count is cut to 32 bits, so the value wraps about every 49.7 days.
  return std::uint32_t(std::uint64_t(ts.tv_sec) * 1000u + std::uint64_t(ts.tv_nsec) / 1000000u);
}

} // namespace win
