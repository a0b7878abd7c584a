/*
 * Wraps a LISTBOX child window. Items, selection and item data all live in the window and are read
 * and changed by messages. Selection changes and double clicks come back through onCommand as
 * Click and DblClick.
 */
#include "platform/forms/list_box.h"

#include "platform/forms/error.h"
#include "platform/forms/form.h"
#include "platform/forms/property_bag.h"
#include "platform/forms/routing.h"
#include "platform/gdi/system_colors.h"

namespace forms {

void ListBox::createWindow(HWND container, const DesignBlock& design) {
  PropertyBag bag(design.properties);
  sorted_ = bag.ReadProperty(u"Sorted", false);
  win::CreateParams p;
  p.className = u"LISTBOX";
  // Sorted is fixed at creation: with LBS_SORT the window places the items it adds in order.
  p.style = win::WS_CHILD | win::WS_TABSTOP | win::WS_VSCROLL | (sorted_ ? win::LBS_SORT : 0);
  const RECT r = pixelRect();
  p.x = r.left;
  p.y = r.top;
  p.width = r.width();
  p.height = r.height();
  p.parent = container;
  setWindow(win::CreateWindowEx(p));
  win::setWindowFont(hWnd(), bag.ReadProperty(u"Font", Parent().font()).spec());
  win::setWindowColors(hWnd(), bag.ReadProperty(u"ForeColor", win::kWindowTextColor),
                       bag.ReadProperty(u"BackColor", win::kWindowBackgroundColor), true);
  newIndex_ = -1;
}

void ListBox::onCommand(int code) {
  if (code == win::LBN_SELCHANGE)
    raiseEvent(Click);
  else if (code == win::LBN_DBLCLK)
    raiseEvent(DblClick);
}

void ListBox::checkIndex(int index) const {
  if (index < 0 || index >= ListCount())
    throw Error(381, u"Invalid property array index");
}

void ListBox::AddItem(const std::u16string& item, int index) {
  // -1 appends, or sorts in for a sorted list. Values from 0 to ListCount insert before that
  // index, with ListCount meaning the end. Any other value raises error 5.
  if (index < -1 || index > ListCount())
    throw Error(5, u"Invalid procedure call or argument");
  // The message's reply, the position where the item ended up, is kept as NewIndex.
  newIndex_ = int(win::SendMessage(hWnd(), index < 0 ? win::LB_ADDSTRING : win::LB_INSERTSTRING,
                                   win::WPARAM(std::intptr_t(index)),
                                   reinterpret_cast<win::LPARAM>(&item)));
}

void ListBox::RemoveItem(int index) {
  if (index < 0 || index >= ListCount())
    throw Error(5, u"Invalid procedure call or argument");
  win::SendMessage(hWnd(), win::LB_DELETESTRING, win::WPARAM(index), 0);
}

void ListBox::Clear() {
  win::SendMessage(hWnd(), win::LB_RESETCONTENT, 0, 0);
}

int ListBox::ListCount() const {
  // Before the window exists the list counts as empty.
  return hWnd() ? int(win::SendMessage(hWnd(), win::LB_GETCOUNT, 0, 0)) : 0;
}

std::u16string ListBox::List(int index) const {
  if (index < 0 || index >= ListCount())
    return {}; // reading past the end gives an empty text, as the platform's list does
  std::u16string out;
  win::SendMessage(hWnd(), win::LB_GETTEXT, win::WPARAM(index),
                   reinterpret_cast<win::LPARAM>(&out));
  return out;
}

int ListBox::ListIndex() const {
  if (!hWnd())
    return -1;
  const auto r = win::SendMessage(hWnd(), win::LB_GETCURSEL, 0, 0);
  // No selection comes back as LB_ERR and is reported as -1.
  return r == win::LB_ERR ? -1 : int(r);
}

void ListBox::ListIndex(int index) {
  if (index < -1 || index >= ListCount())
    throw Error(380, u"Invalid property value");
  win::SendMessage(hWnd(), win::LB_SETCURSEL, win::WPARAM(std::intptr_t(index)), 0);
  // Click is raised on every accepted set, -1 included, whether or not the selection changed.
  raiseEvent(Click);
}

std::int32_t ListBox::ItemData(int index) const {
  checkIndex(index);
  return std::int32_t(win::SendMessage(hWnd(), win::LB_GETITEMDATA, win::WPARAM(index), 0));
}

void ListBox::ItemData(int index, std::int32_t value) {
  checkIndex(index);
  win::SendMessage(hWnd(), win::LB_SETITEMDATA, win::WPARAM(index), value);
}

std::u16string ListBox::Text() const {
  // With no selection ListIndex is -1, and List answers that with an empty text.
  return List(ListIndex());
}

} // namespace forms
