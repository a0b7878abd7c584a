// The Qt side of the window layer: one QWidget per window, Qt events turned into messages that
// run through the window's chain, and the class defaults that hand them back to the widget.
#include "platform/window/application.h"
#include "platform/window/backend.h"
#include "platform/window/cursor_qt.h"
#include "platform/window/qt_font.h"
#include "platform/window/virtual_keys.h"

#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QGroupBox>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTextBlock>
#include <QTimer>
#include <QWheelEvent>

#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace win {
namespace detail {
// The Leave case below sends WM_MOUSELEAVE only when this returns true for the window.
bool takeMouseLeave(HWND hwnd);
} // namespace detail

namespace {

using detail::ToolkitEvent;

// The non-template base of every bridged widget, so code holding only a QWidget can find its
// window with dynamic_cast. An hwnd of 0 marks a widget whose peer is gone; translate then hands
// every event straight to the widget.
class BridgeBase {
public:
  virtual ~BridgeBase() = default;
  HWND hwnd = 0;
  // The widget's own handling of an event, bypassing the translation.
  virtual bool baseEvent(QEvent* e) = 0;
};

// Walks up from the widget through its parents and returns the first bridged ancestor's handle, so
// a Qt-made child such as a viewport still maps to its window. Returns 0 for null or for a widget
// with no bridged ancestor.
HWND hwndOfWidget(QWidget* w) {
  for (; w; w = w->parentWidget())
    if (auto* b = dynamic_cast<BridgeBase*>(w); b && b->hwnd)
      return b->hwnd;
  return 0;
}

// Only left, right and middle buttons and Shift and Control give bits. For example, right button
// with Shift gives MK_RBUTTON | MK_SHIFT.
WPARAM keyStateBits(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods) {
  WPARAM bits = 0;
  if (buttons & Qt::LeftButton)
    bits |= MK_LBUTTON;
  if (buttons & Qt::RightButton)
    bits |= MK_RBUTTON;
  if (buttons & Qt::MiddleButton)
    bits |= MK_MBUTTON;
  if (mods & Qt::ShiftModifier)
    bits |= MK_SHIFT;
  if (mods & Qt::ControlModifier)
    bits |= MK_CONTROL;
  return bits;
}

// Buttons other than right and middle, and no button, use the left column 0. Types other than
// press, release and double click give WM_MOUSEMOVE.
UINT mouseMessage(QEvent::Type type, Qt::MouseButton button) {
  const int column = button == Qt::RightButton ? 1 : button == Qt::MiddleButton ? 2 : 0;
  static constexpr UINT kDown[] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
  static constexpr UINT kUp[] = {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP};
  static constexpr UINT kDbl[] = {WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK, WM_MBUTTONDBLCLK};
  switch (type) {
  case QEvent::MouseButtonPress:
    return kDown[column];
  case QEvent::MouseButtonRelease:
    return kUp[column];
  case QEvent::MouseButtonDblClick:
    return kDbl[column];
  default:
    return WM_MOUSEMOVE;
  }
}

// Runs one message for a Qt event; false when a handler threw or the window went away.
LRESULT runChain(ToolkitEvent& ev, WPARAM wParam, LPARAM lParam) {
  try {
    return detail::dispatchToolkit(ev, wParam, lParam);
  } catch (const ProgramEnd&) {
    // A ProgramEnd unwinds without a report. Clearing defaultReached keeps the widget from acting
    // on an event whose chain never finished.
    ev.defaultReached = false;
  } catch (...) {
    // Every other exception is reported and stops here, so none unwinds through Qt's event
    // dispatch.
    detail::reportEscapedError("a window message");
    ev.defaultReached = false;
  }
  return 0;
}

// Key events propagate to parents when a child ignores them; each is translated once only.
std::vector<QEvent*>& keysInTranslation() {
  // Lists the key events currently being translated, innermost last; each entry is pushed and
  // popped around one translation.
  static std::vector<QEvent*> v;
  return v;
}

// Accepts units from 0x20 up except DEL, plus the controls 1 to 26 (which include 8, 9 and 13) and
// 27. So 0 and 28 to 31 are rejected, and a key whose text holds one of them sends no WM_CHAR.
bool isCharacter(char16_t c) {
  return c != 0x7F && (c >= 0x20 || c == 8 || c == 9 || c == 13 || c == 27 || (c >= 1 && c <= 26));
}

// The heart of the bridge. `coords` is the widget whose pixel space the mouse position is in.
bool translate(BridgeBase* bridge, QWidget* self, QWidget* coords, QEvent* e) {
  const HWND hwnd = bridge->hwnd;
  if (!hwnd || !IsWindow(hwnd))
    return bridge->baseEvent(e);
  // A handler may destroy the window or delete the widget. gone() checks both, plus a cleared
  // hwnd, and each case returns as soon as it is true, before touching self or bridge again.
  QPointer<QWidget> alive(self);
  auto gone = [&] { return !alive || !bridge->hwnd || !IsWindow(hwnd); };

  switch (e->type()) {
  case QEvent::MouseMove:
  case QEvent::MouseButtonPress:
  case QEvent::MouseButtonRelease:
  case QEvent::MouseButtonDblClick: {
    if (!self->isEnabled())
      return bridge->baseEvent(
          e); // a disabled window (or one inside a disabled one) takes no input
    auto* me = static_cast<QMouseEvent*>(e);
    QPoint pos = me->position().toPoint();
    if (coords != self)
      pos = coords->mapTo(self, pos);
    const UINT msg = mouseMessage(e->type(), me->button());
    if (e->type() == QEvent::MouseButtonPress)
      SetCapture(hwnd); // as Qt grabs the mouse on a press
    ToolkitEvent ev{hwnd, msg, false, e};
    runChain(ev, keyStateBits(me->buttons(), me->modifiers()), MAKELPARAM(pos.x(), pos.y()));
    if (e->type() == QEvent::MouseButtonRelease && !me->buttons() && GetCapture() == hwnd)
      ReleaseCapture();
    if (gone())
      return true;
    // When the chain reached the class default, Qt's own handling runs. Otherwise the event is
    // accepted, so Qt does not pass it on to the parent widget.
    return ev.defaultReached ? bridge->baseEvent(e) : (e->accept(), true);
  }
  case QEvent::Wheel: {
    auto* we = static_cast<QWheelEvent*>(e);
    const QPoint g = we->globalPosition().toPoint();
    const WPARAM wp = (WPARAM(std::uint16_t(std::int16_t(we->angleDelta().y()))) << 16) |
                      keyStateBits(we->buttons(), we->modifiers());
    ToolkitEvent ev{hwnd, WM_MOUSEWHEEL, false, e};
    runChain(ev, wp, MAKELPARAM(g.x(), g.y()));
    if (gone())
      return true;
    return ev.defaultReached ? bridge->baseEvent(e) : (e->accept(), true);
  }
  case QEvent::KeyPress:
  case QEvent::KeyRelease: {
    auto& inTranslation = keysInTranslation();
    // A key event that a child widget ignored comes again to its parent. Found in the list, it
    // goes to the parent widget's own handling, so one key press gives one message sequence.
    if (std::find(inTranslation.begin(), inTranslation.end(), e) != inTranslation.end())
      return bridge->baseEvent(e);
    auto* ke = static_cast<QKeyEvent*>(e);
    const bool alt = ke->modifiers() & Qt::AltModifier;
    const int vk = detail::virtualKeyFromQt(ke->key());
    // A repeat count of 1. For key-up, bits 30 and 31 are also set, as key-up messages carry them.
    const LPARAM keyData = 1;
    inTranslation.push_back(e);
    // Pops the entry on every return path below, including the early returns after gone().
    struct Pop {
      ~Pop() { keysInTranslation().pop_back(); }
    } pop;
    if (e->type() == QEvent::KeyRelease) {
      if (ke->isAutoRepeat())
        return bridge->baseEvent(e); // X11 sends a release before each repeat
      ToolkitEvent ev{hwnd, UINT(alt ? WM_SYSKEYUP : WM_KEYUP), false, e};
      runChain(ev, WPARAM(vk), keyData | (LPARAM(3) << 30));
      if (gone())
        return true;
      return ev.defaultReached ? bridge->baseEvent(e) : (e->accept(), true);
    }
    ToolkitEvent down{hwnd, UINT(alt ? WM_SYSKEYDOWN : WM_KEYDOWN), false, e};
    runChain(down, WPARAM(vk), keyData);
    if (gone())
      return true;
    const std::u16string text = ke->text().toStdU16String();
    // Characters are sent only when the key is not Delete and every unit of its text passes
    // isCharacter. Otherwise the key-down alone decides what the widget gets.
    const bool hasChars =
        vk != VK_DELETE && !text.empty() && std::all_of(text.begin(), text.end(), isCharacter);
    if (!hasChars)
      return down.defaultReached ? bridge->baseEvent(e) : (e->accept(), true);
    // The characters decide what the widget gets: the original key when every character came
    // down unchanged, the changed characters otherwise, nothing when a handler dropped them.
    std::u16string delivered;
    bool unchanged = true;
    // Each unit runs as its own WM_CHAR, and a handler may rewrite ch.wParam. For example, for
    // text "a" rewritten to 'A', delivered becomes "A" and unchanged becomes false. A unit that
    // did not reach the default, or came back as 0, is dropped.
    for (char16_t c : text) {
      ToolkitEvent ch{hwnd, UINT(alt ? WM_SYSCHAR : WM_CHAR), false, e};
      runChain(ch, WPARAM(c), keyData);
      if (gone())
        return true;
      if (ch.defaultReached && ch.wParam != 0) {
        delivered.push_back(char16_t(ch.wParam));
        unchanged = unchanged && ch.wParam == WPARAM(c);
      } else {
        unchanged = false;
      }
    }
    if (unchanged)
      return bridge->baseEvent(e);
    for (char16_t c : delivered) {
      // An ASCII character is given its upper-case form as the key code, matching Qt's letter keys
      // (for example, 'a' gives Qt::Key_A); any other character gets Key_unknown. The text always
      // carries the character itself.
      QKeyEvent synth(QEvent::KeyPress,
                      c < 0x80 ? Qt::Key(QChar(c).toUpper().unicode()) : Qt::Key_unknown,
                      ke->modifiers(), QString(QChar(c)));
      bridge->baseEvent(&synth);
      if (gone())
        return true;
    }
    // Accepted so the parent does not see the original key after its replacement characters went
    // in.
    e->accept();
    return true;
  }
  case QEvent::InputMethod: {
    auto* ie = static_cast<QInputMethodEvent*>(e);
    // An input-method event with no committed text, such as a pre-edit update, goes to the widget
    // unchanged.
    if (ie->commitString().isEmpty())
      return bridge->baseEvent(e);
    // Each committed UTF-16 unit runs as one WM_CHAR, so a character outside the basic plane is
    // sent as two. Every surviving unit reaches the widget as a synthesized key press, never as
    // the original input-method event.
    for (QChar qc : ie->commitString()) {
      ToolkitEvent ch{hwnd, WM_CHAR, false, e};
      runChain(ch, WPARAM(qc.unicode()), 1);
      if (gone())
        return true;
      if (ch.defaultReached && ch.wParam != 0) {
        QKeyEvent synth(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier,
                        QString(QChar(char16_t(ch.wParam))));
        bridge->baseEvent(&synth);
        if (gone())
          return true;
      }
    }
    e->accept();
    return true;
  }
  case QEvent::FocusIn:
  case QEvent::FocusOut: {
    const bool in = e->type() == QEvent::FocusIn;
    ToolkitEvent ev{hwnd, in ? WM_SETFOCUS : WM_KILLFOCUS, false, e};
    runChain(ev, 0, 0);
    // The focus message runs before the widget's own focus handling.
    return gone() ? true : bridge->baseEvent(e);
  }
  case QEvent::Resize:
  case QEvent::Move: {
    const QRect g = self->isWindow() ? self->geometry() : self->geometry();
    const RECT r = GetClientRect(hwnd);
    RECT w = GetWindowRect(hwnd);
    // A WM_SIZE is sent only when Qt's size differs from the client rect the window layer holds; a
    // resize to the size it already holds sends nothing.
    if (e->type() == QEvent::Resize && (r.width() != g.width() || r.height() != g.height())) {
      // For a child, the position kept is the window rect's screen corner mapped into the parent's
      // client space. A top-level window takes Qt's geometry instead.
      POINT origin{w.left, w.top};
      if (HWND parent = GetParent(hwnd))
        ScreenToClient(parent, origin);
      detail::noteGeometry(hwnd, self->isWindow() ? g.x() : origin.x,
                           self->isWindow() ? g.y() : origin.y, g.width(), g.height());
      ToolkitEvent ev{hwnd, WM_SIZE, false, e};
      // A minimized widget reports SIZE_MINIMIZED; every other resize reports SIZE_RESTORED.
      runChain(ev, self->isMinimized() ? SIZE_MINIMIZED : SIZE_RESTORED,
               MAKELPARAM(g.width(), g.height()));
    } else if (e->type() == QEvent::Move && self->isWindow() &&
               (w.left != g.x() || w.top != g.y())) {
      detail::noteGeometry(hwnd, g.x(), g.y(), g.width(), g.height());
      ToolkitEvent ev{hwnd, WM_MOVE, false, e};
      runChain(ev, 0, MAKELPARAM(g.x(), g.y()));
    }
    return gone() ? true : bridge->baseEvent(e);
  }
  case QEvent::Paint: {
    ToolkitEvent ev{hwnd, WM_PAINT, false, e};
    runChain(ev, 0, 0);
    return gone() ? true : bridge->baseEvent(e); // the widget always shows its surface
  }
  case QEvent::Close: {
    // Ignored so Qt never closes the widget itself. The window is destroyed through DestroyWindow
    // only when WM_CLOSE reached the class default. The event is consumed either way.
    e->ignore();
    ToolkitEvent ev{hwnd, WM_CLOSE, false, e};
    runChain(ev, 0, 0);
    if (!gone() && ev.defaultReached)
      DestroyWindow(hwnd);
    return true;
  }
  case QEvent::WindowActivate:
  case QEvent::WindowDeactivate: {
    // Child widgets pass activation through; only top-level windows get the activation messages.
    if (!self->isWindow())
      return bridge->baseEvent(e);
    const bool active = e->type() == QEvent::WindowActivate;
    // WM_NCACTIVATE runs before WM_ACTIVATE. A window gone after the first message gets no second.
    ToolkitEvent nc{hwnd, WM_NCACTIVATE, false, e};
    runChain(nc, active ? 1 : 0, 0);
    if (gone())
      return true;
    ToolkitEvent ev{hwnd, WM_ACTIVATE, false, e};
    runChain(ev, active ? WA_ACTIVE : WA_INACTIVE, 0);
    return gone() ? true : bridge->baseEvent(e);
  }
  case QEvent::Leave: {
    // The message is sent only when takeMouseLeave returns true for this window. An exception from
    // its handler is reported here, so it never escapes into Qt.
    if (detail::takeMouseLeave(hwnd)) {
      try {
        SendMessage(hwnd, WM_MOUSELEAVE, 0, 0);
      } catch (...) {
        detail::reportEscapedError("a window message");
      }
    }
    return gone() ? true : bridge->baseEvent(e);
  }
  default:
    return bridge->baseEvent(e);
  }
}

// Joins a Qt widget class with BridgeBase. event() routes every event through translate, and
// baseEvent reaches the widget class's own event(); translate hands events back through it.
template <class Base> class Bridge : public Base, public BridgeBase {
public:
  template <class... Args>
  explicit Bridge(HWND h, Args&&... args) : Base(std::forward<Args>(args)...) {
    hwnd = h;
    // Mouse tracking makes moves with no button down arrive, so they become WM_MOUSEMOVE. Hover is
    // turned off, so the widget gets no hover events.
    this->setMouseTracking(true);
    this->setAttribute(Qt::WA_Hover, false);
  }
  bool event(QEvent* e) override { return translate(this, this, this, e); }
  bool baseEvent(QEvent* e) override { return Base::event(e); }
};

// Scroll areas get their mouse and paint events on the viewport.
template <class Base> class ScrollBridge : public Bridge<Base> {
public:
  using Bridge<Base>::Bridge;
  // Mouse and wheel events of a scroll area reach its viewport, not the widget. They are
  // translated with the viewport as the coordinate space, and every other viewport event keeps
  // Qt's handling.
  bool viewportEvent(QEvent* e) override {
    switch (e->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
      // While set, baseEvent hands the event back to viewportEvent instead of event. Reset clears
      // it on the way out of translate.
      inViewport_ = true;
      {
        struct Reset {
          bool& flag;
          ~Reset() { flag = false; }
        } reset{inViewport_};
        return translate(this, this, this->viewport(), e);
      }
    default:
      return Base::viewportEvent(e);
    }
  }
  bool baseEvent(QEvent* e) override {
    // The same event object must go back through the path it came in by, or the viewport would
    // miss its own mouse handling.
    return inViewport_ ? Base::viewportEvent(e) : Base::event(e);
  }

private:
  bool inViewport_ = false;
};

// Check marks take a click anywhere on their window, as the platform's buttons do.
template <class Base> class MarkBridge final : public Bridge<Base> {
public:
  using Bridge<Base>::Bridge;

protected:
  // The whole widget rectangle counts as a hit, not only the indicator and label.
  bool hitButton(const QPoint& pos) const override { return this->rect().contains(pos); }
};

// A plain window: shows its retained surface over whatever lies beneath.
class PlainWidget final : public Bridge<QWidget> {
public:
  using Bridge<QWidget>::Bridge;

protected:
  void paintEvent(QPaintEvent*) override {
    // Returns early for a window with no surface or an empty one, leaving the widget unpainted.
    const WindowSurface* s = windowSurface(hwnd);
    if (!s || s->width == 0 || s->height == 0)
      return;
    // Wraps the surface's pixels without copying them: 4 bytes per pixel, rows width * 4 bytes
    // apart, premultiplied ARGB.
    const QImage image(reinterpret_cast<const uchar*>(s->pixels.data()), s->width, s->height,
                       s->width * 4, QImage::Format_ARGB32_Premultiplied);
    QPainter p(this);
    p.drawImage(0, 0, image);
  }
  // A mouse press, move or release belongs to the window under the cursor alone: a child window
  // never hands it on to its parent (a click on a control's own child control is not the
  // control's click).
  void mousePressEvent(QMouseEvent* e) override { e->accept(); }
  void mouseReleaseEvent(QMouseEvent* e) override { e->accept(); }
  void mouseDoubleClickEvent(QMouseEvent* e) override { e->accept(); }
  void mouseMoveEvent(QMouseEvent* e) override { e->accept(); }
};

// Sends WM_COMMAND with the notification code in the high word and 0 in the low word, and the
// control's handle in lParam. A window with no parent notifies nobody, and an exception from the
// parent's handler is reported, not propagated.
void notifyParent(HWND hwnd, int code) {
  const HWND parent = GetParent(hwnd);
  if (!parent)
    return;
  try {
    SendMessage(parent, WM_COMMAND, WPARAM(std::uint32_t(code) << 16), LPARAM(hwnd));
  } catch (...) {
    detail::reportEscapedError("a control notification");
  }
}

// Positions of a multi-line field count a line break as CR LF.
int toCrLf(const QString& plain, int pos) {
  // Each '\n' before pos adds one unit for the CR. For example, in "ab\ncd" position 4 (before
  // 'd') becomes 5.
  int extra = 0;
  for (int i = 0; i < pos && i < plain.size(); ++i)
    if (plain[i] == '\n')
      ++extra;
  return pos + extra;
}

// The inverse of toCrLf: each '\n' counts as two units. For example, in "ab\ncd" position 5 gives
// 4, and position 3, between CR and LF, gives 3, just after the break.
int fromCrLf(const QString& plain, int pos) {
  int units = 0;
  int i = 0;
  for (; i < plain.size() && units < pos; ++i)
    units += plain[i] == '\n' ? 2 : 1;
  return i;
}

class QtPeer : public detail::Peer {
public:
  // Subclasses pass null for both and fill widget_ and bridge_ in their own constructors, once the
  // bridged widget exists.
  QtPeer(QWidget* widget, BridgeBase* bridge) : widget_(widget), bridge_(bridge) {}
  ~QtPeer() override {
    if (widget_) {
      // The handle is cleared first, so events raised while the widget hides or waits for deletion
      // go straight to Qt without reaching a destroyed window.
      bridge_->hwnd = 0;
      widget_->hide();
      widget_->deleteLater(); // it may be inside its own event handler
    }
  }
  void setGeometry(int x, int y, int w, int h) override { widget_->setGeometry(x, y, w, h); }
  void setVisible(bool v) override {
    // Showing a minimized top-level window restores it, rather than only setting it visible.
    if (v && widget_->isWindow() && widget_->isMinimized())
      widget_->showNormal();
    else
      widget_->setVisible(v);
  }
  void setEnabled(bool e) override {
    if (!e) {
      // The platform keeps the focus where it was while a handler disables and enables its own
      // button; Qt would pass it on to the next control. So it is parked, then given back.
      QWidget* focused = widget_->window()->focusWidget();
      if (focused && (focused == widget_ || widget_->isAncestorOf(focused))) {
        parkedFocus_ = focused;
        focused->clearFocus();
      }
      widget_->setEnabled(false);
      return;
    }
    widget_->setEnabled(true);
    // The parked widget is taken out, so it is offered back at most once.
    QPointer<QWidget> parked = std::exchange(parkedFocus_, nullptr);
    // Given back only when nothing else took the focus meanwhile.
    if (parked && parked->isEnabled() && !widget_->window()->focusWidget())
      parked->setFocus(Qt::OtherFocusReason);
  }
  void setText(const std::u16string& t) override {
    // Only a top-level window shows its text, as the title. Subclasses that show text override
    // this.
    if (widget_->isWindow())
      widget_->setWindowTitle(QString::fromStdU16String(t));
  }
  void setFocus() override { widget_->setFocus(Qt::OtherFocusReason); }
  bool hasFocus() const override { return widget_->hasFocus(); }
  void update() override { widget_->update(); }
  void raise() override {
    if (QGuiApplication::platformName() != "offscreen") // it cannot stack windows
      widget_->raise();
    widget_->activateWindow();
  }
  void setCursor(HCURSOR c) override {
    // Four stock cursors map straight to Qt shapes. Any other handle goes through qtCursorFor, and
    // the widget falls back to its parent's cursor when that yields none.
    switch (c) {
    case IDC_HAND:
      widget_->setCursor(Qt::PointingHandCursor);
      break;
    case IDC_IBEAM:
      widget_->setCursor(Qt::IBeamCursor);
      break;
    case IDC_WAIT:
      widget_->setCursor(Qt::WaitCursor);
      break;
    case IDC_ARROW:
      widget_->setCursor(Qt::ArrowCursor);
      break;
    default:
      if (const auto cursor = detail::qtCursorFor(c))
        widget_->setCursor(*cursor);
      else
        widget_->unsetCursor();
      break;
    }
  }
  void showMinimized() override { widget_->showMinimized(); }
  void setOwner(detail::Peer* owner) override {
    auto* o = dynamic_cast<QtPeer*>(owner);
    // setParent hides a widget, so a window that was visible is shown again afterwards.
    const bool shown = widget_->isVisible();
    // An owned window stays above its owner (transient for it) and has no taskbar entry of
    // its own, as owned windows on the original platform.
    Qt::WindowFlags flags = widget_->windowFlags() | Qt::Window;
    // Qt::Tool is set only while an owner exists. With no owner the widget becomes a parentless
    // top-level window.
    flags.setFlag(Qt::Tool, o != nullptr);
    widget_->setParent(o ? o->widget() : nullptr, flags);
    if (shown)
      widget_->show();
  }
  bool isMinimized() const override { return widget_->isMinimized(); }
  POINT mapToScreen(POINT p) const override {
    const QPoint g = widget_->mapToGlobal(QPoint(p.x, p.y));
    return {g.x(), g.y()};
  }
  QWidget* widget() const { return widget_; }

private:
  QPointer<QWidget> parkedFocus_;

protected:
  // Hands a key or character with no Qt event behind it to the widget's own handling.
  LRESULT deliverKey(UINT msg, WPARAM wParam) {
    // Serves WM_CHAR and WM_KEYDOWN that the program sent itself. Backspace and return get their
    // Qt key codes, so an edit field acts on them; any other character goes as text with
    // Key_unknown.
    if (msg == WM_CHAR) {
      const char16_t c = char16_t(wParam);
      QKeyEvent synth(QEvent::KeyPress,
                      c == 8    ? Qt::Key_Backspace
                      : c == 13 ? Qt::Key_Return
                                : Qt::Key_unknown,
                      Qt::NoModifier, QString(QChar(c)));
      bridge_->baseEvent(&synth);
    } else if (msg == WM_KEYDOWN) {
      // A key-down carries the Qt key mapped from the virtual key and no text. Messages other than
      // these two do nothing and return 0.
      QKeyEvent synth(QEvent::KeyPress, detail::qtKeyFromVirtualKey(int(wParam)), Qt::NoModifier);
      bridge_->baseEvent(&synth);
    }
    return 0;
  }

