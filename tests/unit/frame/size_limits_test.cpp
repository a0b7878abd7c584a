/*
 * Checks the frame's size limits on a headless 1920 x 1080 screen whose work area leaves room for
 * a taskbar at the bottom, at the top or nowhere. ScreenBackend is installed first, so taskbarRect
 * and the frame's min/max answers come from its work area. The frame is then created and given the
 * min/max hook, and the result is probed through GetMinMaxInfo, MoveWindow and SendMessage.
 */
#include "app/frame/proc.h"
#include "platform/window/backend.h"
#include "platform/window/layered_window.h"
#include "platform/window/min_max_info.h"
#include "platform/window/window.h"

#include <gtest/gtest.h>

namespace {

// A headless screen of 1920 x 1080 with a chosen work area.
class ScreenBackend final : public win::detail::Backend {
public:
  explicit ScreenBackend(win::RECT work) : work_(work) {}
  std::unique_ptr<win::detail::Peer> createPeer(win::HWND, const win::CreateParams&) override {
    return nullptr;
  }
  // Hands out timer ids 1, 2, 3 and so on; stopping a timer does nothing.
  int startTimer(unsigned, std::function<void()>) override { return ++timers_; }
  void stopTimer(int) override {}
  void schedulePostedMessages() override {}
  win::POINT cursorPos() const override { return {}; }
  win::RECT screenRect() const override { return {0, 0, 1920, 1080}; }
  // The work area is the only geometry that differs between cases. taskbarRect is the strip of
  // screenRect outside it, so {0,0,1920,1040} gives {0,1040,1920,1080}, and a full-screen work
  // area gives an empty rect.
  win::RECT workArea() const override { return work_; }
  win::HWND windowAt(win::POINT) const override { return 0; }
  win::HWND focusWindow() const override { return 0; }
  win::HWND activeWindow() const override { return 0; }
  void activate(win::HWND) override {}

private:
  win::RECT work_;
  int timers_ = 0;
};

struct Panel {
  const char* where;
  win::RECT work;
  win::RECT taskbar;
  int maxHeight;
};

class SizeLimits : public ::testing::TestWithParam<Panel> {};

TEST_P(SizeLimits, FollowTheTaskbarTop) {
  const Panel& p = GetParam();
  win::detail::setBackend(std::make_unique<ScreenBackend>(p.work));
  EXPECT_EQ(win::taskbarRect(), p.taskbar);

  win::CreateParams cp;
  cp.width = 683;
  cp.height = 372;
  int commands = 0;
  cp.procedure = win::makeWindowProc([&](win::HWND, win::UINT m, win::WPARAM, win::LPARAM) {
    if (m == win::WM_COMMAND)
      ++commands;
    return win::LRESULT(m == win::WM_COMMAND ? 7 : 5);
  });
  const win::HWND frame = win::CreateWindowEx(cp);
  // The minimum is 250 x 63. A zero maximum falls back to the screen, so the width becomes 1920
  // and the height is the taskbar top. A bottom taskbar gives 1040; a top or absent taskbar has
  // top 0 and so gives 1080.
  app::InstallMinMaxHook(frame, 250, 63, 0, win::taskbarRect().top);

  const win::MINMAXINFO info = win::GetMinMaxInfo(frame);
  EXPECT_EQ(info.ptMaxSize, (win::POINT{1920, p.maxHeight}));
  EXPECT_EQ(info.ptMaxPosition, (win::POINT{0, 0}));
  EXPECT_EQ(info.ptMinTrackSize, (win::POINT{250, 63}));
  EXPECT_EQ(info.ptMaxTrackSize, (win::POINT{1920, p.maxHeight}));

  // Sizes given by code stay within the tracking size the frame answers.
  win::MoveWindow(frame, 10, 20, 100, 40);
  // Width 100 is raised to the minimum 250 and height 40 to 63, so the rect ends at 10 + 250 and
  // 20 + 63.
  EXPECT_EQ(win::GetWindowRect(frame), (win::RECT{10, 20, 260, 83}));
  win::MoveWindow(frame, 0, 0, 5000, 5000);
  EXPECT_EQ(win::GetWindowRect(frame), (win::RECT{0, 0, 1920, p.maxHeight}));

  // Other messages still reach the frame's own procedure; WM_COMMAND is answered with 0.
  EXPECT_EQ(win::SendMessage(frame, win::WM_COMMAND, 0xF060, 0), 0);
  // The frame's procedure still ran once for WM_COMMAND, even though the hook replaced its result
  // of 7.
  EXPECT_EQ(commands, 1);
  EXPECT_EQ(win::SendMessage(frame, win::WM_USER, 0, 0), 5);

  // Installing again keeps one hook in front of the frame's procedure.
  app::InstallMinMaxHook(frame, 300, 80, 800, 600);
  EXPECT_EQ(win::GetMinMaxInfo(frame).ptMaxSize, (win::POINT{800, 600}));
  EXPECT_EQ(win::SendMessage(frame, win::WM_USER, 0, 0), 5);
  win::DestroyWindow(frame);
}

INSTANTIATE_TEST_SUITE_P(
    Panels, SizeLimits,
    ::testing::Values(Panel{"bottom", {0, 0, 1920, 1040}, {0, 1040, 1920, 1080}, 1040},
                      Panel{"top", {0, 40, 1920, 1080}, {0, 0, 1920, 40}, 1080},
                      Panel{"none", {0, 0, 1920, 1080}, {}, 1080}),
    [](const auto& info) { return std::string(info.param.where); });

} // namespace
