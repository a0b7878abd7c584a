#include "platform/kernel/durable_write.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace win {
namespace {

std::function<int(int)>& syncSeam() {
  static std::function<int(int)> sync;
  return sync;
}

int syncDescriptor(int fd) {
  if (syncSeam())
    return syncSeam()(fd);
  return ::fsync(fd);
}

DurableWrite failure(int error) {
  return {false, false, error};
}

// The file a name stands for: through every symbolic link, so the link itself is kept.
bool resolveLinks(const std::string& path, std::string& target, int& error) {
  std::error_code ec;
  const std::filesystem::path resolved = std::filesystem::weakly_canonical(path, ec);
  if (ec) {
    error = ec.value();
    return false;
  }
  target = resolved.string();
  return true;
}

// Whether the user may change the file, as the system decides it (permissions, access lists, a
// read-only mount). The superuser passes every such test, so for it a file that no one may write
// by its mode (0444) is read-only too: a read-only file is never replaced by a new one.
// 0 when it may, else the reason's errno.
int writeRefusal(const std::string& path, const struct stat& st) {
  if (::access(path.c_str(), W_OK) != 0)
    return errno;
  if (::geteuid() == 0 && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
    return EACCES;
  return 0;
}

// The new file takes the old one's owner and group where the user may give them, then its mode
// (after the owner, which would clear set-id bits).
void takeOwnerAndMode(int fd, const struct stat& st) {
  mode_t mode = st.st_mode & 07777;
  // A group the user may not give the file would be the user's own group instead: what the old
  // group could do then goes to no other group.
  if (::fchown(fd, st.st_uid, st.st_gid) != 0 && ::fchown(fd, uid_t(-1), st.st_gid) != 0)
    mode &= ~mode_t(S_IRWXG | S_ISGID);
  ::fchmod(fd, mode);
}

bool writeAll(int fd, std::string_view bytes, int& error) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR)
        continue;
      error = errno;
      return false;
    }
    bytes.remove_prefix(std::size_t(n));
  }
  return true;
}

} // namespace

DurableWrite replaceFileDurably(const std::string& path, std::string_view bytes) {
  std::string target;
  int error = 0;
  if (!resolveLinks(path, target, error))
    return failure(error);
  struct stat st {};
  const bool existed = ::stat(target.c_str(), &st) == 0;
  if (existed && !S_ISREG(st.st_mode))
    return {false, true, S_ISDIR(st.st_mode) ? EISDIR : 0};
  if (existed) {
    if (const int refused = writeRefusal(target, st))
      return failure(refused);
  }

  const std::string temp = target + ".new";
  // A leftover of an earlier failed write goes; O_EXCL and O_NOFOLLOW then make sure the bytes go
  // to a new file of ours, never through a link or into a FIFO put there.
  ::unlink(temp.c_str());
  // Over an old file the new one is made private first, so the bytes are never readable by more
  // users than the old file's mode allowed.
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                        existed ? 0600 : 0666);
  if (fd < 0)
    return failure(errno);
  if (existed)
    takeOwnerAndMode(fd, st);
  bool ok = writeAll(fd, bytes, error);
  if (ok && syncDescriptor(fd) != 0) {
    error = errno ? errno : EIO;
    ok = false;
  }
  if (::close(fd) != 0 && ok) {
    error = errno;
    ok = false;
  }
  if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
    error = errno;
    ok = false;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    return failure(error);
  }
  // The rename is durable once the folder is synced; a file system that cannot sync a folder
  // still has the complete new file under the name.
  const std::string folder = std::filesystem::path(target).parent_path().string();
  const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    syncDescriptor(dir);
    ::close(dir);
  }
  return {};
}

namespace kernel_seam {
void setSync(std::function<int(int fd)> sync) {
  syncSeam() = std::move(sync);
}
} // namespace kernel_seam

} // namespace win
