// Layered windows, the system menu and drag by caption on Qt's offscreen platform.
#include "platform/window/application.h"
#include "platform/window/layered_window.h"
#include "platform/window/qt_widget.h"
#include "platform/window/system_menu.h"
#include "platform/window/window.h"
#include "skin_reference.h"

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

QWidget* widgetOf(win::HWND h) {
  return win::widgetOfWindow(h);
}

// A pattern DC that frees itself.
struct PixelDC {
  std::uint32_t dc;
  PixelDC(int w, int h, std::uint32_t (*fill)(int, int))
      : dc(frame_test::makePatternDC(w, h, fill)) {}
  ~PixelDC() { frame_test::freePatternDC(dc); }
};

// Opaque red inside a 2-pixel transparent margin, a half-transparent column at x = 2.
std::uint32_t testPattern(int x, int y) {
  if (x < 2 || y < 2 || x >= 38 || y >= 28)
    return 0;
  if (x == 2)
    return 0x80800000u; // premultiplied half red
  return 0xFFFF0000u;
}

class LayeredWindow : public ::testing::Test {
protected:
  void SetUp() override {
    win::useQt();
    win::CreateParams p;
    p.style = win::WS_CAPTION | win::WS_SYSMENU;
    p.x = 100;
    p.y = 80;
    p.width = 50;
    p.height = 50;
    p.procedure =
        win::makeWindowProc([this](win::HWND h, win::UINT m, win::WPARAM w, win::LPARAM l) {
          messages.push_back({m, w});
          return win::DefWindowProc(h, m, w, l);
        });
    hwnd = win::CreateWindowEx(p);
  }
  void TearDown() override {
    win::menu_seam::setChooser({});
    if (win::IsWindow(hwnd))
      win::DestroyWindow(hwnd);
    win::processEvents();
  }
  win::HWND hwnd = 0;
  std::vector<std::pair<win::UINT, win::WPARAM>> messages;
};

TEST_F(LayeredWindow, ShowsThePushedImageFramelessAndMaskedByAlpha) {
  PixelDC src(64, 64, testPattern);
  const win::SIZE size{40, 30};
  const win::POINT from{0, 0};
  const win::BLENDFUNCTION blend{win::AC_SRC_OVER, 0, 255, win::AC_SRC_ALPHA};
  // Not layered yet: nothing is pushed.
  EXPECT_FALSE(
      win::UpdateLayeredWindow(hwnd, 0, nullptr, &size, src.dc, &from, 0, &blend, win::ULW_ALPHA));

  win::SetWindowLong(hwnd, win::GWL_EXSTYLE,
                     win::GetWindowLong(hwnd, win::GWL_EXSTYLE) | std::int32_t(win::WS_EX_LAYERED));
  const auto oldStyle =
      win::SetWindowLong(hwnd, win::GWL_STYLE,
                         win::GetWindowLong(hwnd, win::GWL_STYLE) & ~std::int32_t(win::WS_CAPTION));
  EXPECT_TRUE(std::uint32_t(oldStyle) & win::WS_CAPTION);
  EXPECT_FALSE(win::GetWindowStyle(hwnd) & win::WS_CAPTION);
  EXPECT_TRUE(widgetOf(hwnd)->windowFlags().testFlag(Qt::FramelessWindowHint));
  EXPECT_TRUE(widgetOf(hwnd)->testAttribute(Qt::WA_TranslucentBackground));

  ASSERT_TRUE(
      win::UpdateLayeredWindow(hwnd, 0, nullptr, &size, src.dc, &from, 0, &blend, win::ULW_ALPHA));
  // The window takes the layer's size; its place stays.
  EXPECT_EQ(win::GetWindowRect(hwnd), (win::RECT{100, 80, 140, 110}));
  const win::LayerImage* im = win::layeredWindowImage(hwnd);
  ASSERT_NE(im, nullptr);
  EXPECT_EQ(im->width, 40);
  EXPECT_EQ(im->height, 30);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x)
      ASSERT_EQ(im->pixel(x, y), testPattern(x, y)) << x << "," << y;

  // No compositor offscreen: the window is cut to its opaque half.
  win::ShowWindow(hwnd, win::SW_SHOW);
  win::processEvents();
  const QRegion mask = widgetOf(hwnd)->mask();
  EXPECT_TRUE(mask.contains(QPoint(3, 2)));
  EXPECT_TRUE(mask.contains(QPoint(2, 10))); // alpha 128 counts
  EXPECT_FALSE(mask.contains(QPoint(1, 10)));
  EXPECT_FALSE(mask.contains(QPoint(39, 29)));

  // What the widget shows is the image, whatever it and its children paint below.
  const QImage shot =
      widgetOf(hwnd)->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
  EXPECT_EQ(shot.pixel(10, 10), 0xFFFF0000u);

  // A second push, smaller and from elsewhere in the source, replaces the whole image.
  const win::SIZE smaller{20, 10};
  const win::POINT offset{5, 3};
  ASSERT_TRUE(win::UpdateLayeredWindow(hwnd, 0, nullptr, &smaller, src.dc, &offset, 0, &blend,
                                       win::ULW_ALPHA));
  im = win::layeredWindowImage(hwnd);
  ASSERT_NE(im, nullptr);
  EXPECT_EQ(im->width, 20);
  EXPECT_EQ(im->height, 10);
  EXPECT_EQ(im->pixels.size(), 200u);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x)
      ASSERT_EQ(im->pixel(x, y), testPattern(x + 5, y + 3)) << x << "," << y;
}

