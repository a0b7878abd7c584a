#pragma once
// The system clipboard (Qt's), opened and closed around each use as the platform's is. Formats
// offered: CF_HDROP (local files), CF_UNICODETEXT (text), CF_DIB and CF_BITMAP (an image),
// CF_ENHMETAFILE and CF_METAFILEPICT (metafile data, as the desktop's programs offer them).
// Without a GUI application there is no clipboard: OpenClipboard fails.
#include "platform/kernel/global_memory.h"
#include "platform/ole/picture.h"

#include <cstdint>
#include <string>
#include <vector>

namespace win {

bool OpenClipboard(std::uintptr_t owner);
bool CloseClipboard();
bool EmptyClipboard(); // clipboard must be open
bool IsClipboardFormatAvailable(std::uint16_t format);
// CF_HDROP only: a file-list block that stays the clipboard's and lives until CloseClipboard.
HGLOBAL GetClipboardData(std::uint16_t format);
// CF_HDROP only: puts the block's file list on the clipboard; the clipboard takes the block.
HGLOBAL SetClipboardData(std::uint16_t format, HGLOBAL data);

// The clipboard's image as a bitmap picture (32-bpp DIB section), else its metafile data as a
// metafile picture; null when it holds neither.
PicturePtr clipboardPicture();

} // namespace win
