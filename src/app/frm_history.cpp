/*
 * Loads and clears the account's sent-message history through the service. Both actions first
 * require a login. Loading empties list1 and, when the answer has result code "1", adds each
 * record's lines. Clearing asks the service to delete the history and empties list1 only on code
 * "1". The clear button is disabled during either request and enabled again after it.
 */
#include "app/frm_history.h"

#include "app/list_answer.h"
#include "app/service/request_layer.h"
#include "app/window_common.h"
#include "controls/controls.h"
#include "platform/forms/msgbox.h"

namespace app {

using forms::MsgBox;
using forms::vbCritical;
using forms::vbInformation;

frmhistory::frmhistory() : Form(u"frmhistory") {
  cmdReloadHistory.Click = [this] { cmdReloadHistory_Click(); };
  cmdClearHistory.Click = [this] { cmdClearHistory_Click(); };
}

void frmhistory::cmdReloadHistory_Click() {
  if (!CheckLoggedIn())
    return;
  // The load leaves its own button enabled and holds back the clear button instead.
  cmdClearHistory.Enabled(false);
  list1.Clear();
  showHistoryAnswer(ServiceRequest(u"history", u"", true));
  cmdClearHistory.Enabled(true);
}

void frmhistory::showHistoryAnswer(const std::u16string& answer) {
  ShowResultCode(ResultCodeOf(answer));
  if (ResultCodeOf(answer) == u"1")
    ReadListRecords(answer, [this](const ListRecord& record) {
      for (const std::u16string& line : HistoryLines(record))
        list1.AddItem(line);
    });
}

void frmhistory::cmdClearHistory_Click() {
  if (!CheckLoggedIn())
    return;
  // No request is sent while the list is empty, so a history that was never loaded cannot be
  // cleared from here.
  if (list1.ListCount() == 0) {
    MsgBox(u"Список истории пуст! Удалять нечего!", vbCritical, kErrorTitle);
    return;
  }
  cmdClearHistory.Enabled(false);
  const std::u16string answer = ServiceRequest(u"history", u"&clear", true);
  ShowResultCode(ResultCodeOf(answer));
  if (ResultCodeOf(answer) == u"1") {
    MsgBox(u"История очищена.", vbInformation, kInformationTitle);
    list1.Clear();
  }
  cmdClearHistory.Enabled(true);
}

} // namespace app
