/*
 * Runs the transfer window's buttons. Each request click checks its boxes with CheckFilled and
 * disables its button. It then builds a query string from this window's own login and password
 * (not the main window's), sends it through ServiceRequest and shows the code with ShowResultCode.
 * On code "1" it shows a success box or the balance text, and finally enables the button again.
 */
#include "app/frm_transfer.h"

#include "app/main_window_rules.h"
#include "app/service/request_layer.h"
#include "app/window_common.h"
#include "controls/controls.h"
#include "platform/forms/msgbox.h"

namespace app {

using forms::MsgBox;
using forms::vbInformation;

frmTransfer::frmTransfer() : Form(u"frmTransfer") {
  cmdTransfer.Click = [this] { cmdTransfer_Click(); };
  cmdBalance.Click = [this] { cmdBalance_Click(); };
  cmdUnload.Click = [this] { cmdUnload_Click(); };
}

bool frmTransfer::ownAccountFilled() {
  return CheckFilled(
      {{txtLogin.Text(), u"Введите Ваш логин"}, {txtPassword.Text(), u"Введите Ваш пароль"}},
      kAttentionTitle);
}

void frmTransfer::cmdTransfer_Click() {
  // The receiver and count are checked only after ownAccountFilled passes, so a missing login or
  // password stops the click before the second check runs.
  if (!ownAccountFilled() ||
      !CheckFilled({{txtReceiver.Text(), u"Логин получателя не введен"},
                    {txtCount.Text(), u"Укажите количество передаваемых СМС"}},
                   kAttentionTitle))
    return;
  // No return follows this point, so the button is enabled again on every path once the request
  // answers, and a second click cannot start a second transfer meanwhile.
  cmdTransfer.Enabled(false);
  // The service takes the paying account from this second user/password pair; the main
  // window's pair comes first under the same keys.
  const std::u16string params = u"&recipient=" + UrlEncode(txtReceiver.Text()) + u"&count=" +
                                numberText(LeadingNumber(txtCount.Text())) + u"&user=" +
                                UrlEncode(ToUtf8(txtLogin.Text())) + u"&password=" +
                                UrlEncode(txtPassword.Text());
  const std::u16string answer = ServiceRequest(u"transmit", params, true);
  ShowResultCode(ResultCodeOf(answer));
  if (ResultCodeOf(answer) == u"1")
    MsgBox(u"Смс успешно переведены.", vbInformation, kInformationTitle);
  cmdTransfer.Enabled(true);
}

void frmTransfer::cmdBalance_Click() {
  if (!ownAccountFilled())
    return;
  cmdBalance.Enabled(false);
  const std::u16string params = u"&user=" + UrlEncode(ToUtf8(txtLogin.Text())) + u"&password=" +
                                UrlEncode(txtPassword.Text());
  const std::u16string answer = ServiceRequest(u"balance", params, false);
  ShowResultCode(ResultCodeOf(answer));
  if (ResultCodeOf(answer) == u"1")
    MsgBox(GetTagValue(answer, u"<resultstring>", u"</resultstring>"), vbInformation,
           kInformationTitle);
  cmdBalance.Enabled(true);
}

void frmTransfer::cmdUnload_Click() {
  Unload();
}

} // namespace app
