#pragma once
// The shell: links and documents handed to the desktop, and the notification-area icon.
#include "platform/window/types.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace win::shell {

// True for an absolute http:// or https:// URL with a host (letter case of the scheme ignored).
bool isWebLink(const std::u16string& url);
// Opens a web link with the desktop's handler; anything else never reaches it (false).
bool openLink(const std::u16string& url);
// Opens an existing regular file with the desktop's handler; false when there is none.
bool openDocument(const std::u16string& path);

// The notification icon record, in its first form (88 bytes on the platform).
inline constexpr std::uint32_t NIM_ADD = 0;
inline constexpr std::uint32_t NIM_MODIFY = 1;
inline constexpr std::uint32_t NIM_DELETE = 2;
inline constexpr std::uint32_t NIF_MESSAGE = 1;
inline constexpr std::uint32_t NIF_ICON = 2;
inline constexpr std::uint32_t NIF_TIP = 4;
struct NOTIFYICONDATA {
  std::uint32_t cbSize = 88;
  HWND hWnd = 0;
  std::uint32_t uID = 0;
  std::uint32_t uFlags = 0;
  std::uint32_t uCallbackMessage = 0;
  HICON hIcon = 0;
  std::array<char, 64> szTip{}; // ANSI (cp1251), NUL-terminated
};
// Adds, changes or deletes the icon of (hWnd, uID). Mouse events over it are posted to hWnd as
// uCallbackMessage with wParam = uID and lParam = the mouse message (513 left press, 514 left
// release, 515 double click, 516/517 right press/release).
bool Shell_NotifyIcon(std::uint32_t message, const NOTIFYICONDATA& data);
// The picture of an icon handle, for the icons the shell shows.
void registerIcon(HICON icon, const std::string& imageBytes);

// The icons as they stand (kept whether or not the desktop shows them).
struct NotifyIcon {
  HWND hwnd = 0;
  std::uint32_t id = 0;
  std::uint32_t callbackMessage = 0;
  HICON icon = 0;
  std::u16string tip;
};
std::vector<NotifyIcon> notifyIcons();
// Whether the desktop has a notification area to show them in.
bool notificationAreaAvailable();
// Whether the icon of (hwnd, id) is on the screen now: added, and a notification area there to
// hold it (an area that appears later gets the icon then).
bool notifyIconShown(HWND hwnd, std::uint32_t id);
// A mouse event over an icon, as the desktop reports one (tests and the tray).
void notifyIconEvent(HWND hwnd, std::uint32_t id, UINT mouseMessage);

namespace shell_seam {
// While recording, links and documents are noted instead of opened.
void startRecording();
void stopRecording();
const std::vector<std::u16string>& opened();
// While recording, links are still noted but fail to open, as on a desktop without a browser.
void setLinksFail(bool fail);
void clearOpened();
// Pretends a notification area is there (true) or not (false); nullopt asks the desktop.
void setNotificationArea(std::optional<bool> available);
} // namespace shell_seam

} // namespace win::shell
