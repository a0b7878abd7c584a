/*
 * Exercises ButtonHook and SharedHook, which hook a window's procedure and call a callback before
 * and/or after the window's own procedure for watched messages. Windows creates headless windows
 * whose procedure records each message and answers a fixed result, and Recorder logs callbacks as
 * strings so that order can be compared. Tests hook, watch, send, then check calls, replies and
 * what reached the own procedure. They cover ordering, handled results, detaching mid-message,
 * slot reuse, errors and teardown after the window is gone.
 */
#include "controls/hook/button_hook.h"
#include "controls/hook/shared_hook.h"
#include "platform/window/window.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace controls::hook;
using win::HWND;
using win::LPARAM;
using win::LRESULT;
using win::UINT;
using win::WPARAM;
using Hwnd = win::HWND;
using LResult = win::LRESULT;
using Msg = win::UINT;
using WParam = win::WPARAM;
using LParam = win::LPARAM;

namespace {

// Windows without a screen (no toolkit): their own procedure records what reaches it.
class Windows {
public:
  struct Seen {
    Hwnd hwnd;
    Msg msg;
    WParam wParam;
    LParam lParam;
  };
  Hwnd create(LResult ownResult = 7) {
    win::CreateParams p;
    p.procedure = win::makeWindowProc([this, ownResult](HWND h, UINT m, WPARAM w, LPARAM l) {
      // Messages below 0x100 other than 0x82 are answered with 0 and not recorded, so ownSeen
      // holds only what the tests send.
      if (m < 0x100 && m != 0x82)
        return LRESULT(0); // creation and destruction messages of the layer
      ownSeen.push_back({h, m, w, l});
      return LRESULT(ownResult);
    });
    const Hwnd h = win::CreateWindowEx(p);
    made_.push_back(h);
    return h;
  }
  LRESULT send(Hwnd h, Msg m, WParam w = 0, LParam l = 0) { return win::SendMessage(h, m, w, l); }
  void destroy(Hwnd h) { win::DestroyWindow(h); }
  ~Windows() {
    for (Hwnd h : made_)
      win::DestroyWindow(h);
  }
  std::vector<Seen> ownSeen;

private:
  std::vector<Hwnd> made_;
};

constexpr Msg kMsg = 0x200;
constexpr Msg kOther = 0x201;

// Records every callback as "<name><b|a>:<msg>".
struct Recorder {
  std::vector<std::string> calls;
  void note(const std::string& name, bool before, Msg m) {
    // For example, name A in the before pass for kMsg gives "Ab:512".
    calls.push_back(name + (before ? "b" : "a") + ":" + std::to_string(m));
  }
};

ButtonHook::Callback buttonCallback(Recorder& r, const std::string& name) {
  // The button variant receives the window, message and parameters by value and the user parameter
  // by reference.
  return [&r, name](bool before, bool&, std::int32_t&, Hwnd, Msg m, WParam, LParam, std::int32_t&) {
    r.note(name, before, m);
  };
}

SharedHook::Callback sharedCallback(Recorder& r, const std::string& name) {
  // The shared variant receives the window, message and parameters by reference, so its changes
  // reach the window's procedure.
  return [&r, name](bool before, bool&, std::int32_t&, Hwnd&, Msg& m, WParam&, LParam&) {
    r.note(name, before, m);
  };
}

class HookDispatch : public ::testing::Test {
protected:
  Windows windows;
  Recorder rec;
  // Members initialise in declaration order, so windows exists before wnd is created from it, with
  // own result 7.
  Hwnd wnd = windows.create(7);
};

TEST_F(HookDispatch, BeforeAndAfterReachTheCallbackTwiceBeforeFirst) {
  ButtonHook hook(buttonCallback(rec, "A"));
  ASSERT_TRUE(hook.sc_Subclass(wnd));
  hook.AddWatchedMessage(wnd, kMsg, MessageWhen::Both);
  EXPECT_EQ(windows.send(wnd, kMsg), 7);
  // Both passes run around a single call of the own procedure, whose reply of 7 passes through
  // unchanged.
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"Ab:512", "Aa:512"}));
  EXPECT_EQ(windows.ownSeen.size(), 1u);
}

