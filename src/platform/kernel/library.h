#pragma once
// Dynamic libraries by the original platform's names. A name maps to Linux shared objects tried in
// order ("zlib1.dll" and "zlib.dll" to libz.so.1, then libz.so); a few names are modules built
// into the layer itself ("gdiplus.dll" is the layer's GDI+ stand-in, present unless a test has
// switched it off). Names without a mapping are passed to the dynamic loader as they stand.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace win {

using HMODULE = std::uint32_t;

// 0 on failure (last error ERROR_MOD_NOT_FOUND).
HMODULE LoadLibraryA(std::string_view name);
bool FreeLibrary(HMODULE module);
// The export's address, null when the module lacks it (last error ERROR_PROC_NOT_FOUND).
void* GetProcAddress(HMODULE module, std::string_view name);

// Tests only: replace the Linux files tried for the given names (an empty list makes a name
// unloadable); `resetLibraryMapForTests` restores the built-in map.
void overrideLibraryMapForTests(const std::map<std::string, std::vector<std::string>>& map);
void resetLibraryMapForTests();

// Libraries now held through LoadLibraryA (tests check that nothing leaks).
std::size_t loadedLibraryCount();

} // namespace win
