#include "platform/resources/resources.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace win {
namespace {

// The folder of a type, found case-insensitively under the embedded root.
QString typeFolder(std::string_view type) {
  const QString wanted = QString::fromUtf8(type.data(), qsizetype(type.size()));
  for (const QString& entry : QDir(":/res").entryList(QDir::Dirs | QDir::NoDotAndDotDot))
    if (entry.compare(wanted, Qt::CaseInsensitive) == 0)
      return ":/res/" + entry;
  return {};
}

} // namespace

std::optional<std::string> loadResource(std::string_view type, std::string_view name) {
  const QString folder = typeFolder(type);
  if (folder.isEmpty())
    return std::nullopt;
  const QString wanted = QString::fromUtf8(name.data(), qsizetype(name.size()));
  for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files)) {
    if (info.completeBaseName().compare(wanted, Qt::CaseInsensitive) != 0)
      continue;
    QFile f(info.filePath());
    if (!f.open(QIODevice::ReadOnly))
      return std::nullopt;
    const QByteArray bytes = f.readAll();
    return std::string(bytes.constData(), size_t(bytes.size()));
  }
  return std::nullopt;
}

} // namespace win
