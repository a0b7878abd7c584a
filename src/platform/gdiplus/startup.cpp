/*
 * Keeps the process-wide startup state for a GDI+ emulation. Each successful GdiplusStartup takes
 * a new token from a counter and records it, and GdiplusShutdown removes one matching token.
 * running() is true only while the library counts as present and at least one token is
 * outstanding. A test hook can mark the library absent, after which startups fail. The image,
 * graphics and attributes handle tables are built on first use, and their sizes are summed for the
 * live object count.
 */
#include "platform/gdiplus/gdiplus.h"
#include "platform/gdiplus/gdiplus_module.h"
#include "platform/kernel/short_lock.h"
#include "platform/qt/gdiplus_objects.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace win {
namespace gdiplus_detail {
namespace {

struct State {
  ShortLock mutex;
  bool present = true;
  // Few at a time (each load starts and stops its own): a vector keeps its room between them, so
  // a start and its stop allocate nothing.
  std::vector<std::uintptr_t> tokens;
  // Tokens are issued by pre-increment, so the first startup returns 0x5001 and the second 0x5002;
  // none equals the 0 written on failure.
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
  // The token is zeroed before this check, so every failure leaves it at 0.
  if (!state().present)
    return Win32Error;
  // A null input gives InvalidParameter, while any version other than 1 gives
  // UnsupportedGdiplusVersion.
  if (!input || input->GdiplusVersion != 1)
    return input ? UnsupportedGdiplusVersion : InvalidParameter;
  *token = ++state().next;
  state().tokens.push_back(*token);
  return Ok;
}

void GdiplusShutdown(std::uintptr_t token) {
  std::lock_guard lock(state().mutex);
  auto& tokens = state().tokens;
  // An unknown or already-removed token is ignored, and only one copy is erased.
  if (const auto it = std::find(tokens.begin(), tokens.end(), token); it != tokens.end())
    tokens.erase(it);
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