  QPointer<QWidget> widget_;
  BridgeBase* bridge_;
};

// On the platform an edit field inside a disabled window keeps its own look (only its input
// stops); Qt would grey it with its parent. The field's colours while disabled through a parent
// are its active ones; disabled itself, it greys as usual.
class KeepLookWhenParentDisabled final : public QObject {
public:
  // Parented to the field, so the filter is deleted with it.
  explicit KeepLookWhenParentDisabled(QWidget* field) : QObject(field), field_(field) {}

protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    // applying_ keeps a change made inside this block from re-entering it.
    if (watched == field_ && e->type() == QEvent::EnabledChange && !applying_) {
      applying_ = true;
      // Disabled without WA_ForceDisabled means disabled only through an ancestor; a field
      // disabled itself carries that attribute.
      const bool inherited = !field_->isEnabled() && !field_->testAttribute(Qt::WA_ForceDisabled);
      QPalette pal = field_->palette();
      // On the first inherited disable, the palette is saved and its active colours are copied
      // over the disabled ones, so the field keeps its enabled look.
      if (inherited && !saved_) {
        saved_ = pal;
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
          const auto r = QPalette::ColorRole(role);
          pal.setColor(QPalette::Disabled, r, pal.color(QPalette::Active, r));
        }
        field_->setPalette(pal);
      } else if (!inherited && saved_) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
          const auto r = QPalette::ColorRole(role);
          pal.setColor(QPalette::Disabled, r, saved_->color(QPalette::Disabled, r));
        }
        saved_.reset();
        field_->setPalette(pal);
      }
      applying_ = false;
    }
    // Returns false so the field still gets the event.
    return false;
  }

