#pragma once
// Replacing a whole file so that a crash or a power loss leaves either the old content or the new,
// never an empty or partial file: the new bytes go to a file beside it, reach the disk, take the
// old file's name in one rename, and the folder's entry reaches the disk too.
#include <functional>
#include <string>
#include <string_view>

namespace win {

struct DurableWrite {
  bool ok = true;
  bool notRegular = false; // the name holds something other than a regular file (a FIFO, a device)
  int error = 0;           // errno of the step that failed
};

// A symbolic link is written through: its target gets the new content and the link stays. The new
// file keeps the old one's mode, and its owner and group where the user may give them. A file the
// user may not write (for the superuser: one without any write bit) is refused with EACCES. On
// failure the file as it was is untouched and nothing is left beside it.
DurableWrite replaceFileDurably(const std::string& path, std::string_view bytes);

namespace kernel_seam {
// Tests: every sync of a file or folder goes through `sync` (given the descriptor) instead of
// fsync; an empty function restores fsync.
void setSync(std::function<int(int fd)> sync);
} // namespace kernel_seam

} // namespace win
