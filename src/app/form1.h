#pragma once
// "СМС Тексты": thirty ready-made texts from "sms/1.txt" .. "sms/30.txt"; the chosen one
// replaces the main window's message.
#include <array>
#include <memory>

#include "app/files/ready_text.h"
#include "controls/aero_button.h"
#include "platform/forms/form.h"
#include "platform/forms/text_box.h"

namespace app {

class Form1 : public forms::Form {
public:
  Form1();

  forms::TextBox AeroTextBox1{this, u"AeroTextBox1"};
  controls::AeroButton AeroButton13{this, u"AeroButton13"}; // insert
  controls::AeroButton AeroButton16{this, u"AeroButton16"}; // clear
  controls::AeroButton AeroButton15{this, u"AeroButton15"}; // download
  controls::AeroButton AeroButton14{this, u"AeroButton14"}; // close
  // The number buttons "1" to "30": AeroButton1 .. AeroButton12, then AeroButton17 ..
  // AeroButton34.
  std::array<std::unique_ptr<controls::AeroButton>, kReadyTextCount> numberButtons;

private:
  void NumberButton_Click(int number);
  void AeroButton13_Click();
  void AeroButton16_Click();
  void AeroButton15_Click();
  void AeroButton14_Click();
};

[[maybe_unused]] static const bool kForm1Registered = forms::registerFormType<Form1>(u"Form1");

} // namespace app
