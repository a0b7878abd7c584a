// What the user meets around the windows: where the focus goes after a request button, what a
// second press of a delete button takes, the captions of the boxes, hiding to the notification
// area, the taskbar, links the desktop cannot open and the look of a locked text box.
#include "e2e/windows/windows_fixture.h"

#include "app/frame/frm_size.h"
#include "platform/window/qt_widget.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QMessageBox>
#include <QScrollBar>
#include <QSize>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

using app::FrmSize;

class Desktop : public WindowsTest {
protected:
  void TearDown() override {
    win::shell::shell_seam::setLinksFail(false);
    WindowsTest::TearDown();
  }
  // The main window alone, active (under a window manager once the manager made it so).
  app::FrmMain2& start() {
    auto& f = WindowsTest::start();
    waitActive(f);
    return f;
  }
  // The program's start: the frame, holding the main window.
  FrmSize& startFrame(std::vector<std::string> options = {}) {
    startSim(std::move(options));
    auto& frame = forms::instance<FrmSize>();
    frame.Show();
    win::processEvents();
    waitActive(forms::instance<app::FrmMain2>());
    return frame;
  }
  // Under a window manager, activation, minimising and restoring happen when the manager gets
  // to them; these wait for that (at once on the offscreen platform).
  static bool underWindowManager() { return QGuiApplication::platformName() == "xcb"; }
  static void waitActive(forms::Form& f) {
    pumpUntil([&] { return QApplication::activeWindow() == win::widgetOfWindow(f.hWnd()); },
              std::chrono::seconds(20));
  }
  static void waitExposed(forms::Form& f, bool exposed) {
    if (!underWindowManager())
      return;
    pumpUntil(
        [&] {
          QWidget* w = win::widgetOfWindow(f.hWnd());
          return w && w->windowHandle() && w->windowHandle()->isExposed() == exposed;
        },
        std::chrono::seconds(20));
  }
  static QImage look(forms::Control& c) {
    QWidget* w = win::widgetOfWindow(c.hWnd());
    return w ? w->grab().toImage() : QImage();
  }
};

TEST_F(Desktop, FocusStaysOnTheButtonWhoseRequestDisabledIt) {
  auto& f = start();
  f.txtLogin.Text(u"demo");
  f.txtPassword.Text(u"demo");
  f.cmdLogin.SetFocus();
  forms::DoEvents();
  ASSERT_EQ(win::GetFocus(), f.cmdLogin.hWnd());
  // Space logs in, and Space again logs out: the focus never wanders on to another button.
  for (const char16_t* caption : {u"Выйти", u"Войти"}) {
    win::input::pressKey(f.cmdLogin.hWnd(), win::VK_SPACE);
    forms::DoEvents();
    EXPECT_EQ(f.cmdLogin.Caption(), caption);
    EXPECT_EQ(win::GetFocus(), f.cmdLogin.hWnd());
  }
  EXPECT_EQ(forms::Forms().size(), 1u) << "another window opened";
}

// Clicking buttons in turn, one of them raising a box: the ring follows the focus and no other
// button keeps one.
TEST_F(Desktop, OnlyTheFocusedButtonShowsTheFocusRing) {
  auto& f = start();
  controls::AeroButton* const buttons[] = {&f.cmdLogin, &f.cmdSend,   &f.cmdBalance,
                                           &f.cmdClear, &f.cmdToTray, &f.cmdHistory};
  for (controls::AeroButton* pressed : {&f.cmdBalance, &f.cmdClear, &f.cmdBalance}) {
    click(*pressed);
    forms::DoEvents();
    for (controls::AeroButton* b : buttons) {
      SCOPED_TRACE(win::toUtf8(b->Caption()));
      EXPECT_EQ(b->focusDrawn(), b == pressed);
    }
    EXPECT_EQ(win::GetFocus(), pressed->hWnd());
  }
  EXPECT_FALSE(forms::msgbox_seam::records().empty()) << "the balance button raised no box";
}

