// Real windows on the offscreen platform: designs become controls, input runs through the
// layer, events reach the window's handlers.
#include "controls/controls.h"
#include "platform/forms/forms.h"
#include "platform/window/application.h"

#include <QApplication>
#include <QClipboard>
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

using namespace forms;

// Sizes are in twips. The tests below read them at 15 twips a pixel: the 4800-twip client width
// shows as 320 pixels, and Text1's 1500 twips as 100. Timer1 starts disabled and only runs when a
// test enables it.
const char* kDesign = R"(Begin Form TestForm
  Caption = "Проба"
  ClientWidth = 4800
  ClientHeight = 3600
  BackColor = &H004D&
  Begin Frame Frame1
    Left = 150
    Top = 150
    Width = 3000
    Height = 1500
    Begin TextBox Text1
      Left = 150
      Top = 300
      Width = 1500
      Height = 300
      MaxLength = 5
      Text = "ab"
    End
    Begin Label Label1
      Left = 150
      Top = 0
      Width = 1500
      Height = 255
      Caption = "<b>not bold</b>"
    End
  End
  Begin TextBox Memo
    Left = 3300
    Top = 150
    Width = 1400
    Height = 900
    MultiLine = True
  End
  Begin AeroButton cmdGo
    Left = 150
    Top = 1800
    Width = 1500
    Height = 375
    Caption = "Go &now"
  End
  Begin AeroTextBox txtName
    Left = 1800
    Top = 1800
    Width = 1500
    Height = 315
    Text = ""
  End
  Begin AeroGroupBox Group1
    Left = 150
    Top = 2300
    Width = 3000
    Height = 900
    Begin AeroOptionButton optA
      Left = 60
      Top = 60
      Width = 1000
      Height = 255
      Caption = "A"
      Value = True
    End
    Begin AeroOptionButton optB
      Left = 60
      Top = 400
      Width = 1000
      Height = 255
      Caption = "B"
    End
    Begin AeroCheckBox chk
      Left = 1200
      Top = 60
      Width = 1000
      Height = 255
      Caption = "C"
    End
  End
  Begin ListBox List1
    Left = 3300
    Top = 1200
    Width = 1400
    Height = 900
    Sorted = True
  End
  Begin Timer Timer1
    Interval = 10
    Enabled = False
  End
End
)";

// Each handler appends a short marker to log or events, so a test can compare one string against
// the exact order of events. Upper-case K/C marks Text1 and lower-case k/c marks txtName.
class TestForm : public Form {
public:
  TestForm() : Form(u"TestForm", kDesign) {
    // The key code is passed by reference. Setting it to 0 drops the key, and changing it changes
    // the character that goes in. The bracket shows the text as it is before the key.
    Text1.KeyPress = [this](int& k) {
      log += u"K" + std::u16string(1, char16_t(k)) + u"[" + Text1.Text() + u"]";
      if (k == u'*')
        k = 0;
      if (k == u'x')
        k = u'y';
    };
    Text1.Change = [this] { log += u"C[" + Text1.Text() + u"]"; };
    cmdGo.Click = [this] { ++clicks; };
    txtName.Change = [this] { log += u"c[" + txtName.Text() + u"]"; };
    txtName.KeyPress = [this](std::int16_t& k) { log += u"k" + std::u16string(1, char16_t(k)); };
    optA.Click = [this] { log += u"A"; };
    optB.Click = [this] { log += u"B"; };
    chk.Click = [this] { log += u"X" + std::u16string(1, char16_t(u'0' + chk.Value())); };
    List1.Click = [this] { log += u"L" + List1.Text(); };
    // The timer stops itself on its third tick. The timer test waits for ticks == 3 and then
    // expects Enabled to be false.
    Timer1.TimerEvent = [this] {
      if (++ticks == 3)
        Timer1.Enabled(false);
    };
  }
  void Form_Load() override { events += u"load;"; }
  // refuseUnload becomes the cancel answer, and mode is logged as a digit. In the test at 436,
  // Unload by code logs query1 and a WM_CLOSE logs query0.
  void Form_QueryUnload(int& cancel, int mode) override {
    events += u"query" + std::u16string(1, char16_t(u'0' + mode)) + u";";
    cancel = refuseUnload;
  }
  void Form_Unload(int&) override { events += u"unload;"; }

