#pragma once
// "Отложенная отправка": the account's messages waiting for a later delivery; cancels one.
#include "controls/aero_button.h"
#include "platform/forms/form.h"
#include "platform/forms/list_box.h"

#include <string>
#include <vector>

namespace app {

class frmsend_later : public forms::Form {
public:
  frmsend_later();

  forms::ListBox List1{this, u"List1"};
  controls::AeroButton cmdReload{this, u"cmdReload"};
  controls::AeroButton cmdUndoSMS{this, u"cmdUndoSMS"};

  // The waiting-messages answer's result shown and, on code "1", its records' lines added to the
  // list with their message numbers.
  void showWaitingAnswer(const std::u16string& answer);

private:
  void cmdReload_Click();
  void cmdUndoSMS_Click();

  // Per line of List1: the "<id>" text of a record whose number does not fit the line's 32-bit
  // value, so that its cancel is refused instead of sent for another message; empty otherwise.
  std::vector<std::u16string> unfitIds_;
};

[[maybe_unused]] static const bool kFrmsend_laterRegistered =
    forms::registerFormType<frmsend_later>(u"frmsend_later");

} // namespace app
