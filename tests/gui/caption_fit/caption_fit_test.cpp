// Every caption the user sees fits its control at the design's size, in the faces the layer
// picks for the design fonts and measured by the layer's own text measurement: a cut caption
// fails here before anyone sees it.
#include "app/main_window.h"
#include "app/secondary_windows.h"
#include "controls/controls.h"
#include "platform/codepage/codepage.h"
#include "platform/forms/app.h"
#include "platform/forms/forms.h"
#include "platform/forms/runtime.h"
#include "platform/gdi/gdi_raii.h"
#include "platform/gdi/text.h"
#include "platform/settings/settings.h"
#include "platform/window/application.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

namespace {

struct Area {
  int width = 0;
  int height = 0;
};

// The caption's word-wrapped extent inside the area, as the controls draw it.
win::SIZE wrappedExtent(const std::u16string& caption, const forms::Font& font, Area area) {
  win::WindowDC screen(0);
  win::UniqueDC dc(win::CreateCompatibleDC(screen.get()));
  win::UniqueGdiObject face(win::createDesignFont(font.Name, font.Size, font.Bold, font.Italic,
                                                  font.Underline, font.Strikethrough));
  win::SelectionGuard selected(dc.get(), face.get());
  win::RECT r{0, 0, area.width, area.height};
  win::DrawTextW(dc.get(), caption, r, win::DT_CALCRECT | win::DT_WORDBREAK);
  return {r.right - r.left, r.bottom - r.top};
}

struct Caption {
  std::u16string text;
  forms::Font font;
  Area area;
};

int px(int twips) {
  return forms::twipsToPixels(twips);
}

// The caption a control shows and the room it has for it; nullopt for controls without one.
std::optional<Caption> captionOf(forms::Control& c) {
  const Area whole{px(c.Width()), px(c.Height())};
  if (auto* label = dynamic_cast<forms::Label*>(&c))
    return Caption{label->Caption(), label->font(), whole};
  if (auto* button = dynamic_cast<controls::AeroButton*>(&c))
    return Caption{button->Caption(), button->Font(), whole};
  if (auto* mark = dynamic_cast<controls::AeroMarkControl*>(&c)) {
    // Beside the 13-pixel box, one pixel in from the side edges.
    const Area beside{whole.width - (mark->Align() == 0 ? 18 : 16), whole.height};
    return Caption{mark->Caption(), mark->Font(), beside};
  }
  return std::nullopt;
}

class CaptionFit : public ::testing::Test {
protected:
  void SetUp() override {
    win::useQt();
    // A lock of this run's own, so a copy of the program started elsewhere changes nothing here.
    forms::app_seam::setLockFile((std::filesystem::temp_directory_path() /
                                  ("sms-caption-fit-" + std::to_string(::getpid()) + ".lock"))
                                     .string());
    forms::msgbox_seam::startRecording();
    // The about window shows the site's address, a setting; a short one stands in for the
    // service's own rather than the simulator's long local address.
    win::Settings s = win::settings();
    s.siteUrl = u"http://zemtra.ru/";
    win::overrideSettingsForTests(s);
  }
  void TearDown() override {
    forms::resetForTests();
    forms::msgbox_seam::stopRecording();
    forms::msgbox_seam::clearRecords();
  }
};

TEST_F(CaptionFit, EveryVisibleCaptionOfEveryWindowFitsItsControl) {
  // The main window's update check is left for later: this test needs no service.
  auto& main = forms::instance<app::FrmMain2>();
  main.deferUpdateCheck();
  const std::vector<forms::Form*> windows = {
      &main,
      &forms::instance<app::Form1>(),
      &forms::instance<app::frmAbout>(),
      &forms::instance<app::frmContactAdd>(),
      &forms::instance<app::frmContacts>(),
      &forms::instance<app::frmhistory>(),
      &forms::instance<app::frmregister>(),
      &forms::instance<app::frmsend_later>(),
      &forms::instance<app::frmTestSMS>(),
      &forms::instance<app::frmTransfer>(),
  };
  int checked = 0;
  for (forms::Form* window : windows) {
    forms::Form& form = *window;
    form.Load();
    for (forms::Control* c : form.Controls()) {
      const auto caption = captionOf(*c);
      if (!caption || caption->text.empty() || !c->Visible())
        continue;
      ++checked;
      const win::SIZE extent = wrappedExtent(caption->text, caption->font, caption->area);
      EXPECT_TRUE(extent.cx <= caption->area.width && extent.cy <= caption->area.height)
          << win::toUtf8(form.Name()) << "." << win::toUtf8(c->Name()) << " \""
          << win::toUtf8(caption->text) << "\" in " << win::toUtf8(caption->font.Name) << " "
          << caption->font.Size << (caption->font.Bold ? " bold" : "") << " needs " << extent.cx
          << " x " << extent.cy << ", has " << caption->area.width << " x " << caption->area.height;
    }
  }
  EXPECT_GT(checked, 60);
}

// Texts set while the program runs fit too: the site's address on the purchase window, with the
// build's default address and with the simulator's (its longest port), reads on one line above
// the button below it.
TEST_F(CaptionFit, TheSiteAddressOfThePurchaseWindowReadsWholeOnOneLine) {
  for (const char16_t* site : {u"" SMS_DEFAULT_SITE_URL, u"http://127.0.0.1:65535/site/"}) {
    SCOPED_TRACE(win::toUtf8(site));
    win::Settings s = win::settings();
    s.siteUrl = site;
    win::overrideSettingsForTests(s);
    auto& about = forms::instance<app::frmAbout>();
    about.Load();
    const forms::Label& label = about.Label1;
    ASSERT_EQ(label.Caption(), u"Сайт программы: " + std::u16string(site));
    const Area area{px(label.Width()), px(label.Height())};
    const win::SIZE extent = wrappedExtent(label.Caption(), label.font(), area);
    EXPECT_LE(extent.cx, area.width);
    EXPECT_LE(extent.cy, area.height) << "the address breaks onto a second line";
    // In the window's own coordinates: the label's group, then the label in it.
    const int labelBottom = px(label.Container()->Top() + label.Top() + label.Height());
    EXPECT_LE(labelBottom, px(about.cmdBuySMS.Top())) << "the button covers the label";
    const int labelRight = px(label.Left() + label.Width());
    EXPECT_LE(labelRight, px(label.Container()->Width())) << "the label leaves its group";
    forms::resetForTests();
  }
}

} // namespace
