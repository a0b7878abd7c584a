/*
 * Offers three image encoders, BMP, JPEG and PNG, as GDI+ codec descriptions, and saves images
 * through Qt's QImageWriter. Each entry is built once and pairs a description with a Qt format
 * name; encoderFor finds an entry by its CLSID. Both save calls decode the image first, then hand
 * the encoder the picture as oriented, converted for that format. Callers ask
 * GdipGetImageEncodersSize for the count and size, then pass those to GdipGetImageEncoders.
 */
#include "platform/gdiplus/gdiplus.h"
#include "platform/kernel/files.h"
#include "platform/qt/gdiplus_objects.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>

namespace win {
using namespace gdiplus_detail;
namespace {

struct Encoder {
  ImageCodecInfo info;
  const char* qtFormat;
};

// The first two Data4 bytes come from d4hi; the other six are the same for every identifier made
// here.
CLSID guid(std::uint32_t d1, std::uint16_t d2, std::uint16_t d3, std::uint16_t d4hi) {
  CLSID c;
  c.Data1 = d1;
  c.Data2 = d2;
  c.Data3 = d3;
  const std::uint8_t tail[8] = {
      std::uint8_t(d4hi >> 8), std::uint8_t(d4hi), 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E};
  std::copy(std::begin(tail), std::end(tail), c.Data4);
  return c;
}

// Built on first use; a function-local static is initialised once even with several threads.
const std::vector<Encoder>& encoders() {
  static const std::vector<Encoder> list = [] {
    auto make = [](std::uint32_t id, std::uint32_t format, std::u16string name, std::u16string ext,
                   std::u16string mime, const char* qt) {
      Encoder e;
      // The id tells the entries apart; codec and format identifiers differ in their other fields.
      e.info.Clsid = guid(id, 0x1A04, 0x11D3, 0x9A73);
      e.info.FormatID = guid(format, 0x0728, 0x11D3, 0x9D7B);
      e.info.CodecName = u"Built-in " + name + u" Codec";
      e.info.FormatDescription = name;
      e.info.FilenameExtension = ext;
      e.info.MimeType = mime;
      e.info.Flags = 0x10007; // encoder, decoder, supports bitmaps, built in
      e.qtFormat = qt;
      return e;
    };
    return std::vector<Encoder>{
        make(0x557CF400, 0xB96B3CAB, u"BMP", u"*.BMP;*.DIB;*.RLE", u"image/bmp", "bmp"),
        make(0x557CF401, 0xB96B3CAE, u"JPEG", u"*.JPG;*.JPEG;*.JPE;*.JFIF", u"image/jpeg", "jpeg"),
        make(0x557CF406, 0xB96B3CAF, u"PNG", u"*.PNG", u"image/png", "png"),
    };
  }();
  return list;
}

// A null or unknown CLSID gives nullptr, which the save calls turn into InvalidParameter.
const Encoder* encoderFor(const CLSID* clsid) {
  if (!clsid)
    return nullptr;
  for (const Encoder& e : encoders())
    if (e.info.Clsid == *clsid)
      return &e;
  return nullptr;
}

// The picture as the encoder gets it: straight alpha for PNG, opaque for the others.
QImage forEncoder(ImageObject& image, const Encoder& e) {
  const QImage seen = image.oriented();
  // PNG keeps alpha as straight ARGB32; BMP and JPEG get RGB32, so their alpha is dropped.
  return std::string_view(e.qtFormat) == "png" ? seen.convertToFormat(QImage::Format_ARGB32)
                                               : seen.convertToFormat(QImage::Format_RGB32);
}

} // namespace

GpStatus GdipGetImageEncodersSize(std::uint32_t* count, std::uint32_t* size) {
  if (!count || !size)
    return InvalidParameter;
  if (!running())
    return GdiplusNotInitialized;
  *count = std::uint32_t(encoders().size());
  *size = std::uint32_t(encoders().size() * sizeof(ImageCodecInfo));
  return Ok;
}

GpStatus GdipGetImageEncoders(std::uint32_t count, std::uint32_t size, ImageCodecInfo* out) {
  if (!out)
    return InvalidParameter;
  if (!running())
    return GdiplusNotInitialized;
  // The count must equal the number of entries exactly, and the size must cover that many records:
  // with three entries, count 3 is needed.
  if (count != encoders().size() || size < count * sizeof(ImageCodecInfo))
    return InsufficientBuffer;
  for (std::uint32_t i = 0; i < count; ++i)
    out[i] = encoders()[i].info;
  return Ok;
}

GpStatus GdipSaveImageToFile(GpImage h, std::u16string_view file, const CLSID* clsid, const void*) {
  auto image = images().find(h);
  const Encoder* e = encoderFor(clsid);
  // Arguments are checked before the running state, so a bad handle gives InvalidParameter even
  // before start-up.
  if (!image || !e || file.empty())
    return InvalidParameter;
  if (!running())
    return GdiplusNotInitialized;
  if (!image->decode())
    return GenericError;
  QImageWriter writer(QString::fromStdString(localPath(file)), e->qtFormat);
  if (!writer.write(forEncoder(*image, *e)))
    return writer.error() == QImageWriter::DeviceError ? AccessDenied : GenericError;
  return Ok;
}

GpStatus GdipSaveImageToStream(GpImage h, MemoryStream* stream, const CLSID* clsid, const void*) {
  auto image = images().find(h);
  const Encoder* e = encoderFor(clsid);
  if (!image || !e || !stream)
    return InvalidParameter;
  if (!running())
    return GdiplusNotInitialized;
  if (!image->decode())
    return GenericError;
  // The encode goes into memory first, so a failed write adds nothing to the stream.
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, e->qtFormat);
  if (!writer.write(forEncoder(*image, *e)))
    return GenericError;
  stream->Write(bytes.constData(), std::size_t(bytes.size()));
  return Ok;
}

} // namespace win
