#pragma once
// The address book: contact lines kept in list order (alphabetical, letter case ignored), stored
// whole in "contakts.txt" in the program's folder and exported to "DATA.txt".
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/files/contact_line.h"
#include "app/files/text_lines_file.h"

namespace app {

inline constexpr char kAddressBookFileName[] = "contakts.txt";
inline constexpr char kContactsExportFileName[] = "DATA.txt";
// A book past these is refused rather than read: tens of thousands of contacts fit, and a huge or
// endless file (a link to a device) never freezes the window or fills the memory.
inline constexpr TextFileLimits kAddressBookLimits{1024 * 1024, kContactLineMaxLength};

class AddressBook {
public:
  explicit AddressBook(std::filesystem::path folder);

  // Replaces the list with the file's lines; a missing file gives an empty list, and so does one
  // that cannot be read (with the reason).
  FileStatus load();
  // Rewrites "contakts.txt" from the list. After a load that could not read the file it refuses,
  // so contacts it never read are not overwritten.
  FileStatus save() const;
  // Writes the list to "DATA.txt".
  FileStatus exportList() const;

  const std::vector<std::u16string>& items() const { return items_; }
  std::size_t count() const { return items_.size(); }

  // Inserts a line at its place in the order (after equal lines) and returns that place.
  std::size_t add(std::u16string line);
  void removeAt(std::size_t index);
  void clear() { items_.clear(); }
  // Puts back a list as it was (after a change that could not be saved).
  void restore(std::vector<std::u16string> items) { items_ = std::move(items); }
  // The first line from the top that begins with the prefix, letter case ignored; -1 for none.
  int findPrefix(std::u16string_view prefix) const;

  std::filesystem::path filePath() const { return folder_ / kAddressBookFileName; }
  std::filesystem::path exportPath() const { return folder_ / kContactsExportFileName; }

private:
  std::filesystem::path folder_;
  std::vector<std::u16string> items_;
  bool unread_ = false;
};

} // namespace app
