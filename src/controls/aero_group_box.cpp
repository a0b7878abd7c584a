/*
 * Implements the frame whose header is shown above. Stored values are read and written key by key
 * through one visitor list. A new box takes its colours from its container's background. Painting
 * builds a GroupBoxPaint from translated colours and a design font, then records the stored values
 * and client size it painted from. Resize, ambient changes and Refresh always repaint; Paint and
 * Show repaint only when that record no longer matches.
 */
#include "controls/aero_group_box.h"

#include "controls/button/colors.h"
#include "controls/draw/window_drawing.h"
#include "controls/stored_keys.h"
#include "imaging/dib/mod_parsers.h"
#include "platform/gdi/gdi_raii.h"
#include "platform/gdi/system_colors.h"

namespace controls {

namespace {

// Passes a stored colour through imaging::ColorToRGB, cast to the signed form that BlendColor and
// the painter's colour fields take.
std::int32_t rgb(std::uint32_t colour) {
  return static_cast<std::int32_t>(imaging::ColorToRGB(colour));
}

} // namespace

AeroGroupBox::AeroGroupBox(forms::Form* form, std::u16string name, int index)
    : forms::UserControl(form, std::move(name), index) {
  // Both constructors set the same two flags, so a box made either way holds child controls and
  // never takes focus.
  setControlContainer(true);
  setCanGetFocus(false);
}

AeroGroupBox::AeroGroupBox() {
  setControlContainer(true);
  setCanGetFocus(false);
}

void AeroGroupBox::AmbientForChildren(forms::AmbientProperties& a) const {
  a.ForeColor = win::kButtonTextColor; // the surface keeps the platform's text colour
  a.BackColor = stored_.BackColor;
  a.font = stored_.Font;
}

void AeroGroupBox::UserControl_Initialize() {
  painted_.reset(); // a new window: nothing on its surface yet
}

void AeroGroupBox::UserControl_InitProperties() {
  const forms::AmbientProperties a = Ambient();
  // Resets every field to its initialiser first, so only the five fields below differ from a
  // default box.
  stored_ = {};
  stored_.Font = a.font;
  stored_.Caption = a.DisplayName;
  stored_.BackColor = stored_.HeadColor1 = a.BackColor;
  // The three derived colours are the translated background blended by -100, -200 and -350.
  const std::int32_t c = rgb(a.BackColor);
  stored_.BackColor2 = static_cast<std::uint32_t>(BlendColor(c, -100));
  stored_.BorderColor = static_cast<std::uint32_t>(BlendColor(c, -350));
  stored_.HeadColor2 = static_cast<std::uint32_t>(BlendColor(c, -200));
}

template <class Visit> void AeroGroupBox::eachStoredKey(bool& enabled, Visit&& visit) {
  // A default-built Stored supplies each key's default. The Font default is read from the ambient
  // at each call, not fixed.
  const Stored d;
  Stored& s = stored_;
  visit(u"Alignment", s.Alignment, d.Alignment);
  visit(u"Appearance", s.Appearance, d.Appearance);
  visit(u"BorderColor", s.BorderColor, kNoDefault);
  visit(u"BackColor", s.BackColor, kNoDefault);
  visit(u"BackColor2", s.BackColor2, kNoDefault);
  visit(u"HeadColor1", s.HeadColor1, kNoDefault);
  visit(u"HeadColor2", s.HeadColor2, kNoDefault);
  visit(u"HeaderHeight", s.HeaderHeight, d.HeaderHeight);
  visit(u"ForeColor", s.ForeColor, d.ForeColor);
  visit(u"Enabled", enabled, kEnabledByDefault);
  visit(u"Font", s.Font, Ambient().font);
  visit(u"Caption", s.Caption, d.Caption);
}

void AeroGroupBox::UserControl_ReadProperties(forms::PropertyBag& bag) {
  // Key by key: a key that cannot be read leaves its field as it was.
  const StoreReader read(bag);
  // Starts from the current state so that a missing or unreadable Enabled key keeps it.
  bool enabled = Enabled();
  eachStoredKey(enabled, [&](const char16_t* key, auto& field, const auto& def) {
    try {
      read(key, field, def);
    } catch (...) {
    }
  });
  // Calls the base setter, not this class's override, so loading does not mark Enabled as changed.
  Control::Enabled(enabled);
}

void AeroGroupBox::UserControl_WriteProperties(forms::PropertyBag& bag) {
  bool enabled = Enabled();
  // The writer visits the same list as the reader, so keys are written in the order they are read.
  eachStoredKey(enabled, StoreWriter(bag));
}

void AeroGroupBox::paint() {
  const WindowDrawing drawing(hWnd());
  // Leaves painted_ as it was, so the next Paint or Show tries again.
  if (!drawing)
    return;
  const win::HDC dc = drawing.dc();
  win::UniqueGdiObject font(win::createDesignFont(
      stored_.Font.Name, stored_.Font.Size, stored_.Font.Bold, stored_.Font.Italic,
      stored_.Font.Underline, stored_.Font.Strikethrough));
  GroupBoxPaint p;
  p.W = drawing.client().width();
  p.H = drawing.client().height();
  p.Alignment = stored_.Alignment;
  p.Appearance = stored_.Appearance;
  p.Caption = stored_.Caption;
  p.BorderColor = rgb(stored_.BorderColor);
  p.ForeColor = rgb(stored_.ForeColor);
  p.BackColor = rgb(stored_.BackColor);
  p.BackColor2 = rgb(stored_.BackColor2);
  p.HeadColor1 = rgb(stored_.HeadColor1);
  p.HeadColor2 = rgb(stored_.HeadColor2);
  p.HeaderHeight = stored_.HeaderHeight;
  p.font = font.get();
  paintGroupBox(dc, p, captionRect_);
  // Swaps the stock font back in before the created font is destroyed at scope end, so a deleted
  // font never stays selected in the context.
  win::SelectObject(dc, win::GetStockObject(win::DEFAULT_GUI_FONT));
  painted_ = Painted{stored_, p.W, p.H};
}

void AeroGroupBox::paintUnlessPainted() {
  const win::RECT client = win::GetClientRect(hWnd());
  // For example, a resize from 200×100 to 200×120 makes the heights differ, so the box paints
  // again.
  if (painted_ && painted_->width == client.width() && painted_->height == client.height() &&
      painted_->stored == stored_)
    return;
  paint();
}

void AeroGroupBox::UserControl_Resize() {
  paint();
}
void AeroGroupBox::UserControl_Paint() {
  paintUnlessPainted();
}
void AeroGroupBox::UserControl_Show() {
  paintUnlessPainted();
}
void AeroGroupBox::UserControl_AmbientChanged(const std::u16string&) {
  paint();
}
void AeroGroupBox::Refresh() {
  paint();
  // Also asks the window to repaint itself, after the surface has been painted again.
  if (hWnd())
    win::InvalidateRect(hWnd());
}

void AeroGroupBox::Enabled(bool v) {
  Control::Enabled(v); // the look does not change
  // Marks the key changed even when the value did not change.
  PropertyChanged(u"Enabled");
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
