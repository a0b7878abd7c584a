/*
 * Declares the registration form. cmdRegister_Click reads its four text boxes, and the constructor
 * wires its three buttons' Click events. The static flag registers the type under the name
 * frmregister during static initialisation.
 */
#pragma once
// "Регистрация": registers a new account with the service.
#include "controls/aero_button.h"
#include "platform/forms/form.h"
#include "platform/forms/text_box.h"

namespace app {

class frmregister : public forms::Form {
public:
  frmregister();

  forms::TextBox Text1{this, u"Text1"}; // login
  forms::TextBox Text2{this, u"Text2"}; // password
  forms::TextBox Text3{this, u"Text3"}; // password again
  forms::TextBox Text4{this, u"Text4"}; // e-mail
  controls::AeroButton cmdRegister{this, u"cmdRegister"};
  controls::AeroButton cmdTestSMS{this, u"cmdTestSMS"};
  controls::AeroButton cmdUnLoad{this, u"cmdUnLoad"};

private:
  void cmdRegister_Click();
  void cmdTestSMS_Click();
  void cmdUnLoad_Click();
};

[[maybe_unused]] static const bool kFrmregisterRegistered =
    forms::registerFormType<frmregister>(u"frmregister");

} // namespace app
