/*
 * Answers the library loader's probes for user32 and comctl32. Both modules count as present until
 * tests call setTrackingModulesForTests. Each one exports only its mouse-leave tracking name,
 * which resolves to TrackMouseLeave's address; any other name gives null.
 */
#include "platform/window/window_modules.h"

#include "platform/window/window.h"

namespace win {

namespace {

struct Presence {
  bool user32 = true;
  bool comctl32 = true;
};

Presence& presence() {
  static Presence p;
  return p;
}

void* trackMouseLeaveAddress() {
  using Fn = bool (*)(HWND);
  Fn fn = &TrackMouseLeave;
  return reinterpret_cast<void*>(fn);
}

} // namespace

bool user32ModulePresent() {
  return presence().user32;
}
bool comctl32ModulePresent() {
  return presence().comctl32;
}

void* user32ModuleExport(std::string_view name) {
  return name == "TrackMouseEvent" ? trackMouseLeaveAddress() : nullptr;
}

void* comctl32ModuleExport(std::string_view name) {
  return name == "_TrackMouseEvent" ? trackMouseLeaveAddress() : nullptr;
}

void setTrackingModulesForTests(bool user32, bool comctl32) {
  presence() = {user32, comctl32};
}

} // namespace win