private:
  QWidget* field_;
  std::optional<QPalette> saved_;
  bool applying_ = false;
};

class EditPeer final : public QtPeer {
public:
  EditPeer(HWND hwnd, const CreateParams& p, QWidget* parent) : QtPeer(nullptr, nullptr) {
    // ES_MULTILINE chooses a scrolling plain-text editor; any other style gets a single-line
    // field.
    multi_ = p.style & ES_MULTILINE;
    if (multi_) {
      auto* e = new ScrollBridge<QPlainTextEdit>(hwnd, parent);
      // The editor holds '\n' breaks; CR LF and lone CR from the program are converted on the way
      // in.
      e->setPlainText(plainFromCrLf(p.text));
      e->setFrameShape(QFrame::NoFrame);
      // Lines wrap unless the field scrolls sideways.
      e->setLineWrapMode((p.style & WS_HSCROLL) ? QPlainTextEdit::NoWrap
                                                : QPlainTextEdit::WidgetWidth);
      e->setVerticalScrollBarPolicy((p.style & WS_VSCROLL) ? Qt::ScrollBarAlwaysOn
                                                           : Qt::ScrollBarAsNeeded);
      e->setHorizontalScrollBarPolicy((p.style & WS_HSCROLL) ? Qt::ScrollBarAlwaysOn
                                                             : Qt::ScrollBarAlwaysOff);
      // Tab moves the focus instead of being typed into the text.
      e->setTabChangesFocus(true);
      // textChanged also fires when the program sets the text, so EN_CHANGE follows setText as
      // well as typing.
      QObject::connect(e, &QPlainTextEdit::textChanged, e,
                       [hwnd] { notifyParent(hwnd, EN_CHANGE); });
      plain_ = e;
      widget_ = e;
      bridge_ = e;
    } else {
      auto* e = new Bridge<QLineEdit>(hwnd, parent);
      e->setText(QString::fromStdU16String(p.text));
      e->setFrame(false);
      if (p.style & ES_PASSWORD)
        e->setEchoMode(QLineEdit::Password);
      QObject::connect(e, &QLineEdit::textChanged, e, [hwnd] { notifyParent(hwnd, EN_CHANGE); });
      line_ = e;
      widget_ = e;
      bridge_ = e;
    }
    if (p.style & ES_READONLY)
      setReadOnly(true);
    // A field takes the focus by click and by Tab.
    widget_->setFocusPolicy(Qt::StrongFocus);
    widget_->installEventFilter(new KeepLookWhenParentDisabled(widget_));
  }
  bool ownsText() const override { return true; }
  std::u16string text() const override {
    if (line_)
      return line_->text().toStdU16String();
    if (plain_)
      return crLfFromPlain(plain_->toPlainText());
    return {};
  }
  // Equal text leaves the widget untouched, so no EN_CHANGE is sent and the selection stays.
  void setText(const std::u16string& t) override {
    if (line_ && line_->text().toStdU16String() != t)
      line_->setText(QString::fromStdU16String(t));
    else if (plain_ && crLfFromPlain(plain_->toPlainText()) != t)
      plain_->setPlainText(plainFromCrLf(t));
  }
  LRESULT classDefault(UINT msg, WPARAM wParam, LPARAM lParam) override {
    switch (msg) {
    case WM_CHAR:
    case WM_KEYDOWN:
      return deliverKey(msg, wParam);
    case EM_SETPASSWORDCHAR:
      // A non-zero wParam turns on password echo, with that code used as the echo character
      // through a style sheet; 0 restores normal echo. Multi-line fields ignore it.
      if (line_) {
        line_->setEchoMode(wParam ? QLineEdit::Password : QLineEdit::Normal);
        line_->setStyleSheet(
            wParam ? QString("QLineEdit { lineedit-password-character: %1; }").arg(int(wParam))
                   : QString());
      }
      return 0;
    case EM_LIMITTEXT:
      if (line_)
        line_->setMaxLength(wParam ? int(wParam) : 32767);
      return 0;
    case EM_SETREADONLY:
      setReadOnly(wParam != 0);
      return 1;
    case EM_GETSEL: {
      auto [start, end] = selection();
      // Start goes in the low word and end in the high word; positions above 65535 lose their high
      // bits.
      return LRESULT(std::uint32_t(start) | (std::uint32_t(end) << 16));
    }
    case EM_SETSEL:
      setSelection(int(wParam), int(lParam));
      return 0;
    case EM_REPLACESEL:
      // lParam carries a pointer to a std::u16string, not a character buffer. A null lParam
      // inserts nothing.
      if (lParam)
        replaceSelection(*reinterpret_cast<const std::u16string*>(lParam));
      return 0;
    default:
      return 0;
    }
  }

private:
  // CR LF pairs are replaced first, then lone CRs. For example, "a\r\nb\rc" becomes "a\nb\nc";
  // replacing lone CRs first would turn each pair into two breaks.
  static QString plainFromCrLf(const std::u16string& t) {
    QString s = QString::fromStdU16String(t);
    s.replace("\r\n", "\n");
    s.replace('\r', '\n');
    return s;
  }
  static std::u16string crLfFromPlain(QString s) {
    s.replace('\n', "\r\n");
    return s.toStdU16String();
  }
  void setReadOnly(bool r) {
    if (line_)
      line_->setReadOnly(r);
    if (plain_)
      plain_->setReadOnly(r);
  }
  std::pair<int, int> selection() const {
    if (line_) {
      if (line_->hasSelectedText()) {
        const int s = line_->selectionStart();
        // The end is the start plus the selected length. For example, "ell" selected in "hello"
        // gives {1, 4}.
        return {s, s + int(line_->selectedText().size())};
      }
      // With no selection, start and end are both the cursor position.
      return {line_->cursorPosition(), line_->cursorPosition()};
    }
    const QTextCursor c = plain_->textCursor();
    const QString text = plain_->toPlainText();
    return {toCrLf(text, c.selectionStart()), toCrLf(text, c.selectionEnd())};
  }
  void setSelection(int start, int end) {
    if (line_) {
      const int n = int(line_->text().size());
      start = std::clamp(start, 0, n);
      // A negative end means the end of the text; every other position is clamped into 0 through
      // the text's length.
      end = end < 0 ? n : std::clamp(end, 0, n);
      line_->setSelection(start, end - start);
      // An empty selection still moves the cursor to that position.
      if (start == end)
        line_->setCursorPosition(start);
      return;
    }
    const QString text = plain_->toPlainText();
    QTextCursor c = plain_->textCursor();
    const int n = int(text.size());
    // Positions arrive in CR LF units and are converted to editor positions before clamping. The
    // anchor is set first, then the end with KeepAnchor.
    c.setPosition(std::clamp(fromCrLf(text, start), 0, n));
    c.setPosition(end < 0 ? n : std::clamp(fromCrLf(text, end), 0, n), QTextCursor::KeepAnchor);
    plain_->setTextCursor(c);
  }
  void replaceSelection(const std::u16string& t) {
    if (line_) {
      // insert() honours the maximum length, as the platform's field does
      line_->insert(QString::fromStdU16String(t));
      return;
    }
    // Inserting through the cursor replaces the selected text, if any, at the selection.
    plain_->textCursor().insertText(plainFromCrLf(t));
  }

