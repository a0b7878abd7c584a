// Start-up: the second-copy refusal, the update check and the notification icon.
#include "main_window_fixture.h"

namespace {

// This is the offer box for builds the program counts as newer; the cases below show which builds
// those are.
const std::string kOffer =
    "Анонимная отправка СМС|68|Найдена новая версия программы. #1627\r\nСкачать?";

TEST_F(MainWindowTest, StartWithoutAnOfferAsksOnceAndAddsTheIcon) {
  startSim();
  auto& f = show();
  EXPECT_TRUE(f.Visible());
  // One update request goes out at start, and it carries no credentials.
  EXPECT_EQ(requests(), std::vector<std::string>{"/update.php?noauth"});
  EXPECT_TRUE(boxes().empty());
  const auto icons = win::shell::notifyIcons();
  ASSERT_EQ(icons.size(), 1u);
  // The icon hangs on the hidden Picture1 window with id 1, which is the same pair the tray tests
  // send their mouse events to.
  EXPECT_EQ(icons[0].hwnd, f.Picture1.hWnd());
  EXPECT_EQ(icons[0].id, 1u);
  EXPECT_EQ(icons[0].callbackMessage, 512u);
  EXPECT_EQ(icons[0].tip, u"Анонимная отправка СМС");
  EXPECT_NE(icons[0].icon, 0u);
  EXPECT_FALSE(f.Picture1.Visible());
  // The server box is filled from the settings, which startSim points at the simulator.
  EXPECT_EQ(f.txtServer.Text(), sim_->baseUrl16());
  EXPECT_EQ(f.cmdLogin.Caption(), u"Войти");
}

TEST_F(MainWindowTest, UpdateOffersOnlyAboveThisBuildAndYesOpensOnlyWebLinks) {
  const struct {
    const char* build;
    const char* link;
    forms::MsgBoxResult answer;
    bool offered, ends;
    const char* opened;
  } cases[] = {
      {"1626", "http://example.org/new", forms::vbYes, false, false, nullptr},
      {"1626.4", "http://example.org/new", forms::vbYes, false, false, nullptr},
      {"1627", "http://example.org/new", forms::vbNo, true, false, nullptr},
      {"1627", "https://example.org/new.exe", forms::vbYes, true, true,
       "https://example.org/new.exe"},
      {"1626.6", "file:///etc/passwd", forms::vbYes, true, true, nullptr},
      {"1627", "javascript:alert(1)", forms::vbYes, true, true, nullptr},
      {"1627", "example.org/relative", forms::vbYes, true, true, nullptr},
  };
  // As the cases show, 1626 and 1626.4 are not offered while 1626.6 and 1627 are. No keeps the
  // program running. Yes always ends it, but only the https link is opened; file, javascript and
  // scheme-less links open nothing.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.build) + " " + c.link);
    // The simulator answers the update check with this build and link.
    startSim({"--update-build", c.build, "--update-link", c.link});
    // This answer is given to the offer box, and it only comes into play when the offer is shown.
    forms::msgbox_seam::scriptAnswers({c.answer});
    auto& f = show();
    EXPECT_EQ(boxes(), c.offered ? std::vector<std::string>{kOffer} : std::vector<std::string>{});
    EXPECT_EQ(forms::programEnded(), c.ends);
    const auto& opened = win::shell::shell_seam::opened();
    EXPECT_EQ(opened, c.opened ? std::vector<std::u16string>{win::fromUtf8(c.opened)}
                               : std::vector<std::u16string>{});
    // On Yes the program ends at once: no icon was added and the window stays as it was.
    EXPECT_EQ(win::shell::notifyIcons().size(), c.ends ? 0u : 1u);
    // The window still counts as loaded even in the cases where the program ended.
    EXPECT_EQ(f.Loaded(), true);
    // Each case resets the forms, the records and the opened list, so the next case starts with a
    // new window and no ended flag.
    forms::resetForTests();
    forms::msgbox_seam::clearRecords();
    win::shell::shell_seam::clearOpened();
  }
}

TEST_F(MainWindowTest, ProgramsOwnStartAddsTheIconOnlyAfterTheUpdateCheck) {
  // The program's start shows the window first and checks for a newer build then: the icon
  // still follows the check, so a taken offer ends the program before any icon was added.
  const struct {
    const char* build;
    forms::MsgBoxResult answer;
    bool ends;
  } cases[] = {
      {"1626", forms::vbYes, false},
      {"1627", forms::vbNo, false},
      {"1627", forms::vbYes, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.build) + (c.answer == forms::vbYes ? " yes" : " no"));
    startSim({"--update-build", c.build, "--update-link", "https://example.org/new"});
    forms::msgbox_seam::scriptAnswers({c.answer});
    auto& f = forms::instance<app::FrmMain2>();
    // With the check deferred, Show only shows the window; runEntry then runs the check the way
    // the program's entry does.
    f.deferUpdateCheck();
    f.Show();
    EXPECT_TRUE(f.Visible());
    EXPECT_TRUE(requests().empty()) << "the check waits for the window";
    EXPECT_TRUE(win::shell::notifyIcons().empty()) << "the icon follows the check";
    forms::detail::runEntry([&] { f.runDeferredUpdateCheck(); });
    EXPECT_EQ(requests(), std::vector<std::string>{"/update.php?noauth"});
    EXPECT_EQ(forms::programEnded(), c.ends);
    // Only when Yes is given on an offer is the icon never added.
    EXPECT_EQ(win::shell::notifyIcons().size(), c.ends ? 0u : 1u);
    forms::resetForTests();
    forms::msgbox_seam::clearRecords();
    win::shell::shell_seam::clearOpened();
  }
}

