#pragma once
// Local text files of the program: lines in the system's ANSI code page, CR LF on writing.
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace app {

// Outcome of a file operation; reason says why not, in words for the user's box.
struct FileStatus {
  bool ok = true;
  std::u16string reason;
};

// What a text file may hold before it is refused rather than read.
struct TextFileLimits {
  std::size_t maxBytes;
  std::size_t maxLineLength; // characters of one line
};

// Reads every line of an ANSI text file. A line ends at CR, CR LF or a lone LF (files edited by
// hand on this system end lines with LF); every line, also an empty one, is kept, and the end of
// the file after a line end gives no extra line. A missing file gives no lines and ok. Anything
// but a regular file, a file over the limits or one that cannot be read gives no lines and the
// reason.
FileStatus ReadAnsiLines(const std::filesystem::path& file, const TextFileLimits& limits,
                         std::vector<std::u16string>& lines);

// The reason given for a file past its size limit.
std::u16string TooLargeReason(std::size_t maxBytes);
// The reason given for something other than a regular file under a file's name.
std::u16string NotRegularReason();

// Writes the lines, each ended by CR LF, to a new file beside the target, puts it in the target's
// place once it is on the disk, so a failed write or a crash leaves the old file as it was. A
// symbolic link is written through to its target; the file keeps its mode and owner, and one the
// user may not write stays as it is (the reason says so). The lines must fit the code page (see
// NotInCodePageReason).
FileStatus WriteAnsiLines(const std::filesystem::path& file,
                          const std::vector<std::u16string>& lines);

// Empty when every character of the text has a byte in the ANSI code page; otherwise the
// reason naming the first that has none (saved, it would turn into "?").
std::u16string NotInCodePageReason(const std::u16string& text);

} // namespace app
