#pragma once
// The main window: login, composing and sending a message, balance, saving, emoticons, the
// notification icon and the way out. It holds the login state (cmdLogin's caption), the base URL
// (txtServer) and the credentials the request layer reads.
#include "app/service/request_layer.h"
#include "controls/controls.h"
#include "platform/forms/forms.h"
#include "platform/shell/shell.h"

namespace app {

inline constexpr char16_t kLoggedOutCaption[] = u"Войти";
inline constexpr char16_t kLoggedInCaption[] = u"Выйти";

// The start's refusals, checked before any window of the program shows: another copy running,
// a lock that cannot be had, a service address that is not one. Shows the reason's box, unloads
// every window and ends the program (forms::End); returns when nothing stands in the way.
void endIfStartRefused();

class FrmMain2 : public forms::Form, public ServiceSource {
public:
  FrmMain2();
  ~FrmMain2() override;

  // Removes the notification icon.
  void icon_end();
  // The login state: cmdLogin's caption differs from "Войти".
  bool loggedIn() const { return cmdLogin.Caption() != kLoggedOutCaption; }

  // The program's start: the update check, and the notification icon that follows it, wait
  // until the windows are on screen, so the user never looks at nothing while the service
  // answers. Call before the window loads.
  void deferUpdateCheck() { updateCheckDeferred_ = true; }
  // Runs the deferred check once the windows are shown, then adds the icon; ends the program
  // when the offer is taken.
  void runDeferredUpdateCheck();

  std::u16string serverText() const override { return txtServer.Text(); }
  std::u16string loginText() const override { return txtLogin.Text(); }
  std::u16string passwordText() const override { return txtPassword.Text(); }

  // Controls the other windows read or write.
  forms::TextBox txtServer{this, u"txtServer"};
  controls::AeroTextBox txtLogin{this, u"txtLogin"};
  controls::AeroTextBox txtPassword{this, u"txtPassword"};
  controls::AeroButton cmdLogin{this, u"cmdLogin"};
  forms::TextBox txtSender{this, u"txtSender"};
  forms::TextBox txtRecipient{this, u"txtRecipient"};
  forms::TextBox txtMessage{this, u"txtMessage"};
  forms::Label Label6{this, u"Label6"};
  controls::AeroOptionButton optLangLat{this, u"optLangLat"};
  controls::AeroOptionButton optLangCyr{this, u"optLangCyr"};
  controls::AeroCheckBox chkSendLater{this, u"chkSendLater"};
  forms::TextBox txtDay{this, u"txtDay"};
  forms::TextBox txtMonth{this, u"txtMonth"};
  forms::TextBox txtYear{this, u"txtYear"};
  controls::AeroButton cmdSend{this, u"cmdSend"};
  controls::AeroButton cmdBalance{this, u"cmdBalance"};
  controls::AeroButton cmdSave{this, u"cmdSave"};
  controls::AeroButton cmdClear{this, u"cmdClear"};
  controls::AeroButton cmdExit{this, u"cmdExit"};
  controls::AeroButton cmdToTray{this, u"cmdToTray"};
  controls::AeroButton cmdBuy{this, u"cmdBuy"};
  controls::AeroButton cmdTestSMS{this, u"cmdTestSMS"};
  controls::AeroButton cmdSMSTexts{this, u"cmdSMSTexts"};
  controls::AeroButton cmdRegister{this, u"cmdRegister"};
  controls::AeroButton cmdTransfer{this, u"cmdTransfer"};
  controls::AeroButton cmdHistory{this, u"cmdHistory"};
  controls::AeroButton cmdSendLater{this, u"cmdSendLater"};
  controls::AeroButton cmdContacts{this, u"cmdContacts"};
  controls::AeroButton AeroButton6{this, u"AeroButton6"};
  forms::PictureBox Picture1{this, u"Picture1"};
  forms::Image Image1{this, u"Image1"}, Image2{this, u"Image2"}, Image3{this, u"Image3"},
      Image4{this, u"Image4"}, Image5{this, u"Image5"}, Image6{this, u"Image6"},
      Image7{this, u"Image7"}, Image8{this, u"Image8"}, Image9{this, u"Image9"},
      Image10{this, u"Image10"};

protected:
  void Form_Load() override;
  void Form_QueryUnload(int& Cancel, int UnloadMode) override;
  void Form_Unload(int& Cancel) override;

private:
  void cmdLogin_Click();
  void cmdSend_Click();
  void cmdBalance_Click();
  void cmdSave_Click();
  void cmdClear_Click();
  void cmdExit_Click();
  void cmdToTray_Click();
  void cmdTestSMS_Click();
  void AeroButton6_Click();
  void chkSendLater_Click();
  void txtSender_KeyPress(int& KeyAscii);
  void txtSender_Change();
  void txtRecipient_KeyPress(int& KeyAscii);
  void txtMessage_Change();
  void Picture1_MouseMove(int Button, int Shift, float X, float Y);
  void insertEmoticon(const std::u16string& text);
  void updatePartsCounter();
  void putToday();
  bool checkUpdate(); // false when the program is to end

  win::shell::NOTIFYICONDATA nid_;
  bool updateCheckDeferred_ = false;
  bool closedByUser_ = false; // this unload comes from the window manager's close
};

} // namespace app
