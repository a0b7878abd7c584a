/*
 * Keeps handle-addressed memory blocks as byte vectors in a table. GlobalAlloc inserts a block,
 * GlobalLock counts a lock and returns the bytes' address, GlobalUnlock counts the lock down, and
 * GlobalFree removes the block from the table.
 */
#include "platform/kernel/global_memory.h"

#include "platform/kernel/handle_table.h"
#include "platform/kernel/last_error.h"

#include <new>
#include <vector>

namespace win {
namespace {
struct Block {
  std::vector<std::uint8_t> bytes;
  int locks = 0;
};
HandleTable<Block>& blocks() {
  static HandleTable<Block> table(0x200000);
  return table;
}
} // namespace

HGLOBAL GlobalAlloc(std::uint32_t, std::size_t bytes) {
  try {
    auto block = std::make_shared<Block>();
    // A zero-byte block still has an address.
    block->bytes.resize(bytes ? bytes : 1);
    block->bytes.resize(bytes);
    return blocks().insert(std::move(block));
  } catch (const std::bad_alloc&) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return 0;
  }
}

std::uint8_t* GlobalLock(HGLOBAL h) {
  auto block = blocks().find(h);
  if (!block) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  ++block->locks;
  return block->bytes.data();
}

bool GlobalUnlock(HGLOBAL h) {
  auto block = blocks().find(h);
  if (!block || block->locks == 0)
    return false;
  // True while locks remain: after two GlobalLock calls, the first unlock returns true and the
  // second false. Unlocking a block that is not locked also gives false.
  return --block->locks > 0;
}

std::size_t GlobalSize(HGLOBAL h) {
  auto block = blocks().find(h);
  return block ? block->bytes.size() : 0;
}

HGLOBAL GlobalFree(HGLOBAL h) {
  return blocks().remove(h) ? 0 : h;
}

} // namespace win
