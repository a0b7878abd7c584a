/*
 * Sends a test message to a number through the service and opens the purchase window. A send needs
 * a recipient, a sender and a login. It disables its button during the request and shows the
 * service's result code. The recipient box warns on any edit that leaves non-numeric text.
 */
#include "app/frm_test_sms.h"

#include "app/frm_about.h"
#include "app/service/request_layer.h"
#include "app/window_common.h"
#include "controls/controls.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/numeric.h"

namespace app {

using forms::MsgBox;
using forms::vbInformation;

frmTestSMS::frmTestSMS() : Form(u"frmTestSMS") {
  cmdSend.Click = [this] { cmdSend_Click(); };
  cmdBuy.Click = [this] { cmdBuy_Click(); };
  cmdUnload.Click = [this] { cmdUnload_Click(); };
  Text4.Change = [this] { Text4_Change(); };
}

void frmTestSMS::cmdSend_Click() {
  // The recipient is checked first here, unlike the main window.
  if (!CheckFilled(
          {{Text4.Text(), u"Получатель не введен."}, {Text3.Text(), u"Отправитель не введен."}},
          kAttentionTitle) ||
      !CheckLoggedIn())
    return;
  // Disabled only after the checks pass, so a failed check leaves the button usable.
  cmdSend.Enabled(false);
  const std::u16string answer = ServiceRequest(
      u"testsms", u"&receiver=" + UrlEncode(Text4.Text()) + u"&sender=" + UrlEncode(Text3.Text()),
      true);
  ShowResultCode(ResultCodeOf(answer));
  if (ResultCodeOf(answer) == u"1")
    MsgBox(u"Сообщение успешно отправленно.", vbInformation, kInformationTitle);
  cmdSend.Enabled(true);
}

void frmTestSMS::Text4_Change() {
  // Runs on every change of the recipient box, so each non-numeric edit shows the message again.
  if (!forms::IsNumeric(Text4.Text()))
    MsgBox(u"Вводить нужно только цифры, с кодом страны и БЕЗ знака '+' !", vbInformation,
           kErrorTitle);
}

void frmTestSMS::cmdBuy_Click() {
  forms::instance<frmAbout>().Show();
}

void frmTestSMS::cmdUnload_Click() {
  Unload();
}

} // namespace app
