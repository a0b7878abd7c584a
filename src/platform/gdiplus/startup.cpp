#include "platform/gdiplus/gdiplus.h"
#include "platform/gdiplus/gdiplus_module.h"
#include "platform/qt/gdiplus_objects.h"

#include <mutex>
#include <set>

namespace win {
namespace gdiplus_detail {
namespace {

struct State {
  std::mutex mutex;
  bool present = true;
  std::set<std::uintptr_t> tokens;
  std::uintptr_t next = 0x5000;
};

State& state() {
  static State s;
  return s;
}

} // namespace

HandleTable<ImageObject>& images() {
  static HandleTable<ImageObject> t(0x300000);
  return t;
}
HandleTable<GraphicsObject>& graphics() {
  static HandleTable<GraphicsObject> t(0x310000);
  return t;
}
HandleTable<AttributesObject>& attributes() {
  static HandleTable<AttributesObject> t(0x320000);
  return t;
}

bool running() {
  std::lock_guard lock(state().mutex);
  return state().present && !state().tokens.empty();
}

} // namespace gdiplus_detail

using namespace gdiplus_detail;

GpStatus GdiplusStartup(std::uintptr_t* token, const GdiplusStartupInput* input, void*) {
  if (!token)
    return InvalidParameter;
  *token = 0;
  std::lock_guard lock(state().mutex);
  if (!state().present)
    return Win32Error;
  if (!input || input->GdiplusVersion != 1)
    return input ? UnsupportedGdiplusVersion : InvalidParameter;
  *token = ++state().next;
  state().tokens.insert(*token);
  return Ok;
}

void GdiplusShutdown(std::uintptr_t token) {
  std::lock_guard lock(state().mutex);
  state().tokens.erase(token);
}

void setGdiplusPresentForTests(bool present) {
  std::lock_guard lock(state().mutex);
  state().present = present;
}

bool gdiplusPresent() {
  std::lock_guard lock(state().mutex);
  return state().present;
}

bool gdiplusModulePresent() {
  return gdiplusPresent();
}

std::size_t gdiplusObjectCount() {
  return images().size() + graphics().size() + attributes().size();
}

std::size_t gdiplusActiveTokens() {
  std::lock_guard lock(state().mutex);
  return state().tokens.size();
}

} // namespace win