TEST_F(HookDispatch, UnwatchedMessageNeverReachesTheCallback) {
  SharedHook hook(sharedCallback(rec, "S"));
  ASSERT_EQ(hook.SubclassWindow(wnd), 0);
  hook.AddWatchedMessage(wnd, kMsg, MessageWhen::After);
  EXPECT_EQ(windows.send(wnd, kOther), 7);
  EXPECT_TRUE(rec.calls.empty());
  // Watching -1 lets every message reach the before pass; here that is kOther (513).
  hook.AddWatchedMessage(wnd, -1, MessageWhen::Before);
  windows.send(wnd, kOther);
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"Sb:513"}));
}

TEST_F(HookDispatch, SeveralHooksRunNewestFirstBeforeAndOldestFirstAfter) {
  ButtonHook older(buttonCallback(rec, "A"));
  SharedHook newer(sharedCallback(rec, "B"));
  ASSERT_TRUE(older.sc_Subclass(wnd));
  ASSERT_EQ(newer.SubclassWindow(wnd), 0);
  older.AddWatchedMessage(wnd, kMsg, MessageWhen::Both);
  newer.AddWatchedMessage(wnd, kMsg, MessageWhen::Both);
  windows.send(wnd, kMsg);
  // Hooks nest: the newest runs first before the own procedure and last after it.
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"Bb:512", "Ab:512", "Aa:512", "Ba:512"}));
}

TEST_F(HookDispatch, HandledBeforeReturnsItsResultAndSkipsEverythingElse) {
  ButtonHook older(buttonCallback(rec, "A"));
  ASSERT_TRUE(older.sc_Subclass(wnd));
  older.AddWatchedMessage(wnd, kMsg, MessageWhen::Both);
  SharedHook newer(
      [&](bool before, bool& handled, std::int32_t& ret, Hwnd&, Msg& m, WParam&, LParam&) {
        rec.note("B", before, m);
        if (before) {
          handled = true;
          ret = 42;
        }
      });
  ASSERT_EQ(newer.SubclassWindow(wnd), 0);
  newer.AddWatchedMessage(wnd, kMsg, MessageWhen::Both);
  EXPECT_EQ(windows.send(wnd, kMsg), 42);
  // Setting handled in the before pass returns ret at once. The older hook, the own procedure and
  // both after passes are all skipped.
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"Bb:512"}));
  EXPECT_TRUE(windows.ownSeen.empty());
}

TEST_F(HookDispatch, AfterPassSeesTheOwnResultAndMayReplaceIt) {
  std::int32_t seen = -1;
  SharedHook hook([&](bool, bool&, std::int32_t& ret, Hwnd&, Msg&, WParam&, LParam&) {
    seen = ret;
    ret = 99;
  });
  hook.SubclassWindow(wnd);
  hook.AddWatchedMessage(wnd, kMsg, MessageWhen::After);
  EXPECT_EQ(windows.send(wnd, kMsg), 99);
  // The after pass sees the own procedure's 7 in ret, and whatever it writes there becomes the
  // reply.
  EXPECT_EQ(seen, 7);
}