  bool multi_ = false;
  QPointer<QLineEdit> line_;
  QPointer<QPlainTextEdit> plain_;
};

class ButtonPeer final : public QtPeer {
public:
  ButtonPeer(HWND hwnd, const CreateParams& p, QWidget* parent) : QtPeer(nullptr, nullptr) {
    // The low four bits of the style choose the kind. Any kind other than the three named becomes
    // a push button.
    const std::uint32_t kind = p.style & 0x0F;
    const QString text = QString::fromStdU16String(p.text);
    if (kind == BS_AUTOCHECKBOX) {
      auto* b = new MarkBridge<QCheckBox>(hwnd, text, parent);
      // Only clicked, which Qt raises for user clicks, sends BN_CLICKED; setChecked from
      // BM_SETCHECK does not.
      QObject::connect(b, &QAbstractButton::clicked, b, [hwnd] { notifyParent(hwnd, BN_CLICKED); });
      button_ = b;
      set(b, b);
    } else if (kind == BS_AUTORADIOBUTTON) {
      auto* b = new MarkBridge<QRadioButton>(hwnd, text, parent);
      b->setAutoExclusive(false); // the control keeps its group itself
      QObject::connect(b, &QAbstractButton::clicked, b, [hwnd] { notifyParent(hwnd, BN_CLICKED); });
      button_ = b;
      set(b, b);
    } else if (kind == BS_GROUPBOX) {
      auto* g = new Bridge<QGroupBox>(hwnd, text, parent);
      // A group box gets no click notification.
      group_ = g;
      set(g, g);
    } else {
      auto* b = new Bridge<QPushButton>(hwnd, text, parent);
      QObject::connect(b, &QAbstractButton::clicked, b, [hwnd] { notifyParent(hwnd, BN_CLICKED); });
      button_ = b;
      set(b, b);
    }
  }
  void setText(const std::u16string& t) override {
    if (button_)
      button_->setText(QString::fromStdU16String(t));
    if (group_)
      group_->setTitle(QString::fromStdU16String(t));
  }
  LRESULT classDefault(UINT msg, WPARAM wParam, LPARAM) override {
    // A group box, or any widget that is not a button, reports unchecked.
    if (msg == BM_GETCHECK)
      return button_ && button_->isChecked() ? 1 : 0;
    if (msg == BM_SETCHECK && button_) {
      // A push button is not checkable by default, so it is made checkable before it can hold a
      // check.
      button_->setCheckable(true);
      button_->setChecked(wParam != 0);
    }
    return 0;
  }

private:
  void set(QWidget* w, BridgeBase* b) {
    widget_ = w;
    bridge_ = b;
  }
  QPointer<QAbstractButton> button_;
  QPointer<QGroupBox> group_;
};

