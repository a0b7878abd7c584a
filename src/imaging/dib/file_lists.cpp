// File lists from a drop and from the clipboard.
#include "imaging/dib/c32bpp_dib.h"
#include "platform/clipboard/clipboard.h"
#include "platform/clipboard/drop_files.h"
#include "platform/codepage/codepage.h"

namespace imaging {

bool c32bppDIB::GetDroppedFileNames(win::DropData* drop) {
  // Needs the drop-files format and the platform object behind the drop. Otherwise nothing is
  // read.
  if (!drop || !drop->GetFormat(win::CF_HDROP) || !drop->platformObject())
    return false;
  win::FORMATETC format;
  format.cfFormat = win::CF_HDROP;
  win::STGMEDIUM medium;
  if (drop->platformObject()->GetData(format, &medium) != win::S_OK || !medium.hGlobal)
    return false;
  const std::uint8_t* block = win::GlobalLock(medium.hGlobal);
  const std::size_t size = win::GlobalSize(medium.hGlobal);
  // Only a wide name list replaces Files. An ANSI list leaves Files as it was, yet the call still
  // returns true.
  if (win::dropFilesAreWide(block, size)) {
    // As many names as the runtime's list holds, and never more than the block holds.
    auto names = win::dropFileNames(block, size);
    // Files ends up with the smaller of the two counts, since a shorter block list replaces Files
    // as a whole.
    if (names.size() > drop->Files.size())
      names.resize(drop->Files.size());
    drop->Files = std::move(names);
  }
  win::GlobalUnlock(medium.hGlobal);
  win::ReleaseStgMedium(&medium);
  return true;
}

std::int32_t c32bppDIB::GetPastedFileNames(std::vector<std::u16string>& ListOfFiles) {
  if (!win::OpenClipboard(0))
    return 0;
  const win::HGLOBAL drop = win::GetClipboardData(win::CF_HDROP);
  if (!drop) {
    win::CloseClipboard();
    return 0;
  }
  // The index 0xFFFFFFFF asks for the number of files rather than a name.
  const std::uint32_t count = win::DragQueryFileW(drop, 0xFFFFFFFFu, nullptr);
  // The block is locked only to test whether its names are wide, then unlocked at once.
  const bool wide = win::dropFilesAreWide(win::GlobalLock(drop), win::GlobalSize(drop));
  win::GlobalUnlock(drop);
  if (count) {
    ListOfFiles.assign(count, {});
    for (std::uint32_t i = 0; i < count; ++i) {
      if (wide) {
        win::DragQueryFileW(drop, i, &ListOfFiles[i]);
      } else {
        // A first call with no buffer returns the length without the terminator; the +1 makes room
        // for it. The resize then keeps only the characters copied.
        std::string name(win::DragQueryFileA(drop, i, nullptr, 0) + 1, '\0');
        name.resize(win::DragQueryFileA(drop, i, name.data(), std::uint32_t(name.size())));
        ListOfFiles[i] = win::fromAnsi(name);
      }
    }
  }
  win::CloseClipboard();
  // Zero when the clipboard has no file list. The clipboard is closed on every path after it was
  // opened.
  return std::int32_t(count);
}

} // namespace imaging
