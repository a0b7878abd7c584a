#include "app/service/request_layer.h"

#include "platform/codepage/codepage.h"
#include "platform/kernel/regular_file.h"

namespace app {
namespace {

// Nothing the program reads whole comes near this; a larger file is taken as unreadable.
constexpr std::size_t kMaxTextFileBytes = 64u * 1024u * 1024u;

} // namespace

std::u16string ReadTextFile(const std::string& path) {
  const win::RegularFileRead read = win::readRegularFile(path, kMaxTextFileBytes);
  return read.outcome == win::RegularFileRead::Read ? win::fromAnsi(read.bytes) : std::u16string();
}

} // namespace app
