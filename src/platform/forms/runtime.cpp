/*
 * Runs the program: runApplication installs the error reporter, runs the start code through
 * runEntry, runs the event loop while any window is loaded, and then destroys all window objects.
 * End() sets a shared flag, stops the loop and throws ProgramEnd, which only the outermost
 * runEntry catches, so nested entries and handlers unwind up to it.
 */
#include "platform/forms/runtime.h"

#include "platform/forms/error.h"
#include "platform/forms/form.h"
#include "platform/forms/msgbox.h"
#include "platform/kernel/error_text.h"
#include "platform/window/application.h"
#include "platform/window/backend.h"
#include "platform/window/start_up_warm_up.h"

#include <cerrno>
#include <new>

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
  // An entry counts as outermost only when no other entry and no message dispatch is under way.
  const bool outermost = entryDepth() == 0 && win::detail::dispatchDepth() == 0;
  ++entryDepth();
  // The guard lowers the depth even when body throws.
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

namespace detail {
void installErrorReporter() {
  win::useQt();
  // The static's initializer installs the reporter on the first call only; later calls skip it.
  static const bool installed = [] {
    win::detail::setErrorReporter([](std::exception_ptr error) {
      try {
        std::rethrow_exception(error);
      } catch (const Error& e) {
        // A runtime error shows its number and description, separated by a blank line.
        MsgBox(u"Run-time error '" + win::fromUtf8(std::to_string(e.Number)) + u"':\r\n\r\n" +
                   e.Description,
               vbCritical);
      } catch (const std::bad_alloc&) {
        MsgBox(win::systemErrorText(ENOMEM), vbCritical);
      } catch (const std::exception& e) {
        MsgBox(win::fromUtf8(e.what()), vbCritical);
      } catch (...) {
      }
    });
    return true;
  }();
  (void)installed;
}
} // namespace detail

int runApplication(const std::function<void()>& start) {
  detail::installErrorReporter();
  const win::StartUpWarmUp warmUp;
  detail::runEntry(start);
  int code = 0;
  // When start ended the program or left no window loaded, the loop is skipped and the code is 0.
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
