#pragma once
// Moving a file over another one, so that a new file can be written beside an old one and only
// take its place once it is complete.
#include <cstdint>
#include <string_view>

namespace win {

constexpr std::uint32_t MOVEFILE_REPLACE_EXISTING = 0x1;
constexpr std::uint32_t MOVEFILE_WRITE_THROUGH = 0x8;

// Renames `existing` to `newName` in one step; an existing `newName` is replaced only with
// MOVEFILE_REPLACE_EXISTING. With MOVEFILE_WRITE_THROUGH the file's data reach the disk before
// the rename. False (and the last error set) when the move fails; both files are then untouched.
bool MoveFileExW(std::u16string_view existing, std::u16string_view newName, std::uint32_t flags);

} // namespace win
