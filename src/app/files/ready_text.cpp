/*
 * Reads one ready-made text, sms/<number>.txt under the given folder, capped at the message box's
 * length, and converts it from the ANSI code page to UTF-16. A file that is absent or is not a
 * regular file gives nothing and no complaint; only a file too large or unreadable gives a reason
 * through the optional status.
 */
#include "app/files/ready_text.h"

#include "platform/codepage/codepage.h"
#include "platform/kernel/error_text.h"
#include "platform/kernel/regular_file.h"

namespace app {

std::filesystem::path ReadyTextPath(const std::filesystem::path& folder, int number) {
  return folder / "sms" / (std::to_string(number) + ".txt");
}

std::optional<std::u16string> ReadReadyText(const std::filesystem::path& folder, int number,
                                            FileStatus* status) {
  // Starts as ok, so Read, Missing and NotRegular all report success; only TooLarge and Failed set
  // a reason.
  FileStatus outcome;
  std::optional<std::u16string> text;
  const win::RegularFileRead read =
      win::readRegularFile(ReadyTextPath(folder, number).string(), kReadyTextMaxBytes);
  switch (read.outcome) {
  case win::RegularFileRead::Read:
    text = win::fromAnsi(read.bytes);
    break;
  case win::RegularFileRead::Missing:
  case win::RegularFileRead::NotRegular: // a folder or a FIFO is no text: as if there were none
    break;
  case win::RegularFileRead::TooLarge:
    outcome = {false, TooLargeReason(kReadyTextMaxBytes)};
    break;
  case win::RegularFileRead::Failed:
    outcome = {false, win::systemErrorText(read.error)};
    break;
  }
  // Written on every path, so a status the caller reuses is also reset to ok.
  if (status)
    *status = outcome;
  return text;
}

} // namespace app