  // The members are looked up by their design names. Frame1 and Group1 have no member and are
  // reached only through control<T>(name).
  TextBox Text1{this, u"Text1"};
  TextBox Memo{this, u"Memo"};
  Label Label1{this, u"Label1"};
  controls::AeroButton cmdGo{this, u"cmdGo"};
  controls::AeroTextBox txtName{this, u"txtName"};
  controls::AeroOptionButton optA{this, u"optA"};
  controls::AeroOptionButton optB{this, u"optB"};
  controls::AeroCheckBox chk{this, u"chk"};
  ListBox List1{this, u"List1"};
  Timer Timer1{this, u"Timer1"};
  std::u16string log, events;
  int clicks = 0, ticks = 0;
  bool refuseUnload = false;
};

class FormsTest : public ::testing::Test {
protected:
  // SetUp picks the Qt backend and records message boxes, so a box never waits for a user.
  void SetUp() override {
    win::useQt();
    msgbox_seam::startRecording();
  }
  void TearDown() override {
    // resetForTests runs before the recording stops, so any box raised while unloading is still
    // recorded.
    resetForTests();
    msgbox_seam::stopRecording();
    msgbox_seam::clearRecords();
  }
  // Every test reaches the form through instance<TestForm>(). form() only returns that reference.
  TestForm& form() { return instance<TestForm>(); }
};

TEST_F(FormsTest, DesignBecomesControlsInTheirContainersAtPixelPlaces) {
  form().Show();
  ASSERT_TRUE(form().Loaded());
  EXPECT_EQ(form().events, u"load;");
  EXPECT_EQ(form().Caption(), u"Проба");
  EXPECT_EQ(win::GetClientRect(form().hWnd()).width(), 320);
  auto& text1 = form().control<TextBox>(u"Text1");
  EXPECT_EQ(&text1, &form().Text1);
  EXPECT_EQ(win::GetParent(text1.hWnd()), form().control<Frame>(u"Frame1").hWnd());
  EXPECT_EQ(text1.Container(), &form().control<Frame>(u"Frame1"));
  EXPECT_EQ(win::GetWindowRect(text1.hWnd()).width(), 100);
  EXPECT_EQ(win::GetParent(form().optA.hWnd()),
            form().control<controls::AeroGroupBox>(u"Group1").hWnd());
  EXPECT_EQ(text1.Text(), u"ab");
  // Asking for a control under the wrong type throws logic_error, while an unknown name gives
  // nullptr.
  EXPECT_THROW(form().control<Label>(u"Text1"), std::logic_error);
  EXPECT_EQ(form().findControl(u"nothing"), nullptr);
  // Twelve controls: the ten members plus Frame1 and Group1.
  EXPECT_EQ(form().Controls().size(), 12u);
}

TEST_F(FormsTest, TextBoxKeyPressRunsBeforeTheKeyAndCanDropOrChangeIt) {
  form().Show();
  form().Text1.Text(u"");
  form().log.clear();
  win::input::typeText(form().Text1.hWnd(), u"a*x");
  EXPECT_EQ(form().Text1.Text(), u"ay");
  // Trace: "a" logs Ka[] and then Change C[a]. "*" logs K*[a] and is dropped, so no Change
  // follows. "x" logs Kx[a], goes in as "y", and Change logs C[ay].
  EXPECT_EQ(form().log, u"Ka[]C[a]K*[a]Kx[a]C[ay]");
  // MaxLength limits typing, not text set by code.
  win::input::typeText(form().Text1.hWnd(), u"12345");
  // "ay" uses 2 of the 5 places, so only "123" of "12345" is taken.
  EXPECT_EQ(form().Text1.Text(), u"ay123");
  form().Text1.Text(u"longer than five");
  EXPECT_EQ(form().Text1.Text(), u"longer than five");
}

