/*
 * Gives top-level windows a system menu with no stored menu table. A menu handle is the window's
 * handle with a tag bit set. The items are rebuilt from the window's current style and minimised
 * state whenever they are asked for. TrackPopupMenu maps the handle back to its window and shows
 * the items in a Qt popup, or passes them to a test chooser. It accepts only an enabled choice,
 * then returns the id or sends it to the owner and carries it out.
 */
#include "platform/window/system_menu.h"

#include "platform/window/layered_window.h"
#include "platform/window/qt_widget.h"
#include "platform/window/window.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace win {
namespace {

// System menus are the window's handle with a tag bit, so no table is needed.
constexpr HMENU kSystemMenuTag = 0x40000000u;

HWND windowOfMenu(HMENU menu) {
  // A handle without the tag bit gives 0, which IsWindow rejects, so callers need no separate
  // check.
  return (menu & kSystemMenuTag) ? HWND(menu & ~kSystemMenuTag) : 0;
}

std::function<UINT(const std::vector<MenuItem>&, POINT)>& chooser() {
  // Empty until a test installs one; while empty, showMenu builds a real Qt menu.
  static std::function<UINT(const std::vector<MenuItem>&, POINT)> f;
  return f;
}

UINT showMenu(const std::vector<MenuItem>& items, POINT at, HWND owner) {
  if (chooser())
    return chooser()(items, at);
  QWidget* parent = detail::qtWidget(owner);
  if (!parent)
    return 0;
  QMenu menu(parent);
  for (const MenuItem& item : items) {
    if (!item.id) {
      menu.addSeparator();
      continue;
    }
    QString text = QString::fromStdU16String(item.text);
    QString shortcut;
    // Text after a tab becomes the action's shortcut: a label "X\tAlt+F4" shows "X" with Alt+F4.
    if (const auto tab = text.indexOf('\t'); tab >= 0) {
      shortcut = text.mid(tab + 1);
      text = text.left(tab);
    }
    QAction* a = menu.addAction(text);
    if (!shortcut.isEmpty())
      a->setShortcut(QKeySequence(shortcut));
    a->setEnabled(item.enabled);
    a->setData(item.id);
  }
  QAction* chosen = menu.exec(QPoint(at.x, at.y));
  return chosen ? chosen->data().toUInt() : 0;
}

// What the platform does with a chosen system command.
void carryOut(HWND hwnd, UINT id) {
  if (!IsWindow(hwnd))
    return;
  // SC_SIZE and SC_MAXIMIZE reach the default case and do nothing here.
  switch (id) {
  case SC_CLOSE:
    SendMessage(hwnd, WM_CLOSE, 0, 0);
    break;
  case SC_MINIMIZE:
    ShowWindow(hwnd, SW_MINIMIZE);
    break;
  case SC_RESTORE:
    ShowWindow(hwnd, SW_RESTORE);
    break;
  case SC_MOVE:
    if (QWidget* w = detail::qtWidget(hwnd); w && w->windowHandle())
      w->windowHandle()->startSystemMove();
    break;
  default:
    break;
  }
}

} // namespace

HMENU GetSystemMenu(HWND hwnd, bool) {
  // Only a top-level window with WS_SYSMENU gets a handle; window 5 yields 5 with the tag bit set.
  return IsWindow(hwnd) && !GetParent(hwnd) && (GetWindowStyle(hwnd) & WS_SYSMENU)
             ? HMENU(hwnd) | kSystemMenuTag
             : 0;
}

std::vector<MenuItem> menuItems(HMENU menu) {
  const HWND hwnd = windowOfMenu(menu);
  if (!IsWindow(hwnd))
    return {};
  const std::uint32_t style = GetWindowStyle(hwnd);
  const bool iconic = IsIconic(hwnd);
  const bool sizable = style & WS_THICKFRAME;
  // Enabled states follow the window as it is now: restore is enabled only while minimised, and
  // move only while not.
  return {
      {SC_RESTORE, u"&Восстановить", iconic},
      {SC_MOVE, u"&Переместить", !iconic},
      {SC_SIZE, u"&Размер", sizable && !iconic},
      {SC_MINIMIZE, u"&Свернуть", bool(style & WS_MINIMIZEBOX) && !iconic},
      {SC_MAXIMIZE, u"Р&азвернуть", bool(style & WS_MAXIMIZEBOX)},
      {0, u"", true},
      {SC_CLOSE, u"&Закрыть\tAlt+F4", true},
  };
}

int TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
  const HWND hwnd = windowOfMenu(menu);
  if (!IsWindow(hwnd))
    return 0;
  const std::vector<MenuItem> items = menuItems(menu);
  const UINT id = showMenu(items, {x, y}, owner ? owner : hwnd);
  // A choice counts only if it is an enabled, non-separator item, so a chooser answering 0 or a
  // disabled id gets 0.
  bool allowed = false;
  for (const MenuItem& item : items)
    allowed = allowed || (item.id == id && item.id && item.enabled);
  if (!allowed)
    return 0;
  if (flags & TPM_RETURNCMD)
    return int(id);
  if (owner && IsWindow(owner))
    SendMessage(owner, WM_COMMAND, WPARAM(id), 0);
  // carryOut checks the window again, because the owner's WM_COMMAND handler may have destroyed
  // it.
  carryOut(hwnd, id);
  return 1;
}

namespace menu_seam {
void setChooser(std::function<UINT(const std::vector<MenuItem>&, POINT)> choose) {
  chooser() = std::move(choose);
}
} // namespace menu_seam

} // namespace win
