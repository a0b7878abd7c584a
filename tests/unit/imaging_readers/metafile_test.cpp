// Metafile pictures: Windows metafiles (placeable and plain) and enhanced metafiles through the
// loading chain, from files, byte arrays, handles and the clipboard (pictures in
// metafile_cases.h).
#include "imaging/codecs/bmp_reader.h"
#include "metafile_cases.h"
#include "platform/clipboard/clipboard.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/metafile.h"
#include "readers_support.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {
using namespace readers_test;
using imaging::c32bppDIB;

const auto& kCases = kMetafileCases;

::testing::AssertionResult showsRectangle(const c32bppDIB& dib, const MetafileCase& c) {
  if (dib.ImageType() != c.type || !dib.Alpha())
    return ::testing::AssertionFailure() << "type " << dib.ImageType() << ", alpha " << dib.Alpha();
  return showsMetafileRectangle(
      dib.Width(), dib.Height(), [&](int x, int y) { return pixelAt(dib, x, y); }, c.colour);
}

std::u16string u16(const std::string& s) {
  return std::u16string(s.begin(), s.end());
}

TEST(MetafilePicture, FilesAndStreamsDrawOnlyTheirShapes) {
  for (const MetafileCase& c : kCases) {
    SCOPED_TRACE(c.file);
    c32bppDIB fromFile;
    ASSERT_TRUE(fromFile.LoadPicture_File(u16(dataPath(c.file))));
    EXPECT_TRUE(showsRectangle(fromFile, c));

    // Inside a larger array, as a slice.
    Bytes array(100, 0x55);
    const Bytes data = readData(c.file);
    array.insert(array.end(), data.begin(), data.end());
    array.resize(array.size() + 30, 0x55);
    c32bppDIB fromStream;
    ASSERT_TRUE(fromStream.LoadPicture_Stream(array, 0, 0, 100, std::int32_t(data.size())));
    EXPECT_TRUE(showsRectangle(fromStream, c));
  }
}

TEST(MetafilePicture, HandlesAreWrappedAndReleased) {
  // An enhanced metafile and a Windows metafile's records (no placeable header) as handles.
  const Bytes emf = readData("metafile/picture.emf");
  const Bytes wmf = readData("metafile/plain.wmf");
  const std::uint32_t handles[] = {win::SetEnhMetaFileBits(std::uint32_t(emf.size()), emf.data()),
                                   win::SetMetaFileBitsEx(std::uint32_t(wmf.size()), wmf.data())};
  const MetafileCase* cases[] = {&kCases[2], &kCases[1]};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(cases[i]->file);
    ASSERT_NE(handles[i], 0u);
    c32bppDIB dib;
    ASSERT_TRUE(dib.LoadPicture_ByHandle(handles[i]));
    EXPECT_TRUE(showsRectangle(dib, *cases[i]));
    EXPECT_EQ(win::GetObjectType(handles[i]), 0u); // the picture took the handle and let it go
  }
  // A placeable file is not a metafile's records.
  const Bytes placeable = readData("metafile/placeable.wmf");
  EXPECT_EQ(win::SetMetaFileBitsEx(std::uint32_t(placeable.size()), placeable.data()), 0u);
}

TEST(MetafilePicture, PartsAndSizesFollowTheFrame) {
  // Drawn at twice its size into a DC whose pixels were 255: covered pixels get alpha 0.
  const win::PicturePtr picture = [] {
    const Bytes emf = readData("metafile/picture.emf");
    return win::OleLoadPicture(
        std::string_view(reinterpret_cast<const char*>(emf.data()), emf.size()));
  }();
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->Type(), win::PICTYPE_ENHMETAFILE);
  EXPECT_EQ(picture->Width(), 1270);
  EXPECT_EQ(picture->Height(), 635);
  c32bppDIB dib;
  ASSERT_TRUE(dib.InitializeDIB(96, 48));
  std::memset(dib.BitsPointer(), 255, std::size_t(dib.scanWidth()) * 48);
  const win::HDC dc = dib.LoadDIBinDC(true);
  ASSERT_TRUE(picture->Render(dc, 0, 0, 96, 48, 0, 635, 1270, -635));
  // Only the right half of the frame, into the left half of the image.
  ASSERT_TRUE(picture->Render(dc, 0, 0, 48, 48, 635, 635, 635, -635));
  dib.LoadDIBinDC(false);
  EXPECT_EQ(pixelAt(dib, 2, 2), 0xFFFFFFFFu);   // untouched
  EXPECT_EQ(pixelAt(dib, 50, 24), 0x0000FF00u); // drawn by the whole picture
  EXPECT_EQ(pixelAt(dib, 95, 47), 0xFFFFFFFFu);
  EXPECT_EQ(pixelAt(dib, 10, 24), 0x0000FF00u); // the right half's shape reaches 0..23
  EXPECT_EQ(pixelAt(dib, 40, 40), 0xFFFFFFFFu);
}

