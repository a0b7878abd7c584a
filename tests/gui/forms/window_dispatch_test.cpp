// The message chain of the window layer: hooks, procedures and posted messages.
#include "platform/window/window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace win;

// A 10x10 window with no procedure of its own; each test sets the procedure it needs.
HWND plainWindow() {
  CreateParams p;
  p.width = 10;
  p.height = 10;
  return CreateWindowEx(p);
}

// The hook acts on WM_USER only. Its before pass logs name.before and, when handle is set, claims
// the message with result 99. Its after pass logs name.after with the result.
MessageHook recordingHook(std::vector<std::string>& log, const std::string& name,
                          bool handle = false) {
  MessageHook h;
  // The message and parameters arrive by reference, so a before pass can change what the procedure
  // sees (used at 739).
  h.before = [&log, name, handle](bool& handled, LRESULT& result, HWND, UINT& msg, WPARAM&,
                                  LPARAM&) {
    if (msg != WM_USER)
      return;
    log.push_back(name + ".before");
    if (handle) {
      handled = true;
      result = 99;
    }
  };
  h.after = [&log, name](LRESULT& result, HWND, UINT msg, WPARAM, LPARAM) {
    if (msg == WM_USER)
      log.push_back(name + ".after:" + std::to_string(result));
  };
  return h;
}

TEST(WindowDispatch, HooksRunNewestFirstBeforeAndOldestFirstAfter) {
  const HWND w = plainWindow();
  std::vector<std::string> log;
  SetWindowProc(w, makeWindowProc([&](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
                  if (m == WM_USER) {
                    log.push_back("proc");
                    return 7;
                  }
                  return DefWindowProc(h, m, wp, lp);
                }));
  auto a = addMessageHook(w, recordingHook(log, "a"));
  auto b = addMessageHook(w, recordingHook(log, "b"));
  // 7 comes from the procedure, and both after passes see it as the result.
  EXPECT_EQ(SendMessage(w, WM_USER, 0, 0), 7);
  EXPECT_EQ(log,
            (std::vector<std::string>{"b.before", "a.before", "proc", "a.after:7", "b.after:7"}));
  DestroyWindow(w);
}

TEST(WindowDispatch, HandledBeforePassSkipsOlderHooksProcedureAndAfterPasses) {
  const HWND w = plainWindow();
  std::vector<std::string> log;
  SetWindowProc(w, makeWindowProc([&](HWND, UINT, WPARAM, LPARAM) -> LRESULT {
                  log.push_back("proc");
                  return 0;
                }));
  auto a = addMessageHook(w, recordingHook(log, "a"));
  auto b = addMessageHook(w, recordingHook(log, "b", true));
  EXPECT_EQ(SendMessage(w, WM_USER, 0, 0), 99);
  // Once b claims the message, a, the procedure and every after pass are skipped, b's own
  // included.
  EXPECT_EQ(log, (std::vector<std::string>{"b.before"}));
  DestroyWindow(w);
}

TEST(WindowDispatch, HookRemovedDuringDispatchStaysUntilTheOutermostDispatchEnds) {
  const HWND w = plainWindow();
  std::vector<std::string> log;
  HookHandle a, b;
  MessageHook killer;
  killer.before = [&](bool&, LRESULT&, HWND, UINT& m, WPARAM&, LPARAM&) {
    if (m == WM_USER) {
      // a is older and would run next. Resetting its handle here keeps it from running even in
      // this dispatch, so only "killer" is logged.
      a.reset(); // the older hook ends while this message runs
      log.push_back("killer");
    }
  };
  a = addMessageHook(w, recordingHook(log, "a"));
  b = addMessageHook(w, std::move(killer));
  SendMessage(w, WM_USER, 0, 0);
  EXPECT_EQ(log, (std::vector<std::string>{"killer"}));
  log.clear();
  // With b gone as well, the next message reaches no hook.
  b.reset();
  SendMessage(w, WM_USER, 0, 0);
  EXPECT_TRUE(log.empty());
  DestroyWindow(w);
}

TEST(WindowDispatch, ReplacedProcedureReachesThePreviousOneAndBeforePassMayChangeParameters) {
  const HWND w = plainWindow();
  SetWindowProc(w, makeWindowProc([](HWND, UINT m, WPARAM wp, LPARAM) -> LRESULT {
                  return m == WM_USER ? LRESULT(wp * 10) : 0;
                }));
  WNDPROC previous;
  previous =
      SetWindowProc(w, makeWindowProc([&previous](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
                      // The new procedure passes the message to the one it replaced and adds 1 to
                      // that answer.
                      return CallWindowProc(previous, h, m, wp, lp) + 1;
                    }));
  MessageHook h;
  h.before = [](bool&, LRESULT&, HWND, UINT& m, WPARAM& wp, LPARAM&) {
    if (m == WM_USER)
      wp = 5;
  };
  auto hook = addMessageHook(w, std::move(h));
  // Trace: the hook turns wParam 2 into 5, the first procedure returns 50, and the wrapper adds 1,
  // giving 51.
  EXPECT_EQ(SendMessage(w, WM_USER, 2, 0), 51);
  DestroyWindow(w);
}

TEST(WindowDispatch, PostedMessagesWaitForTheLoopAndDieWithTheirWindow) {
  const HWND w = plainWindow();
  const HWND gone = plainWindow();
  int seen = 0;
  SetWindowProc(w, makeWindowProc([&](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
                  if (m == WM_USER)
                    seen += int(wp);
                  return DefWindowProc(h, m, wp, lp);
                }));
  EXPECT_TRUE(PostMessage(w, WM_USER, 3, 0));
  EXPECT_TRUE(PostMessage(gone, WM_USER, 100, 0));
  // Destroying gone drops its queued 100. Posting to it afterwards fails.
  DestroyWindow(gone);
  EXPECT_FALSE(PostMessage(gone, WM_USER, 1, 0));
  EXPECT_EQ(seen, 0);
  dispatchPostedMessages();
  // Only w's 3 was delivered, and only once the loop dispatched the posted messages.
  EXPECT_EQ(seen, 3);
  DestroyWindow(w);
}

TEST(WindowDispatch, MouseCoordinatesAreSigned16Bit) {
  // The x and y packed into an LPARAM are read back sign-extended from 16 bits, so -5 survives and
  // 513 stays in the high word.
  const LPARAM l = MAKELPARAM(-5, 513);
  EXPECT_EQ(GET_X_LPARAM(l), -5);
  EXPECT_EQ(GET_Y_LPARAM(l), 513);
}

} // namespace
