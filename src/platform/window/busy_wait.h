#pragma once
// Waiting for slow work the way a modal box waits: the calling code stays sequential, while the
// windows keep painting, timers and posted messages keep running, and what the user types or
// clicks meanwhile is dropped (never applied later).
#include <functional>

namespace win {

// Runs `work` on a worker thread and returns once it has finished (rethrowing what it threw).
// Without a running toolkit it simply runs `work` here. `work` must not touch windows.
void waitWhileBusy(const std::function<void()>& work);

// True while some waitWhileBusy() is waiting on this thread.
bool busyWaiting();

} // namespace win
