/*
 * Implements the base control. bind copies the design's place and extender keys into fields.
 * Setters store a value and pass it on only once a window exists. A map from window handle to
 * control, kept in step by setWindow, unbind, destroyWindow and the destructor, lets
 * controlFromWindow find the control a message belongs to. Places stay in twips until a window is
 * made or moved. Default and Cancel keep one holder per form.
 */
#include "platform/forms/control.h"

#include "platform/forms/form.h"
#include "platform/forms/property_bag.h"

#include <cmath>
#include <unordered_map>

namespace forms {
namespace {

// One entry per live control window; without the erasures elsewhere, a dead control could still be
// found by its window.
std::unordered_map<win::HWND, Control*>& windowControls() {
  static std::unordered_map<win::HWND, Control*> map;
  return map;
}

bool readBool(const DesignBlock& d, std::u16string_view key, bool def) {
  const DesignValue* v = d.find(key);
  return v ? designBool(*v).value_or(def) : def;
}

std::u16string readText(const DesignBlock& d, std::u16string_view key) {
  const DesignValue* v = d.find(key);
  return v ? v->text : std::u16string();
}

} // namespace

// 100 twips is 6.67 pixels and becomes 7.
int twipsToPixels(int twips) {
  // Halves go to the even neighbour, as every conversion of this program does.
  return int(std::nearbyint(double(twips) / kTwipsPerPixel));
}

int pixelsToTwips(int pixels) {
  return pixels * kTwipsPerPixel;
}

Control::Control(Form* form, std::u16string name, int index)
    : form_(form), name_(std::move(name)), index_(index), member_(true) {
  if (form_)
    form_->addMember(this);
}

Control::Control() = default;

Control::~Control() {
  if (hwnd_) {
    // Ended while its form is still loaded (the program ends without unloading): its window
    // must not call into this object any more.
    windowControls().erase(hwnd_);
    // Removed from the map and cut off from its procedure before the window is destroyed, so the
    // messages sent while it is destroyed never reach this object.
    win::SetWindowProc(hwnd_, nullptr);
    win::DestroyWindow(hwnd_);
  }
  if (form_)
    form_->controlGone(this);
}

// The form must be bound before readFont or Parent is used, since both go through form_.
void Control::bind(Form* form, Control* container, const DesignBlock& d) {
  form_ = form;
  container_ = container;
  if (!member_)
    name_ = d.name;
  index_ = designInt(d, u"Index", -1);
  left_ = designInt(d, u"Left", 0);
  top_ = designInt(d, u"Top", 0);
  width_ = designInt(d, u"Width", 0);
  height_ = designInt(d, u"Height", 0);
  visible_ = readBool(d, u"Visible", true);
  enabled_ = readBool(d, u"Enabled", true);
  toolTip_ = readText(d, u"ToolTipText");
  tabIndex_ = designInt(d, u"TabIndex", 0);
  tag_ = readText(d, u"Tag");
  // A control that cannot take the roles never holds them, whatever the design says.
  default_ = takesDefaultRoles() && readBool(d, u"Default", false);
  cancel_ = takesDefaultRoles() && readBool(d, u"Cancel", false);
}

void Control::Default(bool value) {
  if (value == default_ || (value && !takesDefaultRoles()))
    return;
  // The old default holder is cleared and told, so it can stop drawing itself as the default.
  if (value && form_)
    for (Control* c : form_->Controls())
      if (c != this && c->default_) {
        c->default_ = false;
        c->onAmbientChanged(u"DisplayAsDefault");
      }
  default_ = value;
  onAmbientChanged(u"DisplayAsDefault");
}

void Control::Cancel(bool value) {
  if (value && !takesDefaultRoles())
    return;
  // Every other control loses Cancel, with no notification, since nothing draws that role.
  if (value && form_)
    for (Control* c : form_->Controls())
      if (c != this)
        c->cancel_ = false;
  cancel_ = value;
}

// Forgets the window without destroying it; the caller destroys it first. isLoaded turns false.
void Control::unbind() {
  if (hwnd_)
    windowControls().erase(hwnd_);
  hwnd_ = 0;
  windowless_ = false;
  container_ = nullptr;
}

// Replaces any earlier handle's entry, so one control never has two entries in the map.
void Control::setWindow(HWND hwnd) {
  if (hwnd_)
    windowControls().erase(hwnd_);
  hwnd_ = hwnd;
  if (hwnd_)
    windowControls()[hwnd_] = this;
}

void Control::destroyWindow() {
  if (hwnd_) {
    windowControls().erase(hwnd_);
    win::DestroyWindow(hwnd_);
    hwnd_ = 0;
  }
}

// Each edge is converted on its own, so left 100 and width 100 give x 7 and width 7 (right 14),
// not the 13 that 200 twips would give.
RECT Control::pixelRect() const {
  const int x = twipsToPixels(left_), y = twipsToPixels(top_);
  return {x, y, x + twipsToPixels(width_), y + twipsToPixels(height_)};
}

win::CreateParams Control::childWindowParams(HWND container, std::uint32_t style) const {
  win::CreateParams p;
  p.style = win::WS_CHILD | style;
  const RECT r = pixelRect();
  p.x = r.left;
  p.y = r.top;
  p.width = r.width();
  p.height = r.height();
  p.parent = container;
  return p;
}

// Falls back to the form's font, so this needs a bound form.
Font Control::readFont(const PropertyBag& bag) const {
  return bag.ReadProperty(u"Font", Parent().font());
}

// The twips are always stored; the window moves only if it exists.
void Control::Move(int left, int top, int width, int height) {
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  if (hwnd_) {
    const RECT r = pixelRect();
    win::MoveWindow(hwnd_, r.left, r.top, r.width(), r.height(), true);
  }
}

void Control::Visible(bool visible) {
  visible_ = visible;
  if (hwnd_)
    win::ShowWindow(hwnd_, visible ? win::SW_SHOW : win::SW_HIDE);
}

void Control::Enabled(bool enabled) {
  enabled_ = enabled;
  if (hwnd_)
    win::EnableWindow(hwnd_, enabled);
}

void Control::ToolTipText(const std::u16string& text) {
  toolTip_ = text;
  if (hwnd_)
    win::setToolTip(hwnd_, text);
}

void Control::SetFocus() {
  if (hwnd_)
    win::SetFocus(hwnd_);
}

// Returns nullptr for a window that no control has registered.
Control* controlFromWindow(HWND hwnd) {
  auto& map = windowControls();
  auto it = map.find(hwnd);
  return it == map.end() ? nullptr : it->second;
}

} // namespace forms
