#pragma once
// For the kernel's library loader: "user32.dll" and "comctl32.dll" are modules of the window
// layer, exporting the services code probes for (the mouse-leave tracking). Tests can take them
// away to exercise the paths for a platform without them.
#include <string_view>

namespace win {

bool user32ModulePresent();
void* user32ModuleExport(std::string_view name);
bool comctl32ModulePresent();
void* comctl32ModuleExport(std::string_view name);

void setTrackingModulesForTests(bool user32, bool comctl32);

} // namespace win