class StaticPeer final : public QtPeer {
public:
  StaticPeer(HWND hwnd, const CreateParams& p, QWidget* parent) : QtPeer(nullptr, nullptr) {
    auto* l = new Bridge<QLabel>(hwnd, parent);
    // The text always shows literally, with its lines wrapped, from the top-left corner.
    l->setTextFormat(Qt::PlainText); // never rich text, whatever the text holds
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->setText(QString::fromStdU16String(p.text));
    label_ = l;
    widget_ = l;
    bridge_ = l;
  }
  void setText(const std::u16string& t) override { label_->setText(QString::fromStdU16String(t)); }

private:
  QPointer<QLabel> label_;
};

class ListPeer final : public QtPeer {
public:
  ListPeer(HWND hwnd, const CreateParams& p, QWidget* parent) : QtPeer(nullptr, nullptr) {
    auto* l = new ScrollBridge<QListWidget>(hwnd, parent);
    // With LBS_SORT, Qt keeps the items sorted, so rows move as items are added.
    l->setSortingEnabled(p.style & LBS_SORT);
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    // User changes of the current row send LBN_SELCHANGE. The list messages below block signals,
    // so the program's own changes send nothing.
    QObject::connect(l, &QListWidget::currentRowChanged, l,
                     [hwnd](int) { notifyParent(hwnd, LBN_SELCHANGE); });
    QObject::connect(l, &QListWidget::itemDoubleClicked, l,
                     [hwnd](QListWidgetItem*) { notifyParent(hwnd, LBN_DBLCLK); });
    list_ = l;
    widget_ = l;
    bridge_ = l;
  }
  LRESULT classDefault(UINT msg, WPARAM wParam, LPARAM lParam) override {
    const int count = list_->count();
    // The index is read as signed, so a wParam of all ones becomes -1.
    const int index = int(std::intptr_t(wParam));
    switch (msg) {
    case LB_ADDSTRING:
    case LB_INSERTSTRING: {
      const auto* text = reinterpret_cast<const std::u16string*>(lParam);
      auto* item = new QListWidgetItem(text ? QString::fromStdU16String(*text) : QString());
      QSignalBlocker block(list_);
      // The item goes at index only when 0 <= index <= count and the list is unsorted; otherwise
      // it is appended, and a sorted list then places it. The row returned is where it ended up.
      if (msg == LB_INSERTSTRING && index >= 0 && index <= count && !list_->isSortingEnabled())
        list_->insertItem(index, item);
      else
        list_->addItem(item);
      return list_->row(item);
    }
    case LB_DELETESTRING:
      if (index < 0 || index >= count)
        return LB_ERR;
      {
        // As on the platform: removing the selected item leaves none selected (Qt would select
        // the next one, and a second "delete" would take an item nobody chose); removing one
        // above it keeps the same item selected.
        const int selected = int(classDefault(LB_GETCURSEL, 0, 0));
        QSignalBlocker block(list_);
        delete list_->takeItem(index);
        if (selected == index || selected < 0) {
          list_->setCurrentRow(-1);
          list_->clearSelection();
        } else {
          list_->setCurrentRow(selected > index ? selected - 1 : selected);
        }
      }
      return list_->count();
    case LB_RESETCONTENT: {
      QSignalBlocker block(list_);
      list_->clear();
      return 0;
    }
    case LB_SETCURSEL: {
      QSignalBlocker block(list_);
      if (index < 0 || index >= count) {
        list_->setCurrentRow(-1);
        list_->clearSelection();
        // An index of -1 clears the selection and returns 0; any other out-of-range index also
        // clears it but returns LB_ERR.
        return index == -1 ? 0 : LB_ERR;
      }
      list_->setCurrentRow(index);
      return index;
    }
    case LB_GETCURSEL:
      // The current row counts only while its item is selected, since Qt keeps a current item
      // after clearSelection.
      return list_->currentRow() >= 0 && list_->currentItem() && list_->currentItem()->isSelected()
                 ? list_->currentRow()
                 : LB_ERR;
    case LB_GETCOUNT:
      return count;
    case LB_GETTEXT:
      if (index < 0 || index >= count)
        return LB_ERR;
      if (auto* out = reinterpret_cast<std::u16string*>(lParam))
        *out = list_->item(index)->text().toStdU16String();
      return 0;
    case LB_GETITEMDATA:
      if (index < 0 || index >= count)
        return LB_ERR;
      // Items never given data return 0.
      return LRESULT(list_->item(index)->data(Qt::UserRole).toLongLong());
    case LB_SETITEMDATA:
      if (index < 0 || index >= count)
        return LB_ERR;
      list_->item(index)->setData(Qt::UserRole, qlonglong(lParam));
      return 0;
    default:
      return 0;
    }
  }

private:
  QPointer<QListWidget> list_;
};

