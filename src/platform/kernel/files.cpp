/*
 * Implements Win32-style file calls over POSIX descriptors. CreateFileW turns a name into a local
 * path, opens only a regular file and stores its descriptor under a numeric handle. The other
 * calls look the handle up, work on the descriptor and translate errno into the thread's last
 * error. The ANSI variants only convert the name and call the wide ones.
 */
#include "platform/kernel/files.h"

#include "platform/codepage/codepage.h"
#include "platform/kernel/handle_table.h"
#include "platform/kernel/last_error.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace win {
namespace {

// Owns one descriptor and closes it in the destructor. A handle removed by CloseHandle, or an
// entry dropped before it was ever inserted, therefore frees its descriptor.
struct OpenFile {
  int fd = -1;
  ~OpenFile() {
    if (fd >= 0)
      ::close(fd);
  }
};

HandleTable<OpenFile>& files() {
  // Handles from this table start at 0x1000.
  static HandleTable<OpenFile> table(0x1000);
  return table;
}

int descriptor(HANDLE h) {
  // HANDLE is wider than the table's 32-bit keys, so out-of-range values, INVALID_HANDLE_VALUE
  // among them, are rejected instead of being truncated to some other key.
  if (h <= 0 || h > 0xFFFFFFFF)
    return -1;
  auto f = files().find(std::uint32_t(h));
  return f ? f->fd : -1;
}

bool fail(int err) {
  SetLastError(lastErrorFromErrno(err));
  return false;
}

mode_t modeFor(std::uint32_t attributes) {
  // The requested mode still passes through the process umask, and it matters only when the open
  // creates the file.
  return (attributes & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
}

} // namespace

std::string localPath(std::u16string_view name) {
  std::string path = toUtf8(name);
  for (char& c : path)
    if (c == '\\')
      c = '/';
  return path;
}

HANDLE CreateFileW(std::u16string_view name, std::uint32_t access, std::uint32_t share,
                   std::uint32_t disposition, std::uint32_t flagsAndAttributes) {
  const std::string path = localPath(name);
  if (path.empty()) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  const bool read = access & GENERIC_READ;
  const bool write = access & GENERIC_WRITE;
  // Only regular files are opened: a folder, a FIFO or a device given as a file is refused, and
  // O_NONBLOCK keeps the open from waiting on one that takes the name meanwhile.
  const int mode = (read && write) ? O_RDWR : write ? O_WRONLY : O_RDONLY;
  int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK | mode;
  struct stat st {};
  const bool exists = ::stat(path.c_str(), &st) == 0;
  if (exists && !S_ISREG(st.st_mode)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }
  switch (disposition) {
  case CREATE_NEW:
    flags |= O_CREAT | O_EXCL;
    break;
  case CREATE_ALWAYS:
    flags |= O_CREAT | O_TRUNC;
    break;
  case OPEN_EXISTING:
    break;
  case OPEN_ALWAYS:
    flags |= O_CREAT;
    break;
  case TRUNCATE_EXISTING:
    flags |= O_TRUNC;
    break;
  default:
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  auto file = std::make_shared<OpenFile>();
  file->fd = ::open(path.c_str(), flags, modeFor(flagsAndAttributes));
  if (file->fd < 0) {
    fail(errno);
    return INVALID_HANDLE_VALUE;
  }
  // The name may have changed between the stat and the open, so the opened descriptor is checked
  // again. On refusal, `file` goes out of scope and its destructor closes the descriptor.
  if (::fstat(file->fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }
  ::fcntl(file->fd, F_SETFL, ::fcntl(file->fd, F_GETFL) & ~O_NONBLOCK);
  // With CREATE_ALWAYS or OPEN_ALWAYS over a file that already existed, success still sets 183 so
  // the caller can tell an existing file from a new one. Every other success clears the last
  // error.
  SetLastError(exists && (disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS)
                   ? 183 /* ERROR_ALREADY_EXISTS, as the platform reports it */
                   : ERROR_SUCCESS);
  return HANDLE(files().insert(std::move(file)));
}

HANDLE CreateFileA(std::string_view ansiName, std::uint32_t access, std::uint32_t share,
                   std::uint32_t disposition, std::uint32_t flagsAndAttributes) {
  return CreateFileW(fromAnsi(ansiName), access, share, disposition, flagsAndAttributes);
}

bool CloseHandle(HANDLE file) {
  if (file <= 0 || file > 0xFFFFFFFF || !files().remove(std::uint32_t(file))) {
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
  }
  return true;
}

bool ReadFile(HANDLE file, void* buffer, std::uint32_t count, std::uint32_t* done) {
  if (done)
    *done = 0;
  const int fd = descriptor(file);
  if (fd < 0)
    return fail(EBADF);
  std::uint32_t total = 0;
  auto* out = static_cast<char*>(buffer);
  // Short reads are repeated until `count` bytes arrive or read returns 0 at end of file. On an
  // error, `done` still reports how much was read before it.
  while (total < count) {
    const ssize_t n = ::read(fd, out + total, count - total);
    if (n < 0) {
      if (errno == EINTR)
        continue;
      if (done)
        *done = total;
      return fail(errno);
    }
    if (n == 0)
      break;
    total += std::uint32_t(n);
  }
  if (done)
    *done = total;
  return true;
}

bool WriteFile(HANDLE file, const void* buffer, std::uint32_t count, std::uint32_t* done) {
  if (done)
    *done = 0;
  const int fd = descriptor(file);
  if (fd < 0)
    return fail(EBADF);
  std::uint32_t total = 0;
  const auto* in = static_cast<const char*>(buffer);
  // Each partial write continues from where it stopped, and EINTR retries the same write.
  while (total < count) {
    const ssize_t n = ::write(fd, in + total, count - total);
    if (n < 0) {
      if (errno == EINTR)
        continue;
      if (done)
        *done = total;
      return fail(errno);
    }
    total += std::uint32_t(n);
  }
  if (done)
    *done = total;
  return true;
}

bool SetFilePointerEx(HANDLE file, std::int64_t distance, std::int64_t* newPosition,
                      std::uint32_t method) {
  const int fd = descriptor(file);
  if (fd < 0)
    return fail(EBADF);
  const int whence = method == FILE_BEGIN     ? SEEK_SET
                     : method == FILE_CURRENT ? SEEK_CUR
                     : method == FILE_END     ? SEEK_END
                                              : -1;
  if (whence < 0)
    return fail(EINVAL);
  const off_t pos = ::lseek(fd, off_t(distance), whence);
  if (pos < 0)
    return fail(errno);
  if (newPosition)
    *newPosition = pos;
  return true;
}

std::uint32_t SetFilePointer(HANDLE file, std::int32_t distance, std::int32_t* distanceHigh,
                             std::uint32_t method) {
  std::int64_t move = distance;
  // With distanceHigh the low part is unsigned: distance -1 with high 0 moves by 4294967295.
  // Without distanceHigh, -1 is sign-extended and moves back one byte.
  if (distanceHigh)
    move = (std::int64_t(*distanceHigh) << 32) | std::uint32_t(distance);
  std::int64_t pos = 0;
  if (!SetFilePointerEx(file, move, &pos, method))
    return INVALID_SET_FILE_POINTER;
  if (distanceHigh)
    *distanceHigh = std::int32_t(pos >> 32);
  // A position whose low 32 bits are all ones equals INVALID_SET_FILE_POINTER, so success clears
  // the last error to let the caller tell the two apart.
  SetLastError(ERROR_SUCCESS);
  return std::uint32_t(pos);
}

bool GetFileSizeEx(HANDLE file, std::int64_t* size) {
  const int fd = descriptor(file);
  if (fd < 0)
    return fail(EBADF);
  struct stat st {};
  if (::fstat(fd, &st) != 0)
    return fail(errno);
  if (size)
    *size = st.st_size;
  return true;
}

std::uint32_t GetFileSize(HANDLE file, std::uint32_t* high) {
  std::int64_t size = 0;
  if (!GetFileSizeEx(file, &size))
    return INVALID_FILE_SIZE;
  if (high)
    *high = std::uint32_t(std::uint64_t(size) >> 32);
  // As in SetFilePointer, a size whose low half is 0xFFFFFFFF matches INVALID_FILE_SIZE, and the
  // cleared last error marks it as a real size.
  SetLastError(ERROR_SUCCESS);
  return std::uint32_t(size);
}

std::uint32_t GetFileAttributesW(std::u16string_view name) {
  struct stat st {};
  if (::stat(localPath(name).c_str(), &st) != 0) {
    fail(errno);
    return INVALID_FILE_ATTRIBUTES;
  }
  std::uint32_t attributes = S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : 0;
  // Read-only means no write bit for anyone. A regular file of mode 0644 gives 0 and is reported
  // as FILE_ATTRIBUTE_NORMAL; a folder of mode 0555 gives 0x11.
  if (!(st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)))
    attributes |= FILE_ATTRIBUTE_READONLY;
  return attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
}

std::uint32_t GetFileAttributesA(std::string_view ansiName) {
  return GetFileAttributesW(fromAnsi(ansiName));
}

bool SetFileAttributesW(std::u16string_view name, std::uint32_t attributes) {
  const std::string path = localPath(name);
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0)
    return fail(errno);
  mode_t mode = st.st_mode & 07777;
  // Setting read-only drops every write bit (0664 becomes 0444), while clearing it adds only the
  // owner's (0444 becomes 0644). Hidden, system and archive change nothing.
  if (attributes & FILE_ATTRIBUTE_READONLY)
    mode &= ~mode_t(S_IWUSR | S_IWGRP | S_IWOTH);
  else
    mode |= S_IWUSR;
  if (::chmod(path.c_str(), mode) != 0)
    return fail(errno);
  return true;
}

bool SetFileAttributesA(std::string_view ansiName, std::uint32_t attributes) {
  return SetFileAttributesW(fromAnsi(ansiName), attributes);
}

bool DeleteFileW(std::u16string_view name) {
  const std::string path = localPath(name);
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0)
    return fail(errno);
  if (S_ISDIR(st.st_mode))
    return fail(EACCES);
  // The platform refuses to delete a read-only file.
  if (!(st.st_mode & S_IWUSR))
    return fail(EACCES);
  if (::unlink(path.c_str()) != 0)
    return fail(errno);
  return true;
}

bool DeleteFileA(std::string_view ansiName) {
  return DeleteFileW(fromAnsi(ansiName));
}

std::size_t openFileCount() {
  return files().size();
}

} // namespace win
