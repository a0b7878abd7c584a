// A control's mouse pointer is what the user sees over it: the standard shapes by their numbers,
// and the custom pointer (99) made from its mouse icon, a cursor file keeping its hot spot.
#include "app/frm_history.h"
#include "app/main_window.h"
#include "controls/controls.h"
#include "platform/forms/app.h"
#include "platform/forms/forms.h"
#include "platform/forms/runtime.h"
#include "platform/window/application.h"
#include "platform/window/qt_widget.h"

#include <QCursor>
#include <QPixmap>
#include <QWidget>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include <functional>

namespace {

class Pointers : public ::testing::Test {
protected:
  void SetUp() override {
    win::useQt();
    // A lock of this run's own, so a copy of the program started elsewhere changes nothing here.
    forms::app_seam::setLockFile((std::filesystem::temp_directory_path() /
                                  ("sms-pointers-" + std::to_string(::getpid()) + ".lock"))
                                     .string());
    forms::msgbox_seam::startRecording();
  }
  void TearDown() override {
    forms::resetForTests();
    forms::msgbox_seam::stopRecording();
    forms::msgbox_seam::clearRecords();
  }
  static QCursor cursorOf(forms::Control& c) {
    QWidget* w = win::widgetOfWindow(c.hWnd());
    return w ? w->cursor() : QCursor();
  }
};

TEST_F(Pointers, ControlsShowTheirStandardAndCustomPointers) {
  auto& f = forms::instance<app::FrmMain2>();
  f.deferUpdateCheck();
  f.Load();
  auto& history = forms::instance<app::frmhistory>();
  history.Load();
  const forms::Picture cursorFile = forms::Picture::fromResource(u"CURSOR/HAND");
  const forms::Picture icon = forms::Picture::fromResource(u"EMOTICON/SMILE");
  ASSERT_TRUE(cursorFile);
  ASSERT_TRUE(icon);

  const struct {
    const char* what;
    forms::Control& control;
    std::function<void()> set;
    Qt::CursorShape shape;
  } cases[] = {
      {"button, cross", f.cmdSend,
       [&] {
         f.cmdSend.HandPointer(false);
         f.cmdSend.MousePointer(2);
       },
       Qt::CrossCursor},
      {"button, custom icon", f.cmdSend, [&] { f.cmdSend.MouseIcon(icon); }, Qt::BitmapCursor},
      {"option, I-beam", f.optLangLat, [&] { f.optLangLat.MousePointer(3); }, Qt::IBeamCursor},
      {"option, custom cursor file", f.optLangLat,
       [&] {
         f.optLangLat.MouseIcon(cursorFile);
         f.optLangLat.MousePointer(99);
       },
       Qt::BitmapCursor},
      {"check box, hourglass", f.chkSendLater, [&] { f.chkSendLater.MousePointer(11); },
       Qt::WaitCursor},
      {"list box, cross", history.list1, [&] { history.list1.MousePointer(2); }, Qt::CrossCursor},
      {"list box, custom icon", history.list1,
       [&] {
         history.list1.MouseIcon(icon);
         history.list1.MousePointer(99);
       },
       Qt::BitmapCursor},
      {"list box, default again", history.list1, [&] { history.list1.MousePointer(0); },
       Qt::ArrowCursor},
  };
  for (const auto& c : cases) {
    c.set();
    const QCursor cursor = cursorOf(c.control);
    EXPECT_EQ(cursor.shape(), c.shape) << c.what;
    if (c.shape == Qt::BitmapCursor) {
      EXPECT_FALSE(cursor.pixmap().isNull()) << c.what;
    }
  }
  // The icon points with its centre; the cursor file with its own hot spot.
  const QCursor fromIcon = [&] {
    f.cmdSend.MouseIcon(icon);
    return cursorOf(f.cmdSend);
  }();
  EXPECT_EQ(fromIcon.hotSpot(), QPoint(icon.widthPixels() / 2, icon.heightPixels() / 2));
}

// The pointer, icon and appearance a list box's design stores are its window's from the start.
TEST_F(Pointers, AListBoxTakesItsStoredPointerAndAppearance) {
  class Stored : public forms::Form {
  public:
    Stored()
        : forms::Form(u"StoredPointer", R"(Begin Form StoredPointer
  ClientWidth = 3000
  ClientHeight = 2000
  Begin AeroListBox lst
    Width = 2000
    Height = 1500
    Appearance = 0
    MousePointer = 3
  End
End
)") {}
    controls::AeroListBox lst{this, u"lst"};
  } form;
  form.Load();
  EXPECT_EQ(cursorOf(form.lst).shape(), Qt::IBeamCursor);
  EXPECT_EQ(form.lst.MousePointer(), 3);
  EXPECT_EQ(form.lst.Appearance(), 0);
  form.lst.Appearance(1);
  EXPECT_EQ(form.lst.Appearance(), 1);
  form.Unload();
}

} // namespace
