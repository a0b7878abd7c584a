/*
 * Turns Qt mime data into a data object. Local files and text carry their bytes, while image and
 * metafile formats are set with empty payloads that only mark presence. metafileOf finds metafile
 * data by matching the offered format names, with parameters stripped, against known type names.
 */
#include "platform/ole/mime_data.h"

#include <QMimeData>
#include <QUrl>

namespace win {
namespace {

// The names desktop programs give metafile data, without their parameters.
constexpr const char* kEnhancedMetafileTypes[] = {"image/emf", "image/x-emf",
                                                  "application/x-openoffice-emf"};
constexpr const char* kWindowsMetafileTypes[] = {
    "image/wmf", "image/x-wmf", "application/x-openoffice-wmf", "application/x-msmetafile"};

template <std::size_t N> QByteArray offered(const QMimeData& mime, const char* const (&types)[N]) {
  // Formats are tried in the order the mime data list them, so the first listed format matching
  // any name wins, provided its data are not empty.
  for (const QString& format : mime.formats()) {
    const QString name = format.section(';', 0, 0).trimmed();
    for (const char* type : types)
      if (name.compare(QLatin1String(type), Qt::CaseInsensitive) == 0)
        if (QByteArray data = mime.data(format); !data.isEmpty())
          return data;
  }
  return {};
}

} // namespace

QByteArray metafileOf(const QMimeData& mime, std::uint16_t* format) {
  QByteArray data = offered(mime, kEnhancedMetafileTypes);
  std::uint16_t kind = CF_ENHMETAFILE;
  if (data.isEmpty()) {
    data = offered(mime, kWindowsMetafileTypes);
    kind = CF_METAFILEPICT;
  }
  // Zero when neither kind is offered. Enhanced data win even when Windows-metafile data are
  // listed first.
  if (format)
    *format = data.isEmpty() ? 0 : kind;
  return data;
}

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
    // The terminator is included: two UTF-16 units of text give (2 + 1) * 2 = 6 bytes.
    data->setData(CF_UNICODETEXT, std::vector<std::uint8_t>(p, p + (text.size() + 1) * 2));
  }
  if (mime.hasImage()) {
    // Only the presence matters to the readers of these formats; the picture itself is taken
    // through the clipboard's picture.
    data->setData(CF_DIB, {});
    data->setData(CF_BITMAP, {});
  }
  // Only the format found is recorded, with no data, so a Windows metafile is marked only when no
  // enhanced one is offered.
  if (std::uint16_t format = 0; !metafileOf(mime, &format).isEmpty())
    data->setData(format, {});
  return data;
}

} // namespace win
