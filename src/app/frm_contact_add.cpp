#include "app/frm_contact_add.h"

#include "app/files/contact_line.h"
#include "app/frm_contacts.h"
#include "app/main_window_rules.h"
#include "app/window_common.h"
#include "controls/controls.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/numeric.h"

namespace app {

using forms::MsgBox;
using forms::vbCritical;
using forms::vbInformation;

frmContactAdd::frmContactAdd() : Form(u"frmContactAdd") {
  cmdContactAdd.Click = [this] { cmdContactAdd_Click(); };
  cmdUnload.Click = [this] { cmdUnload_Click(); };
}

void frmContactAdd::cmdContactAdd_Click() {
  if (!forms::IsNumeric(AeroTextBox2.Text())) {
    MsgBox(u"Номер контакта вводится в международном формате и без знака '+'", vbCritical,
           kErrorTitle);
    return;
  }
  const std::u16string line = ContactLine(AeroTextBox1.Text(), AeroTextBox2.Text());
  // A line the file could not hold as typed is refused; the dialog stays open to mend it.
  if (line.size() > kContactLineMaxLength) {
    MsgBox(u"Слишком длинное имя: имя и номер контакта вместе могут занимать не больше " +
               numberText(double(kContactLineMaxLength)) + u" знаков.",
           vbCritical, kErrorTitle);
    return;
  }
  // The boxes hand over code-page text, so what was typed is checked in their edit fields: a
  // character without a byte there would reach the file as "?".
  if (const std::u16string why =
          NotInCodePageReason(TypedText(AeroTextBox1) + TypedText(AeroTextBox2));
      !why.empty()) {
    MsgBox(why + u" Контакт не сохранен.", vbCritical, kErrorTitle);
    return;
  }
  if (AeroTextBox1.Text().empty()) {
    MsgBox(u"Введите Имя контакта", vbCritical, kErrorTitle);
  } else {
    // The address book loads (reading its file) without being shown when it is not open.
    frmContacts& contacts = forms::instance<frmContacts>();
    contacts.Load();
    const FileStatus status = contacts.AddContact(line);
    if (status.ok)
      MsgBox(u"Контакт сохранен в списке контактов", vbInformation, kInformationTitle);
    else
      ReportFileFailure(kAddressBookFileName, status, true);
  }
  Unload();
}

void frmContactAdd::cmdUnload_Click() {
  Unload();
}

} // namespace app
