#pragma once
// The secondary windows against the simulator, next to the real main window: the main window's
// fixture (program folder, recorded boxes and shell calls) plus a logged-in start and helpers.
#include "app/secondary_windows.h"
#include "e2e/main_window/main_window_fixture.h"
#include "platform/forms/forms.h"

#include <chrono>
#include <thread>

class WindowsTest : public MainWindowTest {
protected:
  static constexpr char16_t kSite[] = u"http://127.0.0.1:9/site/";
  static inline const std::string kCredentials = "?user=demo&password=demo";

  // The main window shown against a simulator with the accounts demo (100 credits) and bob (0).
  app::FrmMain2& start(std::vector<std::string> options = {}) {
    options.insert(options.begin(), {"--account", "bob:pw:0"});
    auto& f = started(std::move(options));
    win::Settings s = win::settings();
    s.siteUrl = kSite;
    win::overrideSettingsForTests(s);
    return f;
  }
  app::FrmMain2& startLoggedIn(std::vector<std::string> options = {}) {
    auto& f = start(std::move(options));
    login(f);
    EXPECT_EQ(f.cmdLogin.Caption(), u"Выйти");
    forms::msgbox_seam::clearRecords();
    return f;
  }
  template <class T> static T& open() {
    T& w = forms::instance<T>();
    w.Show();
    return w;
  }
  static void clearBoxes() { forms::msgbox_seam::clearRecords(); }
  std::size_t requestCount() const { return requests().size(); }
  std::string lastRequest() const {
    const auto r = requests();
    return r.empty() ? std::string() : r.back();
  }
  // Lets the event loop run (timers) until the condition holds or the time is up.
  template <class Condition>
  static bool pumpUntil(Condition done,
                        std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() > end)
        return false;
      forms::DoEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }
  // Sends a message from the main window; later = "day.month.year" for a delayed one.
  void sendFromMain(app::FrmMain2& f, const std::u16string& recipient,
                    const std::u16string& message, const std::u16string& later = u"") {
    f.txtSender.Text(u"Zemtra");
    f.txtRecipient.Text(recipient);
    f.txtMessage.Text(message);
    if (!later.empty()) {
      if (f.chkSendLater.Value() == 0)
        click(f.chkSendLater);
      f.txtDay.Text(later.substr(0, 2));
      f.txtMonth.Text(later.substr(3, 2));
      f.txtYear.Text(later.substr(6));
    } else if (f.chkSendLater.Value() != 0) {
      click(f.chkSendLater);
    }
    click(f.cmdSend);
    EXPECT_EQ(boxes(), std::vector<std::string>{"Информация|64|Сообщение успешно отправленно."});
    clearBoxes();
  }
  static std::vector<std::string> items(const forms::ListBox& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list.ListCount(); ++i)
      out.push_back(win::toUtf8(list.List(i)));
    return out;
  }
  static std::vector<std::string> items(const controls::AeroListBox& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list.ListCount(); ++i)
      out.push_back(win::toUtf8(list.List(i)));
    return out;
  }
  void writeFile(const std::string& name, const std::string& bytes) const {
    fs::create_directories((folder_ / name).parent_path());
    std::ofstream out(folder_ / name, std::ios::binary);
    out << bytes;
  }
};
