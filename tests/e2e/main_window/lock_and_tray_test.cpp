// The start's two guards around the desktop: without the single-copy lock the program does not
// run beside another copy, and an icon added before the notification area existed is shown once
// the area appears, so hiding to it always leaves a way back.
#include "main_window_fixture.h"

namespace {

TEST_F(MainWindowTest, WithoutTheSingleCopyLockTheProgramSaysSoAndDoesNotRun) {
  startSim();
  // A lock file that cannot be made, as in a read-only runtime folder.
  forms::app_seam::setLockFile((folder_ / "missing" / "lock").string());
  auto& f = show();
  const auto shown = boxes();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].rfind("Ошибка|16|Не удаётся проверить, не запущена ли программа уже. "
                             "Файл блокировки «",
                             0) == 0)
      << shown[0];
  EXPECT_NE(shown[0].find("Файл или папка не найдены."), std::string::npos) << shown[0];
  EXPECT_TRUE(requests().empty());
  EXPECT_TRUE(win::shell::notifyIcons().empty());
  EXPECT_TRUE(forms::programEnded());
  EXPECT_FALSE(f.Loaded());
}

TEST_F(MainWindowTest, IconAddedBeforeTheNotificationAreaShowsWhenTheAreaAppears) {
  win::shell::shell_seam::setNotificationArea(false); // the panel starts after the program
  auto& f = started();
  ASSERT_EQ(win::shell::notifyIcons().size(), 1u);
  EXPECT_FALSE(win::shell::notifyIconShown(f.Picture1.hWnd(), 1));
  click(f.cmdToTray); // no icon on the screen: minimised, never hidden
  EXPECT_TRUE(f.Visible());
  EXPECT_EQ(f.WindowState(), forms::vbMinimized);
  f.WindowState(forms::vbNormal);

  win::shell::shell_seam::setNotificationArea(true); // the panel appears
  EXPECT_TRUE(win::shell::notifyIconShown(f.Picture1.hWnd(), 1));
  click(f.cmdToTray);
  EXPECT_FALSE(f.Visible());
  win::shell::notifyIconEvent(f.Picture1.hWnd(), 1, win::WM_LBUTTONDOWN);
  win::processEvents();
  EXPECT_TRUE(f.Visible());
}

} // namespace