class PlainPeer final : public QtPeer {
public:
  PlainPeer(HWND hwnd, const CreateParams& p, QWidget* parent) : QtPeer(nullptr, nullptr) {
    auto* w = new PlainWidget(hwnd, parent);
    // A plain window takes the focus by keyboard only when created with WS_TABSTOP.
    if (p.style & WS_TABSTOP)
      w->setFocusPolicy(Qt::StrongFocus);
    widget_ = w;
    bridge_ = w;
  }
  LRESULT classDefault(UINT msg, WPARAM wParam, LPARAM) override {
    return (msg == WM_CHAR || msg == WM_KEYDOWN) ? deliverKey(msg, wParam) : 0;
  }
};

class QtBackend final : public detail::Backend {
public:
  std::unique_ptr<detail::Peer> createPeer(HWND hwnd, const CreateParams& p) override {
    QWidget* parent = nullptr;
    // An owner stands in for a missing parent, so an owned top-level window's widget becomes the
    // owner widget's child in Qt terms; a handle with no Qt peer leaves it parentless.
    if (auto* pp = dynamic_cast<QtPeer*>(detail::peerOf(p.parent ? p.parent : p.owner)))
      parent = pp->widget();
    std::unique_ptr<QtPeer> peer;
    const std::u16string cls = QString::fromStdU16String(p.className).toUpper().toStdU16String();
    if (cls == u"EDIT")
      peer = std::make_unique<EditPeer>(hwnd, p, parent);
    else if (cls == u"BUTTON")
      peer = std::make_unique<ButtonPeer>(hwnd, p, parent);
    else if (cls == u"STATIC")
      peer = std::make_unique<StaticPeer>(hwnd, p, parent);
    else if (cls == u"LISTBOX")
      peer = std::make_unique<ListPeer>(hwnd, p, parent);
    else
      peer = std::make_unique<PlainPeer>(hwnd, p, parent);
    QWidget* w = peer->widget();
    if (!p.parent) {
      Qt::WindowFlags flags = Qt::Window;
      // A top-level window without WS_CAPTION gets no frame; a child keeps the flags of its widget
      // class.
      if (!(p.style & WS_CAPTION))
        flags |= Qt::FramelessWindowHint;
      if (p.exStyle & WS_EX_TOOLWINDOW)
        flags |= Qt::Tool;
      w->setWindowFlags(flags);
      w->setWindowTitle(QString::fromStdU16String(p.text));
    }
    // Every widget starts hidden; the window layer shows it through setVisible.
    w->hide();
    return peer;
  }
  int startTimer(unsigned ms, std::function<void()> onTimeout) override {
    auto* t = new QTimer(qApp);
    t->setInterval(int(ms));
    QObject::connect(t, &QTimer::timeout, t, std::move(onTimeout));
    t->start();
    // Ids start at 1, go up with each timer and are never handed out again while the backend
    // lives.
    timers_[++lastTimer_] = t;
    return lastTimer_;
  }
  void stopTimer(int timer) override {
    auto it = timers_.find(timer);
    if (it == timers_.end())
      return;
    if (it->second) {
      it->second->stop();
      it->second->deleteLater(); // it may be inside its own timeout
    }
    timers_.erase(it);
  }
  void schedulePostedMessages() override {
    // Queued, so the posted messages are dispatched later from the event loop, never inside the
    // call that posted one.
    QMetaObject::invokeMethod(
        qApp, [] { dispatchPostedMessages(); }, Qt::QueuedConnection);
  }
  POINT cursorPos() const override {
    const QPoint p = QCursor::pos();
    return {p.x(), p.y()};
  }
  RECT screenRect() const override {
    // Right and bottom are exclusive. For example, a 1920 x 1080 screen at 0, 0 gives {0, 0, 1920,
    // 1080}.
    const QRect r = QGuiApplication::primaryScreen()->geometry();
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
  }
  RECT workArea() const override {
    const QRect r = QGuiApplication::primaryScreen()->availableGeometry();
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
  }
  HWND windowAt(POINT p) const override {
    // The widget under the point maps to its nearest bridged ancestor's handle, or 0 when none.
    return hwndOfWidget(QApplication::widgetAt(QPoint(p.x, p.y)));
  }
  HWND focusWindow() const override { return hwndOfWidget(QApplication::focusWidget()); }
  HWND activeWindow() const override { return hwndOfWidget(QApplication::activeWindow()); }
  void activate(HWND hwnd) override {
    if (auto* pp = dynamic_cast<QtPeer*>(detail::peerOf(hwnd)); pp && pp->widget())
      pp->widget()->activateWindow();
  }

private:
  std::map<int, QPointer<QTimer>> timers_;
  int lastTimer_ = 0;
};

