#pragma once
// "Пополнить СМС баланс": the purchase link, the service's site, the test message, the author.
#include "controls/aero_button.h"
#include "platform/forms/form.h"
#include "platform/forms/label.h"

namespace app {

class frmAbout : public forms::Form {
public:
  frmAbout();

  forms::Label Label1{this, u"Label1"};
  controls::AeroButton cmdBuySMS{this, u"cmdBuySMS"};
  controls::AeroButton cmdTestSMS{this, u"cmdTestSMS"};
  controls::AeroButton cmdUnload{this, u"cmdUnload"};

protected:
  void Form_Load() override;

private:
  void cmdBuySMS_Click();
  void cmdTestSMS_Click();
  void cmdUnload_Click();
  void Label1_Click();
};

[[maybe_unused]] static const bool kFrmAboutRegistered =
    forms::registerFormType<frmAbout>(u"frmAbout");

} // namespace app