TEST_F(HookDispatch, SharedVariantPassesChangedValuesOnButtonVariantDoesNot) {
  ButtonHook button([&](bool, bool&, std::int32_t&, Hwnd, Msg m, WParam w, LParam, std::int32_t&) {
    rec.note("A" + std::to_string(w), false, m);
  });
  ASSERT_TRUE(button.sc_Subclass(wnd));
  button.AddWatchedMessage(wnd, kOther, MessageWhen::After);
  SharedHook shared([](bool before, bool&, std::int32_t&, Hwnd&, Msg& m, WParam& w, LParam&) {
    if (before) {
      m = kOther;
      w = 5;
    }
  });
  shared.SubclassWindow(wnd);
  shared.AddWatchedMessage(wnd, kMsg, MessageWhen::Before);
  windows.send(wnd, kMsg, 1);
  ASSERT_EQ(windows.ownSeen.size(), 1u);
  EXPECT_EQ(windows.ownSeen[0].msg, kOther);
  EXPECT_EQ(windows.ownSeen[0].wParam, 5u);
  // The shared hook's rewrite to kOther with wParam 5 reaches both the own procedure and the
  // button hook, which watches only kOther.
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"A5a:513"}));

  // The button's own changes stay with it.
  Windows w2;
  Hwnd h = w2.create();
  ButtonHook b2([](bool, bool&, std::int32_t&, Hwnd, Msg m, WParam w, LParam, std::int32_t&) {
    m = 1;
    w = 2;
    (void)m;
    (void)w;
  });
  b2.sc_Subclass(h);
  b2.AddWatchedMessage(h, kMsg, MessageWhen::Before);
  w2.send(h, kMsg, 3);
  // The button callback's writes to its by-value copies leave the message as it was sent.
  EXPECT_EQ(w2.ownSeen[0].msg, kMsg);
  EXPECT_EQ(w2.ownSeen[0].wParam, 3u);
}

TEST_F(HookDispatch, SecondSubclassOfTheSameWindowFailsAndTheFirstKeepsWorking) {
  ButtonHook hook(buttonCallback(rec, "A"));
  EXPECT_TRUE(hook.sc_Subclass(wnd));
  hook.AddWatchedMessage(wnd, kMsg, MessageWhen::After);
  EXPECT_FALSE(hook.sc_Subclass(wnd));
  EXPECT_EQ(hook.registryKeys(), (std::vector<std::string>{"h" + std::to_string(wnd)}));
  windows.send(wnd, kMsg);
  // The failed second call adds no key and leaves the first hook intact, which still runs its
  // after pass.
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"Aa:512"}));
}

TEST_F(HookDispatch, SubclassRefusesMissingWindowsAndMissingCallbacks) {
  ButtonHook hook(buttonCallback(rec, "A"));
  EXPECT_FALSE(hook.sc_Subclass(12345));
  EXPECT_FALSE(hook.sc_Subclass(0));
  // A third argument of 2 is refused, while 1 is accepted in the detach test below.
  EXPECT_FALSE(hook.sc_Subclass(wnd, 0, 2));
  ButtonHook ownerless(nullptr);
  // A hook built with no callback cannot subclass unless one is passed to sc_Subclass, as in the
  // detach test below.
  EXPECT_FALSE(ownerless.sc_Subclass(wnd));
  EXPECT_TRUE(hook.registryKeys().empty());
  EXPECT_TRUE(ownerless.registryKeys().empty());
}

TEST_F(HookDispatch, RegistryKeepsTheOrderOfRegistration) {
  Hwnd form = windows.create();
  ButtonHook hook(buttonCallback(rec, "A"));
  hook.sc_Subclass(wnd);
  hook.sc_Subclass(form);
  EXPECT_EQ(hook.registryKeys(),
            (std::vector<std::string>{"h" + std::to_string(wnd), "h" + std::to_string(form)}));
  hook.UnsubclassWindow(wnd);
  // Keys are "h" plus the window handle in decimal, and they stay in registration order after a
  // removal.
  EXPECT_EQ(hook.registryKeys(), (std::vector<std::string>{"h" + std::to_string(form)}));
}

TEST_F(HookDispatch, DetachedWindowGetsNoCallbackAndKeepsItsOwnResult) {
  ButtonHook hook(buttonCallback(rec, "A"));
  hook.sc_Subclass(wnd);
  hook.AddWatchedMessage(wnd, kMsg, MessageWhen::Both);
  hook.UnsubclassWindow(wnd);
  EXPECT_EQ(windows.send(wnd, kMsg), 7);
  EXPECT_TRUE(rec.calls.empty());
  EXPECT_EQ(windows.ownSeen.size(), 1u);
  // Members on a window that is not hooked do nothing.
  hook.AddWatchedMessage(wnd, kMsg, MessageWhen::Both);
  // With the window detached there are no tables, no previous procedure and no user parameter, so
  // each call answers null or 0.
  EXPECT_EQ(hook.table(wnd, true), nullptr);
  EXPECT_EQ(hook.CallPreviousProc(wnd, kMsg, 0, 0), 0);
  EXPECT_EQ(hook.GetUserParam(wnd), 0);
}