// A metafile that cannot be drawn (its renderer module missing) is no picture on any path: the
// load fails and the image is left empty, never holding a transparent picture of nothing.
TEST(MetafilePicture, WithoutTheRendererNothingLoads) {
  win::setMetafileRendererPresentForTests(false);
  for (const MetafileCase& c : kCases) {
    SCOPED_TRACE(c.file);
    const Bytes data = readData(c.file);
    c32bppDIB dib;
    ASSERT_TRUE(dib.LoadPicture_File(u16(dataPath("bmp/rgb24.bmp"))));
    EXPECT_FALSE(dib.LoadPicture_File(u16(dataPath(c.file))));
    EXPECT_EQ(dib.Handle(), 0u);
    EXPECT_EQ(dib.ImageType(), -1);
    EXPECT_FALSE(dib.LoadPicture_Stream(data));
    EXPECT_EQ(dib.Handle(), 0u);
    c32bppDIB converted;
    EXPECT_FALSE(imaging::cBMPparser().LoadStream(data, converted, 0, std::int32_t(data.size())));
    EXPECT_EQ(converted.Handle(), 0u);

    // The picture object itself reports the failed drawing and leaves the pixels as they were.
    const win::PicturePtr picture = win::OleLoadPicture(
        std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
    ASSERT_TRUE(picture);
    EXPECT_FALSE(dib.LoadPicture_StdPicture(picture));
    EXPECT_EQ(dib.Handle(), 0u);
    ASSERT_TRUE(dib.InitializeDIB(48, 24));
    std::memset(dib.BitsPointer(), 0x5A, std::size_t(dib.scanWidth()) * 24);
    const win::HDC dc = dib.LoadDIBinDC(true);
    EXPECT_FALSE(picture->Render(dc, 0, 0, 48, 24, 0, picture->Height(), picture->Width(),
                                 -picture->Height()));
    dib.LoadDIBinDC(false);
    EXPECT_EQ(pixelAt(dib, 20, 10), 0x5A5A5A5Au);
  }
  const Bytes emf = readData("metafile/picture.emf");
  c32bppDIB fromHandle;
  EXPECT_FALSE(fromHandle.LoadPicture_ByHandle(
      win::SetEnhMetaFileBits(std::uint32_t(emf.size()), emf.data())));
  EXPECT_EQ(fromHandle.Handle(), 0u);
  win::setMetafileRendererPresentForTests(true);
  c32bppDIB again;
  ASSERT_TRUE(again.LoadPicture_Stream(emf));
  EXPECT_TRUE(showsRectangle(again, kCases[2]));
}

TEST(MetafilePicture, MalformedDataAreRefused) {
  const Bytes emf = readData("metafile/picture.emf");
  const Bytes wmf = readData("metafile/placeable.wmf");
  auto with = [](Bytes b, std::size_t at, std::initializer_list<std::uint8_t> bytes) {
    std::copy(bytes.begin(), bytes.end(), b.begin() + std::ptrdiff_t(at));
    return b;
  };
  const struct {
    const char* what;
    Bytes data;
  } cases[] = {
      {"emf cut inside a record", Bytes(emf.begin(), emf.end() - 12)},
      {"emf record of size 0", with(emf, 88 + 4, {0, 0, 0, 0})},
      {"emf record past the end", with(emf, 88 + 4, {0, 0, 1, 0})},
      {"emf size past the data", with(emf, 48, {0, 0, 1, 0})},
      {"emf empty frame", with(emf, 32, {0, 0, 0, 0})},
      {"wmf record past the end", with(wmf, 22 + 18, {0xFF, 0xFF, 0, 0})},
      {"wmf record of size 0", with(wmf, 22 + 18, {0, 0, 0, 0})},
      {"wmf no units per inch", with(wmf, 14, {0, 0})},
      {"wmf huge frame", with(wmf, 14, {1, 0})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c32bppDIB dib;
    EXPECT_FALSE(dib.LoadPicture_Stream(c.data));
    EXPECT_EQ(dib.Handle(), 0u);
  }
}

TEST(MetafilePicture, ClipboardMetafileData) {
  const struct {
    const char* mimeType;
    const MetafileCase& picture;
    std::uint16_t format;
  } offers[] = {
      {"image/x-emf", kCases[2], win::CF_ENHMETAFILE},
      {"application/x-openoffice-wmf;windows_formatname=\"Image WMF\"", kCases[0],
       win::CF_METAFILEPICT},
  };
  for (const auto& offer : offers) {
    SCOPED_TRACE(offer.mimeType);
    const Bytes data = readData(offer.picture.file);
    auto mime = std::make_unique<QMimeData>();
    mime->setData(offer.mimeType,
                  QByteArray(reinterpret_cast<const char*>(data.data()), qsizetype(data.size())));
    QGuiApplication::clipboard()->setMimeData(mime.release());
    EXPECT_TRUE(win::IsClipboardFormatAvailable(offer.format));
    c32bppDIB dib;
    ASSERT_TRUE(dib.LoadPicture_ClipBoard());
    EXPECT_TRUE(showsRectangle(dib, offer.picture));
  }
  QGuiApplication::clipboard()->clear();
}

} // namespace
