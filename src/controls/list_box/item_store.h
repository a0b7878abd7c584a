#pragma once
// The list box's items: text, icons and a selection flag each, at most 32767 of them (the
// counts and indexes are 16-bit). Bad indexes raise 381, a full list 6, before anything changes.
#include <cstdint>
#include <string>
#include <vector>

namespace controls::list_box {

inline constexpr std::int32_t kMaxItems = 32767;

struct ListItem {
  std::u16string Text;
  std::int16_t Icon = -1;
  std::int16_t IconSelected = -1;
  bool selected = false;
};

[[noreturn]] void raiseInvalidValue(); // 380
[[noreturn]] void raiseInvalidIndex(); // 381
[[noreturn]] void raiseOverflow();     // 6

class ItemStore {
public:
  std::int16_t count() const { return static_cast<std::int16_t>(items_.size()); }
  bool empty() const { return items_.empty(); }
  // 381 when the list is empty or the index lies outside it.
  ListItem& at(std::int32_t index);
  const ListItem& at(std::int32_t index) const;

  void add(std::u16string text, std::int16_t icon, std::int16_t iconSelected);
  // Index = count appends; 381 on an empty list or past the end, 6 on a full list.
  void insert(std::int32_t index, std::u16string text, std::int16_t icon,
              std::int16_t iconSelected);
  void remove(std::int32_t index);
  void clear() { items_.clear(); }

  // The first item from `start` on whose text begins with `find` (startWith) or holds it after
  // its first character (otherwise), compared in lower case; -1 when none.
  std::int16_t findFirst(const std::u16string& find, std::int32_t start, bool startWith) const;
  // Shell sort by text (code units, case-sensitive); descending moves equal texts too.
  void order(bool descending);

  std::int16_t selectedCount() const;
  void clearSelection();

private:
  std::vector<ListItem> items_;
};

// Lower case code unit by code unit (Latin, Latin-1 and Cyrillic letters).
std::u16string lowerCase(std::u16string text);

} // namespace controls::list_box
