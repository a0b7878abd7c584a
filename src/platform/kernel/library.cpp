#include "platform/kernel/library.h"
#include "platform/text/ascii.h"

#include "platform/gdiplus/gdiplus_module.h"
#include "platform/kernel/handle_table.h"
#include "platform/kernel/last_error.h"
#include "platform/window/window_modules.h"

#include <algorithm>
#include <dlfcn.h>
#include <iterator>
#include <mutex>

namespace win {
namespace {

// A module built into the layer: whether it is there now, and its exports by name.
struct BuiltinModule {
  std::string_view name;
  bool (*present)();
  void* (*resolve)(std::string_view);
};

constexpr BuiltinModule kBuiltins[] = {
    {"gdiplus.dll", gdiplusModulePresent, gdiplusModuleExport},
    {"user32.dll", user32ModulePresent, user32ModuleExport},
    {"comctl32.dll", comctl32ModulePresent, comctl32ModuleExport},
};

struct Module {
  void* dl = nullptr;
  const BuiltinModule* builtin = nullptr;
  ~Module() {
    if (dl)
      ::dlclose(dl);
  }
};

HandleTable<Module>& modules() {
  static HandleTable<Module> table(0x10000);
  return table;
}

using LibraryMap = std::map<std::string, std::vector<std::string>>;

LibraryMap defaultMap() {
  return {{"zlib1.dll", {"libz.so.1", "libz.so"}}, {"zlib.dll", {"libz.so.1", "libz.so"}}};
}

std::mutex& mapMutex() {
  static std::mutex m;
  return m;
}

LibraryMap& libraryMap() {
  static LibraryMap map = defaultMap();
  return map;
}

std::vector<std::string> candidates(std::string_view name) {
  std::lock_guard lock(mapMutex());
  auto it = libraryMap().find(lowerAscii(name));
  if (it != libraryMap().end())
    return it->second;
  return {std::string(name)};
}

} // namespace

HMODULE LoadLibraryA(std::string_view name) {
  const std::string key = lowerAscii(name);
  for (const BuiltinModule& b : kBuiltins) {
    // As the platform's loader does, a name without an extension means a ".dll".
    if (b.name == key || (key.find('.') == std::string::npos && b.name == key + ".dll")) {
      if (!b.present()) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return 0;
      }
      // A built-in module has nothing of its own to free: each handle to it points at one entry
      // that lives as long as the program, owned by no handle (every picture load asks for
      // GDI+ this way, and need not allocate for it).
      static Module* const loaded = [] {
        static Module entries[std::size(kBuiltins)];
        for (std::size_t i = 0; i < std::size(kBuiltins); ++i)
          entries[i].builtin = &kBuiltins[i];
        return entries;
      }();
      return modules().insert(
          std::shared_ptr<Module>(std::shared_ptr<Module>(), &loaded[&b - kBuiltins]));
    }
  }
  for (const std::string& file : candidates(name)) {
    if (file.empty())
      continue;
    if (void* dl = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL)) {
      auto m = std::make_shared<Module>();
      m->dl = dl;
      return modules().insert(std::move(m));
    }
  }
  SetLastError(ERROR_MOD_NOT_FOUND);
  return 0;
}

bool FreeLibrary(HMODULE module) {
  if (!modules().remove(module)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
  }
  return true;
}

void* GetProcAddress(HMODULE module, std::string_view name) {
  auto m = modules().find(module);
  if (!m) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  void* address = nullptr;
  if (m->builtin)
    address = m->builtin->resolve(name);
  else
    address = ::dlsym(m->dl, std::string(name).c_str());
  if (!address)
    SetLastError(ERROR_PROC_NOT_FOUND);
  return address;
}

void overrideLibraryMapForTests(const LibraryMap& map) {
  std::lock_guard lock(mapMutex());
  for (const auto& [name, files] : map)
    libraryMap()[lowerAscii(name)] = files;
}

void resetLibraryMapForTests() {
  std::lock_guard lock(mapMutex());
  libraryMap() = defaultMap();
}

std::size_t loadedLibraryCount() {
  return modules().size();
}

} // namespace win