// As the platform's edit field: a paste, a drop or SelText is cut at MaxLength (from the design
// or set by code), text set by code is not; while such text is longer, nothing more goes in.
TEST_F(FormsTest, MaxLengthCutsPastesAndSelTextButNotTextSetByCode) {
  form().Show();
  TextBox& t = form().Text1; // MaxLength 5 in the design
  int cut = 0;
  t.MaxText = [&cut] { ++cut; };
  // The paste goes through a key press on the box rather than through Text, so the MaxLength rules
  // for user input apply.
  const auto paste = [&t](const char* clip) {
    QApplication::clipboard()->setText(clip);
    win::input::pressKey(t.hWnd(), 'V', false, true);
  };
  t.Text(u"ab");
  t.SelStart(2);
  // With the caret after "ab", 3 places are free. "123456789" is cut to "123", and MaxText counts
  // 1.
  paste("123456789");
  EXPECT_EQ(t.Text(), u"ab123");
  EXPECT_EQ(cut, 1) << "a cut paste raises MaxText, as a character refused at the limit does";
  t.SelStart(0);
  t.SelLength(2);
  paste("xy");
  EXPECT_EQ(t.Text(), u"xy123");
  EXPECT_EQ(cut, 1) << "a paste that fits raises nothing";
  t.Text(u"abcde");
  t.SelStart(1);
  t.SelLength(2);
  // Trace: "abcde" with "bc" selected leaves 3 characters, so only "WX" of "WXYZ" fits. The caret
  // lands after it, at 3, and the cut raises MaxText (2).
  t.SelText(u"WXYZ");
  EXPECT_EQ(t.Text(), u"aWXde");
  EXPECT_EQ(t.SelStart(), 3);
  EXPECT_EQ(cut, 2);
  t.Text(u"1234567");
  t.SelStart(7);
  win::input::typeText(t.hWnd(), u"\b");
  // The backspace leaves "123456", which is still over 5. The paste adds nothing and counts as a
  // cut (3).
  paste("qr");
  EXPECT_EQ(t.Text(), u"123456");
  win::input::typeText(t.hWnd(), u"\b\b");
  // Two more backspaces leave "1234" with one place free. Only "q" goes in, and the count reaches
  // 4.
  paste("qr");
  EXPECT_EQ(t.Text(), u"1234q");
  EXPECT_EQ(cut, 4);

  // The multi-line box counts a line break as two, typed Enter included.
  cut = 0;
  TextBox& memo = form().Memo;
  memo.MaxLength(6);
  memo.MaxText = [&cut] { ++cut; };
  memo.Text(u"ab");
  memo.SelStart(2);
  // With a limit of 6, "ab" plus Enter counted as two makes 4, and "c" makes 5.
  win::input::typeText(memo.hWnd(), u"\rc");
  EXPECT_EQ(memo.Text(), u"ab\r\nc");
  // A second Enter would make 7, so it is refused (cut 1). "d" still fits at 6.
  win::input::typeText(memo.hWnd(), u"\rd");
  EXPECT_EQ(memo.Text(), u"ab\r\ncd");
  EXPECT_EQ(cut, 1);
  memo.SelStart(0);
  memo.SelLength(2);
  // Replacing "ab" leaves 4 used and 2 free. "x" takes one place; the line break would need two,
  // so it and everything after it stay out.
  memo.SelText(u"x\r\nyz");
  EXPECT_EQ(memo.Text(), u"x\r\ncd");
  EXPECT_EQ(cut, 2);
}

TEST_F(FormsTest, SelectionInsertReplacesItAndMultiLineCountsLineBreaksAsTwo) {
  form().Show();
  TextBox& t = form().Text1;
  t.Text(u"hello");
  t.SelStart(1);
  t.SelLength(3);
  EXPECT_EQ(t.SelText(), u"ell");
  t.SelText(u":)");
  EXPECT_EQ(t.Text(), u"h:)o");
  TextBox& memo = form().Memo;
  memo.Text(u"ab\r\ncd");
  EXPECT_EQ(memo.Text(), u"ab\r\ncd");
  // Position 4 in "ab\r\ncd" is after the line break, which counts as two. "X" goes in before
  // "cd", and the caret moves to 5.
  memo.SelStart(4);
  memo.SelLength(0);
  memo.SelText(u"X");
  EXPECT_EQ(memo.Text(), u"ab\r\nXcd");
  EXPECT_EQ(memo.SelStart(), 5);
}

TEST_F(FormsTest, AeroTextBoxRaisesChangeAndKeyPressBeforeTheKeyButNotForTextSetByCode) {
  form().Show();
  form().log.clear();
  win::input::typeText(form().txtName.hWnd(), u"hi");
  EXPECT_EQ(form().txtName.Text(), u"hi");
  // Trace: for each typed key Change runs first and sees the text without that key, then KeyPress
  // sees the key. That gives c[] kh and then c[h] ki, and no entry shows "hi".
  EXPECT_EQ(form().log, u"c[]khc[h]ki");
  form().log.clear();
  form().txtName.Text(u"set");
  EXPECT_EQ(form().log, u"");
}

