#pragma once
// The runtime's App and Screen objects.
#include <optional>
#include <string>

namespace forms {

class AppObject {
public:
  // The folder of the program's executable, without a trailing separator.
  std::u16string Path() const;
  std::u16string Title() const;
  void Title(const std::u16string& title);
  // True when another copy of the program runs on the program's folder: a lock on a lock file in
  // that folder, taken at the first question and held until the program ends. Copies of every
  // login and every user that share the folder (and its files) see each other. In a folder the
  // user cannot write (where no copy can change a file) the lock is the user's own, in the
  // runtime folder.
  bool PrevInstance() const;
  // The lock file's path in the program's folder.
  std::u16string InstanceLockFile() const;
  // After PrevInstance answered false: why the lock could not be had at all (the lock file
  // cannot be made, e.g. in a read-only folder), so other copies cannot be told; empty when the
  // lock is held.
  std::u16string InstanceLockProblem() const;
};
extern AppObject App;

class ScreenObject {
public:
  int TwipsPerPixelX() const { return 15; }
  int TwipsPerPixelY() const { return 15; }
  // The screen's size in twips.
  int Width() const;
  int Height() const;
};
extern ScreenObject Screen;

namespace app_seam {
// Tests: App.Path answers this folder instead of the executable's.
void setPath(const std::u16string& folder);
// Tests: the lock file's location (the question is asked again after a change).
void setLockFile(const std::string& path);
// Tests: takes the lock as a second running copy would, so PrevInstance answers true; false when
// it could not be taken.
bool holdLockAsOtherCopy(const std::string& path);
void releaseOtherCopy();
// Tests: whether the program's folder counts as writable; nothing asks the system again.
void setFolderWritable(std::optional<bool> writable);
void reset();
} // namespace app_seam

} // namespace forms
