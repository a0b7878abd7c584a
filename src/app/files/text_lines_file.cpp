#include "app/files/text_lines_file.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/codepage/codepage.h"

namespace app {
namespace fs = std::filesystem;

FileStatus ReadAnsiLines(const fs::path& file, std::vector<std::u16string>& lines) {
  lines.clear();
  std::error_code ec;
  if (!fs::exists(file, ec))
    return {};
  if (fs::is_directory(file, ec))
    return {false, std::strerror(EISDIR)};
  std::ifstream in(file, std::ios::binary);
  if (!in)
    return {false, std::strerror(errno)};
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad())
    return {false, std::strerror(errno)};

  std::size_t start = 0;
  std::size_t i = 0;
  while (i < bytes.size()) {
    const char c = bytes[i];
    if (c != '\r' && c != '\n') {
      ++i;
      continue;
    }
    lines.push_back(win::fromAnsi(std::string_view(bytes).substr(start, i - start)));
    i += (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ? 2 : 1;
    start = i;
  }
  if (start < bytes.size())
    lines.push_back(win::fromAnsi(std::string_view(bytes).substr(start)));
  return {};
}

FileStatus WriteAnsiLines(const fs::path& file, const std::vector<std::u16string>& lines) {
  std::string bytes;
  for (const auto& line : lines) {
    bytes += win::toAnsi(line);
    bytes += "\r\n";
  }

  fs::path temp = file;
  temp += ".new";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out)
      return {false, std::strerror(errno)};
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
      const std::string reason = std::strerror(errno);
      std::error_code ignored;
      fs::remove(temp, ignored);
      return {false, reason};
    }
  }
  std::error_code ec;
  fs::rename(temp, file, ec);
  if (ec) {
    std::error_code ignored;
    fs::remove(temp, ignored);
    return {false, ec.message()};
  }
  return {};
}

} // namespace app
