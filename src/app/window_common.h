#pragma once
// Small pieces the windows share: the login test, the check of boxes that must be filled in,
// links handed to the shell, the reading of a list answer, and the report of a local file that
// could not be written.
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "app/box_titles.h"
#include "app/files/text_lines_file.h"
#include "app/list_answer.h"
#include "controls/aero_text_box.h"

namespace app {

// Logged in: the main window's login button no longer reads "Войти".
bool LoggedIn();
// Shows "Вы не вошли!" when not logged in; true when logged in.
bool CheckLoggedIn();

// A box the user must fill in: what it holds and the text that says it is empty.
struct RequiredText {
  std::u16string text;
  std::u16string_view whenEmpty;
};
// Shows the critical box of the first empty text, under `title`, in the order given; true when
// none is empty.
bool CheckFilled(std::initializer_list<RequiredText> fields, std::u16string_view title);

// Hands a web link to the shell; when the desktop cannot open it, says so with the address, so
// the user can open it by hand. True when it opened; false (and nothing shown) for a non-web link.
bool OpenWebLink(const std::u16string& url);

// The program's folder (App.Path), where its local files live.
std::filesystem::path ProgramFolder();

// The list reading both list windows share, for an answer whose code is "1": its records, as
// many as its "<col>" value gives, each handed to `addRecord` in order; then, when that was more
// than a list holds, the box telling that only the first ones are shown.
void ReadListRecords(const std::u16string& answer,
                     const std::function<void(const ListRecord&)>& addRecord);

// What the user typed into a skinned text box as its edit field holds it, before the code page
// that its Text goes through.
std::u16string TypedText(const controls::AeroTextBox& box);

// The critical box telling that a local file could not be written or read.
void ReportFileFailure(std::string_view fileName, const FileStatus& status, bool writing);

} // namespace app
