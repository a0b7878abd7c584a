#pragma once
// The heap made ready for the start's windows while the toolkit starts.

namespace win::detail {

// Keeps blocks up to a few megabytes in the heap, where a freed one is used again, and has a
// helper thread make the heap's next megabytes (zeroed, writable) ahead of the windows' build.
// Once per program; nothing changes but when the pages are made.
void startHeapWarmUp();

} // namespace win::detail
