// The "BUTTON" class: push buttons, check boxes, option (radio) buttons and group boxes.
#include "platform/qt/qt_peer.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPaintEvent>
#include <QPushButton>
#include <QRadioButton>

#include <type_traits>

namespace win::detail {
namespace {

// The caption reaches the toolkit when the button is first painted, after its window is on the
// screen: the first text handed over starts the toolkit's accessibility bridge, which is better
// started once the session bus is connected (see the start-up warm-up).
class Captioned {
public:
  virtual ~Captioned() = default;
  virtual void setCaption(const QString& caption) = 0;
};

template <class Base> class CaptionOnFirstPaint : public Base, public Captioned {
public:
  CaptionOnFirstPaint(const QString& caption, QWidget* parent) : Base(parent), caption_(caption) {}
  void setCaption(const QString& caption) override {
    caption_ = caption;
    if (painted_)
      showCaption();
  }

protected:
  void paintEvent(QPaintEvent* e) override {
    if (!painted_) {
      painted_ = true;
      // This paint shows the caption: setting it must not ask for another one.
      const bool updates = !this->testAttribute(Qt::WA_UpdatesDisabled);
      this->setAttribute(Qt::WA_UpdatesDisabled);
      showCaption();
      this->setAttribute(Qt::WA_UpdatesDisabled, !updates);
    }
    Base::paintEvent(e);
  }

private:
  void showCaption() {
    if constexpr (std::is_base_of_v<QGroupBox, Base>)
      this->setTitle(caption_);
    else
      this->setText(caption_);
  }
  QString caption_;
  bool painted_ = false;
};

BridgedWidget buttonWidget(HWND hwnd, const CreateParams& p, QWidget* parent) {
  const QString text = QString::fromStdU16String(p.text);
  switch (p.style & 0x0F) {
  case BS_AUTOCHECKBOX:
    return bridged(new MarkBridge<CaptionOnFirstPaint<QCheckBox>>(hwnd, text, parent));
  case BS_AUTORADIOBUTTON: {
    auto* b = new MarkBridge<CaptionOnFirstPaint<QRadioButton>>(hwnd, text, parent);
    b->setAutoExclusive(false); // the control keeps its group itself
    return bridged(b);
  }
  case BS_GROUPBOX:
    return bridged(new Bridge<CaptionOnFirstPaint<QGroupBox>>(hwnd, text, parent));
  default:
    return bridged(new Bridge<CaptionOnFirstPaint<QPushButton>>(hwnd, text, parent));
  }
}

class ButtonPeer final : public QtPeer {
public:
  ButtonPeer(HWND hwnd, const CreateParams& p, QWidget* parent)
      : QtPeer(buttonWidget(hwnd, p, parent)),
        button_(qobject_cast<QAbstractButton*>(widget_.data())) {
    if (button_)
      QObject::connect(button_, &QAbstractButton::clicked, button_,
                       [hwnd] { notifyParent(hwnd, BN_CLICKED); });
  }
  void setText(const std::u16string& t) override {
    if (auto* c = dynamic_cast<Captioned*>(widget_.data()))
      c->setCaption(QString::fromStdU16String(t));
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
};

} // namespace

std::unique_ptr<QtPeer> makeButtonPeer(HWND hwnd, const CreateParams& p, QWidget* parent) {
  return std::make_unique<ButtonPeer>(hwnd, p, parent);
}

} // namespace win::detail
