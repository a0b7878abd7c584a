#pragma once
// The files the program keeps in its folder, so that a save under a name of the user's choosing
// never replaces one of them.
#include <filesystem>
#include <optional>
#include <string>

namespace app {

struct OwnFile {
  std::u16string name; // as the user knows it, relative to the program's folder
  std::u16string role; // what the program keeps in it, for the box
};

// The program's own file (the address book, the export, the ready-made texts' folder or one of
// its texts, the single-copy lock) that a write to `folder`/`fileName` would replace: the same
// name, or a name under which the file system finds the same file (another spelling on a file
// system that ignores letter case, a link). Nothing when the name is free for the user's file.
std::optional<OwnFile> OwnFileAt(const std::filesystem::path& folder, const std::string& fileName);

} // namespace app
