#pragma once
// The standard list box. Indexes out of range raise error 381 (5 for RemoveItem, as the
// platform does); setting ListIndex raises Click.
#include "platform/forms/control.h"
#include "platform/forms/font.h"

namespace forms {

class ListBox : public Control {
public:
  using Control::Control;
  ListBox() = default;
  std::u16string typeName() const override { return u"ListBox"; }

  // At the end (sorted lists: in order), or before `index`.
  void AddItem(const std::u16string& item, int index = -1);
  void RemoveItem(int index);
  void Clear();
  int ListCount() const;
  std::u16string List(int index) const;
  int ListIndex() const;
  void ListIndex(int index);
  std::int32_t ItemData(int index) const;
  void ItemData(int index, std::int32_t value);
  // The index the last AddItem gave its item.
  int NewIndex() const { return newIndex_; }
  // The selected item's text, "" when none.
  std::u16string Text() const;
  bool Sorted() const { return sorted_; }

  std::function<void()> Click;
  std::function<void()> DblClick;

protected:
  void createWindow(HWND container, const DesignBlock& design) override;
  void onCommand(int code) override;

private:
  void checkIndex(int index) const;
  bool sorted_ = false;
  int newIndex_ = -1;
};

} // namespace forms
