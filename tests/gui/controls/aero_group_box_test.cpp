#include "controls_fixture.h"

namespace controlstest {
namespace {

controls::AeroGroupBox& box(SkinForm& f, const char16_t* name) {
  return f.control<controls::AeroGroupBox>(name);
}

TEST_F(ControlsTest, RoundedGroupBoxDrawsAnEtchedFrameWithACaptionPatch) {
  const win::HWND h = box(form(), u"Group1").hWnd();
  const win::RECT r = win::GetClientRect(h);
  ASSERT_EQ(r.width(), 200);
  // The frame's top row: half the height of "H" down, the etched line with white below it.
  int top = -1;
  for (int y = 0; y < 20 && top < 0; ++y)
    if (pixel(h, 10, y) == win::RGB(213, 223, 229))
      top = y;
  ASSERT_GT(top, 3);
  EXPECT_EQ(pixel(h, 10, top + 1), win::RGB(255, 255, 255));
  EXPECT_EQ(pixel(h, 0, top + 5), win::RGB(213, 223, 229));
  EXPECT_EQ(pixel(h, 1, top + 5), win::RGB(255, 255, 255));
  EXPECT_EQ(pixel(h, 0, top), win::RGB(255, 255, 255)) << "a rounded corner";
  // Centred caption: the frame line is cut under it, kept at both ends.
  int cut = 0;
  for (int x = 0; x < 200; ++x)
    cut += pixel(h, x, top) != win::RGB(213, 223, 229);
  EXPECT_GT(cut, 20);
  EXPECT_EQ(pixel(h, 100 - cut / 2 - 4, top), win::RGB(213, 223, 229));
  EXPECT_NE(pixel(h, 100, top), win::RGB(213, 223, 229));
  // Some caption ink in the patch.
  int ink = 0;
  for (int y = 0; y < 2 * top + 2; ++y)
    for (int x = 70; x < 130; ++x)
      ink += pixel(h, x, y) != win::RGB(255, 255, 255) && pixel(h, x, y) != win::RGB(213, 223, 229);
  EXPECT_GT(ink, 10);
}

TEST_F(ControlsTest, HeaderGroupBoxDrawsUntranslatableColoursBlack) {
  const win::HWND h = box(form(), u"Group2").hWnd();
  const win::RECT r = win::GetClientRect(h);
  const int W = r.width(), H = r.height();
  for (auto [x, y] : {std::pair{0, 0}, {W - 1, 0}, {0, H - 1}, {W - 1, H - 1}, {W / 2, 23}})
    EXPECT_EQ(pixel(h, x, y), 0u) << x << "," << y;
  // The header band runs from HeadColor1 toward black, the body from white toward black.
  EXPECT_EQ(pixel(h, 3, 22), 0u);
  EXPECT_NE(pixel(h, 3, 1), 0u);
  EXPECT_EQ(pixel(h, 3, H - 2), 0u);
  EXPECT_NE(pixel(h, 3, 30), 0u);
  EXPECT_EQ(box(form(), u"Group2").BorderColor(), std::uint32_t(-6579193));
}

TEST_F(ControlsTest, GroupBoxEnabledChangesNothingVisible) {
  auto& g = box(form(), u"Group1");
  const std::vector<std::uint32_t> before = win::windowSurface(g.hWnd())->pixels;
  g.Enabled(false);
  EXPECT_EQ(win::windowSurface(g.hWnd())->pixels, before);
  EXPECT_FALSE(g.Enabled());
}

TEST_F(ControlsTest, GroupBoxShowsItsLookAgainInTheWindowOfAReloadedForm) {
  // A show or paint request skips a painting that would give the same pixels; a form loaded
  // anew makes new windows, whose surfaces hold nothing of the last painting.
  for (const char16_t* name : {u"Group1", u"Group2"}) {
    const std::vector<std::uint32_t> before = win::windowSurface(box(form(), name).hWnd())->pixels;
    form().Unload();
    form().Show();
    win::processEvents();
    EXPECT_EQ(win::windowSurface(box(form(), name).hWnd())->pixels, before) << win::toUtf8(name);
  }
}

} // namespace
} // namespace controlstest
