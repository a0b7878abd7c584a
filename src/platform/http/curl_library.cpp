#include "platform/http/curl_library.h"

#include <dlfcn.h>

#include <mutex>
#include <thread>

namespace win::detail {
namespace {

// The soname of libcurl's ABI, which the headers we build against describe.
constexpr const char* kCurlSoname = "libcurl.so.4";

template <typename Function> bool resolve(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(::dlsym(library, name));
  return function != nullptr;
}

bool load(CurlLibrary& c) {
  void* library = ::dlopen(kCurlSoname, RTLD_NOW | RTLD_LOCAL);
  if (!library)
    return false;
  using GlobalInit = CURLcode (*)(long);
  GlobalInit globalInit = nullptr;
  // The library stays loaded for the life of the program, as it would if linked.
  return resolve(library, "curl_global_init", globalInit) &&
         resolve(library, "curl_easy_init", c.easyInit) &&
         resolve(library, "curl_easy_cleanup", c.easyCleanup) &&
         resolve(library, "curl_easy_setopt", c.easySetopt) &&
         resolve(library, "curl_easy_perform", c.easyPerform) &&
         resolve(library, "curl_easy_getinfo", c.easyGetinfo) &&
         resolve(library, "curl_slist_append", c.slistAppend) &&
         resolve(library, "curl_slist_free_all", c.slistFreeAll) &&
         globalInit(CURL_GLOBAL_DEFAULT) == CURLE_OK;
}

} // namespace

const CurlLibrary* curlLibrary() {
  static CurlLibrary library;
  static const bool loaded = load(library);
  return loaded ? &library : nullptr;
}

void startLoadingCurlLibrary() {
  // Joined when the program ends, so that its end never unloads what the thread still loads.
  struct Loader {
    std::thread thread;
    ~Loader() {
      if (thread.joinable())
        thread.join();
    }
  };
  static Loader loader;
  static std::once_flag started;
  std::call_once(started, [] { loader.thread = std::thread([] { curlLibrary(); }); });
}

} // namespace win::detail
