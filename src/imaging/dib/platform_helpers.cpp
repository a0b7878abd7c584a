/*
 * Wraps platform calls: opening a file to read or to overwrite, deleting a file whatever its
 * attributes, checking whether a library exports a function, and making picture objects from bytes
 * or from a handle. Where a wide flag is taken, true selects the UTF-16 call and false the ANSI
 * call on the name after toAnsi conversion.
 */
#include "imaging/dib/mod_parsers.h"

#include "platform/codepage/codepage.h"
#include "platform/kernel/library.h"

namespace imaging {

win::HANDLE OpenFileHandle(const std::u16string& FileName, bool forReading, bool wide) {
  using namespace win;
  const std::uint32_t access = forReading ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE;
  // A file opened for writing is not shared, so no other handle can open it while this one is in
  // use.
  const std::uint32_t share = forReading ? FILE_SHARE_READ : 0;
  const std::uint32_t disposition = forReading ? OPEN_EXISTING : CREATE_ALWAYS;
  std::uint32_t attributes = 0xA7; // normal, archive, system, hidden, read-only: any file
  // When overwriting, the existing file's attributes, such as hidden or system, are carried over
  // to the new file; FILE_ATTRIBUTE_NORMAL is used when the file does not exist.
  if (!forReading) {
    const std::uint32_t existing =
        wide ? GetFileAttributesW(FileName) : GetFileAttributesA(toAnsi(FileName));
    attributes = existing == INVALID_FILE_ATTRIBUTES ? FILE_ATTRIBUTE_NORMAL : existing;
    attributes &= ~FILE_ATTRIBUTE_READONLY; // the new contents must be writable to be written
  }
  return wide ? CreateFileW(FileName, access, share, disposition, attributes)
              : CreateFileA(toAnsi(FileName), access, share, disposition, attributes);
}

bool DeleteFileForced(const std::u16string& FileName, bool wide) {
  using namespace win;
  // Attributes are reset before deleting so that a read-only file can be removed. If resetting
  // fails, the && skips the delete and false is returned.
  if (wide)
    return SetFileAttributesW(FileName, FILE_ATTRIBUTE_NORMAL) && DeleteFileW(FileName);
  const std::string ansi = toAnsi(FileName);
  return SetFileAttributesA(ansi, FILE_ATTRIBUTE_NORMAL) && DeleteFileA(ansi);
}

bool IsDllFunctionAvailable(std::string_view library, std::string_view function) {
  const win::HMODULE module = win::LoadLibraryA(library);
  if (!module)
    return false;
  const bool found = win::GetProcAddress(module, function) != nullptr;
  // The library is released straight after the lookup, so a true result only says that the export
  // exists; no handle is kept.
  win::FreeLibrary(module);
  return found;
}

win::PicturePtr PictureFromBytes(std::span<const std::uint8_t> bytes, std::size_t start,
                                 std::size_t length) {
  // The length is compared with the remaining bytes instead of computing start + length, which
  // could overflow. For example, size 10, start 8 and length 3 fails because 3 > 2.
  if (start > bytes.size() || length > bytes.size() - start || length == 0)
    return nullptr;
  return win::OleLoadPicture(
      std::string_view(reinterpret_cast<const char*>(bytes.data()) + start, length));
}

win::PicturePtr PictureFromHandle(std::uint32_t handle, int pictureKind) {
  win::PICTDESC desc;
  desc.picType = pictureKind;
  desc.handle = handle;
  return win::OleCreatePictureIndirect(desc, true);
}

} // namespace imaging
