/*
 * Wraps an edit window as the runtime's text box. createWindow reads the design properties into
 * cached fields and window styles; windowProc then raises key, mouse and focus events before
 * passing messages on, and onCommand turns the field's change and limit notifications into Change
 * and MaxText. Setters for text, selection, lock and password act on the window when it exists,
 * while the cached text stands in before that.
 */
#include "platform/forms/text_box.h"

#include "platform/forms/form.h"
#include "platform/forms/mouse_args.h"
#include "platform/forms/property_bag.h"
#include "platform/forms/routing.h"
#include "platform/gdi/system_colors.h"

namespace forms {

void TextBox::createWindow(HWND container, const DesignBlock& design) {
  PropertyBag bag(design.properties);
  text_ = bag.ReadProperty(u"Text", std::u16string());
  // A negative MaxLength in the design counts as 0.
  maxLength_ = std::max(0, bag.ReadProperty(u"MaxLength", std::int32_t(0)));
  // Only the first character of PasswordChar is kept; an empty one means no masking.
  passwordChar_ = bag.ReadProperty(u"PasswordChar", std::u16string()).substr(0, 1);
  locked_ = bag.ReadProperty(u"Locked", false);
  multiLine_ = bag.ReadProperty(u"MultiLine", false);
  foreColor_ = bag.ReadProperty(u"ForeColor", win::kWindowTextColor);
  backColor_ = bag.ReadProperty(u"BackColor", win::kWindowBackgroundColor);
  // ScrollBars is a bit mask, 1 horizontal and 2 vertical, applied only to a multi-line box: 3
  // gives both.
  const int scrollBars = bag.ReadProperty(u"ScrollBars", std::int32_t(0));
  win::CreateParams p = childWindowParams(container, win::WS_TABSTOP | win::ES_AUTOHSCROLL);
  p.className = u"EDIT";
  p.text = text_;
  if (multiLine_) {
    p.style |= win::ES_MULTILINE | win::ES_AUTOVSCROLL;
    if (scrollBars & 1)
      p.style |= win::WS_HSCROLL;
    if (scrollBars & 2)
      p.style |= win::WS_VSCROLL;
  }
  if (locked_)
    p.style |= win::ES_READONLY;
  // The single border is the sunken 3-D edge, or a plain line when the box is flat.
  if (bag.ReadProperty(u"BorderStyle", std::int32_t(1)) != 0) {
    if (bag.ReadProperty(u"Appearance", std::int32_t(1)) != 0)
      p.exStyle |= win::WS_EX_CLIENTEDGE;
    else
      p.style |= win::WS_BORDER;
  }
  p.procedure = win::makeWindowProc(
      [this](HWND h, win::UINT m, win::WPARAM w, win::LPARAM l) { return windowProc(h, m, w, l); });
  setWindow(win::CreateWindowEx(p));
  // Font and colours are applied after creation, since both calls take the window handle.
  win::setWindowFont(hWnd(), readFont(bag).spec());
  win::setWindowColors(hWnd(), foreColor_, backColor_, true);
  if (!passwordChar_.empty())
    win::SendMessage(hWnd(), win::EM_SETPASSWORDCHAR, passwordChar_[0], 0);
  // Applies MaxLength to the field itself.
  limitField();
}

void TextBox::MaxLength(int length) {
  maxLength_ = std::max(0, length);
  limitField();
}

// The field cuts what is typed, pasted, dropped in or put in place of the selection at the
// limit itself; text set by code is not limited.
void TextBox::limitField() {
  if (hWnd())
    win::SendMessage(hWnd(), win::EM_LIMITTEXT, win::WPARAM(maxLength_), 0);
}

win::LRESULT TextBox::windowProc(HWND h, win::UINT m, win::WPARAM w, win::LPARAM l) {
  switch (m) {
  case win::WM_CHAR: {
    int ascii = int(w);
    // KeyPress gets the code and may change it: 0 swallows the key, and any other value is what
    // the field receives.
    raiseEvent(KeyPress, ascii);
    // The handler may have closed the window, so the message is dropped when it is gone.
    if (ascii == 0 || !win::IsWindow(h))
      return 0;
    // A character refused at the limit raises MaxText, which the single-line field would not
    // tell.
    if (maxLength_ > 0 && ascii >= 0x20 && !locked_) {
      const auto [start, end] = selection();
      if (int(Text().size()) - (end - start) >= maxLength_) {
        raiseEvent(MaxText);
        return 0;
      }
    }
    w = win::WPARAM(ascii);
    break;
  }
  case win::WM_KEYDOWN: {
    int code = int(w);
    raiseEvent(KeyDown, code, keyShiftState());
    // A KeyDown handler that sets the code to 0 keeps the key from the field.
    if (code == 0)
      return 0;
    break;
  }
  case win::WM_KEYUP: {
    int code = int(w);
    raiseEvent(KeyUp, code, keyShiftState());
    if (code == 0)
      return 0;
    break;
  }
  case win::WM_LBUTTONDOWN:
    // Click needs a left press inside the box before the release.
    pressed_ = true;
    break;
  case win::WM_LBUTTONUP:
    if (pressed_) {
      pressed_ = false;
      // The field handles the release before Click is raised.
      const win::LRESULT r = detail::routeCommonMessages(h, m, w, l);
      raiseEvent(Click);
      return r;
    }
    break;
  case win::WM_SETFOCUS:
    // Focus events are raised before the field handles the focus change.
    raiseEvent(GotFocus);
    break;
  case win::WM_KILLFOCUS:
    raiseEvent(LostFocus);
    break;
  default:
    break;
  }
  return detail::routeCommonMessages(h, m, w, l);
}

// The field's notifications arrive through routeCommonMessages, which calls onCommand with the
// notification code.
void TextBox::onCommand(int code) {
  if (code == win::EN_CHANGE)
    raiseEvent(Change);
  else if (code == win::EN_MAXTEXT)
    raiseEvent(MaxText);
}

std::u16string TextBox::Text() const {
  // Before the window exists, the text set by the design or by code is returned.
  return hWnd() ? win::GetWindowText(hWnd()) : text_;
}

void TextBox::Text(const std::u16string& text) {
  text_ = text;
  if (hWnd())
    win::SetWindowText(hWnd(), text);
}

void TextBox::PasswordChar(const std::u16string& c) {
  passwordChar_ = c.substr(0, 1);
  if (hWnd())
    win::SendMessage(hWnd(), win::EM_SETPASSWORDCHAR, passwordChar_.empty() ? 0 : passwordChar_[0],
                     0);
}

void TextBox::Locked(bool locked) {
  locked_ = locked;
  if (hWnd())
    win::SendMessage(hWnd(), win::EM_SETREADONLY, locked ? 1 : 0, 0);
}

std::pair<int, int> TextBox::selection() const {
  if (!hWnd())
    return {0, 0};
  const auto sel = std::uintptr_t(win::SendMessage(hWnd(), win::EM_GETSEL, 0, 0));
  // EM_GETSEL packs the start into the low word and the end into the high word of its result.
  return {int(win::LOWORD(sel)), int(win::HIWORD(sel))};
}

int TextBox::SelStart() const {
  return selection().first;
}

void TextBox::SelStart(int start) {
  if (hWnd())
    win::SendMessage(hWnd(), win::EM_SETSEL, win::WPARAM(std::max(0, start)), std::max(0, start));
}

int TextBox::SelLength() const {
  const auto [s, e] = selection();
  return e - s;
}

void TextBox::SelLength(int length) {
  if (hWnd()) {
    const int start = SelStart();
    // Keeps the current start and moves the end; a negative length gives an empty selection.
    win::SendMessage(hWnd(), win::EM_SETSEL, win::WPARAM(start), start + std::max(0, length));
  }
}

std::u16string TextBox::SelText() const {
  const auto [s, e] = selection();
  const std::u16string t = Text();
  // A start at or past the end of the text gives an empty result.
  return s < int(t.size()) ? t.substr(size_t(s), size_t(e - s)) : std::u16string();
}

void TextBox::SelText(const std::u16string& text) {
  if (hWnd())
    win::SendMessage(hWnd(), win::EM_REPLACESEL, 1, reinterpret_cast<win::LPARAM>(&text));
}

void TextBox::ForeColor(std::uint32_t color) {
  foreColor_ = color;
  if (hWnd())
    win::setWindowColors(hWnd(), foreColor_, backColor_, true);
}

} // namespace forms
