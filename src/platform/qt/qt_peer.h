#pragma once
// Inside the layer: the Qt side of one window (its widget), and the native control peers the
// backend makes by class name.
#include "platform/qt/widget_bridge.h"
#include "platform/window/backend.h"

#include <QPointer>

#include <memory>

namespace win::detail {

// A widget that shows a window together with its bridge (the same object, seen twice).
struct BridgedWidget {
  QWidget* widget;
  BridgeBase* bridge;
};
template <class W> BridgedWidget bridged(W* widget) {
  return {widget, widget};
}

class QtPeer : public Peer {
public:
  ~QtPeer() override;
  void setGeometry(int x, int y, int w, int h) override { widget_->setGeometry(x, y, w, h); }
  void setVisible(bool visible) override;
  void setEnabled(bool enabled) override;
  void setText(const std::u16string& text) override;
  void setFocus() override { widget_->setFocus(Qt::OtherFocusReason); }
  bool hasFocus() const override { return widget_->hasFocus(); }
  void update() override { widget_->update(); }
  void raise() override;
  void stackUnder(Peer& above) override;
  void setCursor(HCURSOR cursor) override;
  void showMinimized() override { widget_->showMinimized(); }
  void setOwner(Peer* owner) override;
  bool isMinimized() const override { return widget_->isMinimized(); }
  void setSizeLimits(POINT min, POINT max) override;
  POINT mapToScreen(POINT p) const override;
  QWidget* widget() const { return widget_; }

protected:
  explicit QtPeer(BridgedWidget w) : widget_(w.widget), bridge_(w.bridge) {}
  // Hands a key or character with no Qt event behind it to the widget's own handling.
  LRESULT deliverKey(UINT msg, WPARAM wParam);

  QPointer<QWidget> widget_;
  BridgeBase* bridge_;

private:
  QPointer<QWidget> parkedFocus_;
  QPointer<QWidget> hiddenFocus_;
};

// The peer of a window of class "EDIT", "BUTTON", "STATIC", "LISTBOX" or a plain one ("").
std::unique_ptr<QtPeer> makeEditPeer(HWND hwnd, const CreateParams& p, QWidget* parent);
std::unique_ptr<QtPeer> makeButtonPeer(HWND hwnd, const CreateParams& p, QWidget* parent);
std::unique_ptr<QtPeer> makeStaticPeer(HWND hwnd, const CreateParams& p, QWidget* parent);
std::unique_ptr<QtPeer> makeListPeer(HWND hwnd, const CreateParams& p, QWidget* parent);
std::unique_ptr<QtPeer> makePlainPeer(HWND hwnd, const CreateParams& p, QWidget* parent);

// A top-level window's title bar as its style has it: none without WS_CAPTION, else the title,
// the system menu, the close button and the boxes of WS_MINIMIZEBOX and WS_MAXIMIZEBOX.
Qt::WindowFlags titleBarFlags(std::uint32_t style);

// WM_COMMAND with a notification code to the control's parent.
void notifyParent(HWND hwnd, int code);

} // namespace win::detail
