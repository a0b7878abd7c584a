#pragma once
// Memory's pages made (zeroed, writable) on a helper thread while the caller goes on.
#include <atomic>
#include <cstddef>
#include <memory>

namespace win::detail {

// On the virtual machines the program runs on, the first touch of each 4 KB page costs about ten
// microseconds; memory drawn on right after it is made would stop at every page. Making pages
// writes nothing, so the memory may be in use meanwhile. Only a head start: where the system
// cannot, the pages come as they are touched. The flag is true until the thread is done (null
// when none started); memory the caller maps itself is unmapped only after that.
std::shared_ptr<std::atomic<bool>> makePagesAhead(const void* block, std::size_t bytes);

} // namespace win::detail
