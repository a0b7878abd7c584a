/*
 * Helpers the windows share, each ending in a message box when its check fails. The login test
 * reads the main window's state, and CheckFilled stops at the first empty field. Web links go to
 * the shell, list answers are turned into records with a note when the list was cut short, and
 * file failures are reported with their reason.
 */
#include "app/window_common.h"

#include "app/list_answer.h"
#include "app/main_window.h"
#include "app/main_window_rules.h"
#include "app/service/request_layer.h"
#include "platform/codepage/codepage.h"
#include "platform/forms/app.h"
#include "platform/forms/msgbox.h"
#include "platform/shell/shell.h"
#include "platform/window/window.h"

namespace app {

bool LoggedIn() {
  return forms::instance<FrmMain2>().loggedIn();
}

bool CheckLoggedIn() {
  if (LoggedIn())
    return true;
  forms::MsgBox(u"Вы не вошли!", forms::vbCritical, kAttentionTitle);
  return false;
}

// Only the first empty field is reported, so the user sees one box at a time, in the order the
// fields were passed.
bool CheckFilled(std::initializer_list<RequiredText> fields, std::u16string_view title) {
  for (const RequiredText& field : fields) {
    if (field.text.empty()) {
      forms::MsgBox(std::u16string(field.whenEmpty), forms::vbCritical, std::u16string(title));
      return false;
    }
  }
  return true;
}

bool OpenWebLink(const std::u16string& url) {
  // A link that is not a web link is refused silently. Only a shell failure on a web link shows
  // the box with the address.
  if (!win::shell::isWebLink(url))
    return false;
  if (win::shell::openLink(url))
    return true;
  forms::MsgBox(u"Не удалось открыть ссылку: на компьютере нет программы для её открытия.\r\n"
                u"Откройте адрес в браузере вручную:\r\n" +
                    url,
                forms::vbExclamation, kAttentionTitle);
  return false;
}

std::filesystem::path ProgramFolder() {
  return std::filesystem::path(win::toUtf8(forms::App.Path()));
}

void ReadListRecords(const std::u16string& answer,
                     const std::function<void(const ListRecord&)>& addRecord) {
  // The record count is the "<col>" tag read as a leading number, so a missing or non-numeric tag
  // gives 0.
  const ListAnswer list =
      ReadListAnswer(answer, LeadingNumber(GetTagValue(answer, u"<col>", u"</col>")));
  for (const ListRecord& record : list.records)
    addRecord(record);
  if (list.truncated)
    forms::MsgBox(u"Список слишком длинный: показаны только первые " + numberText(kMaxListRecords) +
                      u" записей.",
                  forms::vbExclamation, kAttentionTitle);
}

std::u16string TypedText(const controls::AeroTextBox& box) {
  // When the box has an edit window, its text is read from that window directly instead of through
  // Text and its code page.
  return box.editWindow() ? win::GetWindowText(box.editWindow()) : box.Text();
}

void ReportFileFailure(std::string_view fileName, const FileStatus& status, bool writing) {
  std::u16string text = writing ? u"Не удалось записать файл '" : u"Не удалось прочитать файл '";
  text += win::fromAnsi(fileName);
  text += u"'.";
  // The status's reason is added on its own line only when it is not empty.
  if (!status.reason.empty())
    text += u"\r\n" + status.reason;
  forms::MsgBox(text, forms::vbCritical, kErrorTitle);
}

} // namespace app
