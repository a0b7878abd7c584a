/*
 * Lists the messages waiting for later delivery and cancels one by its message number. Each record
 * becomes three list lines: two text lines carrying the record's number as item data, and a
 * separator carrying 0. unfitIds_ runs alongside List1 and marks the lines whose number does not
 * fit 32 bits. Cancelling a marked line is refused instead of sending the wrong number.
 */
#include "app/frm_send_later.h"

#include "app/list_answer.h"
#include "app/main_window_rules.h"
#include "app/service/request_layer.h"
#include "app/window_common.h"
#include "controls/controls.h"
#include "platform/forms/msgbox.h"

namespace app {

using forms::MsgBox;
using forms::vbCritical;
using forms::vbInformation;

frmsend_later::frmsend_later() : Form(u"frmsend_later") {
  cmdReload.Click = [this] { cmdReload_Click(); };
  cmdUndoSMS.Click = [this] { cmdUndoSMS_Click(); };
}

void frmsend_later::cmdReload_Click() {
  if (!CheckLoggedIn())
    return;
  cmdReload.Enabled(false);
  List1.Clear();
  // Cleared together with the list so that its indexes keep matching List1's lines.
  unfitIds_.clear();
  showWaitingAnswer(ServiceRequest(u"send_later", u"", true));
  cmdReload.Enabled(true);
}

void frmsend_later::showWaitingAnswer(const std::u16string& answer) {
  ShowResultCode(ResultCodeOf(answer));
  if (ResultCodeOf(answer) == u"1")
    ReadListRecords(answer, [this](const ListRecord& record) {
      const auto lines = SendLaterLines(record, ResultCodeText(record.state));
      // The record's two text lines carry its message number; the separator carries 0.
      const double number = LeadingNumber(record.id);
      const std::int32_t id = ItemValueFromNumber(number);
      // Padded with empty entries up to the list's current count, so the two entries inserted next
      // land on this record's two text lines. For example, after one record the count is 3, so the
      // next record's marks go at indexes 3 and 4. The separator line gets no entry.
      unfitIds_.resize(std::size_t(List1.ListCount()));
      if (!ItemValueFits(number))
        unfitIds_.insert(unfitIds_.end(), 2, record.id);
      List1.AddItem(lines[0]);
      List1.ItemData(List1.NewIndex(), id);
      List1.AddItem(lines[1]);
      List1.ItemData(List1.NewIndex(), id);
      List1.AddItem(lines[2]);
      List1.ItemData(List1.NewIndex(), 0);
    });
}

void frmsend_later::cmdUndoSMS_Click() {
  if (!CheckLoggedIn())
    return;
  cmdUndoSMS.Enabled(false);
  const int selected = List1.ListIndex();
  // With nothing selected the button is enabled again and no request is sent.
  if (selected < 0) {
    cmdUndoSMS.Enabled(true);
    return;
  }
  // Lines at or past the end of unfitIds_ carry no mark, and their item data is used as is.
  if (std::size_t(selected) < unfitIds_.size() && !unfitIds_[std::size_t(selected)].empty()) {
    MsgBox(u"Номер сообщения «" + unfitIds_[std::size_t(selected)] +
               u"» вне допустимого диапазона (от -2147483648 до 2147483647): отменить эту "
               u"отправку нельзя. Запрос не отправлен.",
           vbCritical, kErrorTitle);
    cmdUndoSMS.Enabled(true);
    return;
  }
  const std::int32_t id = List1.ItemData(selected);
  const std::u16string idText = numberText(id);
  const std::u16string answer = ServiceRequest(u"send_later", u"&del=" + idText, true);
  ShowResultCode(ResultCodeOf(answer));
  if (ResultCodeOf(answer) == u"1")
    MsgBox(u"Сообщение #" + idText + u" удалено.", vbInformation, kInformationTitle);
  // The button is enabled before the reload, because cmdReload_Click manages only its own button.
  cmdUndoSMS.Enabled(true);
  // The list is loaded again whatever the answer was.
  cmdReload_Click();
}

} // namespace app
