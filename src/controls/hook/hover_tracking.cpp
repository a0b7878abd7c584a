#include "controls/hook/hover_tracking.h"

#include "platform/kernel/library.h"
#include "platform/window/window.h"

namespace controls::hook {

bool IsApiExported(std::string_view function, std::string_view module) {
  // The layer has no "already loaded" query: loading for the test and freeing again answers
  // the same.
  const win::HMODULE handle = win::LoadLibraryA(module);
  if (!handle)
    return false;
  const bool found = win::GetProcAddress(handle, function) != nullptr;
  win::FreeLibrary(handle);
  return found;
}

void TrackMouseLeave(win::HWND hwnd, bool) {
  win::TrackMouseLeave(hwnd);
}

} // namespace controls::hook
