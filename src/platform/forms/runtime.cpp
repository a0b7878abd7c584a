#include "platform/forms/runtime.h"

#include "platform/forms/form.h"
#include "platform/window/application.h"
#include "platform/window/backend.h"

namespace forms {
namespace {

bool& ended() {
  static bool value = false;
  return value;
}

int& entryDepth() {
  static int depth = 0;
  return depth;
}

} // namespace

namespace detail {

void runEntry(const std::function<void()>& body) {
  const bool outermost = entryDepth() == 0 && win::detail::dispatchDepth() == 0;
  ++entryDepth();
  struct Leave {
    ~Leave() { --entryDepth(); }
  } leave;
  if (!outermost) {
    body();
    return;
  }
  try {
    body();
  } catch (const win::ProgramEnd&) {
    // End() stopped everything below; the program is over.
  }
}

} // namespace detail

int runApplication(const std::function<void()>& start) {
  win::useQt();
  detail::runEntry(start);
  int code = 0;
  if (!ended() && !Forms().empty())
    code = win::runEventLoop();
  detail::destroyInstances();
  return code;
}

void End() {
  ended() = true;
  win::quitEventLoop(0);
  throw win::ProgramEnd{};
}

bool programEnded() {
  return ended();
}

void resetForTests() {
  unloadAll();
  detail::destroyInstances();
  ended() = false;
  win::processEvents();
}

} // namespace forms
