/*
 * Renames one file over another in a single step. It first checks that the source exists and,
 * unless replacing is allowed, that the target does not. It can sync the source to disk before the
 * rename, and it reports any failure through the thread's last error.
 */
#include "platform/kernel/file_replace.h"

#include "platform/kernel/files.h"
#include "platform/kernel/last_error.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace win {
namespace {

// Opening read-only is enough for fsync; false when the file cannot be opened or cannot be synced.
bool syncFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

} // namespace

bool MoveFileExW(std::u16string_view existing, std::u16string_view newName, std::uint32_t flags) {
  const std::string from = localPath(existing);
  const std::string to = localPath(newName);
  if (from.empty() || to.empty()) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return false;
  }
  struct stat st {};
  if (::stat(from.c_str(), &st) != 0) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return false;
  }
  // Here `st` is only scratch space; all that matters is whether the target exists.
  if (!(flags & MOVEFILE_REPLACE_EXISTING) && ::stat(to.c_str(), &st) == 0) {
    SetLastError(ERROR_FILE_EXISTS);
    return false;
  }
  if ((flags & MOVEFILE_WRITE_THROUGH) && !syncFile(from)) {
    SetLastError(ERROR_GEN_FAILURE);
    return false;
  }
  if (std::rename(from.c_str(), to.c_str()) != 0) {
    SetLastError(lastErrorFromErrno(errno));
    return false;
  }
  return true;
}

} // namespace win