TEST_F(HookDispatch, DetachDuringTheMessageStopsTheAfterPassAndFreesNothingInUse) {
  auto hook = std::make_unique<ButtonHook>(nullptr);
  int afterCalls = 0;
  ASSERT_TRUE(hook->sc_Subclass(
      wnd, 0, 1,
      [&](bool before, bool&, std::int32_t&, Hwnd h, Msg, WParam, LParam, std::int32_t& user) {
        if (before) {
          // After detaching from inside the before pass, the nested send goes straight to the own
          // procedure and the outer after pass never runs.
          hook->UnsubclassWindow(h);
          user = 5;              // the window's parameter is still there while its callback runs
          windows.send(h, kMsg); // a nested message no longer reaches the hook
        } else {
          ++afterCalls;
        }
      }));
  hook->AddWatchedMessage(wnd, kMsg, MessageWhen::Both);
  EXPECT_EQ(windows.send(wnd, kMsg), 7);
  EXPECT_EQ(afterCalls, 0);
  // One entry comes from the nested send and one from the outer message.
  EXPECT_EQ(windows.ownSeen.size(), 2u);
}

TEST_F(HookDispatch, HooksOfOneWindowMayEndInAnyOrderEvenInsideAMessage) {
  // Three buttons hook one form, as the push buttons of a window do; the last hooked ends
  // the first one and itself from inside a message, the middle one ends afterwards.
  auto a = std::make_unique<ButtonHook>(buttonCallback(rec, "A"));
  auto b = std::make_unique<ButtonHook>(buttonCallback(rec, "B"));
  std::unique_ptr<ButtonHook> c;
  c = std::make_unique<ButtonHook>(
      [&](bool before, bool&, std::int32_t&, Hwnd, Msg m, WParam, LParam, std::int32_t&) {
        rec.note("C", before, m);
        // C destroys A and itself while its own before pass is still running.
        a.reset();
        c.reset();
      });
  for (auto* h : {a.get(), b.get(), c.get()}) {
    ASSERT_TRUE(h->sc_Subclass(wnd));
    h->AddWatchedMessage(wnd, kMsg, MessageWhen::Both);
  }
  EXPECT_EQ(windows.send(wnd, kMsg), 7);
  // A never runs and C's after pass is dropped, while B still wraps the own procedure.
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"Cb:512", "Bb:512", "Ba:512"}));
  b.reset();
  rec.calls.clear();
  EXPECT_EQ(windows.send(wnd, kMsg), 7);
  EXPECT_TRUE(rec.calls.empty());
  EXPECT_EQ(windows.ownSeen.size(), 2u);
}

TEST_F(HookDispatch, SharedSlotFreedByADetachIsReused) {
  Hwnd w2 = windows.create();
  Hwnd w3 = windows.create();
  SharedHook hook(sharedCallback(rec, "S"));
  EXPECT_EQ(hook.SubclassWindow(wnd), 0);
  EXPECT_EQ(hook.SubclassWindow(w2), 1);
  hook.UnsubclassWindow(wnd);
  // With w2 in slot 1, the first free slot is 0, and w3 takes it instead of growing the slot
  // count.
  EXPECT_EQ(hook.FindSubclassSlot(0, true), 0);
  EXPECT_EQ(hook.SubclassWindow(w3), 0);
  EXPECT_EQ(hook.slotCount(), 2);
  EXPECT_EQ(hook.slotWindow(0), w3);
  EXPECT_EQ(hook.FindSubclassSlot(w2), 1);
  EXPECT_EQ(hook.FindSubclassSlot(wnd), -1);
  // The reused slot starts with empty tables.
  ASSERT_NE(hook.table(w3, false), nullptr);
  EXPECT_EQ(hook.table(w3, false)->count(), 0);
}

