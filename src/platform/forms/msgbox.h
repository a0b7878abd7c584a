#pragma once
// The form runtime's modal message box, with a seam that lets tests record every box and script
// the answers instead of blocking.
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace forms {

// Button and icon flags, combined by addition as the windows' code does.
enum MsgBoxStyle : int {
  vbOKOnly = 0,
  vbOKCancel = 1,
  vbYesNo = 4,
  vbCritical = 16,
  vbQuestion = 32,
  vbExclamation = 48,
  vbInformation = 64,
};
enum MsgBoxResult : int { vbOK = 1, vbCancel = 2, vbYes = 6, vbNo = 7 };

// Shows a modal box with plain text (never rich text). Without a title the program's default
// title is used (appTitle()).
MsgBoxResult MsgBox(const std::u16string& prompt, int style = vbOKOnly,
                    const std::optional<std::u16string>& title = std::nullopt);

// The program's default message-box title.
std::u16string appTitle();

// Lets pending window messages run once (a no-op when no event loop exists).
void DoEvents();

namespace msgbox_seam {
struct Record {
  std::u16string prompt;
  int style = 0;
  std::u16string title; // as shown, the default title filled in
};
// While recording, MsgBox shows nothing: it appends a record and returns the next scripted
// answer, or vbOK / vbYes-less default (vbOK for OK boxes, vbNo for Yes/No boxes) when none is left.
void startRecording();
void stopRecording();
bool recording();
void scriptAnswers(std::deque<MsgBoxResult> answers);
const std::vector<Record>& records();
void clearRecords();
} // namespace msgbox_seam

} // namespace forms