TEST_F(FormsTest, AeroButtonClicksOnlyWhileEnabledAndByItsAccessKey) {
  form().Show();
  win::input::click(form().cmdGo.hWnd());
  EXPECT_EQ(form().clicks, 1);
  form().cmdGo.Enabled(false);
  win::input::click(form().cmdGo.hWnd());
  EXPECT_EQ(form().clicks, 1);
  form().cmdGo.Enabled(true);
  // The key goes to Text1, not to the button. The "&" before "now" makes N the button's access
  // key, so it is clicked from another control.
  win::input::pressKey(form().Text1.hWnd(), 'N', false, false, true);
  EXPECT_EQ(form().clicks, 2);
  EXPECT_EQ(form().cmdGo.AccessKeys(), u"n");
}

TEST_F(FormsTest, OptionButtonsOfOneContainerExcludeEachOtherAndCheckBoxToggles) {
  form().Show();
  forms::DoEvents(); // the shown window becomes the active one, so presses move the focus
  EXPECT_TRUE(form().optA.Value());
  win::input::click(form().optB.hWnd());
  EXPECT_TRUE(form().optB.Value());
  EXPECT_FALSE(form().optA.Value());
  win::input::click(form().optB.hWnd()); // a set option stays set
  EXPECT_TRUE(form().optB.Value());
  win::input::click(form().chk.hWnd());
  win::input::click(form().chk.hWnd());
  // optB logs B once: the second click on the set option logs nothing, and optA clearing raises no
  // A. The check box logs X1 and then X0.
  EXPECT_EQ(form().log, u"BX1X0"); // the option raises Click when the focus arrives
}

TEST_F(FormsTest, ListBoxKeepsItemsSortedAndRaisesClickOnSelection) {
  form().Show();
  ListBox& l = form().List1;
  l.AddItem(u"pear");
  l.AddItem(u"apple");
  // Sorted puts "apple" before "pear", so NewIndex, the place of the last AddItem, is 0.
  EXPECT_EQ(l.NewIndex(), 0);
  l.ItemData(0, 42);
  EXPECT_EQ(l.ListCount(), 2);
  EXPECT_EQ(l.List(1), u"pear");
  // Setting ListIndex by code raises Click, which logs the selected text.
  l.ListIndex(1);
  EXPECT_EQ(form().log, u"Lpear");
  EXPECT_EQ(l.ItemData(0), 42);
  // Index 5 past two items, and index -1, raise the runtime's Error, not a C++ logic_error.
  EXPECT_THROW(l.ItemData(5), Error);
  EXPECT_THROW(l.RemoveItem(-1), Error);
  l.RemoveItem(0);
  EXPECT_EQ(l.List(0), u"pear");
  l.Clear();
  EXPECT_EQ(l.ListCount(), 0);
  // Clear also resets the selection to -1.
  EXPECT_EQ(l.ListIndex(), -1);
}

TEST_F(FormsTest, LabelsShowMarkupAsPlainText) {
  form().Show();
  EXPECT_EQ(win::GetWindowText(form().Label1.hWnd()), u"<b>not bold</b>");
  EXPECT_EQ(form().Label1.Caption(), u"<b>not bold</b>");
}

TEST_F(FormsTest, ShowingAShownWindowBringsItForwardAndUnloadRunsItsEvents) {
  form().Show();
  // A second Show neither loads again nor adds a second entry to Forms().
  form().Show();
  EXPECT_EQ(form().events, u"load;");
  EXPECT_EQ(Forms().size(), 1u);
  form().refuseUnload = true;
  // refuseUnload makes QueryUnload cancel, so the form stays loaded and no Unload event runs.
  form().Unload();
  EXPECT_TRUE(form().Loaded());
  form().refuseUnload = false;
  win::SendMessage(form().hWnd(), win::WM_CLOSE, 0, 0); // the user closes it
  EXPECT_FALSE(form().Loaded());
  // The refused Unload by code logs query1, and the user's close logs query0 and then unload.
  EXPECT_EQ(form().events, u"load;query1;query0;unload;");
  EXPECT_TRUE(Forms().empty());
  // After unloading, the controls' window handles are 0.
  EXPECT_EQ(form().Text1.hWnd(), 0u);
  // Loaded again, it is built from its design again.
  form().Show();
  EXPECT_EQ(form().Text1.Text(), u"ab");
}

