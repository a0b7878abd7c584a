/*
 * Holds the list box's items in a vector and checks each change first. Indexes are checked against
 * the current count and growth against kMaxItems, so forms::Error 381 or 6 is thrown before the
 * vector is touched. Searches compare lower-cased copies, and sorting is an in-place Shell sort on
 * the text.
 */
#include "controls/list_box/item_store.h"

#include "platform/forms/error.h"

#include <algorithm>

namespace controls::list_box {

void raiseInvalidValue() {
  throw forms::Error(380, u"Invalid property value");
}
void raiseInvalidIndex() {
  throw forms::Error(381, u"Invalid property array index");
}
void raiseOverflow() {
  throw forms::Error(6, u"Overflow");
}

ListItem& ItemStore::at(std::int32_t index) {
  if (index < 0 || index >= count())
    raiseInvalidIndex();
  return items_[std::size_t(index)];
}

const ListItem& ItemStore::at(std::int32_t index) const {
  // Shares the non-const bounds check, so both overloads raise 381 alike.
  return const_cast<ItemStore*>(this)->at(index);
}

void ItemStore::add(std::u16string text, std::int16_t icon, std::int16_t iconSelected) {
  if (count() >= kMaxItems)
    raiseOverflow();
  items_.push_back({std::move(text), icon, iconSelected, false});
}

void ItemStore::insert(std::int32_t index, std::u16string text, std::int16_t icon,
                       std::int16_t iconSelected) {
  if (empty() || index < 0 || index > count())
    raiseInvalidIndex();
  // A full list would wrap its 16-bit count.
  if (count() >= kMaxItems)
    raiseOverflow();
  items_.insert(items_.begin() + index, {std::move(text), icon, iconSelected, false});
}

void ItemStore::remove(std::int32_t index) {
  // Called only for its check: a bad index raises 381 before erase runs.
  at(index);
  items_.erase(items_.begin() + index);
}

std::int16_t ItemStore::findFirst(const std::u16string& find, std::int32_t start,
                                  bool startWith) const {
  if (empty() || start < 0)
    raiseInvalidIndex();
  const std::u16string needle = lowerCase(find);
  for (std::int32_t i = start; i < count(); ++i) {
    const std::size_t at = lowerCase(items_[std::size_t(i)].Text).find(needle);
    // at >= 1 skips a match at the first character. With find "an", "Anna" (match at 0) is found
    // only with startWith, and "Banana" (match at 1) only without it.
    if (startWith ? at == 0 : (at != std::u16string::npos && at >= 1))
      return static_cast<std::int16_t>(i);
  }
  return -1;
}

void ItemStore::order(bool descending) {
  const std::size_t n = items_.size();
  if (n < 2)
    return;
  // Gaps run 1, 4, 13, 40 and so on. For 10 items the loop stops at 13, the passes use 4 and then
  // 1, and 1 / 3 = 0 ends the outer loop; the gap-1 pass is a plain insertion sort.
  std::size_t gap = 1;
  while (gap <= n)
    gap = 3 * gap + 1;
  for (gap /= 3; gap >= 1; gap /= 3) {
    for (std::size_t i = gap; i < n; ++i) {
      ListItem taken = std::move(items_[i]);
      std::size_t j = i;
      auto mustMove = [&](const ListItem& other) {
        // Descending moves an item past every neighbour not greater than it, so equal texts are
        // shifted too.
        return descending ? !(other.Text > taken.Text) : other.Text > taken.Text;
      };
      while (j >= gap && mustMove(items_[j - gap])) {
        items_[j] = std::move(items_[j - gap]);
        j -= gap;
      }
      items_[j] = std::move(taken);
    }
  }
}

std::int16_t ItemStore::selectedCount() const {
  return static_cast<std::int16_t>(
      std::count_if(items_.begin(), items_.end(), [](const ListItem& i) { return i.selected; }));
}

void ItemStore::clearSelection() {
  for (ListItem& i : items_)
    i.selected = false;
}

std::u16string lowerCase(std::u16string text) {
  for (char16_t& c : text) {
    // Adds 0x20 to A to Z, to 0xC0 to 0xDE except 0xD7, and to 0x410 to 0x42F, and adds 0x50 to
    // 0x400 to 0x40F; other code units, surrogates included, pass unchanged.
    if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7) ||
        (c >= 0x410 && c <= 0x42F))
      c = char16_t(c + 0x20);
    else if (c >= 0x400 && c <= 0x40F)
      c = char16_t(c + 0x50);
  }
  return text;
}

} // namespace controls::list_box
