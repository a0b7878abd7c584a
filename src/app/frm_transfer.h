#pragma once
// "Трансфер СМС": moves SMS credits from an account given by its own login and password to
// another login, and shows that account's balance.
#include "controls/aero_button.h"
#include "controls/aero_text_box.h"
#include "platform/forms/form.h"

namespace app {

class frmTransfer : public forms::Form {
public:
  frmTransfer();

  controls::AeroTextBox txtLogin{this, u"txtLogin"};
  controls::AeroTextBox txtPassword{this, u"txtPassword"};
  controls::AeroTextBox txtReceiver{this, u"txtReceiver"};
  controls::AeroTextBox txtCount{this, u"txtCount"};
  controls::AeroButton cmdBalance{this, u"cmdBalance"};
  controls::AeroButton cmdTransfer{this, u"cmdTransfer"};
  controls::AeroButton cmdUnload{this, u"cmdUnload"};

private:
  // The login and password of the account the credits come from are both filled in (else says
  // which is missing).
  bool ownAccountFilled();
  void cmdTransfer_Click();
  void cmdBalance_Click();
  void cmdUnload_Click();
};

[[maybe_unused]] static const bool kFrmTransferRegistered =
    forms::registerFormType<frmTransfer>(u"frmTransfer");

} // namespace app
