#pragma once
// The system version query. The layer reports an NT-class system (6.1, service pack 1); tests can
// make it report another one, so that code choosing paths by version can be exercised.
#include <cstdint>
#include <optional>

namespace win {

constexpr std::uint32_t VER_PLATFORM_WIN32_WINDOWS = 1;
constexpr std::uint32_t VER_PLATFORM_WIN32_NT = 2;

// The extended record. The size field must say 156 (the whole record) or 148 (the plain record,
// without the service-pack fields).
struct OSVERSIONINFOEXA {
  std::uint32_t dwOSVersionInfoSize = 0;
  std::uint32_t dwMajorVersion = 0;
  std::uint32_t dwMinorVersion = 0;
  std::uint32_t dwBuildNumber = 0;
  std::uint32_t dwPlatformId = 0;
  char szCSDVersion[128] = {};
  std::uint16_t wServicePackMajor = 0;
  std::uint16_t wServicePackMinor = 0;
  std::uint16_t wSuiteMask = 0;
  std::uint8_t wProductType = 0;
  std::uint8_t wReserved = 0;
};
constexpr std::uint32_t kOsVersionInfoExSize = 156;
constexpr std::uint32_t kOsVersionInfoSize = 148;

bool GetVersionExA(OSVERSIONINFOEXA* info);

struct VersionForTests {
  std::uint32_t platformId = VER_PLATFORM_WIN32_NT;
  std::uint32_t major = 6;
  std::uint32_t minor = 1;
  std::uint16_t servicePackMajor = 1;
  bool extendedQueryFails = false; // the 156-byte query fails, the 148-byte one works
};
// Tests only: report this version instead (nullopt restores the default).
void overrideVersionForTests(std::optional<VersionForTests> version);

// Milliseconds since the system started, wrapping at 2^32.
std::uint32_t GetTickCount();

} // namespace win
