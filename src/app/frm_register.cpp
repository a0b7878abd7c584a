/*
 * Checks the registration form and sends it to the service. No request is made until the login,
 * password and e-mail are all filled and both password boxes match. On result code "1" the main
 * window opens and this form unloads. Otherwise the register button is enabled again for another
 * try.
 */
#include "app/frm_register.h"

#include "app/frm_test_sms.h"
#include "app/main_window.h"
#include "app/service/request_layer.h"
#include "app/window_common.h"
#include "controls/controls.h"
#include "platform/forms/msgbox.h"

namespace app {

using forms::MsgBox;
using forms::vbCritical;
using forms::vbInformation;

frmregister::frmregister() : Form(u"frmregister") {
  cmdRegister.Click = [this] { cmdRegister_Click(); };
  cmdTestSMS.Click = [this] { cmdTestSMS_Click(); };
  cmdUnLoad.Click = [this] { cmdUnLoad_Click(); };
}

void frmregister::cmdRegister_Click() {
  if (!CheckFilled({{Text1.Text(), u"Логин не введен."},
                    {Text2.Text(), u"Пароль не введен."},
                    {Text4.Text(), u"E-Mail не введен."}},
                   kErrorTitle))
    return;
  if (Text2.Text() != Text3.Text()) {
    MsgBox(u"Пароли не совпадают.", vbCritical, kErrorTitle);
    return;
  }
  cmdRegister.Enabled(false);
  // Only the login is converted to UTF-8 before URL encoding; the password and e-mail are encoded
  // as they stand.
  const std::u16string params = u"&user=" + UrlEncode(ToUtf8(Text1.Text())) + u"&password=" +
                                UrlEncode(Text2.Text()) + u"&email=" + UrlEncode(Text4.Text());
  const std::u16string answer = ServiceRequest(u"register", params, false);
  ShowResultCode(ResultCodeOf(answer));
  if (ResultCodeOf(answer) == u"1") {
    MsgBox(u"Успешная регистрация.", vbInformation, kInformationTitle);
    forms::instance<FrmMain2>().Show();
    // The return skips re-enabling the button of a form just unloaded.
    Unload();
    return;
  }
  cmdRegister.Enabled(true);
}

void frmregister::cmdTestSMS_Click() {
  forms::instance<frmTestSMS>().Show();
}

void frmregister::cmdUnLoad_Click() {
  Unload();
}

} // namespace app
