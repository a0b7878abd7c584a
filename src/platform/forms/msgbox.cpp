#include "platform/forms/msgbox.h"
#include "platform/text/shown_text.h"

#include "platform/forms/form.h"
#include "platform/qt/x11_requests.h"
#include "platform/window/qt_widget.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPointer>
#include <QSpacerItem>
#include <QString>
#include <QWindow>

namespace forms {
namespace {

struct Seam {
  bool recording = false;
  std::deque<MsgBoxResult> answers;
  std::vector<msgbox_seam::Record> records;
};

Seam& seam() {
  static Seam s;
  return s;
}

QString toQt(const std::u16string& text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

MsgBoxResult defaultAnswer(int style) {
  int buttons = style & 7;
  return buttons == vbYesNo ? vbNo : vbOK;
}

// A box is at least as wide as its title needs, as the system's own boxes are: the title in a
// bold face, with room beside it for the window's icon and its buttons, which the window manager
// would otherwise cut it short for.
void widenForTitle(QMessageBox& box, const QString& title) {
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  if (!grid)
    return;
  QFont bold = box.font();
  bold.setBold(true);
  const QFontMetrics fm(bold);
  const int decorations = 4 * (fm.height() + 12);
  const int width = fm.horizontalAdvance(title) + decorations;
  grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                grid->rowCount(), 0, 1, grid->columnCount());
}

// When the box closes the focus goes back where it was, as the platform gives the window that
// was active its focused control back: the window manager would pick some window of its own.
class FocusReturn {
public:
  FocusReturn()
      : window_(QApplication::activeWindow()), control_(QApplication::focusWidget()),
        noControl_(!control_) {}
  ~FocusReturn() {
    if (!window_ || !window_->isVisible())
      return;
    window_->activateWindow();
    if (control_ && control_->window() == window_ && control_->isEnabled() && control_->isVisible())
      control_->setFocus(Qt::ActiveWindowFocusReason);
    // No control had the focus (the button that raised the box holds it back while disabled):
    // the toolkit, activating the window again as the box it owns goes, gave it to the first
    // control, and the button would not get it back.
    else if (noControl_ && window_->focusWidget())
      window_->focusWidget()->clearFocus();
  }

private:
  QPointer<QWidget> window_;
  QPointer<QWidget> control_;
  bool noControl_;
};

// The window a box belongs to: the program's window that is active, else its first window (the
// one it started with) while that is shown. The window manager keeps the box above it, and
// lists the box as part of the program rather than as a program of its own.
QWidget* boxOwner() {
  if (QWidget* active = QApplication::activeWindow())
    return active;
  const std::vector<Form*> loaded = Forms();
  QWidget* first = !loaded.empty() && loaded.front()->hWnd()
                       ? win::widgetOfWindow(loaded.front()->hWnd())
                       : nullptr;
  return first && first->isVisible() ? first->window() : nullptr;
}

} // namespace

// The program's own title, whatever the executable is called: the heading of its main window.
std::u16string appTitle() {
  return u"Анонимная отправка СМС";
}

MsgBoxResult MsgBox(const std::u16string& text, int style,
                    const std::optional<std::u16string>& title) {
  // A box shows what a person reads in one: texts from outside may be megabytes long.
  const std::u16string prompt = win::ShownText(text);
  const std::u16string shownTitle = title ? *title : appTitle();
  Seam& s = seam();
  if (s.recording) {
    s.records.push_back({prompt, style, shownTitle});
    if (!s.answers.empty()) {
      MsgBoxResult r = s.answers.front();
      s.answers.pop_front();
      return r;
    }
    return defaultAnswer(style);
  }
  // Without a widget application there is nothing to show a box on.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
    return defaultAnswer(style);

  const FocusReturn focusReturn;
  QMessageBox box;
  box.setTextFormat(Qt::PlainText);
  box.setWindowTitle(toQt(shownTitle));
  box.setText(toQt(prompt));
  switch (style & 0x70) {
  case vbCritical:
    box.setIcon(QMessageBox::Critical);
    break;
  case vbQuestion:
    box.setIcon(QMessageBox::Question);
    break;
  case vbExclamation:
    box.setIcon(QMessageBox::Warning);
    break;
  case vbInformation:
    box.setIcon(QMessageBox::Information);
    break;
  default:
    box.setIcon(QMessageBox::NoIcon);
  }
  switch (style & 7) {
  case vbOKCancel:
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Ok);
    break;
  case vbYesNo:
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::Yes);
    break;
  default:
    box.setStandardButtons(QMessageBox::Ok);
  }
  // The captions a Russian system gives these buttons, whatever the toolkit's translation.
  const std::pair<QMessageBox::StandardButton, const char16_t*> captions[] = {
      {QMessageBox::Ok, u"ОК"},
      {QMessageBox::Cancel, u"Отмена"},
      {QMessageBox::Yes, u"Да"},
      {QMessageBox::No, u"Нет"}};
  for (const auto& [which, caption] : captions)
    if (QAbstractButton* b = box.button(which))
      b->setText(QString::fromUtf16(caption));
  widenForTitle(box, box.windowTitle());
  // Transient for its window, not its child: the window may go while the box is open (the
  // program ends), and the box is not the window's to delete. No taskbar or pager entry of its
  // own, as a box of the original platform has none.
  box.winId();
  if (QWidget* owner = boxOwner()) {
    box.windowHandle()->setTransientParent(owner->windowHandle());
    box.setWindowIcon(owner->windowIcon());
  }
  win::detail::x11::skipTaskbar(std::uint32_t(box.winId()));
  switch (box.exec()) {
  case QMessageBox::Yes:
    return vbYes;
  case QMessageBox::No:
    return vbNo;
  case QMessageBox::Cancel:
    return vbCancel;
  case QMessageBox::Ok:
    return vbOK;
  default:
    // Closed by the window's close button: a Yes/No box reads as No, the others as Cancel/OK.
    return (style & 7) == vbYesNo ? vbNo : ((style & 7) == vbOKCancel ? vbCancel : vbOK);
  }
}

void DoEvents() {
  if (QCoreApplication::instance())
    QCoreApplication::processEvents();
}

namespace msgbox_seam {
void startRecording() {
  seam().recording = true;
}
void stopRecording() {
  seam().recording = false;
}
bool recording() {
  return seam().recording;
}
void scriptAnswers(std::deque<MsgBoxResult> answers) {
  seam().answers = std::move(answers);
}
const std::vector<Record>& records() {
  return seam().records;
}
void clearRecords() {
  seam().records.clear();
}
} // namespace msgbox_seam

} // namespace forms
