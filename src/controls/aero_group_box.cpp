#include "controls/aero_group_box.h"

#include "controls/button/colors.h"
#include "imaging/dib/mod_parsers.h"
#include "platform/gdi/gdi_raii.h"
#include "platform/gdi/system_colors.h"

namespace controls {

namespace {

std::int32_t rgb(std::uint32_t colour) {
  return static_cast<std::int32_t>(imaging::ColorToRGB(colour));
}

} // namespace

AeroGroupBox::AeroGroupBox(forms::Form* form, std::u16string name, int index)
    : forms::UserControl(form, std::move(name), index) {
  setControlContainer(true);
  setCanGetFocus(false);
}

AeroGroupBox::AeroGroupBox() {
  setControlContainer(true);
  setCanGetFocus(false);
}

void AeroGroupBox::AmbientForChildren(forms::AmbientProperties& a) const {
  a.ForeColor = win::kButtonTextColor; // the surface keeps the platform's text colour
  a.BackColor = backColor_;
  a.font = font_;
}

void AeroGroupBox::UserControl_InitProperties() {
  const forms::AmbientProperties a = Ambient();
  alignment_ = Defaults::kAlignment;
  appearance_ = Defaults::kAppearance;
  foreColor_ = Defaults::kForeColor;
  headerHeight_ = Defaults::kHeaderHeight;
  font_ = a.font;
  caption_ = a.DisplayName;
  backColor_ = headColor1_ = a.BackColor;
  const std::int32_t c = rgb(a.BackColor);
  backColor2_ = static_cast<std::uint32_t>(BlendColor(c, -100));
  borderColor_ = static_cast<std::uint32_t>(BlendColor(c, -350));
  headColor2_ = static_cast<std::uint32_t>(BlendColor(c, -200));
}

void AeroGroupBox::UserControl_ReadProperties(forms::PropertyBag& bag) {
  using D = Defaults;
  // Key by key: a key that cannot be read leaves its field as it was.
  auto read = [](auto&& step) {
    try {
      step();
    } catch (...) {
    }
  };
  read([&] { alignment_ = bag.ReadProperty(u"Alignment", D::kAlignment); });
  read([&] { appearance_ = bag.ReadProperty(u"Appearance", D::kAppearance); });
  read([&] { borderColor_ = bag.ReadProperty(u"BorderColor", borderColor_); });
  read([&] { backColor_ = bag.ReadProperty(u"BackColor", backColor_); });
  read([&] { backColor2_ = bag.ReadProperty(u"BackColor2", backColor2_); });
  read([&] { headColor1_ = bag.ReadProperty(u"HeadColor1", headColor1_); });
  read([&] { headColor2_ = bag.ReadProperty(u"HeadColor2", headColor2_); });
  read([&] { headerHeight_ = bag.ReadProperty(u"HeaderHeight", D::kHeaderHeight); });
  read([&] { foreColor_ = bag.ReadProperty(u"ForeColor", D::kForeColor); });
  read([&] { Control::Enabled(bag.ReadProperty(u"Enabled", D::kEnabled)); });
  read([&] { font_ = bag.ReadProperty(u"Font", Ambient().font); });
  read([&] { caption_ = bag.ReadProperty(u"Caption", D::kCaption); });
}

void AeroGroupBox::UserControl_WriteProperties(forms::PropertyBag& bag) {
  using D = Defaults;
  bag.WriteProperty(u"Alignment", alignment_, D::kAlignment);
  bag.WriteProperty(u"Appearance", appearance_, D::kAppearance);
  // The colours have no default: always written (a default that never equals the value).
  auto always = [&](const char16_t* key, std::uint32_t v) { bag.WriteProperty(key, v, ~v); };
  always(u"BorderColor", borderColor_);
  always(u"BackColor", backColor_);
  always(u"BackColor2", backColor2_);
  always(u"HeadColor1", headColor1_);
  always(u"HeadColor2", headColor2_);
  bag.WriteProperty(u"HeaderHeight", headerHeight_, D::kHeaderHeight);
  bag.WriteProperty(u"ForeColor", foreColor_, D::kForeColor);
  bag.WriteProperty(u"Enabled", Enabled(), D::kEnabled);
  bag.WriteProperty(u"Font", font_, Ambient().font);
  bag.WriteProperty(u"Caption", caption_, std::u16string(D::kCaption));
}

void AeroGroupBox::paint() {
  if (!hWnd())
    return;
  const win::RECT client = win::GetClientRect(hWnd());
  win::WindowDC dc(hWnd());
  if (!dc)
    return;
  win::UniqueGdiObject font(win::createDesignFont(font_.Name, font_.Size, font_.Bold, font_.Italic,
                                                  font_.Underline, font_.Strikethrough));
  GroupBoxPaint p;
  p.W = client.width();
  p.H = client.height();
  p.Alignment = alignment_;
  p.Appearance = appearance_;
  p.Caption = caption_;
  p.BorderColor = rgb(borderColor_);
  p.ForeColor = rgb(foreColor_);
  p.BackColor = rgb(backColor_);
  p.BackColor2 = rgb(backColor2_);
  p.HeadColor1 = rgb(headColor1_);
  p.HeadColor2 = rgb(headColor2_);
  p.HeaderHeight = headerHeight_;
  p.font = font.get();
  paintGroupBox(dc.get(), p, captionRect_);
  win::SelectObject(dc.get(), win::GetStockObject(win::DEFAULT_GUI_FONT));
  win::InvalidateRect(hWnd());
}

void AeroGroupBox::UserControl_Resize() {
  paint();
}
void AeroGroupBox::UserControl_Paint() {
  paint();
}
void AeroGroupBox::UserControl_Show() {
  paint();
}
void AeroGroupBox::UserControl_AmbientChanged(const std::u16string&) {
  paint();
}
void AeroGroupBox::Refresh() {
  paint();
  if (hWnd())
    win::InvalidateRect(hWnd());
}

void AeroGroupBox::Enabled(bool v) {
  Control::Enabled(v); // the look does not change
  PropertyChanged(u"Enabled");
}

void AeroGroupBox::raiseMouse(
    const std::function<void(std::int16_t&, std::int16_t&, float&, float&)>& event, int button,
    int shift, float x, float y) {
  std::int16_t b = static_cast<std::int16_t>(button);
  std::int16_t s = static_cast<std::int16_t>(shift);
  forms::raiseEvent(event, b, s, x, y);
}

void AeroGroupBox::UserControl_Click() {
  forms::raiseEvent(Click);
}
void AeroGroupBox::UserControl_DblClick() {
  forms::raiseEvent(DblClick);
}
void AeroGroupBox::UserControl_MouseDown(int b, int s, float x, float y) {
  raiseMouse(MouseDown, b, s, x, y);
}
void AeroGroupBox::UserControl_MouseMove(int b, int s, float x, float y) {
  raiseMouse(MouseMove, b, s, x, y);
}
void AeroGroupBox::UserControl_MouseUp(int b, int s, float x, float y) {
  raiseMouse(MouseUp, b, s, x, y);
}

} // namespace controls
