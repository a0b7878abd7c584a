#pragma once
// Local text files of the program: lines in the system's ANSI code page, CR LF on writing.
#include <filesystem>
#include <string>
#include <vector>

namespace app {

// Outcome of a file operation; reason is the system's text when ok is false.
struct FileStatus {
  bool ok = true;
  std::string reason;
};

// Reads every line of an ANSI text file. A line ends at CR, CR LF or a lone LF (files edited by
// hand on this system end lines with LF); every line, also an empty one, is kept, and the end of
// the file after a line end gives no extra line. A missing file gives no lines and ok; a file that
// exists but cannot be read gives no lines and the reason.
FileStatus ReadAnsiLines(const std::filesystem::path& file, std::vector<std::u16string>& lines);

// Writes the lines, each ended by CR LF, to a new file beside the target and then puts it in the
// target's place, so a failed write leaves the old file as it was.
FileStatus WriteAnsiLines(const std::filesystem::path& file,
                          const std::vector<std::u16string>& lines);

} // namespace app
