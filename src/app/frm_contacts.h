#pragma once
// "Адресная книга": the address book in "contakts.txt": sorted list, search by the beginning of a
// name, a contact's number into the main window, delete one or all, export to "DATA.txt".
#include <optional>

#include "app/files/address_book.h"
#include "controls/aero_button.h"
#include "controls/aero_text_box.h"
#include "platform/forms/form.h"
#include "platform/forms/label.h"
#include "platform/forms/list_box.h"
#include "platform/forms/timer.h"

namespace app {

class frmContacts : public forms::Form {
public:
  frmContacts();

  // Adds a contact line at its place in the list and rewrites the file; when the file cannot be
  // written the list is left without it, as the file is.
  FileStatus AddContact(const std::u16string& line);

  forms::ListBox List1{this, u"List1"};
  forms::Label Label2{this, u"Label2"};
  controls::AeroTextBox AeroTextBox1{this, u"AeroTextBox1"};
  controls::AeroButton cmdSelect{this, u"cmdSelect"};
  controls::AeroButton cmdAddContact{this, u"cmdAddContact"};
  controls::AeroButton cmdExport{this, u"cmdExport"};
  controls::AeroButton cmdClearContacts{this, u"cmdClearContacts"};
  controls::AeroButton cmdDeleteContact{this, u"cmdDeleteContact"};
  controls::AeroButton cmdUnload{this, u"cmdUnload"};
  forms::Timer Timer1{this, u"Timer1"};

protected:
  void Form_Load() override;
  void Form_Unload(int& Cancel) override;

private:
  void cmdSelect_Click();
  void cmdAddContact_Click();
  void cmdExport_Click();
  void cmdClearContacts_Click();
  void cmdDeleteContact_Click();
  void cmdUnload_Click();
  void AeroTextBox1_Click();
  void AeroTextBox1_Change();
  void Timer1_Timer();
  // Rewrites "contakts.txt" from the list. On failure it reports it, puts the list back as it was
  // before the change (`before`, which the file still holds) and returns false.
  bool SaveFile(std::vector<std::u16string> before);
  // Shows the book's lines in List1 afresh.
  void FillList();

  std::optional<AddressBook> book_;
  bool settingSearchText_ = false;
};

[[maybe_unused]] static const bool kFrmContactsRegistered =
    forms::registerFormType<frmContacts>(u"frmContacts");

} // namespace app
