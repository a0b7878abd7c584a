#pragma once
// "Отправка тестового СМС": the one free test message to a number.
#include "controls/aero_button.h"
#include "platform/forms/form.h"
#include "platform/forms/text_box.h"

namespace app {

class frmTestSMS : public forms::Form {
public:
  frmTestSMS();

  forms::TextBox Text4{this, u"Text4"}; // recipient number
  forms::TextBox Text3{this, u"Text3"}; // sender text
  controls::AeroButton cmdSend{this, u"cmdSend"};
  controls::AeroButton cmdBuy{this, u"cmdBuy"};
  controls::AeroButton cmdUnload{this, u"cmdUnload"};

private:
  void cmdSend_Click();
  void cmdBuy_Click();
  void cmdUnload_Click();
  void Text4_Change();
};

[[maybe_unused]] static const bool kFrmTestSMSRegistered =
    forms::registerFormType<frmTestSMS>(u"frmTestSMS");

} // namespace app
