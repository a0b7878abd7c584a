#include "platform/forms/msgbox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QString>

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

} // namespace

// The program's own title, whatever the executable is called: the heading of its main window.
std::u16string appTitle() {
  return u"Анонимная отправка СМС";
}

MsgBoxResult MsgBox(const std::u16string& prompt, int style,
                    const std::optional<std::u16string>& title) {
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
