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

  // The history answer's result shown and, on code "1", its records' lines added to the list.
  void showHistoryAnswer(const std::u16string& answer);

private:
  void cmdReloadHistory_Click();
  void cmdClearHistory_Click();
};

[[maybe_unused]] static const bool kFrmhistoryRegistered =
    forms::registerFormType<frmhistory>(u"frmhistory");

} // namespace app
