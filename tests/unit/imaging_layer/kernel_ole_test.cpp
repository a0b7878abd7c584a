// The layer's kernel (handle tables, files, libraries, version), OLE (colours, pictures, data
// objects), file-list blocks and the GDI+ stand-in's colour matrix.
#include "platform/clipboard/drop_files.h"
#include "platform/codepage/codepage.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_raii.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/gdiplus/gdiplus_raii.h"
#include "platform/kernel/files.h"
#include "platform/kernel/handle_table.h"
#include "platform/kernel/last_error.h"
#include "platform/kernel/library.h"
#include "platform/kernel/version.h"
#include "platform/ole/color.h"
#include "platform/ole/data_object.h"
#include "platform/ole/picture.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/fifo_watchdog.h"

#include <cstring>
#include <filesystem>
#include <set>
#include <thread>
#include <vector>

namespace {
using namespace win;

TEST(KernelFiles, CreateReadSeekAndDelete) {
  const std::string dir = ::testing::TempDir();
  // The Cyrillic name checks that UTF-16 names reach the file system intact.
  const std::u16string name = std::u16string(dir.begin(), dir.end()) + u"файл.bin";
  // Compared after the scope to show that UniqueFile closed the handle.
  const std::size_t open = openFileCount();
  {
    UniqueFile f(
        CreateFileW(name, GENERIC_READ | GENERIC_WRITE, 0, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL));
    ASSERT_TRUE(f);
    std::uint32_t done = 0;
    ASSERT_TRUE(WriteFile(f.get(), "abcdef", 6, &done));
    EXPECT_EQ(done, 6u);
    EXPECT_EQ(GetFileSize(f.get(), nullptr), 6u);
    // After seeking to 2, a read of 8 returns only the 4 remaining bytes. buf starts zeroed, so
    // "cdef" is terminated for EXPECT_STREQ.
    EXPECT_EQ(SetFilePointer(f.get(), 2, nullptr, FILE_BEGIN), 2u);
    char buf[8] = {};
    ASSERT_TRUE(ReadFile(f.get(), buf, 8, &done));
    EXPECT_EQ(done, 4u);
    EXPECT_STREQ(buf, "cdef");
  }
  EXPECT_EQ(openFileCount(), open);
  ASSERT_TRUE(SetFileAttributesW(name, FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(GetFileAttributesW(name) & FILE_ATTRIBUTE_READONLY, FILE_ATTRIBUTE_READONLY);
  EXPECT_FALSE(DeleteFileW(name)); // read-only files are not deleted
  // Clearing the read-only attribute is what lets the delete below succeed.
  ASSERT_TRUE(SetFileAttributesW(name, FILE_ATTRIBUTE_NORMAL));
  EXPECT_TRUE(DeleteFileW(name));
  // Opening the deleted file fails and records ERROR_FILE_NOT_FOUND as the thread's last error.
  EXPECT_EQ(CreateFileW(name, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, 0),
            INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  // A value the table never handed out is refused.
  EXPECT_FALSE(CloseHandle(12345));
  // localPath turns backslash separators into forward slashes.
  EXPECT_EQ(localPath(u"a\\b\\c.txt"), "a/b/c.txt");
}

// A FIFO or a device given as a file is refused at once, whatever the access: the open neither
// waits for the other end nor hands out a handle.
TEST(KernelFiles, OnlyRegularFilesOpenAndNothingWaits) {
  // The process id in the directory name keeps concurrent runs from sharing a FIFO.
  const std::filesystem::path dir =
      std::filesystem::path(::testing::TempDir()) / ("fifo-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string fifo = (dir / "pipe.png").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // The symlink case checks that a link to a FIFO is refused like the FIFO itself.
  std::filesystem::create_symlink(fifo, dir / "link.png");
  const std::size_t open = openFileCount();
  const struct {
    std::string name;
    std::uint32_t access, disposition;
  } cases[] = {
      {fifo, GENERIC_READ, OPEN_EXISTING},
      {fifo, GENERIC_WRITE, OPEN_EXISTING},
      {fifo, GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS},
      {(dir / "link.png").string(), GENERIC_READ, OPEN_EXISTING},
      {"/dev/zero", GENERIC_READ, OPEN_EXISTING},
      {"/dev/null", GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS},
      {dir.string(), GENERIC_READ, OPEN_EXISTING},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name + " " + std::to_string(c.access) + " " + std::to_string(c.disposition));
    HANDLE h = 0;
    std::uint32_t error = 0; // the last error is the opening thread's own
    // The open and its GetLastError run inside returnsWithoutWaiting, which must report true for
    // every case.
    ASSERT_TRUE(returnsWithoutWaiting(fifo, [&] {
      h = CreateFileW(fromUtf8(c.name), c.access, 0, c.disposition, FILE_ATTRIBUTE_NORMAL);
      error = GetLastError();
    }));
    EXPECT_EQ(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(error, ERROR_ACCESS_DENIED);
    // Any handle wrongly handed out is closed, so it fails only the checks above and not the
    // open-file count.
    if (h != INVALID_HANDLE_VALUE)
      CloseHandle(h);
  }
  EXPECT_EQ(openFileCount(), open);
  // The CREATE_ALWAYS case must not have replaced the FIFO with a regular file.
  EXPECT_TRUE(std::filesystem::is_fifo(fifo)) << "left as it was";
  std::filesystem::remove_all(dir);
}

// Removed handles stay unknown while their entries' room is taken again, and threads that add,
// look up and remove at once each find their own objects.
TEST(KernelHandles, RemovedHandlesStayUnknownAndThreadsShareATable) {
  HandleTable<int> table(0x100);
  std::set<std::uint32_t> removed;
  // Three rounds make later inserts reuse the room freed by earlier removals. removed keeps every
  // handle ever removed, and no new handle may equal any of them.
  for (int round = 0; round < 3; ++round) {
    std::vector<std::uint32_t> held;
    for (int i = 0; i < 20; ++i)
      held.push_back(table.insert(std::make_shared<int>(i)));
    for (int i = 0; i < 20; ++i) {
      ASSERT_NE(held[std::size_t(i)], 0u);
      EXPECT_FALSE(removed.count(held[std::size_t(i)]));
      EXPECT_EQ(*table.find(held[std::size_t(i)]), i);
    }
    for (std::uint32_t h : held) {
      // remove hands back the object once; a second remove of the same handle gives nullptr.
      EXPECT_NE(table.remove(h), nullptr);
      EXPECT_EQ(table.remove(h), nullptr);
      removed.insert(h);
    }
    for (std::uint32_t h : removed)
      EXPECT_EQ(table.find(h), nullptr);
  }
  EXPECT_EQ(table.size(), 0u);

  std::vector<std::thread> threads;
  std::vector<int> wrong(4, 0);
  // Four threads each insert, find and remove their own values. t × 100000 + i is distinct across
  // threads because i stays below 5000. Each thread writes only its own element of wrong, so the
  // vector needs no lock. gone != found compares the shared pointers, not just their values.
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&table, &wrong, t] {
      for (int i = 0; i < 5000; ++i) {
        const int value = t * 100000 + i;
        const std::uint32_t h = table.insert(std::make_shared<int>(value));
        const auto found = table.find(h);
        const auto gone = table.remove(h);
        wrong[std::size_t(t)] += !found || *found != value || gone != found;
      }
    });
  for (std::thread& thread : threads)
    thread.join();
  EXPECT_EQ(wrong, std::vector<int>(4, 0));
  EXPECT_EQ(table.size(), 0u);
}

TEST(KernelLibraries, MappedNamesAndBuiltInModules) {
  // The DLL name is looked up case-insensitively-named as given and must export crc32; a second
  // FreeLibrary on the same module returns false.
  const HMODULE z = LoadLibraryA("ZLIB1.DLL");
  ASSERT_NE(z, 0u);
  EXPECT_NE(GetProcAddress(z, "crc32"), nullptr);
  EXPECT_EQ(GetProcAddress(z, "no_such"), nullptr);
  EXPECT_TRUE(FreeLibrary(z));
  EXPECT_FALSE(FreeLibrary(z));
  const HMODULE g = LoadLibraryA("gdiplus.dll");
  ASSERT_NE(g, 0u);
  // gdiplus.dll resolves to this program's own GdiplusStartup.
  EXPECT_EQ(GetProcAddress(g, "GdiplusStartup"), reinterpret_cast<void*>(&GdiplusStartup));
  FreeLibrary(g);
  // While GDI+ is marked absent, its load fails. It is restored at once so later tests find it.
  setGdiplusPresentForTests(false);
  EXPECT_EQ(LoadLibraryA("gdiplus.dll"), 0u);
  setGdiplusPresentForTests(true);
  EXPECT_EQ(LoadLibraryA("nothing-like-this.dll"), 0u);
}

TEST(KernelVersion, ReportsNtAndAcceptsBothRecordSizes) {
  OSVERSIONINFOEXA v;
  // Both record sizes are accepted and any other size, such as 100, is refused.
  v.dwOSVersionInfoSize = kOsVersionInfoExSize;
  ASSERT_TRUE(GetVersionExA(&v));
  EXPECT_EQ(v.dwPlatformId, VER_PLATFORM_WIN32_NT);
  EXPECT_GT(v.dwMajorVersion, 4u);
  v.dwOSVersionInfoSize = kOsVersionInfoSize;
  EXPECT_TRUE(GetVersionExA(&v));
  v.dwOSVersionInfoSize = 100;
  EXPECT_FALSE(GetVersionExA(&v));
  // Under this override the extended size is refused while the plain size still works and reports
  // minor version 10. nullopt restores the real values.
  overrideVersionForTests(VersionForTests{1, 4, 10, 0, true});
  v.dwOSVersionInfoSize = kOsVersionInfoExSize;
  EXPECT_FALSE(GetVersionExA(&v));
  v.dwOSVersionInfoSize = kOsVersionInfoSize;
  ASSERT_TRUE(GetVersionExA(&v));
  EXPECT_EQ(v.dwMinorVersion, 10u);
  overrideVersionForTests(std::nullopt);
  // Two tick counts read in order never go backwards.
  const std::uint32_t t = GetTickCount();
  EXPECT_LE(t, GetTickCount());
}

TEST(Ole, ColourTranslation) {
  COLORREF c = 1;
  // The high bit selects a system colour: index 5, white, the same as GetSysColor(5). Index 31
  // (0x8000001F) and a high byte of 0x05 are both refused with E_INVALIDARG.
  EXPECT_EQ(OleTranslateColor(0x80000005u, 0, &c), S_OK);
  EXPECT_EQ(c, RGB(255, 255, 255));
  EXPECT_EQ(OleTranslateColor(0x00332211u, 0, &c), S_OK);
  EXPECT_EQ(c, 0x00332211u);
  EXPECT_EQ(OleTranslateColor(0x8000001Fu, 0, &c), E_INVALIDARG);
  EXPECT_EQ(OleTranslateColor(0x05000000u, 0, &c), E_INVALIDARG);
}

TEST(Ole, PicturesFromBytesOwnTheirBitmap) {
  QImage image(5, 4, QImage::Format_RGB32);
  image.fill(qRgb(1, 2, 3));
  QByteArray bmp, png;
  QBuffer b1(&bmp), b2(&png);
  b1.open(QIODevice::WriteOnly);
  b2.open(QIODevice::WriteOnly);
  image.save(&b1, "bmp");
  image.save(&b2, "png");
  // The BMP picture must add exactly one GDI object, its DIB section (bmBits not null), and
  // release it when p leaves the scope. Its width is reported in HIMETRIC.
  const std::size_t objects = gdiObjectCount();
  {
    PicturePtr p = OleLoadPicture(std::string_view(bmp.constData(), std::size_t(bmp.size())));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->Type(), PICTYPE_BITMAP);
    EXPECT_EQ(p->Width(), pixelsToHimetric(5));
    BITMAP bm;
    ASSERT_TRUE(GetObject(p->Handle(), &bm));
    EXPECT_EQ(bm.bmWidth, 5);
    EXPECT_NE(bm.bmBits, nullptr);
    EXPECT_EQ(gdiObjectCount(), objects + 1);
    // The platform's loader does not read PNG.
    EXPECT_FALSE(OleLoadPicture(std::string_view(png.constData(), std::size_t(png.size()))));
    EXPECT_FALSE(OleLoadPicture("not a picture"));
  }
  EXPECT_EQ(gdiObjectCount(), objects);
}

TEST(DropFiles, BlocksAreReadWithinTheirBounds) {
  // Cutting 5 bytes off the end still yields the first name whole and the second as far as whole
  // characters reach; a block of only 10 bytes yields no names.
  auto block = makeDropFiles({u"a", u"bc"});
  EXPECT_EQ(dropFileNames(block.data(), block.size()), (std::vector<std::u16string>{u"a", u"bc"}));
  // Cut inside the second name: the part that is there.
  EXPECT_EQ(dropFileNames(block.data(), block.size() - 5),
            (std::vector<std::u16string>{u"a", u"b"}));
  EXPECT_TRUE(dropFileNames(block.data(), 10).empty());
  // false builds the names as 8-bit text, which is read back to UTF-16 through the code page.
  auto ansi = makeDropFiles({u"Файл"}, false);
  EXPECT_EQ(dropFileNames(ansi.data(), ansi.size()), std::vector<std::u16string>{u"Файл"});
  // The first field is the offset of the name list; an offset far past the block's end gives no
  // names instead of a read outside the block.
  std::uint32_t bad = 0xFFFFFFF0u;
  std::memcpy(block.data(), &bad, 4);
  EXPECT_TRUE(dropFileNames(block.data(), block.size()).empty());
}

TEST(DataObject, GetDataCopiesIntoAMemoryBlock) {
  DataObject d;
  d.setData(CF_HDROP, {1, 2, 3});
  FORMATETC f;
  f.cfFormat = CF_HDROP;
  STGMEDIUM m;
  // GetData copies the stored bytes into a new global block of exactly their size.
  // ReleaseStgMedium frees it and zeroes hGlobal. A format never set gives DV_E_FORMATETC.
  ASSERT_EQ(d.GetData(f, &m), S_OK);
  EXPECT_EQ(GlobalSize(m.hGlobal), 3u);
  EXPECT_EQ(GlobalLock(m.hGlobal)[2], 3);
  GlobalUnlock(m.hGlobal);
  ReleaseStgMedium(&m);
  EXPECT_EQ(m.hGlobal, 0u);
  f.cfFormat = CF_TEXT;
  EXPECT_EQ(d.GetData(f, &m), DV_E_FORMATETC);
}

TEST(GdiplusStandIn, ColourMatrixWorksOnStraightColour) {
  GdiplusSession session;
  ASSERT_TRUE(session);
  // Source: one premultiplied pixel, red 100 at alpha 128 (straight red 199).
  std::uint32_t src = 0x80640000u;
  GdipImagePtr image;
  ASSERT_EQ(GdipCreateBitmapFromScan0(1, 1, 4, PixelFormat32bppPARGB,
                                      reinterpret_cast<std::uint8_t*>(&src), image.out()),
            Ok);
  BITMAPINFO info;
  info.bmiHeader.biWidth = 1;
  info.bmiHeader.biHeight = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  UniqueBitmap target(CreateDIBSection(0, &info, DIB_RGB_COLORS, &bits));
  UniqueDC dc(CreateCompatibleDC(0));
  SelectionGuard select(dc.get(), target.get());
  GdipGraphicsPtr g;
  ASSERT_EQ(GdipCreateFromHDC(dc.get(), g.out()), Ok);
  GdipAttributesPtr attributes;
  ASSERT_EQ(GdipCreateImageAttributes(attributes.out()), Ok);
  // The matrix works on straight colour: red 100 at alpha 128 becomes 100 × 255 / 128 ≈ 199, which
  // row 0 moves to blue. Row 4 adds 0.5 × 255 = 127.5 → 128 green. Premultiplying gives 128 × 128
  // / 255 ≈ 64 and 199 × 128 / 255 ≈ 100.
  ColorMatrix m; // red to blue, alpha kept, half of full green added
  m.m[0][2] = 1;
  m.m[3][3] = 1;
  m.m[4][1] = 0.5f;
  m.m[4][4] = 1;
  ASSERT_EQ(GdipSetImageAttributesColorMatrix(attributes.get(), ColorAdjustTypeBitmap, true, &m,
                                              nullptr, 0),
            Ok);
  ASSERT_EQ(GdipDrawImageRectRectI(g.get(), image.get(), 0, 0, 1, 1, 0, 0, 1, 1, UnitPixel,
                                   attributes.get()),
            Ok);
  std::uint32_t out;
  std::memcpy(&out, bits, 4);
  // Straight (0, 128, 199) at alpha 128, premultiplied with rounding: (0, 64, 100).
  EXPECT_EQ(out, 0x80004064u);
  EXPECT_EQ(src, 0x80640000u) << "the source pixels are never changed";
}

TEST(GdiplusStandIn, CallsNeedAStartedToken) {
  // Without a started session, calls return GdiplusNotInitialized, and a startup asking for
  // version 2 is refused.
  GpImage image = 0;
  std::uint8_t px[4] = {};
  EXPECT_EQ(GdipCreateBitmapFromScan0(1, 1, 4, PixelFormat32bppPARGB, px, &image),
            GdiplusNotInitialized);
  std::uintptr_t token = 0;
  GdiplusStartupInput input;
  input.GdiplusVersion = 2;
  EXPECT_EQ(GdiplusStartup(&token, &input, nullptr), UnsupportedGdiplusVersion);
}

} // namespace
