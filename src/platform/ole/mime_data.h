#pragma once
// Qt's drag-and-drop and clipboard data as the platform's data object (layer-internal: the window
// layer turns a drop event into it). Local files become a wide CF_HDROP list, text CF_UNICODETEXT,
// an image CF_DIB and CF_BITMAP, enhanced-metafile data CF_ENHMETAFILE and Windows-metafile data
// CF_METAFILEPICT.
#include "platform/ole/data_object.h"

#include <memory>

#include <QByteArray>

class QMimeData;

namespace win {

std::shared_ptr<DataObject> dataObjectFromMime(const QMimeData& mime);
// The local file names of the data, in order.
std::vector<std::u16string> localFilesOf(const QMimeData& mime);
// The metafile data the desktop offers (as in a file: enhanced first, then Windows), empty when
// it offers none; `format` tells which.
QByteArray metafileOf(const QMimeData& mime, std::uint16_t* format = nullptr);

} // namespace win
