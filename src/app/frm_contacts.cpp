/*
 * Shows and edits the address book kept in book_. Form_Load builds book_ from the program folder
 * and fills List1 from it, and Form_Unload drops it, so every other handler needs the form loaded
 * first. Each change edits book_ and List1 together and then rewrites the file. When the write
 * fails, SaveFile puts the book back from a copy taken before the change and refills the list.
 * AddContact, which the add dialog calls, instead removes its one inserted line from both.
 */
#include "app/frm_contacts.h"

#include "app/files/contact_line.h"
#include "app/frm_contact_add.h"
#include "app/main_window.h"
#include "app/main_window_rules.h"
#include "app/window_common.h"
#include "controls/controls.h"
#include "platform/forms/msgbox.h"

namespace app {

using forms::MsgBox;
using forms::vbCritical;
using forms::vbInformation;

namespace {
constexpr char16_t kSearchPlaceholder[] = u"имя контакта";
}

frmContacts::frmContacts() : Form(u"frmContacts") {
  cmdSelect.Click = [this] { cmdSelect_Click(); };
  cmdAddContact.Click = [this] { cmdAddContact_Click(); };
  cmdExport.Click = [this] { cmdExport_Click(); };
  cmdClearContacts.Click = [this] { cmdClearContacts_Click(); };
  cmdDeleteContact.Click = [this] { cmdDeleteContact_Click(); };
  cmdUnload.Click = [this] { cmdUnload_Click(); };
  AeroTextBox1.Click = [this] { AeroTextBox1_Click(); };
  AeroTextBox1.Change = [this] { AeroTextBox1_Change(); };
  Timer1.TimerEvent = [this] { Timer1_Timer(); };
}

void frmContacts::Form_Load() {
  // Built afresh on each load, so reopening the window reads the file again.
  book_.emplace(ProgramFolder());
  const FileStatus status = book_->load();
  FillList();
  // The failure is reported only after the list shows whatever the load left in the book.
  if (!status.ok)
    ReportFileFailure(kAddressBookFileName, status, false);
}

void frmContacts::Form_Unload(int&) {
  book_.reset();
}

void frmContacts::FillList() {
  List1.Clear();
  for (const auto& line : book_->items())
    List1.AddItem(line);
}

FileStatus frmContacts::AddContact(const std::u16string& line) {
  // add returns the index where the line went, and the list item goes in at that same index so
  // both keep one order; on a failed save the line is removed at that index from both.
  const std::size_t at = book_->add(line);
  List1.AddItem(line, static_cast<int>(at));
  const FileStatus status = book_->save();
  if (!status.ok) {
    book_->removeAt(at);
    List1.RemoveItem(static_cast<int>(at));
  }
  return status;
}

bool frmContacts::SaveFile(std::vector<std::u16string> before) {
  const FileStatus status = book_->save();
  if (status.ok)
    return true;
  // `before` was copied by the caller ahead of its change, so restoring it and refilling the list
  // makes the book match the file that could not be replaced.
  book_->restore(std::move(before));
  FillList();
  ReportFileFailure(kAddressBookFileName, status, true);
  return false;
}

void frmContacts::cmdSelect_Click() {
  const int i = List1.ListIndex();
  if (i < 0) {
    MsgBox(u"Контакт не выбран", vbCritical, kErrorTitle);
    return;
  }
  // Only the number part of the selected line goes into the main window's recipient box.
  forms::instance<FrmMain2>().txtRecipient.Text(ContactNumber(List1.List(i)));
  MsgBox(u"Контакт добавлен в поле 'Получатель'", vbInformation, kInformationTitle);
}

void frmContacts::cmdDeleteContact_Click() {
  const int i = List1.ListIndex();
  if (i < 0) {
    MsgBox(u"Контакт не выбран", vbCritical, kErrorTitle);
    return;
  }
  std::vector<std::u16string> before = book_->items();
  book_->removeAt(static_cast<std::size_t>(i));
  List1.RemoveItem(i);
  if (SaveFile(std::move(before)))
    MsgBox(u"Контакт удален", vbInformation, u"Выполнено");
}

void frmContacts::cmdClearContacts_Click() {
  if (List1.ListCount() == 0) {
    MsgBox(u"Список контактов пуст!", vbCritical, kErrorTitle);
    return;
  }
  const bool yes = MsgBox(u"Удалить весь список контактов?", forms::vbYesNo) == forms::vbYes;
  // The copy is taken whatever the answer, because the book is saved below even after No.
  std::vector<std::u16string> before = book_->items();
  if (yes) {
    book_->clear();
    List1.Clear();
  }
  // Rewritten whatever the answer (after No with the same contacts).
  if (SaveFile(std::move(before)) && yes)
    MsgBox(u"Список контактов удален", vbInformation, u"Выполнено");
}

void frmContacts::cmdExport_Click() {
  const FileStatus status = book_->exportList();
  if (!status.ok) {
    ReportFileFailure(kContactsExportFileName, status, true);
    return;
  }
  MsgBox(u"Контакты сохранены в текстовой файл 'DATA.txt'", vbInformation, u"Выполнено");
}

void frmContacts::cmdAddContact_Click() {
  forms::instance<frmContactAdd>().Show();
}

void frmContacts::cmdUnload_Click() {
  Unload();
}

void frmContacts::AeroTextBox1_Click() {
  // Emptying the placeholder raises Change; the flag keeps that Change from moving the selection
  // by an empty search.
  if (AeroTextBox1.Text() == kSearchPlaceholder) {
    settingSearchText_ = true;
    AeroTextBox1.Text(u"");
    settingSearchText_ = false;
  }
}

void frmContacts::AeroTextBox1_Change() {
  if (settingSearchText_)
    return;
  // Raised before the typed character goes in: the search uses the text without it.
  List1.ListIndex(book_->findPrefix(AeroTextBox1.Text()));
}

void frmContacts::Timer1_Timer() {
  // The count label is refreshed by the timer, not by each change of the list.
  Label2.Caption(numberText(List1.ListCount()));
}

} // namespace app
