// The "STATIC" class: a label of plain text, wrapped.
#include "platform/gdi/text_layout.h"
#include "platform/qt/qt_peer.h"
#include "platform/qt/qt_text_measure.h"

#include <QEvent>
#include <QLabel>
#include <QPaintEvent>
#include <QStringList>

namespace win::detail {
namespace {

// Lines break at spaces only, as the platform's labels do: the toolkit's own wrapping would
// also break inside an address, after "http://". The text is laid out, and handed to the
// toolkit, when the label is first painted, after its window is on the screen: a label is made
// with the default font and given its own at once, and the first text handed over starts the
// toolkit's accessibility bridge, which is better started once the session bus is connected.
class StaticLabel : public QLabel {
public:
  using QLabel::QLabel;
  void setLabelText(const std::u16string& text) {
    text_ = text;
    rewrap();
  }

protected:
  void resizeEvent(QResizeEvent* e) override {
    QLabel::resizeEvent(e);
    rewrap();
  }
  void changeEvent(QEvent* e) override {
    QLabel::changeEvent(e);
    if (e->type() == QEvent::FontChange)
      rewrap();
  }
  void paintEvent(QPaintEvent* e) override {
    if (!painted_) {
      painted_ = true;
      // This paint shows the text: setting it must not ask for another one.
      const bool updates = !testAttribute(Qt::WA_UpdatesDisabled);
      setAttribute(Qt::WA_UpdatesDisabled);
      rewrap();
      setAttribute(Qt::WA_UpdatesDisabled, !updates);
    }
    QLabel::paintEvent(e);
  }

private:
  void rewrap() {
    if (!painted_)
      return;
    const QtTextMeasure measure(font());
    const TextLayout layout =
        layoutText(measure, text_, 0, 0, width(), height(), DT_WORDBREAK | DT_NOPREFIX);
    QStringList lines;
    for (const TextLine& line : layout.lines)
      lines << QString::fromStdU16String(line.text);
    const QString shown = lines.join(QLatin1Char('\n'));
    if (shown != text())
      setText(shown);
  }
  std::u16string text_;
  bool painted_ = false;
};

class StaticPeer final : public QtPeer {
public:
  StaticPeer(HWND hwnd, const CreateParams& p, QWidget* parent)
      : QtPeer(bridged(new Bridge<StaticLabel>(hwnd, parent))) {
    label()->setTextFormat(Qt::PlainText); // never rich text, whatever the text holds
    label()->setWordWrap(false);
    label()->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label()->setLabelText(p.text);
  }
  void setText(const std::u16string& t) override {
    if (StaticLabel* l = label())
      l->setLabelText(t);
  }

private:
  StaticLabel* label() const { return static_cast<StaticLabel*>(widget_.data()); }
};

} // namespace

std::unique_ptr<QtPeer> makeStaticPeer(HWND hwnd, const CreateParams& p, QWidget* parent) {
  return std::make_unique<StaticPeer>(hwnd, p, parent);
}

} // namespace win::detail
