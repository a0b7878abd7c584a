#pragma once
// "Добавление контакта": adds one contact to the address book.
#include "controls/aero_button.h"
#include "controls/aero_text_box.h"
#include "platform/forms/form.h"

namespace app {

class frmContactAdd : public forms::Form {
public:
  frmContactAdd();

  controls::AeroTextBox AeroTextBox1{this, u"AeroTextBox1"}; // name
  controls::AeroTextBox AeroTextBox2{this, u"AeroTextBox2"}; // number
  controls::AeroButton cmdContactAdd{this, u"cmdContactAdd"};
  controls::AeroButton cmdUnload{this, u"cmdUnload"};

private:
  void cmdContactAdd_Click();
  void cmdUnload_Click();
};

[[maybe_unused]] static const bool kFrmContactAddRegistered =
    forms::registerFormType<frmContactAdd>(u"frmContactAdd");

} // namespace app
