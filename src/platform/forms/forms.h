#pragma once
// The form runtime. How a window of this program is written:
//
// 1. Its design, resources/forms/<FormName>.form (format in design.h): the window's keys
//    (Caption, ClientWidth/ClientHeight in twips, BackColor, BorderStyle 0 = no border,
//    StartUpPosition 2 = centred, Icon = "ICON/APP", Font) and one Begin <Type> <Name> block per
//    control, nested inside its container, with Left/Top/Width/Height in twips, Visible,
//    Enabled, ToolTipText, Index (control arrays), and the type's own keys.
//
// 2. Its class, a forms::Form named after the design, with a member for every control the code
//    touches (controls only the design names are made by their type's factory), and its
//    handlers bound in the constructor:
//
//      class frmAbout : public forms::Form {
//      public:
//        frmAbout();
//      private:
//        void Form_Load() override;
//        void cmdUnload_Click();
//        controls::AeroButton cmdUnload{this, u"cmdUnload"};
//        forms::Label Label1{this, u"Label1"};
//      };
//      frmAbout::frmAbout() : forms::Form(u"frmAbout") {
//        cmdUnload.Click = [this] { cmdUnload_Click(); };
//      }
//      void frmAbout::cmdUnload_Click() { Unload(); }
//
//    The program's one instance of a window: forms::instance<frmAbout>() (Show(), Unload(),
//    its public members). Properties are get/set pairs under one name: Caption(), Caption(x).
//    Include "controls/controls.h" in the window's .cpp so design-only skinned controls exist.
//
// Standard controls: Label, Frame, TextBox, ListBox, CommandButton, PictureBox, Image, Timer,
// Line. User controls derive from forms::UserControl (user_control.h) and register their type
// (control_factory.h). MsgBox with its test seam: msgbox.h. App, Screen: app.h. End, the event
// loop and test reset: runtime.h. Tests drive windows through win::input (window/input.h).
#include "platform/forms/app.h"
#include "platform/forms/command_button.h"
#include "platform/forms/control_factory.h"
#include "platform/forms/error.h"
#include "platform/forms/form.h"
#include "platform/forms/frame.h"
#include "platform/forms/image.h"
#include "platform/forms/label.h"
#include "platform/forms/line.h"
#include "platform/forms/list_box.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/numeric.h"
#include "platform/forms/picture_box.h"
#include "platform/forms/runtime.h"
#include "platform/forms/text_box.h"
#include "platform/forms/timer.h"
#include "platform/forms/user_control.h"
#include "platform/window/input.h"
