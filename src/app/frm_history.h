#pragma once
// "История отправленных СМС сообщений": the account's sent messages; clears that history.
#include "controls/aero_button.h"
#include "controls/aero_list_box.h"
#include "platform/forms/form.h"

namespace app {

class frmhistory : public forms::Form {
public:
  frmhistory();

  controls::AeroListBox list1{this, u"list1"};
  controls::AeroButton cmdReloadHistory{this, u"cmdReloadHistory"};
  controls::AeroButton cmdClearHistory{this, u"cmdClearHistory"};

private:
  void cmdReloadHistory_Click();
  void cmdClearHistory_Click();
};

[[maybe_unused]] static const bool kFrmhistoryRegistered =
    forms::registerFormType<frmhistory>(u"frmhistory");

} // namespace app
