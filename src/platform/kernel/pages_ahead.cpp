/*
 * Starts a detached thread that asks the kernel to make the writable pages of a block in 256 KB
 * steps, and returns a shared flag that stays true until that thread is done. It returns null when
 * no thread is started: the block holds no whole page, the thread cannot be created, or the system
 * lacks MADV_POPULATE_WRITE.
 */
#include "platform/kernel/pages_ahead.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <system_error>
#include <thread>

namespace win::detail {
namespace {

// Made in steps, so that a mapping call of another thread waits for one step at most.
constexpr std::uintptr_t kStep = std::uintptr_t(256) << 10;

} // namespace

std::shared_ptr<std::atomic<bool>> makePagesAhead(const void* block, std::size_t bytes) {
#ifdef MADV_POPULATE_WRITE
  const auto page = std::uintptr_t(::sysconf(_SC_PAGESIZE));
  // Only pages wholly inside the block are made: the start is rounded up and the end rounded down.
  // With 4096-byte pages, a block at 0x1010 of 0x3000 bytes gives 0x2000 to 0x4000, which is two
  // pages.
  const std::uintptr_t begin = (std::uintptr_t(block) + page - 1) / page * page;
  const std::uintptr_t end = (std::uintptr_t(block) + bytes) / page * page;
  if (end <= begin)
    return nullptr;
  auto pending = std::make_shared<std::atomic<bool>>(true);
  try {
    // The thread holds its own copy of the flag, so the flag lives on if the caller drops theirs.
    // A failed madvise step is ignored; those pages are simply made on first touch.
    std::thread([begin, end, pending] {
      for (std::uintptr_t p = begin; p < end; p += kStep)
        ::madvise(reinterpret_cast<void*>(p), std::min(kStep, end - p), MADV_POPULATE_WRITE);
      // notify_all wakes any thread blocked waiting on the flag.
      pending->store(false);
      pending->notify_all();
    }).detach();
  } catch (const std::system_error&) {
    return nullptr;
  }
  return pending;
#else
  (void)block;
  (void)bytes;
  return nullptr;
#endif
}

} // namespace win::detail