TEST_F(Desktop, SecondDeleteAfterADeletedContactTakesNothing) {
  start();
  writeFile("contakts.txt", win::toAnsi(u"Анна: 7\r\nБорис: 8\r\nВера: 9\r\n"));
  auto& w = open<app::frmContacts>();
  w.List1.ListIndex(0);
  click(w.cmdDeleteContact);
  EXPECT_EQ(w.List1.ListIndex(), -1);
  click(w.cmdDeleteContact);
  EXPECT_EQ(boxes(), (std::vector<std::string>{"Выполнено|64|Контакт удален",
                                               "Ошибка|16|Контакт не выбран"}));
  EXPECT_EQ(items(w.List1), (std::vector<std::string>{"Борис: 8", "Вера: 9"}));
  EXPECT_EQ(fileBytes(folder_ / "contakts.txt"), win::toAnsi(u"Борис: 8\r\nВера: 9\r\n"));

  // Removing an item above the selected one keeps the same contact selected.
  w.List1.ListIndex(1);
  w.List1.RemoveItem(0);
  EXPECT_EQ(w.List1.ListIndex(), 0);
  EXPECT_EQ(w.List1.List(0), u"Вера: 9");
}

TEST_F(Desktop, MessageBoxButtonsReadInRussian) {
  win::useQt();
  forms::msgbox_seam::stopRecording();
  const struct {
    int style;
    std::vector<std::string> captions;
    forms::MsgBoxResult pressedLast;
  } cases[] = {
      {forms::vbOKOnly, {"ОК"}, forms::vbOK},
      {forms::vbOKCancel, {"ОК", "Отмена"}, forms::vbCancel},
      {forms::vbYesNo + forms::vbQuestion, {"Да", "Нет"}, forms::vbNo},
  };
  for (const auto& c : cases) {
    std::vector<std::string> seen;
    QTimer::singleShot(50, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      std::vector<std::pair<int, QAbstractButton*>> ordered;
      for (QAbstractButton* b : box->buttons())
        ordered.emplace_back(b->x(), b);
      std::sort(ordered.begin(), ordered.end());
      for (auto& [x, b] : ordered)
        seen.push_back(b->text().toStdString());
      ordered.back().second->click();
    });
    EXPECT_EQ(forms::MsgBox(u"Вопрос", c.style), c.pressedLast) << c.style;
    std::sort(seen.begin(), seen.end());
    auto expected = c.captions;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(seen, expected) << c.style;
  }
  forms::msgbox_seam::startRecording();
}

// A box with a short text is still as wide as its title needs in a bold face, with room left for
// a title bar's icon and buttons, so no window manager cuts the title short.
TEST_F(Desktop, MessageBoxIsAsWideAsItsTitleNeeds) {
  win::useQt();
  forms::msgbox_seam::stopRecording();
  for (const char16_t* title : {u"Информация", u"Анонимная отправка СМС", u"Внимание"}) {
    int width = 0;
    int needed = 0;
    QTimer::singleShot(50, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      QFont bold = box->font();
      bold.setBold(true);
      needed = QFontMetrics(bold).horizontalAdvance(box->windowTitle()) + 100;
      width = box->width();
      box->button(QMessageBox::Ok)->click();
    });
    forms::MsgBox(u"1", forms::vbInformation, std::u16string(title));
    EXPECT_GE(width, needed) << win::toUtf8(title);
  }
  forms::msgbox_seam::startRecording();
}

TEST_F(Desktop, TrayHidesAndShowsTheFrameWithTheMainWindow) {
  for (bool tray : {true, false}) {
    SCOPED_TRACE(tray ? "with a notification area" : "without one");
    win::shell::shell_seam::setNotificationArea(tray);
    auto& frame = startFrame();
    auto& main = forms::instance<app::FrmMain2>();
    ASSERT_TRUE(frame.Visible() && main.Visible());
    click(main.cmdToTray);
    if (tray) {
      EXPECT_FALSE(main.Visible());
      EXPECT_FALSE(frame.Visible());
    } else {
      EXPECT_EQ(main.WindowState(), forms::vbMinimized);
      EXPECT_EQ(frame.WindowState(), forms::vbMinimized);
    }
    waitExposed(frame, false);
    win::shell::notifyIconEvent(main.Picture1.hWnd(), 1, win::WM_LBUTTONDOWN);
    win::processEvents();
    waitExposed(frame, true);
    EXPECT_TRUE(main.Visible() && frame.Visible());
    EXPECT_EQ(main.WindowState(), forms::vbNormal);
    EXPECT_EQ(frame.WindowState(), forms::vbNormal);
    forms::resetForTests();
  }
}

