#include "app/frm_contact_add.h"

#include "app/files/contact_line.h"
#include "app/frm_contacts.h"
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
  if (AeroTextBox1.Text().empty()) {
    MsgBox(u"Введите Имя контакта", vbCritical, kErrorTitle);
  } else {
    // The address book loads (reading its file) without being shown when it is not open.
    frmContacts& contacts = forms::instance<frmContacts>();
    contacts.Load();
    const FileStatus status =
        contacts.AddContact(ContactLine(AeroTextBox1.Text(), AeroTextBox2.Text()));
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
