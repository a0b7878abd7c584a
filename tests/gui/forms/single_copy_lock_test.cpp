// The single-copy lock guards the program's folder, whose files two copies would overwrite from
// their own memory: copies of two logins (each its own runtime folder) on one folder do not both
// run, and copies on two folders do.
#include "platform/codepage/codepage.h"
#include "platform/forms/app.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using forms::App;
namespace app_seam = forms::app_seam;

// Whether a copy started in another process, with its own runtime folder, on `folder` finds
// another copy running.
bool otherCopyFindsOneRunning(const fs::path& folder, const fs::path& runtime,
                              std::optional<bool> folderWritable = std::nullopt) {
  const pid_t child = ::fork();
  if (child == 0) {
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    app_seam::reset();
    app_seam::setPath(win::fromUtf8(folder.string()));
    app_seam::setFolderWritable(folderWritable);
    const bool running = App.PrevInstance();
    const bool undecided = !running && !App.InstanceLockProblem().empty();
    ::_exit(undecided ? 2 : running ? 1 : 0);
  }
  int status = 0;
  EXPECT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_NE(WEXITSTATUS(status), 2) << "the other copy could not take the lock at all";
  return WEXITSTATUS(status) == 1;
}

// A program folder, another one and two runtime folders of the test's own; this process is the
// first copy, started with the first runtime folder on the program folder.
class SingleCopyLock : public ::testing::Test {
protected:
  void SetUp() override {
    for (const auto& d : {folder, other, runA, runB})
      fs::create_directories(d);
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"))
      savedRuntime_ = runtime;
    ::setenv("XDG_RUNTIME_DIR", runA.c_str(), 1);
    app_seam::reset();
    app_seam::setPath(win::fromUtf8(folder.string()));
  }
  void TearDown() override {
    app_seam::reset();
    if (savedRuntime_)
      ::setenv("XDG_RUNTIME_DIR", savedRuntime_->c_str(), 1);
    else
      ::unsetenv("XDG_RUNTIME_DIR");
    fs::remove_all(root);
  }
  const fs::path root = fs::temp_directory_path() / ("sms-copies-" + std::to_string(::getpid()));
  const fs::path folder = root / "program", other = root / "other", runA = root / "run-a",
                 runB = root / "run-b";

private:
  std::optional<std::string> savedRuntime_;
};

TEST_F(SingleCopyLock, TwoLoginsOnOneFolderDoNotBothRunAndTwoFoldersDo) {
  EXPECT_FALSE(App.PrevInstance());
  EXPECT_TRUE(App.InstanceLockProblem().empty());
  EXPECT_TRUE(otherCopyFindsOneRunning(folder, runB));
  EXPECT_TRUE(otherCopyFindsOneRunning(folder, runA));
  EXPECT_FALSE(otherCopyFindsOneRunning(other, runA));
  // Nothing of the lock is left in a shared folder where another user could take its name.
  for (const auto& e : fs::directory_iterator(runA))
    ADD_FAILURE() << e.path();
}

// In a folder nobody of them can write (an installed program), copies of one login still see
// each other: no copy could lose another's file there.
TEST_F(SingleCopyLock, AFolderTheUserCannotWriteStillHasOneCopyPerLogin) {
  app_seam::setFolderWritable(false);
  EXPECT_FALSE(App.PrevInstance());
  EXPECT_TRUE(App.InstanceLockProblem().empty());
  EXPECT_TRUE(fs::is_empty(folder)); // nothing was made in the folder
  EXPECT_TRUE(otherCopyFindsOneRunning(folder, runA, false));
  EXPECT_FALSE(otherCopyFindsOneRunning(folder, runB, false));
}

} // namespace
