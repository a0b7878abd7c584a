/*
 * setData keeps one byte vector per format, replacing any earlier one. GetData copies it into a
 * new movable global block, which the caller frees with ReleaseStgMedium. makeDropFiles builds a
 * file-list block: the 20-byte header, then each name with its terminator, then one final
 * terminator.
 */
#include "platform/ole/data_object.h"

#include "platform/codepage/codepage.h"

#include <cstring>

namespace win {

void ReleaseStgMedium(STGMEDIUM* medium) {
  if (!medium)
    return;
  // Only an HGLOBAL medium owns memory here. The medium is then reset to empty, so releasing it a
  // second time frees nothing.
  if (medium->tymed == TYMED_HGLOBAL && medium->hGlobal)
    GlobalFree(medium->hGlobal);
  *medium = STGMEDIUM{};
}

std::vector<std::uint8_t> makeDropFiles(const std::vector<std::u16string>& names, bool wide) {
  std::vector<std::uint8_t> block(kDropFilesHeaderSize);
  DROPFILES header;
  header.fWide = wide ? 1 : 0;
  std::memcpy(block.data(), &header, kDropFilesHeaderSize);
  auto append = [&block](const void* p, std::size_t n) {
    const auto* b = static_cast<const std::uint8_t*>(p);
    block.insert(block.end(), b, b + n);
  };
  for (const std::u16string& name : names) {
    if (wide) {
      // A wide name copies its UTF-16 units including the ending zero, at two bytes each; "a.txt"
      // adds 12 bytes.
      append(name.c_str(), (name.size() + 1) * 2);
    } else {
      const std::string ansi = toAnsi(name);
      append(ansi.c_str(), ansi.size() + 1);
    }
  }
  const std::uint16_t end = 0;
  // The closing zero has the width of a name's character, so an empty list is just the header plus
  // one terminator.
  append(&end, wide ? 2 : 1);
  return block;
}

void DataObject::setData(std::uint16_t format, std::vector<std::uint8_t> bytes) {
  formats_[format] = std::move(bytes);
}

bool DataObject::hasFormat(std::uint16_t format) const {
  return formats_.count(format) != 0;
}

HRESULT DataObject::GetData(const FORMATETC& format, STGMEDIUM* medium) const {
  if (!medium)
    return E_INVALIDARG;
  *medium = STGMEDIUM{};
  auto it = formats_.find(format.cfFormat);
  // Only the content aspect on an HGLOBAL medium is served. The medium was cleared above, so every
  // failing call leaves it empty.
  if (it == formats_.end() || !(format.tymed & TYMED_HGLOBAL) ||
      format.dwAspect != DVASPECT_CONTENT)
    return DV_E_FORMATETC;
  const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, it->second.size());
  if (!block)
    return E_OUTOFMEMORY;
  // An empty format yields a zero-byte block, and the copy is skipped for it.
  if (!it->second.empty())
    std::memcpy(GlobalLock(block), it->second.data(), it->second.size());
  GlobalUnlock(block);
  medium->tymed = TYMED_HGLOBAL;
  medium->hGlobal = block;
  return S_OK;
}

} // namespace win
