/*
 * Checks the two ways a service result code is reported. ResultCodeText returns the status-line
 * text, and ShowResultCode shows one message box, which the msgbox seam records instead of
 * displaying.
 */
#include "app/service/request_layer.h"
#include "platform/forms/msgbox.h"

#include <gtest/gtest.h>

namespace {

const std::u16string kNoCode =
    u"Не получен код состояния. Возможно, отсутствует подключение к сети интернет.";

struct CodeCase {
  std::u16string code;
  std::u16string boxText;
  std::u16string statusText;
};

// Codes are matched as exact strings, so ' 1' with a blank is not success. Any code not listed
// gives the same fixed prefix followed by the code as given. Only '0' has different box and status
// texts, and -2 and -3 share one text.
const CodeCase kCases[] = {
    {u"", kNoCode, kNoCode},
    {u"-1", u"Отсутствуют необходимые параметры.", u"Отсутствуют необходимые параметры."},
    {u"-2", u"Не правильный логин или пароль.", u"Не правильный логин или пароль."},
    {u"-3", u"Не правильный логин или пароль.", u"Не правильный логин или пароль."},
    {u"-4", u"Недостаточно средств на балансе.", u"Недостаточно средств на балансе."},
    {u"-5", u"Неправильный формат поля 'Получатель'", u"Неправильный формат поля 'Получатель'"},
    {u"-6", u"Неправильный формат поля 'Отправитель'", u"Неправильный формат поля 'Отправитель'"},
    {u"-67", u"Пользователь с таким именем уже существует.",
     u"Пользователь с таким именем уже существует."},
    {u"-68", u"Пользователь с таким E-mail уже существует.",
     u"Пользователь с таким E-mail уже существует."},
    {u"-63", u"Вы уже отправляли тестовое sms на этот номер.",
     u"Вы уже отправляли тестовое sms на этот номер."},
    {u"0", u"Неизвестная ошибка.", u"Сообщение еще не отправленно."},
    {u" 1", u"Неожиданная ошибка # 1", u"Неожиданная ошибка # 1"},
    {u"-7", u"Неожиданная ошибка #-7", u"Неожиданная ошибка #-7"},
    {u"ok", u"Неожиданная ошибка #ok", u"Неожиданная ошибка #ok"},
};

class ResultCode : public ::testing::Test {
protected:
  // Records are cleared before recording starts, so each test sees only its own boxes.
  void SetUp() override {
    forms::msgbox_seam::clearRecords();
    forms::msgbox_seam::startRecording();
  }
  void TearDown() override {
    forms::msgbox_seam::stopRecording();
    forms::msgbox_seam::clearRecords();
  }
};

TEST_F(ResultCode, StatusTextOfEveryCode) {
  for (const auto& c : kCases)
    EXPECT_EQ(app::ResultCodeText(c.code), c.statusText);
  // '1' stays out of kCases because it shows no box, while BoxOfEveryCode demands exactly one box
  // per code.
  EXPECT_EQ(app::ResultCodeText(u"1"), u"Отправленно.");
}

TEST_F(ResultCode, BoxOfEveryCode) {
  for (const auto& c : kCases) {
    // Cleared for each case, so the size check counts only the box from this call.
    forms::msgbox_seam::clearRecords();
    app::ShowResultCode(c.code);
    const auto& boxes = forms::msgbox_seam::records();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].prompt, c.boxText);
    if (c.code == u"-4") {
      // The one box without an icon, under the program's default title.
      EXPECT_EQ(boxes[0].style, forms::vbOKOnly);
      EXPECT_EQ(boxes[0].title, forms::appTitle());
    } else {
      EXPECT_EQ(boxes[0].style, forms::vbOKOnly + forms::vbCritical);
      EXPECT_EQ(boxes[0].title, u"Ошибка");
    }
  }
}

TEST_F(ResultCode, SuccessShowsNoBox) {
  app::ShowResultCode(u"1");
  EXPECT_TRUE(forms::msgbox_seam::records().empty());
}

} // namespace
