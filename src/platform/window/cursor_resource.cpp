#include "platform/window/cursor_resource.h"

#include "platform/resources/resources.h"
#include "platform/window/cursor_qt.h"

#include <QImage>
#include <QPixmap>

#include <map>
#include <string>

namespace win {
namespace {

struct CursorData {
  std::string bytes;
  int hotX = 0;
  int hotY = 0;
};

// Handles of resource cursors: above every system cursor number.
constexpr HCURSOR kFirstResourceCursor = 0x10000;

std::map<HCURSOR, CursorData>& cursors() {
  static std::map<HCURSOR, CursorData> all;
  return all;
}

int le16(const std::string& s, std::size_t at) {
  return int(std::uint8_t(s[at])) | int(std::uint8_t(s[at + 1])) << 8;
}

} // namespace

HCURSOR loadCursorResource(std::string_view name) {
  const auto bytes = loadResource("CURSOR", name);
  // A cursor file: reserved 0, type 2, at least one 16-byte directory entry.
  if (!bytes || bytes->size() < 22 || le16(*bytes, 0) != 0 || le16(*bytes, 2) != 2 ||
      le16(*bytes, 4) < 1)
    return 0;
  for (const auto& [handle, data] : cursors())
    if (data.bytes == *bytes)
      return handle;
  const HCURSOR handle = kFirstResourceCursor + HCURSOR(cursors().size());
  cursors()[handle] = {*bytes, le16(*bytes, 10), le16(*bytes, 12)};
  return handle;
}

namespace detail {

std::optional<QCursor> qtCursorFor(HCURSOR cursor) {
  switch (cursor) {
  case IDC_SIZENWSE:
    return QCursor(Qt::SizeFDiagCursor);
  case IDC_SIZENESW:
    return QCursor(Qt::SizeBDiagCursor);
  case IDC_SIZEWE:
    return QCursor(Qt::SizeHorCursor);
  case IDC_SIZENS:
    return QCursor(Qt::SizeVerCursor);
  default:
    break;
  }
  const auto it = cursors().find(cursor);
  if (it == cursors().end())
    return std::nullopt;
  const CursorData& d = it->second;
  const QImage image =
      QImage::fromData(reinterpret_cast<const uchar*>(d.bytes.data()), int(d.bytes.size()), "CUR");
  if (image.isNull())
    return QCursor(Qt::PointingHandCursor); // the shape the caption buttons' cursor draws
  return QCursor(QPixmap::fromImage(image), d.hotX, d.hotY);
}

} // namespace detail

} // namespace win
