/*
 * Maps the platform's clipboard calls onto Qt's clipboard. One process-wide state records whether
 * the clipboard is open and which file-list blocks GetClipboardData has handed out; CloseClipboard
 * frees those blocks. Reading and writing data need the clipboard open; format checks and
 * clipboardPicture do not. Only file lists travel as global-memory blocks, converted to and from
 * Qt's URL lists.
 */
#include "platform/clipboard/clipboard.h"

#include "platform/clipboard/drop_files.h"
#include "platform/gdi/gdi.h"
#include "platform/ole/data_object.h"
#include "platform/ole/image_picture.h"
#include "platform/ole/mime_data.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QUrl>

namespace win {
namespace {

struct ClipboardState {
  bool open = false;
  std::vector<HGLOBAL> handedOut; // blocks given by GetClipboardData, freed at close
};

ClipboardState& state() {
  static ClipboardState s;
  return s;
}

QClipboard* clipboard() {
  return qGuiApp ? QGuiApplication::clipboard() : nullptr;
}

} // namespace

// The owner is ignored. A second open before CloseClipboard fails, so opens do not nest.
bool OpenClipboard(std::uintptr_t) {
  if (!clipboard() || state().open)
    return false;
  state().open = true;
  return true;
}

bool CloseClipboard() {
  if (!state().open)
    return false;
  for (HGLOBAL h : state().handedOut)
    GlobalFree(h);
  state().handedOut.clear();
  state().open = false;
  return true;
}

bool EmptyClipboard() {
  if (!state().open || !clipboard())
    return false;
  clipboard()->clear();
  return true;
}

bool IsClipboardFormatAvailable(std::uint16_t format) {
  QClipboard* cb = clipboard();
  const QMimeData* mime = cb ? cb->mimeData() : nullptr;
  return mime && dataObjectFromMime(*mime)->hasFormat(format);
}

// The block is recorded in the clipboard state and freed at CloseClipboard, so the caller must not
// free it or use it after closing.
HGLOBAL GetClipboardData(std::uint16_t format) {
  QClipboard* cb = clipboard();
  if (!state().open || !cb || format != CF_HDROP)
    return 0;
  const QMimeData* mime = cb->mimeData();
  if (!mime)
    return 0;
  STGMEDIUM medium;
  FORMATETC fmt;
  fmt.cfFormat = format;
  if (dataObjectFromMime(*mime)->GetData(fmt, &medium) != S_OK)
    return 0;
  state().handedOut.push_back(medium.hGlobal);
  return medium.hGlobal;
}

HGLOBAL SetClipboardData(std::uint16_t format, HGLOBAL data) {
  QClipboard* cb = clipboard();
  // The block is locked here and once more to read it, hence the two unlocks. It is freed once its
  // names are copied.
  if (!state().open || !cb || format != CF_HDROP || !GlobalLock(data))
    return 0;
  const auto names = dropFileNames(GlobalLock(data), GlobalSize(data));
  GlobalUnlock(data);
  GlobalUnlock(data);
  QList<QUrl> urls;
  for (const auto& name : names)
    urls.push_back(QUrl::fromLocalFile(QString::fromStdU16String(name)));
  auto mime = std::make_unique<QMimeData>();
  mime->setUrls(urls);
  cb->setMimeData(mime.release());
  GlobalFree(data);
  return data;
}

PicturePtr clipboardPicture() {
  QClipboard* cb = clipboard();
  if (!cb)
    return nullptr;
  // A clipboard image is tried first, converted to 32-bit ARGB. Metafile data is loaded only when
  // there is no image.
  const QImage image = cb->image().convertToFormat(QImage::Format_ARGB32);
  if (!image.isNull())
    return bitmapPictureOf(image);
  const QMimeData* mime = cb->mimeData();
  const QByteArray metafile = mime ? metafileOf(*mime) : QByteArray();
  return metafile.isEmpty()
             ? nullptr
             : OleLoadPicture(std::string_view(metafile.constData(), std::size_t(metafile.size())));
}

} // namespace win
