#include "app/frm_about.h"

#include "app/frm_test_sms.h"
#include "app/service/request_layer.h"
#include "app/window_common.h"
#include "controls/controls.h"
#include "platform/gdi/system_colors.h"
#include "platform/settings/settings.h"
#include "platform/shell/shell.h"

namespace app {

namespace {}

frmAbout::frmAbout() : Form(u"frmAbout") {
  cmdBuySMS.Click = [this] { cmdBuySMS_Click(); };
  cmdTestSMS.Click = [this] { cmdTestSMS_Click(); };
  cmdUnload.Click = [this] { cmdUnload_Click(); };
  Label1.Click = [this] { Label1_Click(); };
}

void frmAbout::Form_Load() {
  Label1.Caption(Label1.Caption() + win::settings().siteUrl);
}

void frmAbout::cmdBuySMS_Click() {
  if (!CheckLoggedIn())
    return;
  // This one request leaves its button enabled.
  const std::u16string answer = ServiceRequest(u"buy", u"&get_link", true);
  ShowResultCode(ResultCodeOf(answer));
  if (ResultCodeOf(answer) == u"1")
    OpenWebLink(GetTagValue(answer, u"<resultstring>", u"</resultstring>"));
}

void frmAbout::cmdTestSMS_Click() {
  forms::instance<frmTestSMS>().Show();
}

void frmAbout::cmdUnload_Click() {
  Unload();
}

void frmAbout::Label1_Click() {
  OpenWebLink(win::settings().siteUrl);
  Label1.ForeColor(win::kHighlightColor);
}

} // namespace app
