/*
 * Exercises pcMemDC through GDI. makePicture builds an OLE bitmap picture whose colours encode
 * each pixel's coordinates, and contentAt copies the whole buffer into a Canvas so one pixel can
 * be read back. The tests check that Width or Height makes a new buffer only when that side grows,
 * and that CreateFromPicture copies into a buffer at least as large as the picture. They also
 * cover how Draw and StretchDraw treat a zero size, and check that a keyed Draw skips exactly the
 * magenta key.
 */
#include "controls/draw/pc_mem_dc.h"

#include <gtest/gtest.h>

#include "platform/ole/picture.h"
#include "unit/sprites/canvas.h"

using controls::pcMemDC;
using sprites_test::Bgra;
using sprites_test::Canvas;

namespace {

// A bitmap picture whose pixel (x, y) is (x, y, 7, 255), with chosen pixels overridden.
win::PicturePtr makePicture(int w, int h, void (*tweak)(Canvas&) = nullptr) {
  // The section released from this Canvas goes to the picture with its own flag set, so the Canvas
  // destructor does not touch it.
  Canvas c(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      c.set(x, y, {uint8_t(x), uint8_t(y), 7, 255});
  if (tweak)
    tweak(c);
  win::PICTDESC desc;
  desc.picType = win::PICTYPE_BITMAP;
  desc.handle = c.releaseBitmap();
  return win::OleCreatePictureIndirect(desc, true);
}

Bgra contentAt(const pcMemDC& m, int x, int y) {
  // The zero fill makes unwritten pixels read as all zero. The canvas matches the buffer size, so
  // the blit copies it one to one.
  Canvas c(m.Width(), m.Height(), {0, 0, 0, 0});
  win::BitBlt(c.dc(), 0, 0, m.Width(), m.Height(), m.hdc(), 0, 0, win::SRCCOPY);
  return c.at(x, y);
}

TEST(pcMemDC, GrowsOneSideAtATimeAndOnlyGrows) {
  pcMemDC m;
  EXPECT_EQ(m.hdc(), 0u);
  m.Width(10);
  EXPECT_EQ(m.Width(), 10);
  // Each setter changes only its own side.
  EXPECT_EQ(m.Height(), 0);
  m.Height(5);
  EXPECT_EQ(m.Width(), 10);
  EXPECT_EQ(m.Height(), 5);
  ASSERT_NE(m.hdc(), 0u);

  Canvas paint(10, 5, {1, 2, 3, 255});
  win::BitBlt(m.hdc(), 0, 0, 10, 5, paint.dc(), 0, 0, win::SRCCOPY);
  // A size that is not larger leaves the buffer and its pixels in place.
  m.Width(8);
  m.Height(5);
  EXPECT_EQ(m.Width(), 10);
  EXPECT_EQ(contentAt(m, 9, 4), (Bgra{1, 2, 3, 255})); // kept
  // Growing one side makes a new buffer, so the painted pixel at (9, 4) is gone.
  m.Width(12);
  EXPECT_EQ(m.Width(), 12);
  EXPECT_EQ(m.Height(), 5);
  EXPECT_NE(contentAt(m, 9, 4), (Bgra{1, 2, 3, 255})); // a new, empty buffer
}

TEST(pcMemDC, CreateFromPictureCopiesAndKeepsALargerBuffer) {
  pcMemDC m;
  m.CreateFromPicture(makePicture(4, 3).get());
  ASSERT_EQ(m.Width(), 4);
  ASSERT_EQ(m.Height(), 3);
  EXPECT_EQ(contentAt(m, 3, 2), (Bgra{3, 2, 7, 255}));

  pcMemDC big;
  big.Width(8);
  big.Height(8);
  // The existing 8x8 buffer is kept and the 4x3 picture lands at its origin, so (1, 1) reads {1,
  // 1, 7}.
  big.CreateFromPicture(makePicture(4, 3).get());
  EXPECT_EQ(big.Width(), 8);
  EXPECT_EQ(big.Height(), 8);
  EXPECT_EQ(contentAt(big, 1, 1), (Bgra{1, 1, 7, 255}));

  pcMemDC none;
  // A null picture leaves the object with no buffer and no DC.
  none.CreateFromPicture(nullptr);
  EXPECT_EQ(none.Width(), 0);
  EXPECT_EQ(none.hdc(), 0u);
  Canvas c(2, 2);
  none.Draw(c.dc()); // no buffer: draws nothing, no fault
  EXPECT_EQ(c.at(0, 0), (Bgra{10, 20, 30, 255}));
}

TEST(pcMemDC, DrawDefaultsAndStretchDrawWithoutDestinationSize) {
  pcMemDC m;
  m.CreateFromPicture(makePicture(4, 3).get());
  Canvas c(8, 8);
  // Source x 1 lands at destination (2, 2), so source x 3 lands at x 4.
  m.Draw(c.dc(), 1, 0, 0, 1, 2, 2); // width 0: the whole buffer width from x 1 on
  EXPECT_EQ(c.at(2, 2), (Bgra{1, 0, 7, 255}));
  EXPECT_EQ(c.at(4, 2), (Bgra{3, 0, 7, 255}));
  EXPECT_EQ(c.at(2, 3), (Bgra{10, 20, 30, 255})); // height 1 only

  Canvas s(8, 8);
  // A zero destination width draws nothing, and the fill stays.
  m.StretchDraw(s.dc(), 0, 0, 0, 8);
  EXPECT_EQ(s.at(0, 0), (Bgra{10, 20, 30, 255}));
  // 4x3 to 8x6 doubles each pixel, so destination (7, 5) comes from source (3, 2).
  m.StretchDraw(s.dc(), 0, 0, 8, 6); // whole buffer doubled
  EXPECT_EQ(s.at(7, 5), (Bgra{3, 2, 7, 255}));
  EXPECT_EQ(s.at(0, 0), (Bgra{0, 0, 7, 255}));
}

TEST(pcMemDC, KeyedCopySkipsExactMagentaOnly) {
  pcMemDC m;
  m.CreateFromPicture(makePicture(3, 1, [](Canvas& c) {
                        c.set(0, 0, {255, 0, 255, 255}); // FF00FF: the key
                        c.set(1, 0, {255, 0, 254, 255}); // FE00FF: drawn
                      }).get());
  Canvas c(3, 1);
  // The exact key {255, 0, 255} leaves the destination fill showing, while {255, 0, 254}, one off
  // in red, is drawn.
  m.Draw(c.dc(), 0, 0, 0, 0, 0, 0, true);
  EXPECT_EQ(c.at(0, 0), (Bgra{10, 20, 30, 255}));
  EXPECT_EQ(c.at(1, 0), (Bgra{255, 0, 254, 255}));
  EXPECT_EQ(c.at(2, 0), (Bgra{2, 0, 7, 255}));
  Canvas plain(3, 1);
  // Without the key flag, the magenta pixel is copied like any other.
  m.Draw(plain.dc());
  EXPECT_EQ(plain.at(0, 0), (Bgra{255, 0, 255, 255}));
}

} // namespace
