#pragma once
// Data-transfer objects for drag and drop: the platform object with its formats, the file-list
// block (CF_HDROP) and the form runtime's view of a drop (its formats and its list of files).
#include "platform/kernel/global_memory.h"
#include "platform/ole/color.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace win {

constexpr std::uint16_t CF_TEXT = 1;
constexpr std::uint16_t CF_BITMAP = 2;
constexpr std::uint16_t CF_METAFILEPICT = 3;
constexpr std::uint16_t CF_DIB = 8;
constexpr std::uint16_t CF_UNICODETEXT = 13;
constexpr std::uint16_t CF_ENHMETAFILE = 14;
constexpr std::uint16_t CF_HDROP = 15;

constexpr std::uint32_t DVASPECT_CONTENT = 1;
constexpr std::uint32_t TYMED_NULL = 0;
constexpr std::uint32_t TYMED_HGLOBAL = 1;

struct FORMATETC {
  std::uint16_t cfFormat = 0;
  const void* ptd = nullptr;
  std::uint32_t dwAspect = DVASPECT_CONTENT;
  std::int32_t lindex = -1;
  std::uint32_t tymed = TYMED_HGLOBAL;
};

struct STGMEDIUM {
  std::uint32_t tymed = TYMED_NULL;
  HGLOBAL hGlobal = 0;
};
// Frees the medium's memory block.
void ReleaseStgMedium(STGMEDIUM* medium);

// The DROPFILES header at the start of a file-list block; the names follow at pFiles, each ended
// by a zero, the list ended by one more zero.
struct DROPFILES {
  std::uint32_t pFiles = 20;
  std::int32_t ptX = 0;
  std::int32_t ptY = 0;
  std::int32_t fNC = 0;
  std::int32_t fWide = 1;
};
constexpr std::size_t kDropFilesHeaderSize = 20;
// A file-list block with the names in UTF-16 (wide) or in the ANSI code page.
std::vector<std::uint8_t> makeDropFiles(const std::vector<std::u16string>& names, bool wide = true);

// The platform's data object: data by format, handed out as memory blocks.
class DataObject {
public:
  void setData(std::uint16_t format, std::vector<std::uint8_t> bytes);
  bool hasFormat(std::uint16_t format) const;
  // A new memory block with a copy of the data; the caller releases the medium.
  HRESULT GetData(const FORMATETC& format, STGMEDIUM* medium) const;

private:
  std::map<std::uint16_t, std::vector<std::uint8_t>> formats_;
};

// The form runtime's data object of a drop: what the drop offers and the file names as the
// runtime has them; the platform object behind it holds the original data.
class DropData {
public:
  explicit DropData(std::shared_ptr<DataObject> platform) : platform_(std::move(platform)) {}
  bool GetFormat(int format) const {
    return platform_ && platform_->hasFormat(std::uint16_t(format));
  }
  const std::shared_ptr<DataObject>& platformObject() const { return platform_; }
  std::vector<std::u16string> Files;

private:
  std::shared_ptr<DataObject> platform_;
};

} // namespace win