TEST_F(Desktop, AfterTheTrayTheRingIsOnlyWhereTheFocusIs) {
  win::shell::shell_seam::setNotificationArea(true);
  startFrame();
  auto& main = forms::instance<app::FrmMain2>();
  click(main.cmdToTray);
  waitExposed(main, false);
  win::shell::notifyIconEvent(main.Picture1.hWnd(), 1, win::WM_LBUTTONDOWN);
  win::processEvents();
  waitActive(main);
  ASSERT_TRUE(main.Visible());
  for (controls::AeroButton* b : {&main.cmdLogin, &main.cmdSend, &main.cmdBalance, &main.cmdClear,
                                  &main.cmdToTray, &main.cmdHistory}) {
    SCOPED_TRACE(win::toUtf8(b->Caption()));
    EXPECT_EQ(b->focusDrawn(), win::GetFocus() == b->hWnd());
  }
}

TEST_F(Desktop, MainWindowIsTransientForTheFrameAndOffTheTaskbar) {
  auto& frame = startFrame();
  QWidget* main = win::widgetOfWindow(forms::instance<app::FrmMain2>().hWnd());
  QWidget* shell = win::widgetOfWindow(frame.hWnd());
  ASSERT_TRUE(main && shell);
  EXPECT_TRUE(main->windowFlags().testFlag(Qt::Tool)); // no taskbar entry of its own
  ASSERT_NE(main->windowHandle(), nullptr);
  EXPECT_EQ(main->windowHandle()->transientParent(), shell->windowHandle());
}

// The title bar offers only the boxes the window's design has, and a fixed border no resizing:
// a small dialog without them has its title's room back.
TEST_F(Desktop, TitleBarShowsOnlyTheBoxesTheDesignHas) {
  start();
  struct Case {
    forms::Form& form;
    bool minimise, maximise;
  };
  for (const Case& c : {Case{forms::instance<app::frmContactAdd>(), false, false},
                        Case{forms::instance<app::frmTransfer>(), false, false},
                        Case{forms::instance<app::frmAbout>(), true, false}}) {
    SCOPED_TRACE(win::toUtf8(c.form.Caption()));
    c.form.Load();
    QWidget* w = win::widgetOfWindow(c.form.hWnd());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowFlags().testFlag(Qt::WindowMinimizeButtonHint), c.minimise);
    EXPECT_EQ(w->windowFlags().testFlag(Qt::WindowMaximizeButtonHint), c.maximise);
    EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    // A fixed border: the window manager is told the window keeps its size, also after the
    // code has resized it.
    c.form.Show();
    forms::DoEvents();
    EXPECT_EQ(w->minimumSize(), w->size());
    EXPECT_EQ(w->maximumSize(), w->size());
    // Compared with the size asked for: under a window manager the widget's own size follows
    // only once the manager has answered.
    const QSize asked(w->width() + 20, w->height() + 10);
    win::MoveWindow(c.form.hWnd(), w->x(), w->y(), asked.width(), asked.height(), true);
    forms::DoEvents();
    EXPECT_EQ(w->minimumSize(), asked);
    EXPECT_EQ(w->maximumSize(), asked);
    c.form.Unload();
  }
}

TEST_F(Desktop, LinkTheDesktopCannotOpenIsShownAndTheProgramGoesOn) {
  win::shell::shell_seam::setLinksFail(true);
  forms::msgbox_seam::scriptAnswers({forms::vbYes});
  startSim({"--update-build", "1700", "--update-link", "http://example.org/new.exe"});
  auto& f = show();
  const auto shown = boxes();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_NE(shown[1].find("http://example.org/new.exe"), std::string::npos) << shown[1];
  EXPECT_FALSE(forms::programEnded());
  EXPECT_TRUE(f.Loaded());
}

// A plain list box made without a horizontal scroll bar never shows one, however long a line.
TEST_F(Desktop, ScheduledListShowsNoSidewaysScrollBar) {
  start();
  auto& w = open<app::frmsend_later>();
  w.List1.AddItem(
      u"Отправитель:Zemtra Получатель:79001112233 Статус:Сообщение еще не отправленно.");
  forms::DoEvents();
  auto* list = qobject_cast<QAbstractScrollArea*>(win::widgetOfWindow(w.List1.hWnd()));
  ASSERT_NE(list, nullptr);
  EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
}

TEST_F(Desktop, LockedTextBoxKeepsItsLook) {
  auto& f = start();
  f.txtLogin.Text(u"demo");
  forms::DoEvents();
  const QImage before = look(f.txtLogin);
  f.txtLogin.Enabled(false);
  forms::DoEvents();
  EXPECT_FALSE(before.isNull());
  EXPECT_EQ(look(f.txtLogin), before);
  type(f.txtLogin, u"x");
  EXPECT_EQ(f.txtLogin.Text(), u"demo"); // only its input stops
}

} // namespace