TEST_F(HookDispatch, UnsubclassAllEndsEveryWindowLastHookedFirst) {
  Hwnd w2 = windows.create();
  SharedHook hook(sharedCallback(rec, "S"));
  hook.SubclassWindow(wnd);
  hook.SubclassWindow(w2);
  hook.AddWatchedMessage(wnd, kMsg);
  hook.AddWatchedMessage(w2, kMsg);
  hook.UnsubclassAll();
  windows.send(wnd, kMsg);
  windows.send(w2, kMsg);
  EXPECT_TRUE(rec.calls.empty());
  // Both slots are free afterwards, and the free-slot search answers 1.
  EXPECT_EQ(hook.FindSubclassSlot(0, true), 1);
}

TEST_F(HookDispatch, ErrorOfACallbackDoesNotEscapeAndTheMessageGoesOn) {
  SharedHook hook([](bool, bool&, std::int32_t&, Hwnd&, Msg&, WParam&, LParam&) {
    throw std::runtime_error("control failed");
  });
  hook.SubclassWindow(wnd);
  hook.AddWatchedMessage(wnd, kMsg, MessageWhen::Both);
  LResult r = 0;
  // The exception is caught inside the dispatch: the send returns the own result 7 and the own
  // procedure still runs once.
  EXPECT_NO_THROW(r = windows.send(wnd, kMsg));
  EXPECT_EQ(r, 7);
  EXPECT_EQ(windows.ownSeen.size(), 1u);
}

TEST_F(HookDispatch, CallPreviousProcReachesTheWindowsOwnProcedure) {
  ButtonHook older(buttonCallback(rec, "A"));
  ButtonHook newer(buttonCallback(rec, "B"));
  older.sc_Subclass(wnd);
  // The second argument is the user parameter, kept per hook and per window: newer holds 3 while
  // older holds 0.
  newer.sc_Subclass(wnd, 3);
  older.AddWatchedMessage(wnd, kMsg, MessageWhen::Both);
  newer.AddWatchedMessage(wnd, kMsg, MessageWhen::Both);
  // Calling through the newest hook also skips the older hook's callbacks and reaches the own
  // procedure directly.
  EXPECT_EQ(newer.CallPreviousProc(wnd, kMsg, 0, 0), 7);
  EXPECT_TRUE(rec.calls.empty());
  EXPECT_EQ(windows.ownSeen.size(), 1u);
  EXPECT_EQ(newer.GetUserParam(wnd), 3);
  newer.SetUserParam(wnd, 4);
  EXPECT_EQ(newer.GetUserParam(wnd), 4);
  EXPECT_EQ(older.GetUserParam(wnd), 0);
}

TEST_F(HookDispatch, EndingAfterTheWindowIsGoneIsSafe) {
  SharedHook shared(sharedCallback(rec, "S"));
  ButtonHook button(buttonCallback(rec, "A"));
  shared.SubclassWindow(wnd);
  button.sc_Subclass(wnd);
  windows.destroy(wnd);
  // UnsubclassAll after DestroyWindow must not throw, and it still clears the registry.
  EXPECT_NO_THROW(shared.UnsubclassAll());
  EXPECT_NO_THROW(button.UnsubclassAll());
  EXPECT_TRUE(button.registryKeys().empty());
}

} // namespace

#include "controls/hook/hover_tracking.h"
#include "platform/window/window_modules.h"

namespace {

TEST(HoverTracking, ProbeFindsTheTrackingServicesOfTheLayer) {
  // These are real lookups: the tracking entry points exist in both modules, and unknown names or
  // modules give false.
  EXPECT_TRUE(IsApiExported("TrackMouseEvent", "User32"));
  EXPECT_TRUE(IsApiExported("_TrackMouseEvent", "Comctl32"));
  EXPECT_FALSE(IsApiExported("NoSuchExport", "User32"));
  EXPECT_FALSE(IsApiExported("TrackMouseEvent", "no-such-module-anywhere"));
  // Hides the User32 service for the next probe; the last line restores both so that later tests
  // see them.
  win::setTrackingModulesForTests(false, true);
  EXPECT_FALSE(IsApiExported("TrackMouseEvent", "User32"));
  EXPECT_TRUE(IsApiExported("_TrackMouseEvent", "Comctl32"));
  win::setTrackingModulesForTests(true, true);
}

} // namespace
