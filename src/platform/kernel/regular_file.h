#pragma once
// Reading a whole local file the program did not write itself: only a regular file is read, the
// open never waits (a FIFO or a device in its place is refused, not waited on) and no more than
// a stated number of bytes is taken.
#include <cstddef>
#include <string>

namespace win {

struct RegularFileRead {
  enum Outcome { Read, Missing, NotRegular, TooLarge, Failed };
  Outcome outcome = Read;
  int error = 0;     // errno when Failed
  std::string bytes; // the content when Read
};

// The file's bytes when it is a regular file (a symbolic link is followed) of at most `maxBytes`.
RegularFileRead readRegularFile(const std::string& path, std::size_t maxBytes);

} // namespace win
