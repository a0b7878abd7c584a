#include "platform/forms/app.h"

#include "platform/codepage/codepage.h"
#include "platform/kernel/error_text.h"
#include "platform/window/window.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

namespace forms {

AppObject App;
ScreenObject Screen;

namespace {

struct AppState {
  std::optional<std::u16string> path;
  std::u16string title = u"Анонимная отправка СМС";
  std::optional<std::string> lockFile;
  std::optional<bool> prevInstance;
  int lockFd = -1;
  int lockError = 0; // errno when the lock file could not be had
  int otherCopyFd = -1;
  std::optional<bool> folderWritable; // tests: instead of asking the system
};

AppState& state() {
  static AppState s;
  return s;
}

std::string executablePath() {
  char buf[4096];
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  return n > 0 ? std::string(buf, size_t(n)) : std::string();
}

constexpr char kLockFileName[] = "sms-client.lock";

std::string lockFile() {
  if (state().lockFile)
    return *state().lockFile;
  // In the folder whose files it guards: not in a per-login runtime folder, which two logins of
  // one user do not share, nor under a fixed name in a shared folder, which another user could
  // take first.
  return win::toUtf8(App.Path()) + "/" + kLockFileName;
}

bool folderWritable(const std::string& folder) {
  if (state().folderWritable)
    return *state().folderWritable;
  return ::access(folder.c_str(), W_OK) == 0;
}

// A folder the user cannot write has no room for the lock, and no file in it that a copy could
// overwrite: its copies still see each other through a lock in the user's own runtime folder (no
// other user's to take), named by the folder's identity. Empty when the folder is writable or
// there is no runtime folder.
std::string readOnlyFolderLockFile() {
  if (state().lockFile)
    return {};
  const std::string folder = win::toUtf8(App.Path());
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  struct stat st {};
  if (folderWritable(folder) || !runtime || !*runtime || ::stat(folder.c_str(), &st) != 0)
    return {};
  return std::string(runtime) + "/sms-client-" + std::to_string(st.st_dev) + "-" +
         std::to_string(st.st_ino) + ".lock";
}

// An exclusive lock on the file through a new open file description; -1 when another one holds
// it (or the file cannot be had). A lock file another user's copy made is only read: a lock needs
// no more.
int takeLock(const std::string& path, bool& busy, int* error = nullptr) {
  busy = false;
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0 && errno == EACCES)
    fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    if (error)
      *error = errno;
    return -1;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    busy = errno == EWOULDBLOCK;
    if (error)
      *error = errno;
    ::close(fd);
    return -1;
  }
  return fd;
}

void closeFd(int& fd) {
  if (fd >= 0)
    ::close(fd);
  fd = -1;
}

} // namespace

std::u16string AppObject::Path() const {
  if (state().path)
    return *state().path;
  std::string exe = executablePath();
  const size_t slash = exe.rfind('/');
  return win::fromUtf8(slash == std::string::npos ? std::string(".")
                                                  : exe.substr(0, std::max<size_t>(slash, 1)));
}

std::u16string AppObject::InstanceLockFile() const {
  return win::fromUtf8(lockFile());
}

std::u16string AppObject::Title() const {
  return state().title;
}
void AppObject::Title(const std::u16string& title) {
  state().title = title;
}

bool AppObject::PrevInstance() const {
  AppState& s = state();
  if (!s.prevInstance) {
    bool busy = false;
    s.lockError = 0;
    const std::string elsewhere = readOnlyFolderLockFile();
    s.lockFd = takeLock(elsewhere.empty() ? lockFile() : elsewhere, busy, &s.lockError);
    // A lock file that cannot be made at all says nothing about other copies: the caller asks
    // InstanceLockProblem.
    s.prevInstance = busy;
  }
  return *s.prevInstance;
}

std::u16string AppObject::InstanceLockProblem() const {
  const AppState& s = state();
  if (!s.prevInstance || *s.prevInstance || s.lockFd >= 0)
    return {};
  const std::string elsewhere = readOnlyFolderLockFile();
  return u"Файл блокировки «" + win::fromUtf8(elsewhere.empty() ? lockFile() : elsewhere) +
         u"» не удалось создать: " + win::systemErrorText(s.lockError ? s.lockError : EIO);
}

int ScreenObject::Width() const {
  return win::GetSystemMetrics(win::SM_CXSCREEN) * TwipsPerPixelX();
}
int ScreenObject::Height() const {
  return win::GetSystemMetrics(win::SM_CYSCREEN) * TwipsPerPixelY();
}

namespace app_seam {

void setPath(const std::u16string& folder) {
  state().path = folder;
}

void setLockFile(const std::string& path) {
  closeFd(state().lockFd);
  state().lockFile = path;
  state().prevInstance.reset();
}

bool holdLockAsOtherCopy(const std::string& path) {
  releaseOtherCopy();
  bool busy = false;
  state().otherCopyFd = takeLock(path, busy);
  return state().otherCopyFd >= 0;
}

void setFolderWritable(std::optional<bool> writable) {
  state().folderWritable = writable;
  state().prevInstance.reset();
}

void releaseOtherCopy() {
  closeFd(state().otherCopyFd);
}

void reset() {
  releaseOtherCopy();
  closeFd(state().lockFd);
  state().path.reset();
  state().lockFile.reset();
  state().prevInstance.reset();
  state().folderWritable.reset();
}

} // namespace app_seam

} // namespace forms
