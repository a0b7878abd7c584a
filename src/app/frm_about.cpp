#include "app/frm_about.h"

#include "app/frm_test_sms.h"
#include "app/service/request_layer.h"
#include "app/window_common.h"
#include "controls/controls.h"
#include "platform/gdi/gdi_raii.h"
#include "platform/gdi/system_colors.h"
#include "platform/gdi/text.h"
#include "platform/settings/settings.h"
#include "platform/shell/shell.h"
#include "platform/text/shown_text.h"

#include <algorithm>

namespace app {

namespace {

// The text's width on one line in the label's font, in pixels.
int oneLineWidth(const forms::Label& label) {
  const forms::Font& f = label.font();
  win::WindowDC screen(0);
  win::UniqueDC dc(win::CreateCompatibleDC(screen.get()));
  win::UniqueGdiObject face(
      win::createDesignFont(f.Name, f.Size, f.Bold, f.Italic, f.Underline, f.Strikethrough));
  win::SelectionGuard selected(dc.get(), face.get());
  win::RECT r{0, 0, 0, 0};
  win::DrawTextW(dc.get(), label.Caption(), r, win::DT_CALCRECT | win::DT_SINGLELINE);
  return r.right - r.left;
}

// The site's address is read on one line: a longer one than the design's width holds widens
// the label, centred in its group, rather than break onto a second line under the button.
void fitOnOneLine(forms::Label& label) {
  const int needed = forms::pixelsToTwips(oneLineWidth(label) + 2);
  if (needed <= label.Width() || !label.Container())
    return;
  constexpr int kMargin = 60; // twips kept clear of the group's border on each side
  const int room = label.Container()->Width() - 2 * kMargin;
  const int width = std::min(needed, room);
  label.Move((label.Container()->Width() - width) / 2, label.Top(), width, label.Height());
}

} // namespace

frmAbout::frmAbout() : Form(u"frmAbout") {
  cmdBuySMS.Click = [this] { cmdBuySMS_Click(); };
  cmdTestSMS.Click = [this] { cmdTestSMS_Click(); };
  cmdUnload.Click = [this] { cmdUnload_Click(); };
  Label1.Click = [this] { Label1_Click(); };
}

void frmAbout::Form_Load() {
  Label1.Caption(win::ShownText(Label1.Caption() + win::settings().siteUrl));
  fitOnOneLine(Label1);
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
