/*
 * Keeps one last-error code per thread and maps errno values to the Win32 codes the layer reports.
 */
#include "platform/kernel/last_error.h"

#include <cerrno>

namespace win {
namespace {
thread_local std::uint32_t lastError = ERROR_SUCCESS;
} // namespace

std::uint32_t GetLastError() {
  return lastError;
}
void SetLastError(std::uint32_t code) {
  lastError = code;
}

std::uint32_t lastErrorFromErrno(int err) {
  // Several errno values collapse into one code: EACCES, EPERM, EROFS and EISDIR all become
  // ERROR_ACCESS_DENIED, and any unlisted value becomes ERROR_GEN_FAILURE.
  switch (err) {
  case 0:
    return ERROR_SUCCESS;
  case ENOENT:
    return ERROR_FILE_NOT_FOUND;
  case ENOTDIR:
    return ERROR_PATH_NOT_FOUND;
  case EACCES:
  case EPERM:
  case EROFS:
  case EISDIR:
    return ERROR_ACCESS_DENIED;
  case EBADF:
    return ERROR_INVALID_HANDLE;
  case ENOMEM:
    return ERROR_NOT_ENOUGH_MEMORY;
  case EEXIST:
    return ERROR_FILE_EXISTS;
  case EINVAL:
    return ERROR_INVALID_PARAMETER;
  default:
    return ERROR_GEN_FAILURE;
  }
}

} // namespace win
