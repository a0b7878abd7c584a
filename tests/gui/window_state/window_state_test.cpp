// A window's side state (its region, its layer, its cursor) lives and dies with the window.
#include "platform/gdi/region.h"
#include "platform/window/application.h"
#include "platform/window/backend.h"
#include "platform/window/layered_window.h"
#include "platform/window/window.h"
#include "platform/window/window_region.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Processes pending events, then delivers deferred deletions, so widgets scheduled for deletion
// are gone before counts are taken.
void runDeferredDeletes() {
  win::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Compares all four counts, so one check can assert that nothing was left behind.
bool operator==(const win::detail::SideStateCount& a, const win::detail::SideStateCount& b) {
  return a.regions == b.regions && a.layers == b.layers && a.cursors == b.cursors &&
         a.liveLayerStates == b.liveLayerStates;
}

win::HWND makeWindow(win::HWND parent, int x, int y, int w, int h) {
  win::CreateParams p;
  p.parent = parent;
  p.x = x;
  p.y = y;
  p.width = w;
  p.height = h;
  // Children are visible from creation. A top-level window starts hidden and is shown by the
  // caller.
  p.style = parent ? win::WS_VISIBLE : 0;
  return win::CreateWindowEx(p);
}

TEST(WindowSideState, DestroyingAWindowLeavesNoRegionLayerOrCursorBehind) {
  win::useQt();
  runDeferredDeletes();
  // Counts are measured against this baseline, taken after earlier deletions have run, so
  // leftovers from other tests do not skew them.
  const win::detail::SideStateCount before = win::detail::sideStateCount();
  const auto widgetsBefore = QApplication::allWidgets().size();

  const win::HWND top = makeWindow(0, 10, 10, 120, 80);
  const win::HWND child = makeWindow(top, 5, 5, 40, 30);
  ASSERT_TRUE(top && child);
  ASSERT_TRUE(win::SetWindowRgn(child, win::CreateRoundRectRgn(0, 0, 41, 31, 8, 8), false));
  ASSERT_TRUE(win::SetWindowRgn(top, win::CreateRectRgn(0, 0, 100, 60), false));
  // Setting WS_EX_LAYERED creates the layer counted below, along with one live layer state.
  win::SetWindowLong(top, win::GWL_EXSTYLE, std::int32_t(win::WS_EX_LAYERED));
  win::setWindowCursor(top, win::LoadCursor(win::IDC_HAND));
  win::setWindowCursor(child, win::LoadCursor(win::IDC_IBEAM));
  win::ShowWindow(top, win::SW_SHOW);
  runDeferredDeletes();

  const win::detail::SideStateCount held = win::detail::sideStateCount();
  EXPECT_EQ(held.regions, before.regions + 2);
  EXPECT_EQ(held.layers, before.layers + 1);
  EXPECT_EQ(held.cursors, before.cursors + 2);
  EXPECT_EQ(held.liveLayerStates, before.liveLayerStates + 1);
  // (110, 70) is inside the 120 by 80 window but outside its 100 by 60 region.
  EXPECT_FALSE(win::inWindowRegion(top, 110, 70));
  EXPECT_FALSE(win::inWindowRegion(child, 0, 0)); // a rounded corner

  // Only the top window is destroyed. The child's region and cursor must go with it for the counts
  // to match the baseline.
  EXPECT_TRUE(win::DestroyWindow(top));
  runDeferredDeletes();
  EXPECT_TRUE(win::detail::sideStateCount() == before);
  EXPECT_EQ(QApplication::allWidgets().size(), widgetsBefore); // the layer's overlay went too
  // A destroyed window answers as one without a region; its handle is never reused.
  EXPECT_TRUE(win::inWindowRegion(top, 110, 70));
  EXPECT_EQ(win::layeredWindowImage(top), nullptr);
}

TEST(WindowSideState, RemovingTheRegionShowsTheWholeWindowAgain) {
  win::useQt();
  const win::HWND w = makeWindow(0, 0, 0, 20, 20);
  ASSERT_TRUE(win::SetWindowRgn(w, win::CreateRectRgn(0, 0, 5, 5), false));
  // (10, 10) lies outside the 5 by 5 region. Passing 0 below removes the region.
  EXPECT_FALSE(win::inWindowRegion(w, 10, 10));
  ASSERT_TRUE(win::SetWindowRgn(w, 0, false));
  EXPECT_TRUE(win::inWindowRegion(w, 10, 10));
  win::DestroyWindow(w);
}

} // namespace
