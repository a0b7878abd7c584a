// While a request runs, the button that started it is disabled (the history load holds back its
// clear button instead, and the purchase link keeps its button enabled). A source of the base
// URL and credentials that notes the button's state sees the window as it stands mid-request.
#include "windows_fixture.h"

#include <functional>

namespace {

class ProbeSource : public app::ServiceSource {
public:
  ProbeSource(const app::ServiceSource& real, std::function<bool()> probe)
      : real_(real), probe_(std::move(probe)) {}
  std::u16string serverText() const override {
    seen.push_back(probe_());
    return real_.serverText();
  }
  std::u16string loginText() const override { return real_.loginText(); }
  std::u16string passwordText() const override { return real_.passwordText(); }
  mutable std::vector<bool> seen;

private:
  const app::ServiceSource& real_;
  std::function<bool()> probe_;
};

TEST_F(WindowsTest, EachButtonIsDisabledWhileItsRequestRuns) {
  auto& f = startLoggedIn();
  sendFromMain(f, u"79001112233", u"Now");
  sendFromMain(f, u"79001112233", u"Later", u"05.03.2031");
  auto& about = open<app::frmAbout>();
  auto& transfer = open<app::frmTransfer>();
  transfer.txtLogin.Text(u"demo");
  transfer.txtPassword.Text(u"demo");
  transfer.txtReceiver.Text(u"bob");
  transfer.txtCount.Text(u"1");
  auto& test = open<app::frmTestSMS>();
  test.Text4.Text(u"79005554433");
  auto& reg = open<app::frmregister>();
  reg.Text1.Text(u"newone");
  reg.Text2.Text(u"x");
  reg.Text3.Text(u"x");
  reg.Text4.Text(u"new@example.org");
  auto& history = open<app::frmhistory>();
  auto& later = open<app::frmsend_later>();

  const struct {
    const char* what;
    std::function<void()> act;
    std::function<bool()> enabledDuringRequest;
    bool expected;
  } cases[] = {
      {"buy", [&] { click(about.cmdBuySMS); }, [&] { return about.cmdBuySMS.Enabled(); }, true},
      {"transmit", [&] { click(transfer.cmdTransfer); },
       [&] { return transfer.cmdTransfer.Enabled(); }, false},
      {"balance", [&] { click(transfer.cmdBalance); },
       [&] { return transfer.cmdBalance.Enabled(); }, false},
      {"testsms", [&] { click(test.cmdSend); }, [&] { return test.cmdSend.Enabled(); }, false},
      {"history", [&] { click(history.cmdReloadHistory); },
       [&] { return history.cmdClearHistory.Enabled() || !history.cmdReloadHistory.Enabled(); },
       false},
      {"history clear", [&] { click(history.cmdClearHistory); },
       [&] { return history.cmdClearHistory.Enabled(); }, false},
      {"send_later", [&] { click(later.cmdReload); }, [&] { return later.cmdReload.Enabled(); },
       false},
      {"register", [&] { click(reg.cmdRegister); }, [&] { return reg.cmdRegister.Enabled(); },
       false},
  };
  for (const auto& c : cases) {
    ProbeSource probe(f, c.enabledDuringRequest);
    app::setServiceSource(&probe);
    c.act();
    app::setServiceSource(&f);
    ASSERT_FALSE(probe.seen.empty()) << c.what;
    EXPECT_EQ(probe.seen[0], c.expected) << c.what;
  }

  // The cancel: disabled for its own request, enabled again before the reload that follows.
  click(later.cmdReload);
  later.List1.ListIndex(0);
  ProbeSource probe(f, [&] { return later.cmdUndoSMS.Enabled(); });
  app::setServiceSource(&probe);
  click(later.cmdUndoSMS);
  app::setServiceSource(&f);
  EXPECT_EQ(probe.seen, (std::vector<bool>{false, true}));
}

} // namespace