bool& loopRunning() {
  // True only while runEventLoop is inside exec.
  static bool running = false;
  return running;
}

QWidget* widgetOf(HWND hwnd) {
  auto* pp = dynamic_cast<QtPeer*>(detail::peerOf(hwnd));
  return pp ? pp->widget() : nullptr;
}

} // namespace

QWidget* widgetOfWindow(HWND hwnd) {
  return widgetOf(hwnd);
}

void useQt() {
  // Calling again after the backend is set does nothing; an existing application object is reused.
  if (usingQt())
    return;
  if (!QApplication::instance()) {
    static int argc = 1;
    static char name[] = "sms-client";
    static char* argv[] = {name, nullptr};
    // Outlives every window: it is never destroyed, so no widget ever outlives it.
    auto* app = new QApplication(argc, argv);
    // Closing the last window does not end the loop; only quitEventLoop does.
    app->setQuitOnLastWindowClosed(false);
  }
  detail::setBackend(std::make_unique<QtBackend>());
}

bool usingQt() {
  return dynamic_cast<QtBackend*>(&detail::backend()) != nullptr;
}

int runEventLoop() {
  // The backend and application are set up first, so the loop can run without an earlier useQt
  // call.
  useQt();
  loopRunning() = true;
  const int code = QApplication::exec();
  loopRunning() = false;
  return code;
}