TEST_F(MainWindowTest, SecondCopyIsRefusedWithoutRequestOrIcon) {
  startSim();
  // The lock is taken on the fixture's lock file, so the show that follows finds another copy
  // already holding it.
  ASSERT_TRUE(forms::app_seam::holdLockAsOtherCopy((folder_ / "lock").string()));
  auto& f = show();
  // Unlike the other boxes, this one has the title "Error".
  EXPECT_EQ(boxes(), std::vector<std::string>{"Error|16|Программа уже запущена"});
  EXPECT_TRUE(requests().empty());
  EXPECT_TRUE(win::shell::notifyIcons().empty());
  EXPECT_TRUE(forms::programEnded());
  EXPECT_FALSE(f.Loaded());
  // The refusal leaves no form loaded at all.
  EXPECT_TRUE(forms::Forms().empty());
}

TEST_F(MainWindowTest, DeadServiceAtStartIsSilent) {
  startSim();
  sim_.reset(); // nothing listens there any more
  auto& f = show();
  // A failed update check raises no box, and the start goes on to add the icon.
  EXPECT_TRUE(boxes().empty());
  EXPECT_TRUE(f.Visible());
  EXPECT_EQ(win::shell::notifyIcons().size(), 1u);
}

TEST_F(MainWindowTest, HideToTrayAndBackThroughTheIconsLeftPress) {
  auto& f = started();
  click(f.cmdToTray);
  EXPECT_FALSE(f.Visible());
  EXPECT_EQ(win::shell::notifyIcons().size(), 1u);
  // Other mouse events over the icon do nothing.
  win::shell::notifyIconEvent(f.Picture1.hWnd(), 1, win::WM_RBUTTONDOWN);
  win::shell::notifyIconEvent(f.Picture1.hWnd(), 1, win::WM_MOUSEMOVE);
  // Queued icon events are only delivered here, so the visibility checks come after this call.
  win::processEvents();
  EXPECT_FALSE(f.Visible());
  win::shell::notifyIconEvent(f.Picture1.hWnd(), 1, win::WM_LBUTTONDOWN);
  win::processEvents();
  EXPECT_TRUE(f.Visible());
}

TEST_F(MainWindowTest, WithoutANotificationAreaTheTrayButtonMinimises) {
  auto& f = started();
  // The area disappears after the icon was added, so the button minimises the window instead of
  // hiding it. A left press still restores it to normal.
  win::shell::shell_seam::setNotificationArea(false);
  click(f.cmdToTray);
  EXPECT_EQ(f.WindowState(), forms::vbMinimized);
  win::shell::notifyIconEvent(f.Picture1.hWnd(), 1, win::WM_LBUTTONDOWN);
  win::processEvents();
  EXPECT_EQ(f.WindowState(), forms::vbNormal);
  EXPECT_TRUE(f.Visible());
}

TEST_F(MainWindowTest, ExitRemovesTheIconAndUnloadsEveryWindow) {
  auto& f = started();
  ASSERT_EQ(win::shell::notifyIcons().size(), 1u);
  click(f.cmdExit);
  // Exit takes the icon away and unloads every form, the main one included.
  EXPECT_TRUE(win::shell::notifyIcons().empty());
  EXPECT_TRUE(forms::Forms().empty());
  EXPECT_FALSE(f.Loaded());
}

TEST_F(MainWindowTest, HiddenHelpButtonOpensTheHelpFileOnlyWhenItExists) {
  auto& f = started();
  EXPECT_FALSE(f.AeroButton6.Visible());
  // The button starts hidden, so the test shows it and gives it a place before it can be clicked.
  f.AeroButton6.Visible(true);
  f.AeroButton6.Move(180, 0, 1695, 315);
  click(f.AeroButton6);
  EXPECT_EQ(boxes(), std::vector<std::string>{"Ошибка|16|Файл справки не найден!"});
  // Once the file exists in the program folder, the same press opens its full path through the
  // shell.
  std::ofstream(folder_ / "faq.chm") << "help";
  click(f.AeroButton6);
  EXPECT_EQ(win::shell::shell_seam::opened(),
            std::vector<std::u16string>{win::fromUtf8((folder_ / "faq.chm").string())});
}

} // namespace

namespace {

TEST_F(MainWindowTest, ButtonsOpenTheirWindowsModelessOnceEach) {
  auto& f = started();
  const std::pair<forms::Control*, const char16_t*> buttons[] = {
      {&f.cmdBuy, u"frmAbout"},
      {&f.cmdRegister, u"frmregister"},
      {&f.cmdTransfer, u"frmTransfer"},
      {&f.cmdHistory, u"frmhistory"},
      {&f.cmdSendLater, u"frmsend_later"},
      {&f.cmdContacts, u"frmContacts"},
      {&f.cmdSMSTexts, u"Form1"}};
  for (const auto& [button, name] : buttons) {
    click(*button);
    // A second press of the same button brings its window forward rather than opening another one.
    click(*button); // an open window is brought forward, not opened twice
    forms::Form* w = forms::formByName(name);
    ASSERT_NE(w, nullptr) << win::toUtf8(name);
    EXPECT_TRUE(w->Visible()) << win::toUtf8(name);
  }
  // Eight forms: the main window plus the seven windows above, one each.
  EXPECT_EQ(forms::Forms().size(), 8u);
  click(f.cmdTestSMS);
  EXPECT_EQ(boxes(), std::vector<std::string>{"Внимание|16|Вы не вошли!"});
  // The Test SMS button refuses when logged out and opens no window.
  EXPECT_EQ(forms::Forms().size(), 8u);
}

} // namespace
