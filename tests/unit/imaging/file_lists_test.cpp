// File lists from a drop's data object and from the clipboard.
#include "imaging/dib/c32bpp_dib.h"
#include "platform/clipboard/clipboard.h"
#include "platform/ole/data_object.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {
using imaging::c32bppDIB;

TEST(FileLists, DroppedNamesComeFromTheWideList) {
  auto platform = std::make_shared<win::DataObject>();
  // The data object holds the real names; drop.Files holds a copy with ? in place of the Cyrillic
  // letters, and GetDroppedFileNames replaces it.
  platform->setData(win::CF_HDROP, win::makeDropFiles({u"/tmp/Отчёт.png", u"/tmp/b.gif"}));
  win::DropData drop(platform);
  drop.Files = {u"/tmp/?????.png", u"/tmp/b.gif"};
  c32bppDIB dib;
  EXPECT_TRUE(dib.GetDroppedFileNames(&drop));
  EXPECT_EQ(drop.Files, (std::vector<std::u16string>{u"/tmp/Отчёт.png", u"/tmp/b.gif"}));

  // An ANSI list leaves the runtime's names as they are.
  auto ansi = std::make_shared<win::DataObject>();
  // The false argument builds an ANSI block, so Files keeps its own entry rather than a.png.
  ansi->setData(win::CF_HDROP, win::makeDropFiles({u"a.png"}, false));
  win::DropData other(ansi);
  other.Files = {u"kept"};
  EXPECT_TRUE(dib.GetDroppedFileNames(&other));
  EXPECT_EQ(other.Files, std::vector<std::u16string>{u"kept"});

  // A block that claims names beyond its end gives only what it holds.
  auto broken = std::make_shared<win::DataObject>();
  std::vector<std::uint8_t> block = win::makeDropFiles({u"x"});
  // With the offset pointing past the block, no names are read and the old list is cleared, yet
  // the call still returns true.
  block[0] = 200; // names offset past the end
  broken->setData(win::CF_HDROP, block);
  win::DropData b(broken);
  b.Files = {u"one", u"two"};
  EXPECT_TRUE(dib.GetDroppedFileNames(&b));
  EXPECT_TRUE(b.Files.empty());

  // Null drop data, or a data object with no CF_HDROP block, gives false.
  EXPECT_FALSE(dib.GetDroppedFileNames(nullptr));
  win::DropData none(std::make_shared<win::DataObject>());
  EXPECT_FALSE(dib.GetDroppedFileNames(&none));
}

TEST(FileLists, PastedNames) {
  // Emptying the clipboard first means no earlier data are pasted; with no file list the call
  // returns 0 and leaves the list as it was.
  ASSERT_TRUE(win::OpenClipboard(0));
  win::EmptyClipboard();
  win::CloseClipboard();
  c32bppDIB dib;
  std::vector<std::u16string> list = {u"untouched"};
  EXPECT_EQ(dib.GetPastedFileNames(list), 0);
  EXPECT_EQ(list, std::vector<std::u16string>{u"untouched"});

  const auto bytes = win::makeDropFiles({u"/tmp/один.png", u"/tmp/two.png"});
  // The file list is copied into a movable global block and unlocked before being placed on the
  // clipboard.
  const win::HGLOBAL block = win::GlobalAlloc(win::GMEM_MOVEABLE, bytes.size());
  std::memcpy(win::GlobalLock(block), bytes.data(), bytes.size());
  win::GlobalUnlock(block);
  ASSERT_TRUE(win::OpenClipboard(0));
  ASSERT_TRUE(win::SetClipboardData(win::CF_HDROP, block));
  win::CloseClipboard();
  // The result is the number of names, and the list is replaced rather than appended to.
  EXPECT_EQ(dib.GetPastedFileNames(list), 2);
  EXPECT_EQ(list, (std::vector<std::u16string>{u"/tmp/один.png", u"/tmp/two.png"}));
  EXPECT_FALSE(dib.LoadPicture_ClipBoard()); // files, not a picture
}

} // namespace
