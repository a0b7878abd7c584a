// The "BUTTON" class: push buttons, check boxes, option (radio) buttons and group boxes.
#include "platform/qt/qt_peer.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

namespace win::detail {
namespace {

BridgedWidget buttonWidget(HWND hwnd, const CreateParams& p, QWidget* parent) {
  const QString text = QString::fromStdU16String(p.text);
  switch (p.style & 0x0F) {
  case BS_AUTOCHECKBOX:
    return bridged(new MarkBridge<QCheckBox>(hwnd, text, parent));
  case BS_AUTORADIOBUTTON: {
    auto* b = new MarkBridge<QRadioButton>(hwnd, text, parent);
    b->setAutoExclusive(false); // the control keeps its group itself
    return bridged(b);
  }
  case BS_GROUPBOX:
    return bridged(new Bridge<QGroupBox>(hwnd, text, parent));
  default:
    return bridged(new Bridge<QPushButton>(hwnd, text, parent));
  }
}

class ButtonPeer final : public QtPeer {
public:
  ButtonPeer(HWND hwnd, const CreateParams& p, QWidget* parent)
      : QtPeer(buttonWidget(hwnd, p, parent)),
        button_(qobject_cast<QAbstractButton*>(widget_.data())),
        group_(qobject_cast<QGroupBox*>(widget_.data())) {
    if (button_)
      QObject::connect(button_, &QAbstractButton::clicked, button_,
                       [hwnd] { notifyParent(hwnd, BN_CLICKED); });
  }
  void setText(const std::u16string& t) override {
    if (button_)
      button_->setText(QString::fromStdU16String(t));
    if (group_)
      group_->setTitle(QString::fromStdU16String(t));
  }
  LRESULT classDefault(UINT msg, WPARAM wParam, LPARAM) override {
    if (msg == BM_GETCHECK)
      return button_ && button_->isChecked() ? 1 : 0;
    if (msg == BM_SETCHECK && button_) {
      button_->setCheckable(true);
      button_->setChecked(wParam != 0);
    }
    return 0;
  }

private:
  QPointer<QAbstractButton> button_;
  QPointer<QGroupBox> group_;
};

} // namespace

std::unique_ptr<QtPeer> makeButtonPeer(HWND hwnd, const CreateParams& p, QWidget* parent) {
  return std::make_unique<ButtonPeer>(hwnd, p, parent);
}

} // namespace win::detail
