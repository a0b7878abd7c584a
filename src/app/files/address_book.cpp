/*
 * Keeps the address book's lines in list order and moves them to and from its files. load reads
 * the lines and stable-sorts them with CompareListText, and add inserts each new line into that
 * same order by binary search. save refuses to write after a load that failed, so contacts that
 * were never read are not overwritten.
 */
#include "app/files/address_book.h"

#include <algorithm>

#include "app/files/list_order.h"

namespace app {

AddressBook::AddressBook(std::filesystem::path folder) : folder_(std::move(folder)) {}

FileStatus AddressBook::load() {
  std::vector<std::u16string> lines;
  FileStatus status = ReadAnsiLines(filePath(), kAddressBookLimits, lines);
  // Same order as adding the lines one by one: equal lines keep the file's order.
  std::stable_sort(
      lines.begin(), lines.end(),
      [](const std::u16string& a, const std::u16string& b) { return CompareListText(a, b) < 0; });
  items_ = std::move(lines);
  // Set again on every load, so a later load that succeeds allows saving once more.
  unread_ = !status.ok;
  return status;
}

FileStatus AddressBook::save() const {
  if (unread_)
    return {false,
            u"Файл не удалось прочитать, когда открывалась адресная книга: чтобы не потерять "
            u"записанные в нём контакты, он не перезаписывается."};
  return WriteAnsiLines(filePath(), items_);
}

FileStatus AddressBook::exportList() const {
  return WriteAnsiLines(exportPath(), items_);
}

std::size_t AddressBook::add(std::u16string line) {
  // Binary search that needs items_ already in order, as load and add leave it. Lines that differ
  // only in letter case compare equal, so with {"Anna: 1", "anna: 1"} a new "ANNA: 1" goes in at
  // index 2.
  const auto at = std::upper_bound(
      items_.begin(), items_.end(), line,
      [](const std::u16string& a, const std::u16string& b) { return CompareListText(a, b) < 0; });
  const auto index = static_cast<std::size_t>(at - items_.begin());
  items_.insert(at, std::move(line));
  return index;
}

void AddressBook::removeAt(std::size_t index) {
  // An index past the end is ignored.
  if (index < items_.size())
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
}

int AddressBook::findPrefix(std::u16string_view prefix) const {
  // Scans from the top, so an empty prefix gives 0 for any list that is not empty.
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (StartsWithIgnoringCase(items_[i], prefix))
      return static_cast<int>(i);
  return -1;
}

} // namespace app
