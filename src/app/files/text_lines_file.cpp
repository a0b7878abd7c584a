/*
 * Reads and writes the program's line files in the ANSI code page, and builds the Russian reasons
 * shown to the user when that fails. ReadAnsiLines reads the whole file once through the
 * regular-file reader, capped at maxBytes, then splits it into lines itself; it fills the caller's
 * vector only when every line fits. WriteAnsiLines joins the lines with CR LF and hands the bytes
 * to the durable replace. TooLargeReason and NotRegularReason are public, so other readers refuse
 * in the same words.
 */
#include "app/files/text_lines_file.h"

#include "platform/codepage/codepage.h"
#include "platform/kernel/durable_write.h"
#include "platform/kernel/error_text.h"
#include "platform/kernel/regular_file.h"

namespace app {
namespace fs = std::filesystem;

namespace {

std::u16string decimal(std::size_t n) {
  return win::fromUtf8(std::to_string(n));
}

} // namespace

std::u16string TooLargeReason(std::size_t maxBytes) {
  // Whole mebibytes are shown in МБ and any other size in bytes: 2097152 gives "2 МБ", 1000 gives
  // "1000 байт".
  std::u16string size = maxBytes % (1024 * 1024) == 0 ? decimal(maxBytes / (1024 * 1024)) + u" МБ"
                                                      : decimal(maxBytes) + u" байт";
  return u"Файл больше " + size + u" и не будет прочитан.";
}

std::u16string NotRegularReason() {
  return u"Это не обычный файл.";
}

FileStatus ReadAnsiLines(const fs::path& file, const TextFileLimits& limits,
                         std::vector<std::u16string>& lines) {
  // Cleared first, so every failing return leaves the vector empty.
  lines.clear();
  const win::RegularFileRead read = win::readRegularFile(file.string(), limits.maxBytes);
  switch (read.outcome) {
  case win::RegularFileRead::Missing:
    return {};
  case win::RegularFileRead::NotRegular:
    return {false, NotRegularReason()};
  case win::RegularFileRead::TooLarge:
    return {false, TooLargeReason(limits.maxBytes)};
  case win::RegularFileRead::Failed:
    return {false, win::systemErrorText(read.error)};
  case win::RegularFileRead::Read:
    break;
  }

  const std::string_view bytes = read.bytes;
  std::vector<std::u16string> found;
  std::size_t start = 0;
  std::size_t i = 0;
  const auto take = [&](std::size_t end) {
    // The limit is compared with the line's byte count before conversion.
    if (end - start > limits.maxLineLength)
      return false;
    found.push_back(win::fromAnsi(bytes.substr(start, end - start)));
    return true;
  };
  while (i < bytes.size()) {
    const char c = bytes[i];
    if (c != '\r' && c != '\n') {
      ++i;
      continue;
    }
    if (!take(i))
      break;
    // CR LF counts as one line end: "a\r\nb" takes "a" at i = 1, skips two bytes, and takes "b" at
    // the end.
    i += (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ? 2 : 1;
    start = i;
  }
  // i is short of the end only after a break on an over-long line; start at the end means the file
  // ended right after a line end, so "a\n" gives one line, not two.
  if (i >= bytes.size() && (start >= bytes.size() || take(bytes.size()))) {
    lines = std::move(found);
    return {};
  }
  return {false, u"В файле есть строка длиннее " + decimal(limits.maxLineLength) + u" знаков."};
}

// Every line gets CR LF, so an empty vector writes an empty file.
FileStatus WriteAnsiLines(const fs::path& file, const std::vector<std::u16string>& lines) {
  std::string bytes;
  for (const auto& line : lines) {
    bytes += win::toAnsi(line);
    bytes += "\r\n";
  }
  const win::DurableWrite written = win::replaceFileDurably(file.string(), bytes);
  if (written.notRegular)
    return {false, NotRegularReason()};
  if (!written.ok)
    return {false, win::systemErrorText(written.error)};
  return {};
}

std::u16string NotInCodePageReason(const std::u16string& text) {
  // npos means every character has a byte in the code page, so the empty reason means success.
  const std::size_t at = win::firstNonAnsi(text);
  if (at == std::u16string::npos)
    return {};
  // A character outside the 16-bit range shows whole, both of its halves.
  const bool pair = at + 1 < text.size() && text[at] >= 0xD800 && text[at] < 0xDC00;
  return u"Знак «" + text.substr(at, pair ? 2 : 1) +
         u"» нельзя записать в файл: в кодировке Windows-1251 его нет.";
}

} // namespace app
