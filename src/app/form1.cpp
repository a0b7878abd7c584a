/*
 * Shows thirty number buttons, each loading one ready-made text into the text box. Other buttons
 * copy that text into the main window's message, clear it, or close the form. The number buttons
 * are made in the constructor, named by their design numbers. Each captures its 1-based text
 * number for its click.
 */
#include "app/form1.h"

#include "app/main_window.h"
#include "app/main_window_rules.h"
#include "app/window_common.h"
#include "controls/controls.h"
#include "platform/forms/msgbox.h"

namespace app {

using forms::MsgBox;
using forms::vbCritical;
using forms::vbInformation;

Form1::Form1() : Form(u"Form1") {
  for (int k = 1; k <= kReadyTextCount; ++k) {
    // Names 13 to 16 belong to the action buttons, so from k = 13 on four are skipped: k = 13
    // makes AeroButton17, k = 30 AeroButton34.
    const int designNumber = k <= 12 ? k : k + 4;
    auto button =
        std::make_unique<controls::AeroButton>(this, u"AeroButton" + numberText(designNumber));
    button->Click = [this, k] { NumberButton_Click(k); };
    numberButtons[static_cast<std::size_t>(k - 1)] = std::move(button);
  }
  AeroButton13.Click = [this] { AeroButton13_Click(); };
  AeroButton16.Click = [this] { AeroButton16_Click(); };
  AeroButton15.Click = [this] { AeroButton15_Click(); };
  AeroButton14.Click = [this] { AeroButton14_Click(); };
}

void Form1::NumberButton_Click(int number) {
  FileStatus status;
  // A missing or non-regular file leaves the box as it is without a box; only a too-large or
  // unreadable file is reported.
  if (auto text = ReadReadyText(ProgramFolder(), number, &status))
    AeroTextBox1.Text(*text);
  else if (!status.ok)
    ReportFileFailure("sms/" + std::to_string(number) + ".txt", status, false);
}

void Form1::AeroButton13_Click() {
  if (!AeroTextBox1.Text().empty()) {
    forms::instance<FrmMain2>().txtMessage.Text(AeroTextBox1.Text());
    MsgBox(u"Текст СМС сообщения успешно добавлен", vbInformation, u"Добавлено");
  } else {
    MsgBox(u"Сообщение не выбрано", vbCritical, kErrorTitle);
  }
  // The form unloads in both cases, also after the empty-box error.
  Unload();
}

void Form1::AeroButton16_Click() {
  AeroTextBox1.Text(u"");
}

void Form1::AeroButton15_Click() {
  MsgBox(u"Функция в разработке...", vbInformation, kInformationTitle);
}

void Form1::AeroButton14_Click() {
  Unload();
}

} // namespace app
