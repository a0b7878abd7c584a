// How a picture gets into a c32bppDIB: the loaders and the load core that offers the data to the
// format readers in a fixed order and falls back to GDI+.
#include "imaging/codecs/bmp_reader.h"
#include "imaging/codecs/gif_reader.h"
#include "imaging/codecs/ico_reader.h"
#include "imaging/codecs/png_reader.h"
#include "imaging/dib/c32bpp_dib.h"
#include "imaging/gdiplus/c_gdiplus.h"
#include "platform/clipboard/clipboard.h"
#include "platform/codepage/codepage.h"
#include "platform/forms/msgbox.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/icon.h"
#include "platform/resources/resources.h"

#include <exception>
#include <string>

namespace imaging {
namespace {

// The first checks of a file or array load: 56 bytes or fewer cannot be any picture.
constexpr std::int64_t kMinimumSourceBytes = 57;

// Reads from the start of the file, whatever the current position. Files over 0x7FFFFFFF bytes,
// and allocation failures, return false instead of throwing. A short read leaves `out` holding
// only the bytes read.
bool readWholeFile(win::HANDLE file, ByteArray& out) {
  std::int64_t size = 0;
  if (!win::GetFileSizeEx(file, &size) || size > 0x7FFFFFFF ||
      !win::SetFilePointerEx(file, 0, nullptr, win::FILE_BEGIN))
    return false;
  try {
    out.assign(std::size_t(size), 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  std::uint32_t done = 0;
  if (!win::ReadFile(file, out.data(), std::uint32_t(size), &done))
    return false;
  out.resize(done);
  return true;
}

std::string resourceName(const ResourceId& id) {
  // A numeric ID becomes its decimal text; a named ID becomes its UTF-8 form.
  if (const auto* n = std::get_if<std::int32_t>(&id))
    return std::to_string(*n);
  return win::toUtf8(std::get<std::u16string>(id));
}

// The program's own picture resources by kind: 0 bitmap, 1 icon, 2 cursor.
win::PicturePtr ownPictureResource(const ResourceId& id, std::int32_t kind) {
  static constexpr const char* kTypes[] = {"BITMAP", "ICON", "CURSOR"};
  // A kind outside 0..2 has no resource type and gives null.
  if (kind < 0 || kind > 2)
    return nullptr;
  const auto bytes = win::loadResource(kTypes[kind], resourceName(id));
  // A resource that is not found gives null instead of a picture.
  return bytes ? win::OleLoadPicture(*bytes) : nullptr;
}

} // namespace

bool c32bppDIB::LoadPicture_File(const std::u16string& FileName, std::int32_t iconCx,
                                 std::int32_t iconCy, bool SaveFormat, std::int32_t iconBitDepth) {
  // The wide functions serve every system this program runs on.
  win::UniqueFile file(OpenFileHandle(FileName, true, true));
  if (!file)
    return false;
  std::int64_t size = 0;
  // An unreadable or too-small file is rejected before any reader is run.
  if (!win::GetFileSizeEx(file.get(), &size) || size < kMinimumSourceBytes)
    return false;
  return LoadPictureCore(file.get(), FileName, nullptr, iconCx, iconCy, 0, 0, SaveFormat,
                         iconBitDepth);
}

bool c32bppDIB::LoadPicture_Stream(const ByteArray& inStream, std::int32_t iconCx,
                                   std::int32_t iconCy, std::int32_t streamStart,
                                   std::int32_t streamLength, bool SaveFormat,
                                   std::int32_t iconBitDepth) {
  // An empty array has no data pointer and fails at once.
  if (!ReadPointer(inStream))
    return false;
  if (streamStart < 0)
    streamStart = 0;
  // A length of 0 means the rest of the array after the start. With 100 bytes and a start of 40,
  // that gives 60. A start past the end gives a negative length, which fails the size check.
  if (streamLength == 0)
    streamLength = std::int32_t(std::int64_t(inStream.size()) - streamStart);
  if (streamLength < kMinimumSourceBytes)
    return false;
  return LoadPictureCore(win::INVALID_HANDLE_VALUE, u"", &inStream, iconCx, iconCy, streamStart,
                         streamLength, SaveFormat, iconBitDepth);
}

bool c32bppDIB::LoadPicture_Resource(const ResourceId& ResIndex, const ResourceSection& ResSection,
                                     const ResourceProvider* VBglobal, std::int32_t iconCx,
                                     std::int32_t iconCy, std::int32_t streamStart,
                                     std::int32_t streamLength, std::int32_t iconBitDepth) {
  try {
    // The caller's provider is used only when it offers resources. Otherwise the program's own
    // resources are read.
    const ResourceProvider* provider = VBglobal && VBglobal->offersResources() ? VBglobal : nullptr;
    // A text section names a custom resource type, read as bytes. A numeric section gives the
    // picture kind.
    if (const auto* type = std::get_if<std::u16string>(&ResSection)) {
      ByteArray bytes;
      if (provider) {
        provider->LoadResData(ResIndex, *type, bytes);
      } else if (auto data = win::loadResource(win::toUtf8(*type), resourceName(ResIndex))) {
        bytes.assign(data->begin(), data->end());
      }
      // The result here is ignored, since success is judged by the handle below. SaveFormat is
      // false, so the resource bytes are not kept.
      LoadPicture_Stream(bytes, iconCx, iconCy, streamStart, streamLength, false, iconBitDepth);
    } else {
      const std::int32_t kind = std::get<std::int32_t>(ResSection);
      LoadPicture_StdPicture(provider ? provider->LoadResPicture(ResIndex, kind)
                                      : ownPictureResource(ResIndex, kind));
    }
    // An exception from the provider or the loaders gives false instead of escaping.
    return handle_ != 0;
  } catch (const std::exception&) {
    return false;
  }
}

bool c32bppDIB::LoadPicture_StdPicture(const win::PicturePtr& Picture) {
  // The old picture is destroyed first, so a failed load leaves the object empty.
  DestroyDIB();
  if (!Picture)
    return false;
  // Icons go to the icon reader and bitmaps to the bitmap reader by handle. Any other picture type
  // is passed whole to the bitmap reader.
  switch (Picture->Type()) {
  case win::PICTYPE_ICON:
    cICOparser().ConvertstdPicTo32bpp(Picture->Handle(), *this);
    break;
  case win::PICTYPE_BITMAP:
    cBMPparser().ConvertstdPicTo32bpp(nullptr, Picture->Handle(), *this, 0);
    break;
  case win::PICTYPE_NONE:
    break;
  default:
    cBMPparser().ConvertstdPicTo32bpp(Picture, 0, *this, 0);
    break;
  }
  return handle_ != 0;
}

bool c32bppDIB::LoadPicture_ByHandle(std::uint32_t Handle) {
  DestroyDIB();
  if (!Handle)
    return false;
  // The handle is classed by its GDI object type.
  switch (win::GetObjectType(Handle)) {
  case win::OBJ_BITMAP:
    return cBMPparser().ConvertstdPicTo32bpp(nullptr, Handle, *this, 0) && handle_ != 0;
  case win::OBJ_METAFILE:
  case win::OBJ_ENHMETAFILE: {
    // The picture object takes ownership of the metafile handle, as declared for
    // PictureFromHandle, and deletes it when released.
    const auto picture = PictureFromHandle(Handle, win::GetObjectType(Handle) == win::OBJ_METAFILE
                                                       ? win::PICTYPE_METAFILE
                                                       : win::PICTYPE_ENHMETAFILE);
    return picture && LoadPicture_StdPicture(picture);
  }
  default: {
    // Anything else may be an icon or a cursor; asking for its information hands over two new
    // bitmaps, which are not needed here.
    win::ICONINFO info;
    if (!win::GetIconInfo(Handle, &info))
      return false;
    win::DeleteObject(info.hbmMask);
    win::DeleteObject(info.hbmColor);
    return cICOparser().ConvertstdPicTo32bpp(Handle, *this) && handle_ != 0;
  }
  }
}

bool c32bppDIB::LoadPicture_ClipBoard() {
  try {
    // Any one of these four clipboard formats is enough to try a load.
    const bool offered = win::IsClipboardFormatAvailable(win::CF_BITMAP) ||
                         win::IsClipboardFormatAvailable(win::CF_DIB) ||
                         win::IsClipboardFormatAvailable(win::CF_ENHMETAFILE) ||
                         win::IsClipboardFormatAvailable(win::CF_METAFILEPICT);
    if (!offered)
      return false;
    return LoadPicture_StdPicture(win::clipboardPicture());
  } catch (const std::exception&) {
    return false;
  }
}

bool c32bppDIB::LoadPicture_FromOrignalFormat(std::int32_t iconCx, std::int32_t iconCy,
                                              std::int32_t iconBitDepth) {
  if (sourceBytes_.empty())
    return false;
  // LoadPictureCore starts by destroying the picture and ends by reassigning sourceBytes_, so the
  // load reads from a separate copy.
  const ByteArray copy = sourceBytes_;
  // SaveFormat is true, so a successful load keeps the bytes again.
  return LoadPicture_Stream(copy, iconCx, iconCy, 0, 0, true, iconBitDepth);
}

bool c32bppDIB::LoadPictureCore(win::HANDLE file, const std::u16string& FileName,
                                const ByteArray* inStream, std::int32_t iconCx, std::int32_t iconCy,
                                std::int32_t streamStart, std::int32_t streamLength,
                                bool SaveFormat, std::int32_t iconBitDepth) {
  DestroyDIB();
  // Negative icon sizes become 0, and a bit depth outside 0..32 becomes 32.
  iconCx = std::max(iconCx, 0);
  iconCy = std::max(iconCy, 0);
  if (iconBitDepth < 0 || iconBitDepth > 32)
    iconBitDepth = 32;
  const bool fromFile = file != win::INVALID_HANDLE_VALUE;
  // A slice that reaches past the array fails here, before any reader looks at it.
  if (!fromFile && (!inStream || streamStart < 0 || streamLength < 0 ||
                    std::int64_t(streamStart) + streamLength > std::int64_t(inStream->size())))
    return false;

  bool taken = false;
  try {
    cPNGparser png;
    // The PNG reader comes first, reading the file handle or the array slice. If it throws, the
    // message is shown and the other readers still get their turn.
    taken = fromFile ? png.LoadFile(file, FileName, *this, gdiToken_)
                     : png.LoadStream(*inStream, *this, streamStart, streamLength, gdiToken_);
  } catch (const std::exception& e) {
    // What the reader could not handle is shown, and loading goes on.
    forms::MsgBox(win::fromUtf8(e.what()), forms::vbOKOnly);
  }

  ByteArray fileBytes;
  const ByteArray* data = inStream;
  if (!taken) {
    // The file is read whole only when the PNG reader did not take it. From then on the other
    // readers see it as an array starting at 0.
    if (fromFile) {
      if (!readWholeFile(file, fileBytes))
        return false;
      data = &fileBytes;
      streamStart = 0;
      streamLength = std::int32_t(fileBytes.size());
    }
    // A reader that takes the data ends the search, picture or not: the handle tells.
    if (!cGIFparser().LoadStream(*data, *this, streamStart, streamLength) &&
        !cICOparser().LoadStream(*data, iconCx, iconCy, this, streamStart, streamLength,
                                 iconBitDepth, gdiToken_))
      cBMPparser().LoadStream(*data, *this, streamStart, streamLength);
  }

  ByteArray reencoded;
  bool fromGdiplus = false;
  // GDI+ is the last resort, used only when no reader produced a picture. It gets the file name
  // and, when bytes are at hand, the whole array instead of just the slice.
  if (!handle_ && isGDIplusEnabled()) {
    cGDIPlus gdiplus;
    const std::span<const std::uint8_t> bytes =
        data ? std::span<const std::uint8_t>(*data) : std::span<const std::uint8_t>();
    // A picture loaded by GDI+ is kept as PNG bytes, and only when SaveFormat asks for it.
    if (gdiplus.LoadImageGDIplus(FileName, bytes, *this, gdiToken_) && SaveFormat)
      fromGdiplus = gdiplus.SaveToPNG(u"", reencoded, *this, gdiToken_);
  }
  if (!handle_)
    return false;
  if (!SaveFormat)
    return true;
  // The source bytes: the PNG made from a GDI+ picture, else all of the array or file.
  if (fromGdiplus)
    sourceBytes_ = std::move(reencoded);
  else if (data)
    sourceBytes_ = *data;
  else if (!readWholeFile(file, sourceBytes_))
    sourceBytes_.clear();
  return true;
}

} // namespace imaging
