#include "platform/resources/resources.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <map>
#include <set>
#include <utility>

namespace win {
namespace {

using Key = std::pair<QString, QString>; // type and name, both case-folded

// Every resource's path by type and name, listed once: the embedded tree does not change, and
// the windows of the start load a few dozen resources. Where two files of a folder share a
// name, the first in the folder's listing is the resource, and the first folder whose name
// matches is the type.
const std::map<Key, QString>& resourceIndex() {
  static const std::map<Key, QString> index = [] {
    std::map<Key, QString> paths;
    std::set<QString> types;
    for (const QString& type : QDir(":/res").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
      if (!types.insert(type.toCaseFolded()).second)
        continue;
      for (const QFileInfo& info : QDir(":/res/" + type).entryInfoList(QDir::Files))
        paths.try_emplace(Key(type.toCaseFolded(), info.completeBaseName().toCaseFolded()),
                          info.filePath());
    }
    return paths;
  }();
  return index;
}

} // namespace

std::optional<std::string> loadResource(std::string_view type, std::string_view name) {
  const QString wantedType = QString::fromUtf8(type.data(), qsizetype(type.size()));
  const QString wanted = QString::fromUtf8(name.data(), qsizetype(name.size()));
  const auto& index = resourceIndex();
  const auto it = index.find(Key(wantedType.toCaseFolded(), wanted.toCaseFolded()));
  if (it == index.end())
    return std::nullopt;
  QFile f(it->second);
  if (!f.open(QIODevice::ReadOnly))
    return std::nullopt;
  const QByteArray bytes = f.readAll();
  return std::string(bytes.constData(), size_t(bytes.size()));
}

} // namespace win
