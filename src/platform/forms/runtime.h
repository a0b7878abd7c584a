#pragma once
// The program's run: the event loop, its end, and resetting between tests.
#include <functional>

namespace forms {

// Runs `start` (which shows the first window) and then the event loop until no window is loaded
// or End() is called; every window object is destroyed before it returns.
int runApplication(const std::function<void()>& start);
// Ends the program at once, without unloading any window: the running handler stops here.
[[noreturn]] void End();
// True once End() was called (until resetForTests()).
bool programEnded();
// Tests: unloads every window, destroys every window object, forgets End().
void resetForTests();

namespace detail {
// Runs a runtime entry point; at the outermost level (not inside a handler) it takes End()'s
// stop itself, deeper it lets it go on to stop the handler.
void runEntry(const std::function<void()>& body);
void destroyInstances();
// Starts the toolkit and makes errors that escape handlers show the runtime's error box.
void installErrorReporter();
} // namespace detail

} // namespace forms
