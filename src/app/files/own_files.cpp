/*
 * Tells whether a name inside the program's folder points at one of the program's own files.
 * ownPaths lists the address book, its export, the ready-texts folder, each ready text and the
 * instance lock file, each with a shown name and a description. OwnFileAt first compares paths
 * exactly, then, if the target exists, asks the file system whether the two are one file.
 */
#include "app/files/own_files.h"

#include "app/files/address_book.h"
#include "app/files/ready_text.h"
#include "platform/codepage/codepage.h"
#include "platform/forms/app.h"

#include <vector>

namespace app {
namespace fs = std::filesystem;

namespace {

struct OwnPath {
  fs::path path;
  OwnFile file;
};

std::vector<OwnPath> ownPaths(const fs::path& folder) {
  std::vector<OwnPath> out = {
      {folder / kAddressBookFileName, {win::fromUtf8(kAddressBookFileName), u"адресная книга"}},
      {folder / kContactsExportFileName,
       {win::fromUtf8(kContactsExportFileName), u"список контактов для экспорта"}},
      {ReadyTextPath(folder, 1).parent_path(), {u"sms", u"папка готовых текстов"}}};
  for (int k = 1; k <= kReadyTextCount; ++k) {
    const fs::path text = ReadyTextPath(folder, k);
    out.push_back(
        {text, {win::fromUtf8(fs::relative(text, folder).generic_string()), u"готовый текст"}});
  }
  // The lock file may lie outside the folder, so only its file name is shown.
  const fs::path lock = win::toUtf8(forms::App.InstanceLockFile());
  out.push_back({lock, {win::fromUtf8(lock.filename().string()), u"файл блокировки"}});
  return out;
}

} // namespace

std::optional<OwnFile> OwnFileAt(const fs::path& folder, const std::string& fileName) {
  const fs::path target = folder / fileName;
  // With an error code no check throws, and a check that fails counts as a missing file.
  std::error_code ec;
  const bool targetExists = fs::exists(target, ec);
  for (const OwnPath& own : ownPaths(folder)) {
    if (own.path == target)
      return own.file;
    // The file system decides whether two names are one file: letter case, links.
    if (targetExists && fs::exists(own.path, ec) && fs::equivalent(target, own.path, ec))
      return own.file;
  }
  return std::nullopt;
}

} // namespace app
