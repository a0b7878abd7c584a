/*
 * Turns cursor resources and picture bytes into HCURSOR handles, and turns those handles and the
 * standard pointer numbers into QCursor objects. Pictures live in one process-wide map keyed by
 * handle. registerCursor hands back an existing handle when the same bytes arrive again; otherwise
 * it numbers the new entry after those already stored. qtCursorFor tries the standard shapes
 * first, then decodes the stored bytes with the hot spot recorded at registration.
 */
#include "platform/window/cursor_resource.h"

#include "platform/qt/cursor_qt.h"
#include "platform/qt/image_format.h"
#include "platform/resources/resources.h"
#include "platform/window/messages.h"

#include <QImage>
#include <QPixmap>

#include <map>
#include <string>

namespace win {
namespace {

// The picture is kept as raw bytes and decoded again on each qtCursorFor call; hotX and hotY are
// the pixel the cursor points with.
struct CursorData {
  std::string bytes;
  int hotX = 0;
  int hotY = 0;
  bool isCursor = true; // a cursor file, else another image format
};

// Handles of resource cursors: above every system cursor number.
constexpr HCURSOR kFirstResourceCursor = 0x10000;

// A function-local static, so the map exists on first use whatever order statics are initialised
// in.
std::map<HCURSOR, CursorData>& cursors() {
  static std::map<HCURSOR, CursorData> all;
  return all;
}

// Reads a little-endian 16-bit value, e.g. bytes 0x02 0x00 give 2; the caller must make sure at +
// 1 is inside the string.
int le16(const std::string& s, std::size_t at) {
  return int(std::uint8_t(s[at])) | int(std::uint8_t(s[at + 1])) << 8;
}

// A cursor file: reserved 0, type 2, at least one 16-byte directory entry.
bool isCursorFile(const std::string& bytes) {
  // 22 is the 6-byte header plus one 16-byte entry, which also keeps the hot-spot reads at offsets
  // 10 and 12 inside the string.
  return bytes.size() >= 22 && le16(bytes, 0) == 0 && le16(bytes, 2) == 2 && le16(bytes, 4) >= 1;
}

// One handle per distinct picture, kept for the run as the platform's shared cursors are.
HCURSOR registerCursor(const std::string& bytes, int hotX, int hotY, bool isCursor) {
  // Whole byte strings are compared, so a picture registered again keeps the hot spot and kind of
  // its first registration.
  for (const auto& [handle, data] : cursors())
    if (data.bytes == bytes)
      return handle;
  // Entries are never removed, so handles count up by one per new picture: the first is 0x10000,
  // the second 0x10001.
  const HCURSOR handle = kFirstResourceCursor + HCURSOR(cursors().size());
  cursors()[handle] = {bytes, hotX, hotY, isCursor};
  return handle;
}

} // namespace

HCURSOR loadCursorResource(std::string_view name) {
  const auto bytes = loadResource("CURSOR", name);
  if (!bytes || !isCursorFile(*bytes))
    return 0;
  // The hot spot is read from offsets 10 and 12, inside the first directory entry, which starts at
  // byte 6.
  return registerCursor(*bytes, le16(*bytes, 10), le16(*bytes, 12), true);
}

HCURSOR cursorFromImage(const std::string& bytes) {
  if (bytes.empty())
    return 0;
  if (isCursorFile(bytes))
    return registerCursor(bytes, le16(bytes, 10), le16(bytes, 12), true);
  const QImage image = detail::decodeImage(bytes);
  if (image.isNull())
    return 0;
  // Non-cursor images point with their centre, e.g. a 32×32 icon gets a hot spot of (16, 16).
  return registerCursor(bytes, image.width() / 2, image.height() / 2, false);
}

HCURSOR cursorForMousePointer(int mousePointer, const std::string& customIcon) {
  // The platform's numbering of the standard pointers.
  switch (mousePointer) {
  case 1:
    return IDC_ARROW;
  case 2:
    return IDC_CROSS;
  case 3:
    return IDC_IBEAM;
  case 5:
  // Numbers 5 and 15 both give the four-way arrow; 4 and any unlisted number fall to the default
  // 0.
  case 15:
    return IDC_SIZEALL;
  case 6:
    return IDC_SIZENESW;
  case 7:
    return IDC_SIZENS;
  case 8:
    return IDC_SIZENWSE;
  case 9:
    return IDC_SIZEWE;
  case 10:
    return IDC_UPARROW;
  case 11:
    return IDC_WAIT;
  case 12:
    return IDC_NO;
  case 13:
    return IDC_APPSTARTING;
  case 14:
    return IDC_HELP;
  case 99:
    return cursorFromImage(customIcon);
  default:
    return 0;
  }
}

namespace detail {

// Returns nullopt for a handle that is neither a standard shape nor registered here, 0 included.
std::optional<QCursor> qtCursorFor(HCURSOR cursor) {
  switch (cursor) {
  case IDC_ARROW:
    return QCursor(Qt::ArrowCursor);
  case IDC_IBEAM:
    return QCursor(Qt::IBeamCursor);
  case IDC_WAIT:
    return QCursor(Qt::WaitCursor);
  case IDC_HAND:
    return QCursor(Qt::PointingHandCursor);
  case IDC_SIZENWSE:
    return QCursor(Qt::SizeFDiagCursor);
  case IDC_SIZENESW:
    return QCursor(Qt::SizeBDiagCursor);
  case IDC_SIZEWE:
    return QCursor(Qt::SizeHorCursor);
  case IDC_SIZENS:
    return QCursor(Qt::SizeVerCursor);
  case IDC_CROSS:
    return QCursor(Qt::CrossCursor);
  case IDC_UPARROW:
    return QCursor(Qt::UpArrowCursor);
  case IDC_SIZEALL:
    return QCursor(Qt::SizeAllCursor);
  case IDC_NO:
    return QCursor(Qt::ForbiddenCursor);
  case IDC_APPSTARTING:
    return QCursor(Qt::BusyCursor);
  case IDC_HELP:
    return QCursor(Qt::WhatsThisCursor);
  default:
    break;
  }
  // Handles that are not standard shapes are looked up among the registered pictures.
  const auto it = cursors().find(cursor);
  if (it == cursors().end())
    return std::nullopt;
  const CursorData& d = it->second;
  const QImage image = detail::decodeImage(d.bytes); // a cursor file reads as an icon
  if (image.isNull())
    return QCursor(Qt::PointingHandCursor); // the shape the caption buttons' cursor draws
  // The stored hot spot becomes the QCursor's hot spot.
  return QCursor(QPixmap::fromImage(image), d.hotX, d.hotY);
}

} // namespace detail

} // namespace win