void quitEventLoop(int code) {
  // Without an application object there is no loop, so nothing happens.
  if (QCoreApplication::instance())
    QCoreApplication::exit(code);
}

bool eventLoopRunning() {
  return loopRunning();
}

void processEvents() {
  if (!QCoreApplication::instance())
    return;
  // Qt's posted events go out first, then all pending events are processed, then the window
  // layer's own posted messages.
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  dispatchPostedMessages();
}

void setWindowFont(HWND hwnd, const FontSpec& font) {
  // Windows without a Qt widget are left as they are.
  if (QWidget* w = widgetOf(hwnd))
    w->setFont(detail::qtFont(font));
}

void setWindowColors(HWND hwnd, std::uint32_t fore, std::uint32_t back, bool fillBack) {
  QWidget* w = widgetOf(hwnd);
  if (!w)
    return;
  QPalette pal = w->palette();
  const QColor f = detail::qtColor(fore);
  const QColor b = detail::qtColor(back);
  // The foreground colour goes on every text role in all three groups, so a disabled window keeps
  // it. The background is set only when fillBack is true, and only then does the widget fill
  // itself.
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    pal.setColor(group, QPalette::WindowText, f);
    pal.setColor(group, QPalette::Text, f);
    pal.setColor(group, QPalette::ButtonText, f);
    if (fillBack) {
      pal.setColor(group, QPalette::Window, b);
      pal.setColor(group, QPalette::Base, b);
      pal.setColor(group, QPalette::Button, b);
    }
  }
  w->setPalette(pal);
  w->setAutoFillBackground(fillBack);
}

void setToolTip(HWND hwnd, const std::u16string& text) {
  if (QWidget* w = widgetOf(hwnd))
    w->setToolTip(QString::fromStdU16String(text).toHtmlEscaped());
}

void setButtonImage(HWND hwnd, const std::string& bytes, int width, int height) {
  auto* b = qobject_cast<QAbstractButton*>(widgetOf(hwnd));
  QPixmap pm;
  // A window that is not a button, or bytes Qt cannot load as an image, leave the button
  // unchanged.
  if (!b || !pm.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), uint(bytes.size())))
    return;
  b->setIcon(QIcon(pm));
  // A width or height of 0 or less shows the image at its own size.
  b->setIconSize(width > 0 && height > 0 ? QSize(width, height) : pm.size());
}

void setWindowIcon(HWND hwnd, const std::string& bytes) {
  QWidget* w = widgetOf(hwnd);
  if (!w)
    return;
  QPixmap pm;
  // Bytes that do not load as an image leave the icon unchanged.
  if (pm.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), uint(bytes.size())))
    w->setWindowIcon(QIcon(pm));
}

} // namespace win
