#pragma once
// Files by handle over POSIX descriptors. Names are UTF-16 (the wide functions) or bytes of the
// ANSI code page (the ANSI functions); a backslash in a name is taken as a folder separator, as the
// program's own names are written that way. Sharing modes are accepted and not enforced (Linux has
// no mandatory locks); the read-only attribute is the absence of write permission, the others
// (hidden, system, archive) are accepted and not stored. Only regular files open: a folder, a
// FIFO or a device gives INVALID_HANDLE_VALUE (ERROR_ACCESS_DENIED) at once, never a wait.
#include <cstdint>
#include <string>
#include <string_view>

namespace win {

using HANDLE = std::intptr_t;
inline constexpr HANDLE INVALID_HANDLE_VALUE = -1;

constexpr std::uint32_t GENERIC_READ = 0x80000000u;
constexpr std::uint32_t GENERIC_WRITE = 0x40000000u;
constexpr std::uint32_t FILE_SHARE_READ = 1;
constexpr std::uint32_t FILE_SHARE_WRITE = 2;
constexpr std::uint32_t CREATE_NEW = 1;
constexpr std::uint32_t CREATE_ALWAYS = 2;
constexpr std::uint32_t OPEN_EXISTING = 3;
constexpr std::uint32_t OPEN_ALWAYS = 4;
constexpr std::uint32_t TRUNCATE_EXISTING = 5;
constexpr std::uint32_t FILE_ATTRIBUTE_READONLY = 0x01;
constexpr std::uint32_t FILE_ATTRIBUTE_HIDDEN = 0x02;
constexpr std::uint32_t FILE_ATTRIBUTE_SYSTEM = 0x04;
constexpr std::uint32_t FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr std::uint32_t FILE_ATTRIBUTE_ARCHIVE = 0x20;
constexpr std::uint32_t FILE_ATTRIBUTE_NORMAL = 0x80;
constexpr std::uint32_t INVALID_FILE_ATTRIBUTES = 0xFFFFFFFFu;
constexpr std::uint32_t INVALID_FILE_SIZE = 0xFFFFFFFFu;
constexpr std::uint32_t INVALID_SET_FILE_POINTER = 0xFFFFFFFFu;
constexpr std::uint32_t FILE_BEGIN = 0;
constexpr std::uint32_t FILE_CURRENT = 1;
constexpr std::uint32_t FILE_END = 2;

HANDLE CreateFileW(std::u16string_view name, std::uint32_t access, std::uint32_t share,
                   std::uint32_t disposition, std::uint32_t flagsAndAttributes);
HANDLE CreateFileA(std::string_view ansiName, std::uint32_t access, std::uint32_t share,
                   std::uint32_t disposition, std::uint32_t flagsAndAttributes);
bool CloseHandle(HANDLE file);
// Reads up to `count` bytes; `done` (when given) receives the count read, 0 at the end of the file.
bool ReadFile(HANDLE file, void* buffer, std::uint32_t count, std::uint32_t* done);
bool WriteFile(HANDLE file, const void* buffer, std::uint32_t count, std::uint32_t* done);
// Moves the file position; the new position's low 32 bits, INVALID_SET_FILE_POINTER on failure.
std::uint32_t SetFilePointer(HANDLE file, std::int32_t distance, std::int32_t* distanceHigh,
                             std::uint32_t method);
bool SetFilePointerEx(HANDLE file, std::int64_t distance, std::int64_t* newPosition,
                      std::uint32_t method);
// The size's low 32 bits (high ones into `high` when given), INVALID_FILE_SIZE on failure.
std::uint32_t GetFileSize(HANDLE file, std::uint32_t* high);
bool GetFileSizeEx(HANDLE file, std::int64_t* size);

std::uint32_t GetFileAttributesW(std::u16string_view name);
std::uint32_t GetFileAttributesA(std::string_view ansiName);
bool SetFileAttributesW(std::u16string_view name, std::uint32_t attributes);
bool SetFileAttributesA(std::string_view ansiName, std::uint32_t attributes);
bool DeleteFileW(std::u16string_view name);
bool DeleteFileA(std::string_view ansiName);

// The local file-system path (UTF-8) for a program file name.
std::string localPath(std::u16string_view name);

// A file handle closed at the end of its scope.
class UniqueFile {
public:
  explicit UniqueFile(HANDLE h = INVALID_HANDLE_VALUE) : h_(h) {}
  UniqueFile(const UniqueFile&) = delete;
  UniqueFile& operator=(const UniqueFile&) = delete;
  ~UniqueFile() {
    if (h_ != INVALID_HANDLE_VALUE)
      CloseHandle(h_);
  }
  HANDLE get() const { return h_; }
  explicit operator bool() const { return h_ != INVALID_HANDLE_VALUE; }

private:
  HANDLE h_;
};

// Open file handles now held (tests check that nothing leaks).
std::size_t openFileCount();

} // namespace win
