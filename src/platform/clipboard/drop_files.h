#pragma once
// Reading a file-list block (CF_HDROP). The block may come from another program, so every read
// stays inside it: a name that runs past the end is cut there, a header that points outside gives
// no names.
#include "platform/kernel/global_memory.h"

#include <cstdint>
#include <string>
#include <vector>

namespace win {

// The names of a block, whatever its wide flag says (ANSI names through the code page).
std::vector<std::u16string> dropFileNames(const std::uint8_t* block, std::size_t size);
// Whether the block's header says wide names; false when there is no whole header.
bool dropFilesAreWide(const std::uint8_t* block, std::size_t size);

// index 0xFFFFFFFF: the number of names. Otherwise the name's length in characters (0 for a bad
// index), the name itself into `name` when given.
std::uint32_t DragQueryFileW(HGLOBAL drop, std::uint32_t index, std::u16string* name);
// The ANSI form: the name in the code page into buffer (at most size - 1 bytes and a zero);
// with no buffer, the length the name needs.
std::uint32_t DragQueryFileA(HGLOBAL drop, std::uint32_t index, char* buffer, std::uint32_t size);

} // namespace win
