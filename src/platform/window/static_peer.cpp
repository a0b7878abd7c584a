// The "STATIC" class: a label of plain text, wrapped.
#include "platform/qt/qt_peer.h"

#include <QLabel>

namespace win::detail {
namespace {

class StaticPeer final : public QtPeer {
public:
  StaticPeer(HWND hwnd, const CreateParams& p, QWidget* parent)
      : QtPeer(bridged(new Bridge<QLabel>(hwnd, parent))),
        label_(qobject_cast<QLabel*>(widget_.data())) {
    label_->setTextFormat(Qt::PlainText); // never rich text, whatever the text holds
    label_->setWordWrap(true);
    label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label_->setText(QString::fromStdU16String(p.text));
  }
  void setText(const std::u16string& t) override { label_->setText(QString::fromStdU16String(t)); }

private:
  QPointer<QLabel> label_;
};

} // namespace

std::unique_ptr<QtPeer> makeStaticPeer(HWND hwnd, const CreateParams& p, QWidget* parent) {
  return std::make_unique<StaticPeer>(hwnd, p, parent);
}

} // namespace win::detail
