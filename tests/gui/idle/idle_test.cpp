// The program at rest does no work: short timers tick at the platform's resolution, and the
// frame's follow timer leaves the main window alone while the frame stays where it is.
#include "app/frame/frm_size.h"
#include "app/main_window.h"
#include "platform/codepage/codepage.h"
#include "platform/forms/app.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/runtime.h"
#include "platform/settings/settings.h"
#include "platform/shell/shell.h"
#include "platform/window/application.h"
#include "platform/window/backend.h"
#include "platform/window/window.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

class TimerBackend final : public win::detail::Backend {
public:
  std::unique_ptr<win::detail::Peer> createPeer(win::HWND, const win::CreateParams&) override {
    return nullptr;
  }
  int startTimer(unsigned ms, std::function<void()>) override {
    intervals.push_back(ms);
    return int(intervals.size());
  }
  void stopTimer(int) override {}
  void schedulePostedMessages() override {}
  win::POINT cursorPos() const override { return {}; }
  win::RECT screenRect() const override { return {0, 0, 1024, 768}; }
  win::RECT workArea() const override { return {0, 0, 1024, 768}; }
  win::HWND windowAt(win::POINT) const override { return 0; }
  win::HWND focusWindow() const override { return 0; }
  win::HWND activeWindow() const override { return 0; }
  void activate(win::HWND) override {}
  std::vector<unsigned> intervals;
};

TEST(Timers, IntervalsBelowTheClockResolutionTickAtIt) {
  auto owned = std::make_unique<TimerBackend>();
  TimerBackend& backend = *owned;
  win::detail::setBackend(std::move(owned));
  const win::HWND w = win::CreateWindowEx(win::CreateParams{});
  for (unsigned ms : {0u, 1u, 15u, 16u, 17u, 100u})
    win::SetTimer(w, 1, ms);
  EXPECT_EQ(backend.intervals, (std::vector<unsigned>{16, 16, 16, 16, 17, 100}));
  win::DestroyWindow(w);
  win::detail::setBackend(nullptr);
}

void runEventsFor(std::chrono::milliseconds span) {
  const auto end = std::chrono::steady_clock::now() + span;
  while (std::chrono::steady_clock::now() < end) {
    win::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

// Runs events until `done` holds; the bound only keeps a broken build from hanging, a loaded
// machine reaches the state later, never differently.
bool pumpUntil(const std::function<bool()>& done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!done() && std::chrono::steady_clock::now() < end) {
    win::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return done();
}

TEST(FrameAtRest, FollowTimerLeavesThePlacedMainWindowAlone) {
  win::useQt();
  forms::resetForTests();
  const auto folder =
      std::filesystem::temp_directory_path() / ("sms-idle-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  forms::app_seam::setPath(win::fromUtf8(folder.string()));
  forms::app_seam::setLockFile((folder / "lock").string());
  forms::msgbox_seam::startRecording();
  win::shell::shell_seam::startRecording();
  win::shell::shell_seam::setNotificationArea(true);
  win::Settings settings;
  settings.serviceUrl = u"http://127.0.0.1:9/"; // nothing answers: the start stays silent
  settings.connectTimeoutMs = settings.sendTimeoutMs = settings.receiveTimeoutMs = 2000;
  win::overrideSettingsForTests(settings);

  app::FrmSize& frame = forms::instance<app::FrmSize>();
  frame.Show();
  app::FrmMain2& main = forms::instance<app::FrmMain2>();
  const auto placed = [&] {
    return main.Left() == frame.Left() + 270 && main.Top() == frame.Top() + 630;
  };
  // The start is over once the follow timer has placed the main window and come to rest; on a
  // loaded machine that takes longer, so it is waited for, not timed. What it left queued (the
  // paints of the shown windows) runs too.
  ASSERT_TRUE(pumpUntil([&] { return placed() && !frame.tMove.Enabled(); }));
  for (int i = 0; i < 3; ++i)
    win::processEvents();
  int moves = 0;
  win::HookHandle count = win::addMessageHook(
      main.hWnd(),
      {.before = {}, .after = [&](win::LRESULT&, win::HWND, win::UINT m, win::WPARAM, win::LPARAM) {
         if (m == win::WM_MOVE || m == win::WM_PAINT)
           ++moves;
       }});
  runEventsFor(std::chrono::milliseconds(150)); // several ticks of the follow timer
  EXPECT_EQ(moves, 0);
  // A moved frame is still followed.
  frame.Move(frame.Left() + 1500, frame.Top() + 900);
  EXPECT_TRUE(frame.tMove.Enabled());
  EXPECT_TRUE(pumpUntil(placed)) << main.Left() << "," << main.Top();

  count = {};
  forms::resetForTests();
  forms::msgbox_seam::stopRecording();
  win::shell::shell_seam::stopRecording();
  win::shell::shell_seam::setNotificationArea(std::nullopt);
  forms::app_seam::reset();
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}

} // namespace
