/*
 * Routes web links, documents and notification-area icons to Qt's desktop services behind a
 * Win32-style interface, with all state in one function-local State. openLink and openDocument
 * check their input first, then either note the target while a test records or hand it to
 * QDesktopServices. Shell_NotifyIcon keeps one record per (window, id) pair and mirrors it into a
 * QSystemTrayIcon, whose activations come back as mouse messages posted to the window through
 * notifyIconEvent. An icon handle without bytes from registerIcon is shown as an empty pixmap. The
 * shell_seam functions switch recording, failing links and the notification-area answer for tests.
 */
#include "platform/shell/shell.h"

#include "platform/codepage/codepage.h"
#include "platform/qt/image_format.h"
#include "platform/window/window.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QIcon>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QUrl>

#include <map>
#include <memory>

namespace win::shell {
namespace {

// The record notifyIcons reports, and the Qt tray icon made from it; erasing the entry destroys
// the tray icon through the unique_ptr.
struct IconEntry {
  NotifyIcon record;
  std::unique_ptr<QSystemTrayIcon> tray;
};

struct State {
  bool recording = false;
  bool openFails = false; // while recording: the desktop has no handler for links
  std::vector<std::u16string> opened;
  // When set, this answer replaces the desktop's in notificationAreaAvailable and notifyIconShown.
  std::optional<bool> areaOverride;
  std::map<std::pair<HWND, std::uint32_t>, IconEntry> icons;
  // Encoded image bytes per icon handle, decoded again each time an icon is applied.
  std::map<HICON, std::string> iconImages;
};

State& state() {
  static State s;
  return s;
}

// The scan stops at the array's end as well as at a NUL, so a tip filling all 64 bytes is read
// whole.
std::u16string tipText(const NOTIFYICONDATA& d) {
  size_t n = 0;
  while (n < d.szTip.size() && d.szTip[n])
    ++n;
  return fromAnsi(std::string_view(d.szTip.data(), n));
}

QIcon iconOf(HICON icon) {
  auto it = state().iconImages.find(icon);
  QPixmap pm;
  if (it != state().iconImages.end())
    pm = QPixmap::fromImage(detail::decodeImage(it->second));
  return QIcon(pm);
}

// The desktop's icon is made and set visible whether or not a notification area is there yet:
// Qt watches for the area and shows a visible icon as soon as one appears (a panel that starts
// after the program).
void applyToTray(IconEntry& e) {
  // The tray icon and its signal connection are made on the first apply only; later modifies reuse
  // both, so hwnd and id are captured by value once.
  if (!e.tray) {
    e.tray = std::make_unique<QSystemTrayIcon>();
    const HWND hwnd = e.record.hwnd;
    const std::uint32_t id = e.record.id;
    QObject::connect(e.tray.get(), &QSystemTrayIcon::activated, e.tray.get(),
                     [hwnd, id](QSystemTrayIcon::ActivationReason reason) {
                       switch (reason) {
                       // A click becomes a left press then release (513, 514) and a context
                       // request a right press and release; a middle click gives only the press.
                       case QSystemTrayIcon::Trigger:
                         notifyIconEvent(hwnd, id, WM_LBUTTONDOWN);
                         notifyIconEvent(hwnd, id, WM_LBUTTONUP);
                         break;
                       case QSystemTrayIcon::DoubleClick:
                         notifyIconEvent(hwnd, id, WM_LBUTTONDBLCLK);
                         break;
                       case QSystemTrayIcon::Context:
                         notifyIconEvent(hwnd, id, WM_RBUTTONDOWN);
                         notifyIconEvent(hwnd, id, WM_RBUTTONUP);
                         break;
                       case QSystemTrayIcon::MiddleClick:
                         notifyIconEvent(hwnd, id, WM_MBUTTONDOWN);
                         break;
                       default:
                         break;
                       }
                     });
  }
  e.tray->setIcon(iconOf(e.record.icon));
  // Escaped so that a tip such as "<b>" shows literally instead of being read as rich text.
  e.tray->setToolTip(QString::fromStdU16String(e.record.tip).toHtmlEscaped());
  e.tray->show();
}

} // namespace

bool isWebLink(const std::u16string& url) {
  const QUrl u(QString::fromStdU16String(url), QUrl::StrictMode);
  // StrictMode refuses malformed input; relative URLs and those without a host, such as
  // "http:foo", are refused before the scheme is compared.
  if (!u.isValid() || u.isRelative() || u.host().isEmpty())
    return false;
  const QString scheme = u.scheme().toLower();
  return scheme == "http" || scheme == "https";
}

bool openLink(const std::u16string& url) {
  if (!isWebLink(url))
    return false;
  // While recording the link is noted even when openFails makes the call report failure.
  if (state().recording) {
    state().opened.push_back(url);
    return !state().openFails;
  }
  return QDesktopServices::openUrl(QUrl(QString::fromStdU16String(url), QUrl::StrictMode));
}

bool openDocument(const std::u16string& path) {
  const QFileInfo info(QString::fromStdU16String(path));
  // Relative paths, directories and missing files return false without being recorded.
  if (!info.isAbsolute() || !info.isFile())
    return false;
  if (state().recording) {
    state().opened.push_back(path);
    return true;
  }
  return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
}

bool Shell_NotifyIcon(std::uint32_t message, const NOTIFYICONDATA& d) {
  auto& icons = state().icons;
  const auto key = std::make_pair(d.hWnd, d.uID);
  switch (message) {
  case NIM_ADD: {
    // Adding needs a live window and a free (hwnd, id) pair; a second add for the same pair fails
    // rather than overwriting.
    if (!IsWindow(d.hWnd) || icons.count(key))
      return false;
    IconEntry& e = icons[key];
    e.record.hwnd = d.hWnd;
    e.record.id = d.uID;
    // Falls through so the fresh entry takes the flagged fields and gets its tray icon exactly as
    // a modify does.
    [[fallthrough]];
  }
  case NIM_MODIFY: {
    auto it = icons.find(key);
    if (it == icons.end())
      return false;
    IconEntry& e = it->second;
    // Only the fields named in uFlags change; the rest keep earlier values, or their zero defaults
    // on a fresh add.
    if (d.uFlags & NIF_MESSAGE)
      e.record.callbackMessage = d.uCallbackMessage;
    if (d.uFlags & NIF_ICON)
      e.record.icon = d.hIcon;
    if (d.uFlags & NIF_TIP)
      e.record.tip = tipText(d);
    applyToTray(e);
    return true;
  }
  case NIM_DELETE:
    // The tray icon goes with its entry; deleting a pair that has no icon returns false.
    return icons.erase(key) > 0;
  default:
    return false;
  }
}

void registerIcon(HICON icon, const std::string& imageBytes) {
  // A null handle is ignored; registering a handle again replaces its bytes.
  if (icon)
    state().iconImages[icon] = imageBytes;
}

std::vector<NotifyIcon> notifyIcons() {
  std::vector<NotifyIcon> out;
  // The map orders the result by (window, id).
  for (const auto& [key, e] : state().icons)
    out.push_back(e.record);
  return out;
}

bool notifyIconShown(HWND hwnd, std::uint32_t id) {
  auto it = state().icons.find({hwnd, id});
  // An icon counts as shown only when its tray icon is visible and an area is available, the test
  // override included.
  return it != state().icons.end() && it->second.tray && it->second.tray->isVisible() &&
         notificationAreaAvailable();
}

bool notificationAreaAvailable() {
  if (state().areaOverride)
    return *state().areaOverride;
  return QSystemTrayIcon::isSystemTrayAvailable();
}

void notifyIconEvent(HWND hwnd, std::uint32_t id, UINT mouseMessage) {
  auto it = state().icons.find({hwnd, id});
  // Events for an unknown icon, or for one added without a callback message, are dropped.
  if (it == state().icons.end() || !it->second.record.callbackMessage)
    return;
  // wParam carries the icon's id and lParam the mouse message, for example 514 for a left release.
  PostMessage(hwnd, it->second.record.callbackMessage, id, LPARAM(mouseMessage));
}

namespace shell_seam {
void startRecording() {
  state().recording = true;
}
void stopRecording() {
  // Stopping also clears the failure switch; the opened list stays until clearOpened.
  state().recording = false;
  state().openFails = false;
}
void setLinksFail(bool fail) {
  state().openFails = fail;
}
const std::vector<std::u16string>& opened() {
  return state().opened;
}
void clearOpened() {
  state().opened.clear();
}
void setNotificationArea(std::optional<bool> available) {
  state().areaOverride = available;
}
} // namespace shell_seam

} // namespace win::shell
