#include "platform/ole/mime_data.h"

#include <QMimeData>
#include <QUrl>

namespace win {

std::vector<std::u16string> localFilesOf(const QMimeData& mime) {
  std::vector<std::u16string> names;
  for (const QUrl& url : mime.urls())
    if (url.isLocalFile())
      names.push_back(url.toLocalFile().toStdU16String());
  return names;
}

std::shared_ptr<DataObject> dataObjectFromMime(const QMimeData& mime) {
  auto data = std::make_shared<DataObject>();
  const auto files = localFilesOf(mime);
  if (!files.empty())
    data->setData(CF_HDROP, makeDropFiles(files, true));
  if (mime.hasText()) {
    const std::u16string text = mime.text().toStdU16String();
    const auto* p = reinterpret_cast<const std::uint8_t*>(text.c_str());
    data->setData(CF_UNICODETEXT, std::vector<std::uint8_t>(p, p + (text.size() + 1) * 2));
  }
  if (mime.hasImage()) {
    // Only the presence matters to the readers of these formats; the picture itself is taken
    // through the clipboard's picture.
    data->setData(CF_DIB, {});
    data->setData(CF_BITMAP, {});
  }
  return data;
}

} // namespace win
