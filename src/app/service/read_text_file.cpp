#include "app/service/request_layer.h"

#include "platform/codepage/codepage.h"

#include <fstream>
#include <iterator>

namespace app {

std::u16string ReadTextFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in)
    return {};
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return win::fromAnsi(bytes);
}

} // namespace app
