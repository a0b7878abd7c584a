/*
 * Parses DROPFILES blocks: a fixed header whose pFiles gives the offset of a list of
 * zero-terminated names. The names are wide or ANSI according to fWide, and an empty name ends the
 * list. DragQueryFileW and DragQueryFileA read a global-memory block through namesOf, parsing the
 * whole list anew on each call.
 */
#include "platform/clipboard/drop_files.h"

#include "platform/codepage/codepage.h"
#include "platform/ole/data_object.h"

#include <cstring>

namespace win {
namespace {

bool header(const std::uint8_t* block, std::size_t size, DROPFILES* out) {
  if (!block || size < kDropFilesHeaderSize)
    return false;
  // Copying the header out, instead of reading through a cast pointer, lets the block have any
  // alignment.
  std::memcpy(out, block, kDropFilesHeaderSize);
  return true;
}

std::vector<std::u16string> namesOf(HGLOBAL drop) {
  const std::size_t size = GlobalSize(drop);
  const std::uint8_t* p = GlobalLock(drop);
  if (!p)
    return {};
  auto names = dropFileNames(p, size);
  GlobalUnlock(drop);
  return names;
}

} // namespace

bool dropFilesAreWide(const std::uint8_t* block, std::size_t size) {
  DROPFILES h;
  return header(block, size, &h) && h.fWide != 0;
}

std::vector<std::u16string> dropFileNames(const std::uint8_t* block, std::size_t size) {
  std::vector<std::u16string> names;
  DROPFILES h;
  // The list must start past the header and inside the block; otherwise no names are returned.
  if (!header(block, size, &h) || h.pFiles < kDropFilesHeaderSize || h.pFiles >= size)
    return names;
  std::size_t pos = h.pFiles;
  if (h.fWide) {
    // A name ends at a zero or at the block's end. "a\0b\0\0" gives a and b, and an odd last byte
    // is never read.
    while (pos + 2 <= size) {
      std::u16string name;
      for (char16_t c; pos + 2 <= size; name.push_back(c)) {
        std::memcpy(&c, block + pos, 2);
        pos += 2;
        if (c == 0)
          break;
      }
      if (name.empty())
        break;
      names.push_back(std::move(name));
    }
  } else {
    while (pos < size) {
      std::string name;
      while (pos < size && block[pos] != 0)
        name.push_back(char(block[pos++]));
      ++pos;
      if (name.empty())
        break;
      names.push_back(fromAnsi(name));
    }
  }
  return names;
}

std::uint32_t DragQueryFileW(HGLOBAL drop, std::uint32_t index, std::u16string* name) {
  const auto names = namesOf(drop);
  // Index 0xFFFFFFFF asks for the count. An out-of-range index returns 0, and lengths leave out
  // the terminator.
  if (index == 0xFFFFFFFFu)
    return std::uint32_t(names.size());
  if (index >= names.size())
    return 0;
  if (name)
    *name = names[index];
  return std::uint32_t(names[index].size());
}

std::uint32_t DragQueryFileA(HGLOBAL drop, std::uint32_t index, char* buffer, std::uint32_t size) {
  const auto names = namesOf(drop);
  if (index == 0xFFFFFFFFu)
    return std::uint32_t(names.size());
  if (index >= names.size())
    return 0;
  const std::string ansi = toAnsi(names[index]);
  if (!buffer || size == 0)
    return std::uint32_t(ansi.size());
  // The name is cut to size - 1 bytes and terminated: "abcdef" with size 4 copies "abc" and
  // returns 3. Without a buffer the full length is returned.
  const std::size_t n = std::min<std::size_t>(ansi.size(), size - 1);
  std::memcpy(buffer, ansi.data(), n);
  buffer[n] = 0;
  return std::uint32_t(n);
}

} // namespace win
