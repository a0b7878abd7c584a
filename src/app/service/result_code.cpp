/*
 * Turns a service result code into either a message box or a status text. Both use the kCodes
 * table of fixed texts. "0" and "1" get their own wording in each, and any other code becomes
 * "Неожиданная ошибка #" followed by the code.
 */
#include "app/box_titles.h"
#include "app/service/request_layer.h"

#include "platform/forms/msgbox.h"

#include <array>
#include <optional>

namespace app {
namespace {

struct CodeText {
  std::u16string_view code;
  std::u16string_view text;
};

// Texts shared by the box and the status text; "0" and "1" differ and are handled apart.
constexpr std::array<CodeText, 10> kCodes{{
    {u"", u"Не получен код состояния. Возможно, отсутствует подключение к сети интернет."},
    {u"-1", u"Отсутствуют необходимые параметры."},
    {u"-2", u"Не правильный логин или пароль."},
    {u"-3", u"Не правильный логин или пароль."},
    {u"-4", u"Недостаточно средств на балансе."},
    {u"-5", u"Неправильный формат поля 'Получатель'"},
    {u"-6", u"Неправильный формат поля 'Отправитель'"},
    {u"-67", u"Пользователь с таким именем уже существует."},
    {u"-68", u"Пользователь с таким E-mail уже существует."},
    {u"-63", u"Вы уже отправляли тестовое sms на этот номер."},
}};

// This is a linear search of kCodes. The empty code matches the first row, so an answer with no
// <code> tag gets the no-connection text.
std::optional<std::u16string> sharedText(const std::u16string& code) {
  for (const auto& row : kCodes)
    if (code == row.code)
      return std::u16string(row.text);
  return std::nullopt;
}

std::u16string unexpected(const std::u16string& code) {
  return u"Неожиданная ошибка #" + code;
}

} // namespace

void ShowResultCode(const std::u16string& code) {
  // For "1" no box is shown; pending messages are only let through.
  if (code == u"1") {
    forms::DoEvents();
    return;
  }
  // "-4" is shown without the critical icon or the error title. Dereferencing the optional holds
  // because "-4" is a row of kCodes.
  if (code == u"-4") {
    forms::MsgBox(*sharedText(code), forms::vbOKOnly);
    return;
  }
  std::u16string text;
  if (auto shared = sharedText(code))
    text = *shared;
  else if (code == u"0")
    text = u"Неизвестная ошибка.";
  else
    text = unexpected(code);
  forms::MsgBox(text, forms::vbOKOnly + forms::vbCritical, kErrorTitle);
}

std::u16string ResultCodeText(const std::u16string& code) {
  if (auto shared = sharedText(code))
    return *shared;
  if (code == u"0")
    return u"Сообщение еще не отправленно.";
  if (code == u"1")
    return u"Отправленно.";
  return unexpected(code);
}

} // namespace app
