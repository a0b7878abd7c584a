/*
 * Opens a path without blocking and refuses anything that is not a regular file within the byte
 * limit. It then reads to end of file into a buffer sized from fstat plus one byte, growing it up
 * to maxBytes + 1, so a file that grew past the limit is still caught. Descriptor closes the file
 * on every return, and failed builds an outcome that carries no bytes.
 */
#include "platform/kernel/regular_file.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace win {
namespace {

// Owns one file descriptor and closes it when destroyed; copying is deleted so that no two objects
// close the same descriptor.
class Descriptor {
public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0)
      ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

private:
  int fd_;
};

RegularFileRead failed(RegularFileRead::Outcome outcome, int error = 0) {
  RegularFileRead r;
  r.outcome = outcome;
  r.error = error;
  return r;
}

} // namespace

RegularFileRead readRegularFile(const std::string& path, std::size_t maxBytes) {
  // O_NONBLOCK: opening a FIFO with no writer, or a device, returns at once instead of waiting.
  const Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (fd.get() < 0)
    return errno == ENOENT ? failed(RegularFileRead::Missing)
                           : failed(RegularFileRead::Failed, errno);
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0)
    return failed(RegularFileRead::Failed, errno);
  if (!S_ISREG(st.st_mode))
    return failed(RegularFileRead::NotRegular, S_ISDIR(st.st_mode) ? EISDIR : 0);
  if (st.st_size < 0 || std::size_t(st.st_size) > maxBytes)
    return failed(RegularFileRead::TooLarge);

  // The size is only a hint (the file may grow meanwhile): at most one byte past the limit is read.
  RegularFileRead r;
  // The extra byte lets the final read return 0 without a resize. For example, a 100-byte file
  // with a limit of 1000 gets a 101-byte buffer.
  r.bytes.resize(std::size_t(st.st_size) + 1 <= maxBytes ? std::size_t(st.st_size) + 1
                                                         : maxBytes + 1);
  std::size_t total = 0;
  for (;;) {
    // A full buffer of maxBytes + 1 bytes means the file holds more than the limit. Otherwise the
    // buffer grows to twice its size plus 4096, capped at maxBytes + 1.
    if (total == r.bytes.size()) {
      if (total > maxBytes)
        return failed(RegularFileRead::TooLarge);
      r.bytes.resize(std::min(maxBytes + 1, total * 2 + 4096));
    }
    const ssize_t n = ::read(fd.get(), r.bytes.data() + total, r.bytes.size() - total);
    if (n < 0) {
      // A read interrupted by a signal is retried at the same position.
      if (errno == EINTR)
        continue;
      return failed(RegularFileRead::Failed, errno);
    }
    if (n == 0)
      break;
    total += std::size_t(n);
  }
  if (total > maxBytes)
    return failed(RegularFileRead::TooLarge);
  r.bytes.resize(total);
  return r;
}

} // namespace win