TEST_F(FormsTest, TimerTicksWhileEnabled) {
  form().Show();
  form().Timer1.Enabled(true);
  // The wait is at most 200 rounds of about 2 ms. Three ticks at an Interval of 10 fit well within
  // it.
  for (int i = 0; i < 200 && form().ticks < 3; ++i) {
    win::processEvents();
    usleep(2000);
  }
  EXPECT_EQ(form().ticks, 3);
  EXPECT_FALSE(form().Timer1.Enabled());
}

TEST_F(FormsTest, UserControlWritesBackOnlyWhatDiffersFromItsDefaults) {
  form().Show();
  // The bag holds only values that differ from the control's defaults: Caption from the design,
  // but not Enabled or HandPointer.
  PropertyBag bag = form().cmdGo.writeProperties();
  EXPECT_EQ(bag.ReadProperty(u"Caption", u""), u"Go &now");
  EXPECT_FALSE(bag.contains(u"Enabled"));
  EXPECT_FALSE(bag.contains(u"HandPointer"));
  form().cmdGo.Caption(u"Other");
  EXPECT_EQ(form().cmdGo.changedProperties(), std::vector<std::u16string>{u"Caption"});
}

TEST(AppObject, PrevInstanceAnswersWhetherAnotherCopyHoldsTheLock) {
  const std::string lock =
      (std::filesystem::temp_directory_path() / ("sms-lock-test-" + std::to_string(getpid())))
          .string();
  app_seam::setLockFile(lock);
  // No other holder exists yet, so the answer is false.
  EXPECT_FALSE(App.PrevInstance());
  app_seam::setLockFile(lock + ".2");
  ASSERT_TRUE(app_seam::holdLockAsOtherCopy(lock + ".2"));
  EXPECT_TRUE(App.PrevInstance());
  app_seam::setPath(u"/some/folder");
  EXPECT_EQ(App.Path(), u"/some/folder");
  app_seam::reset();
  // reset undoes setPath.
  EXPECT_NE(App.Path(), u"/some/folder");
  std::filesystem::remove(lock);
  std::filesystem::remove(lock + ".2");
}

} // namespace

namespace {

// The program may end without unloading: destroying a loaded window object ends its windows
// without running any handler of the object being destroyed.
TEST(FormLifetime, DestroyingALoadedWindowEndsItsControlsSafely) {
  win::useQt();
  auto form = std::make_unique<TestForm>();
  form->Show();
  // The handles are taken before the object goes, since afterwards only IsWindow can ask about
  // them.
  const win::HWND edit = form->Text1.hWnd();
  const win::HWND button = form->cmdGo.hWnd();
  ASSERT_TRUE(win::IsWindow(edit));
  // The form is destroyed while still loaded, with no Unload call first.
  form.reset();
  EXPECT_FALSE(win::IsWindow(edit));
  EXPECT_FALSE(win::IsWindow(button));
  EXPECT_TRUE(Forms().empty());
  win::processEvents();
}

} // namespace

namespace {

// An error that escapes a handler stops that handler only and shows the runtime's error box.
TEST(FormErrors, AnEscapedErrorIsShownAndTheWindowGoesOn) {
  win::useQt();
  msgbox_seam::clearRecords();
  msgbox_seam::startRecording();
  {
    TestForm form;
    // The handler throws runtime error 381 instead of counting clicks.
    form.cmdGo.Click = [] { throw Error(381, u"Invalid property array index"); };
    form.Show();
    win::input::click(form.cmdGo.hWnd());
    ASSERT_EQ(msgbox_seam::records().size(), 1u);
    // The prompt is "Run-time error 'N':", two line breaks, and then the error's text.
    EXPECT_EQ(msgbox_seam::records()[0].prompt,
              u"Run-time error '381':\r\n\r\nInvalid property array index");
    EXPECT_EQ(msgbox_seam::records()[0].style, vbCritical);
    // The error ends only the handler: the form stays loaded.
    EXPECT_TRUE(form.Loaded());
    form.Unload();
  }
  msgbox_seam::stopRecording();
  msgbox_seam::clearRecords();
}

} // namespace
