/*
 * Runs each main-window test in its own temporary program folder and lock file, with message boxes
 * and shell calls recorded, and undoes all of it in TearDown. startSim launches the simulator and
 * points the settings at it, so it has to run before show; started does both and then clears the
 * boxes raised during start-up. The helpers turn recorded boxes into "title|style|text" strings
 * and return the simulator's request log, so tests compare plain strings. TearDown stops the
 * simulator and removes the folder, so a test can call TearDown and SetUp again to get a fresh
 * start.
 */
#pragma once
// The real main window against the simulator: a program folder and lock file of the test's own,
// recorded message boxes and shell calls.
#include "app/main_window.h"
#include "platform/codepage/codepage.h"
#include "platform/settings/settings.h"
#include "platform/window/application.h"
#include "support/sim_process.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace fs = std::filesystem;

class MainWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    win::useQt();
    // The process id and the per-process counter keep folders apart between parallel test
    // processes and between repeated SetUp calls within one process.
    folder_ = fs::temp_directory_path() /
              ("sms-main-" + std::to_string(::getpid()) + "-" + std::to_string(++counter()));
    fs::create_directories(folder_);
    forms::app_seam::setPath(win::fromUtf8(folder_.string()));
    forms::app_seam::setLockFile((folder_ / "lock").string());
    forms::msgbox_seam::clearRecords();
    forms::msgbox_seam::startRecording();
    win::shell::shell_seam::startRecording();
    win::shell::shell_seam::clearOpened();
    // A notification area is present by default, and tests that need none switch it off; TearDown
    // clears this override again with nullopt.
    win::shell::shell_seam::setNotificationArea(true);
  }
  void TearDown() override {
    forms::resetForTests();
    forms::msgbox_seam::stopRecording();
    forms::msgbox_seam::clearRecords();
    forms::msgbox_seam::scriptAnswers({});
    win::shell::shell_seam::stopRecording();
    win::shell::shell_seam::setNotificationArea(std::nullopt);
    forms::app_seam::reset();
    // Destroying the simulator stops it. Tests also reset sim_ mid-test to get a service with
    // nothing listening.
    sim_.reset();
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of TearDown.
    fs::remove_all(folder_, ec);
  }

  void startSim(std::vector<std::string> options = {}) {
    // The demo account always goes first, ahead of the caller's options. It is what lets login
    // with "demo" succeed and what the balance box shows as 100.
    options.insert(options.begin(), {"--account", "demo:demo:100"});
    sim_ = std::make_unique<SimProcess>(options);
    // A failing ASSERT returns only from this helper, and the test goes on to its next line.
    ASSERT_TRUE(sim_->ok()) << sim_->error();
    win::Settings s;
    s.serviceUrl = sim_->baseUrl16();
    s.connectTimeoutMs = 3000;
    s.sendTimeoutMs = 3000;
    s.receiveTimeoutMs = 3000;
    win::overrideSettingsForTests(s);
  }
  app::FrmMain2& show() {
    forms::instance<app::FrmMain2>().Show();
    forms::DoEvents(); // the shown window becomes the active one, so presses move the focus
    return forms::instance<app::FrmMain2>();
  }
  app::FrmMain2& started(std::vector<std::string> options = {}) {
    startSim(std::move(options));
    auto& f = show();
    // Whatever start-up raised is dropped here, so boxes() lists only what the test's own presses
    // raised.
    forms::msgbox_seam::clearRecords();
    return f;
  }
  void login(app::FrmMain2& f, const std::u16string& password = u"demo") {
    f.txtLogin.Text(u"demo");
    f.txtPassword.Text(password);
    win::input::click(f.cmdLogin.hWnd());
  }
  static void type(forms::Control& c, const std::u16string& text) {
    win::input::typeText(c.hWnd(), text);
  }
  static void click(forms::Control& c) { win::input::click(c.hWnd()); }

  // The boxes shown so far as "title|style|text" lines.
  static std::vector<std::string> boxes() {
    std::vector<std::string> out;
    for (const auto& r : forms::msgbox_seam::records())
      out.push_back(win::toUtf8(r.title) + "|" + std::to_string(r.style) + "|" +
                    win::toUtf8(r.prompt));
    return out;
  }
  std::vector<std::string> requests() const {
    // After sim_ is reset this returns an empty list instead of reading a stopped simulator.
    return sim_ ? sim_->logLines() : std::vector<std::string>{};
  }
  static std::string today() {
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    // tm_mon counts from 0 and tm_year from 1900, so 5 March 2013 yields
    // "&day=5&&month=3&year=2013". That is the same tail the send-later test expects for a typed
    // date.
    localtime_r(&now, &t);
    return "&day=" + std::to_string(t.tm_mday) + "&&month=" + std::to_string(t.tm_mon + 1) +
           "&year=" + std::to_string(t.tm_year + 1900);
  }
  static std::string fileBytes(const fs::path& p) {
    // Opened in binary so the bytes come back without line-ending changes.
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static int& counter() {
    // This is a function-local static, so the count carries across every test in the process.
    static int n = 0;
    return n;
  }

  fs::path folder_;
  std::unique_ptr<SimProcess> sim_;
};