TEST_F(LayeredWindow, SourcePointConstantAlphaAndClippingToTheSource) {
  win::SetWindowLong(hwnd, win::GWL_EXSTYLE, std::int32_t(win::WS_EX_LAYERED));
  PixelDC src(40, 30, testPattern);
  const win::SIZE size{20, 20};
  const win::POINT from{30, 20}; // runs past the source's right and bottom edges
  const win::BLENDFUNCTION half{win::AC_SRC_OVER, 0, 128, win::AC_SRC_ALPHA};
  ASSERT_TRUE(
      win::UpdateLayeredWindow(hwnd, 0, nullptr, &size, src.dc, &from, 0, &half, win::ULW_ALPHA));
  const win::LayerImage* im = win::layeredWindowImage(hwnd);
  ASSERT_NE(im, nullptr);
  EXPECT_EQ(im->pixel(0, 0), 0x80800000u); // 0xFF scaled by 128/255, rounded
  EXPECT_EQ(im->pixel(8, 8), 0u);          // beyond the pattern
  EXPECT_EQ(im->pixel(15, 15), 0u);        // beyond the source
  const win::SIZE empty{0, 10};
  EXPECT_FALSE(
      win::UpdateLayeredWindow(hwnd, 0, nullptr, &empty, src.dc, &from, 0, &half, win::ULW_ALPHA));
}

TEST_F(LayeredWindow, SystemMenuSendsTheChoiceAndCarriesItOut) {
  const win::HMENU menu = win::GetSystemMenu(hwnd, false);
  ASSERT_NE(menu, 0u);
  std::vector<win::MenuItem> shown;
  win::POINT at;
  win::menu_seam::setChooser([&](const std::vector<win::MenuItem>& items, win::POINT p) {
    shown = items;
    at = p;
    return win::SC_CLOSE;
  });
  EXPECT_EQ(win::TrackPopupMenu(menu, win::TPM_LEFTBUTTON, 321, 123, 0, hwnd, nullptr), 1);
  EXPECT_EQ(at, (win::POINT{321, 123}));
  // A window without minimise or maximise boxes offers to move and to close it.
  ASSERT_EQ(shown.size(), 7u);
  for (const win::MenuItem& item : shown) {
    const bool expected = item.id == win::SC_MOVE || item.id == win::SC_CLOSE || item.id == 0;
    EXPECT_EQ(item.enabled, expected) << item.id;
  }
  const auto command = std::find(messages.begin(), messages.end(),
                                 std::pair<win::UINT, win::WPARAM>{win::WM_COMMAND, win::SC_CLOSE});
  EXPECT_NE(command, messages.end());
  const auto close = std::find(messages.begin(), messages.end(),
                               std::pair<win::UINT, win::WPARAM>{win::WM_CLOSE, 0});
  EXPECT_GT(close, command);
  EXPECT_FALSE(win::IsWindow(hwnd)); // the default closing destroys it

  // A disabled item chosen anyway does nothing.
  win::CreateParams p;
  p.style = win::WS_SYSMENU;
  const win::HWND other = win::CreateWindowEx(p);
  win::menu_seam::setChooser(
      [](const std::vector<win::MenuItem>&, win::POINT) { return win::SC_MINIMIZE; });
  EXPECT_EQ(win::TrackPopupMenu(win::GetSystemMenu(other, false), 0, 0, 0, 0, other, nullptr), 0);
  EXPECT_FALSE(win::IsIconic(other));
  win::DestroyWindow(other);
}

} // namespace
