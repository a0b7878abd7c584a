/*
 * Runs the main window. The constructor wires each control's event to a handler, and buttons that
 * only open another window pass its registered name to showWindow. Form_Load fills the service
 * address, registers this window as the request layer's ServiceSource, applies the start refusals,
 * and either runs the update check or leaves it deferred. It then prepares the notification icon
 * in nid_, whose callbacks arrive as Picture1 mouse moves. The request handlers share one pattern:
 * check the boxes, disable the button, call ServiceRequest, show the result code, and on "1" show
 * the success box.
 */
#include "app/main_window.h"

#include "app/files/own_files.h"
#include "app/files/text_lines_file.h"
#include "app/frame/frm_size.h"
#include "app/main_window_rules.h"
#include "app/secondary_windows.h"
#include "app/window_common.h"
#include "platform/codepage/codepage.h"
#include "platform/http/win_http_request.h"
#include "platform/settings/settings.h"

#include <cmath>
#include <ctime>
#include <filesystem>
#include <utility>

namespace app {
namespace {

using forms::MsgBox;
using forms::vbCritical;
using forms::vbInformation;

constexpr char16_t kNotLoggedIn[] = u"Вы не вошли!";
constexpr char16_t kTip[] = u"Анонимная отправка СМС";
// The build of this program, as the update check compares it.
constexpr double kThisBuild = 1626;

// When formByName finds no form by that name, nothing is shown.
void showWindow(std::u16string_view name) {
  if (forms::Form* f = forms::formByName(name))
    f->Show();
}

// Shows why the program does not start and ends it: the icon goes and every window unloads first.
[[noreturn]] void refuseStart(const std::u16string& reason, const std::u16string& title) {
  // The box shows before anything unloads, so the reason is seen while the windows still exist.
  MsgBox(reason, vbCritical, title);
  // Only a main window that already exists has its icon removed here.
  if (FrmMain2* main = forms::existingInstance<FrmMain2>())
    main->icon_end();
  forms::unloadAll();
  forms::End();
}

// The box for a variable whose value the program cannot use, worded as the service address's.
std::u16string settingProblemText(const win::SettingProblem& p) {
  // The variable name is held as UTF-8 and converted for the box.
  const std::u16string variable = win::fromUtf8(p.variable);
  if (p.kind == win::SettingProblem::SiteUrl)
    return u"Адрес сайта в переменной окружения " + variable + u" задан неверно: «" + p.value +
           u"».\r\nНужен полный адрес, который начинается с http:// или https://, например "
           u"http://127.0.0.1:8470/site/. Программа будет закрыта.";
  // Every problem kind other than SiteUrl gets the timeout wording.
  return u"Время ожидания в переменной окружения " + variable + u" задано неверно: «" + p.value +
         u"».\r\nНужно целое число миллисекунд от " + numberText(win::kMinTimeoutMs) + u" до " +
         numberText(double(win::kMaxTimeoutMs)) + u", только цифры. Программа будет закрыта.";
}

} // namespace

void endIfStartRefused() {
  if (forms::App.PrevInstance())
    refuseStart(u"Программа уже запущена", u"Error");
  // Two copies side by side would each rewrite the address book from their own memory.
  if (const std::u16string problem = forms::App.InstanceLockProblem(); !problem.empty())
    refuseStart(u"Не удаётся проверить, не запущена ли программа уже. " + problem +
                    u"\r\nПрограмма будет закрыта.",
                kErrorTitle);
  // The service address is checked before the other setting problems, and of those only the first
  // one is shown.
  if (!win::isServiceUrl(win::settings().serviceUrl))
    refuseStart(u"Адрес службы в переменной окружения " + win::fromUtf8(win::kServiceUrlVariable) +
                    u" задан неверно: «" + win::settings().serviceUrl +
                    u"».\r\nНужен полный адрес, который начинается с http:// или https:// и "
                    u"кончается знаком «/», например http://127.0.0.1:8470/. Программа будет "
                    u"закрыта.",
                kErrorTitle);
  if (const auto& problems = win::settings().problems; !problems.empty())
    refuseStart(settingProblemText(problems.front()), kErrorTitle);
}

FrmMain2::FrmMain2() : forms::Form(u"FrmMain2") {
  cmdLogin.Click = [this] { cmdLogin_Click(); };
  cmdSend.Click = [this] { cmdSend_Click(); };
  cmdBalance.Click = [this] { cmdBalance_Click(); };
  cmdSave.Click = [this] { cmdSave_Click(); };
  cmdClear.Click = [this] { cmdClear_Click(); };
  cmdExit.Click = [this] { cmdExit_Click(); };
  cmdToTray.Click = [this] { cmdToTray_Click(); };
  cmdTestSMS.Click = [this] { cmdTestSMS_Click(); };
  AeroButton6.Click = [this] { AeroButton6_Click(); };
  // A name with no registered form does nothing on click.
  cmdBuy.Click = [] { showWindow(u"frmAbout"); };
  cmdRegister.Click = [] { showWindow(u"frmregister"); };
  cmdTransfer.Click = [] { showWindow(u"frmTransfer"); };
  cmdHistory.Click = [] { showWindow(u"frmhistory"); };
  cmdSendLater.Click = [] { showWindow(u"frmsend_later"); };
  cmdContacts.Click = [] { showWindow(u"frmContacts"); };
  cmdSMSTexts.Click = [] { showWindow(u"Form1"); };
  chkSendLater.Click = [this] { chkSendLater_Click(); };
  // Switching the language changes the characters per part, so the counter is redone.
  optLangLat.Click = [this] { updatePartsCounter(); };
  optLangCyr.Click = [this] { updatePartsCounter(); };
  txtSender.KeyPress = [this](int& k) { txtSender_KeyPress(k); };
  txtSender.Change = [this] { txtSender_Change(); };
  txtRecipient.KeyPress = [this](int& k) { txtRecipient_KeyPress(k); };
  txtMessage.Change = [this] { txtMessage_Change(); };
  txtMessage.MaxText = [] {
    MsgBox(u"Сообщение может содержать не больше " + numberText(kMessageMaxLength) +
               u" знаков. Не поместившийся текст не вставлен.",
           vbCritical, kErrorTitle);
  };
  Picture1.MouseMove = [this](int b, int s, float x, float y) { Picture1_MouseMove(b, s, x, y); };
  const std::pair<forms::Image*, const char16_t*> emoticons[] = {
      {&Image1, u":)"}, {&Image9, u":("}, {&Image2, u";)"}, {&Image3, u"=D"},   {&Image4, u":-p"},
      {&Image5, u"B)"}, {&Image6, u":s"}, {&Image7, u"<3"}, {&Image10, u">:O"}, {&Image8, u"=*"}};
  // Each image's handler keeps its own copy of its text.
  for (const auto& [image, text] : emoticons)
    image->Click = [this, t = std::u16string(text)] { insertEmoticon(t); };
}

FrmMain2::~FrmMain2() {
  if (Loaded())
    icon_end();
  // Clearing the source leaves the request layer with no pointer to this window.
  setServiceSource(nullptr);
}

void FrmMain2::Form_Load() {
  txtServer.Text(win::settings().serviceUrl);
  txtMessage.MaxLength(kMessageMaxLength);
  // Registered before the refusals and the update check, because the check's request reads the
  // server text and credentials through this source.
  setServiceSource(this);
  endIfStartRefused();
  // When the check is not deferred it runs here; a false answer ends the program.
  if (!updateCheckDeferred_ && !checkUpdate())
    forms::End();
  Picture1.Visible(false);
  nid_ = {};
  nid_.cbSize = 88;
  nid_.hWnd = Picture1.hWnd();
  nid_.uID = 1;
  nid_.uFlags = win::shell::NIF_MESSAGE | win::shell::NIF_ICON | win::shell::NIF_TIP;
  // Icon events come back as Picture1 mouse moves, which Picture1_MouseMove decodes.
  nid_.uCallbackMessage = win::WM_MOUSEMOVE;
  nid_.hIcon = Icon().Handle();
  const std::string tip = win::toAnsi(kTip);
  // nid_ was zeroed above and at most szTip's size minus one byte is copied, so the tip always
  // keeps a zero terminator.
  std::copy_n(tip.begin(), std::min(tip.size(), nid_.szTip.size() - 1), nid_.szTip.begin());
  // With a deferred check, runDeferredUpdateCheck adds the icon after the check instead.
  if (!updateCheckDeferred_)
    win::shell::Shell_NotifyIcon(win::shell::NIM_ADD, nid_);
  putToday();
}

void FrmMain2::runDeferredUpdateCheck() {
  // Clearing the flag before the check makes any second call return at once.
  if (!updateCheckDeferred_ || !Loaded())
    return;
  updateCheckDeferred_ = false;
  // The request's library loads on a thread while the windows paint, once they are on the
  // screen: loading it holds the loader's lock, which the toolkit may want before the show.
  win::preloadHttpLibrary();
  forms::DoEvents(); // the windows paint before the answer is awaited
  if (!checkUpdate())
    forms::End();
  win::shell::Shell_NotifyIcon(win::shell::NIM_ADD, nid_);
}

bool FrmMain2::checkUpdate() {
  const std::u16string v =
      GetTagValue(ServiceRequest(u"update", u"", false), u"<update>", u"</update>");
  // An answer with no update tag, or no answer at all, keeps the program running.
  if (v.empty())
    return true;
  const double b = std::nearbyint(LeadingNumber(GetTagValue(v, u"<build>", u"</build>")));
  // The negated comparison keeps the program for any build not above this one, NaN included: a
  // build of 1627 offers the download, while 1626 does not.
  if (!(b > kThisBuild))
    return true;
  const std::u16string prompt =
      u"Найдена новая версия программы. #" + numberText(b) + u"\r\n" + u"Скачать?";
  if (MsgBox(prompt, forms::vbYesNo + vbInformation) != forms::vbYes)
    return true;
  // Only a web link reaches the shell. The program ends, unless the desktop could not open the
  // link: then the user keeps the program and the box with the address.
  const std::u16string link = GetTagValue(v, u"<link>", u"</link>");
  // Traced: a web link that opens gives false (end), a web link that fails to open gives true
  // (keep), and a link that is not a web link is never opened and gives false.
  return win::shell::isWebLink(link) && !OpenWebLink(link);
}

void FrmMain2::Form_QueryUnload(int&, int UnloadMode) {
  // Form_Unload reads this flag and resets it.
  closedByUser_ = UnloadMode == forms::vbFormControlMenu;
}

void FrmMain2::Form_Unload(int&) {
  // The icon and the request source go on every unload, whatever started it.
  icon_end();
  setServiceSource(nullptr);
  // Closed through the window manager (Alt+F4): an empty frame would be left with nothing in
  // it, so the program ends as through the frame's close button, the frame unloading next.
  if (std::exchange(closedByUser_, false))
    if (FrmSize* frame = forms::existingInstance<FrmSize>(); frame && frame->Loaded())
      frame->Unload();
}

void FrmMain2::icon_end() {
  win::shell::Shell_NotifyIcon(win::shell::NIM_DELETE, nid_);
}

void FrmMain2::putToday() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  txtDay.Text(numberText(local.tm_mday));
  // tm_mon counts from 0 and tm_year from 1900, hence the offsets.
  txtMonth.Text(numberText(local.tm_mon + 1));
  txtYear.Text(numberText(local.tm_year + 1900));
}

void FrmMain2::cmdLogin_Click() {
  cmdLogin.Enabled(false);
  // The caption is the login state: it toggles between the two captions, and logging out sends no
  // request.
  if (cmdLogin.Caption() == kLoggedOutCaption) {
    if (CheckFilled(
            {{txtLogin.Text(), u"Логин не введен!"}, {txtPassword.Text(), u"Пароль не введен!"}},
            kAttentionTitle)) {
      // A balance request stands in as the login check; only code "1" locks the boxes and switches
      // the caption.
      const std::u16string code = ResultCodeOf(ServiceRequest(u"balance", u"", true));
      ShowResultCode(code);
      if (code == u"1") {
        txtLogin.Enabled(false);
        txtPassword.Enabled(false);
        cmdLogin.Caption(kLoggedInCaption);
      }
    }
  } else {
    txtLogin.Enabled(true);
    txtPassword.Enabled(true);
    cmdLogin.Caption(kLoggedOutCaption);
  }
  // No return comes before this line, so the button is always enabled again.
  cmdLogin.Enabled(true);
}

void FrmMain2::cmdSend_Click() {
  if (txtSender.Text().empty()) {
    MsgBox(u"Отправитель не введен.", vbCritical, kAttentionTitle);
    return;
  }
  // The recipient must be numeric as well as filled in.
  if (txtRecipient.Text().empty() || !forms::IsNumeric(txtRecipient.Text())) {
    MsgBox(u"Получатель не введен.", vbCritical, kAttentionTitle);
    return;
  }
  if (txtMessage.Text().empty()) {
    MsgBox(u"Текст сообщения не введен.", vbCritical, kAttentionTitle);
    return;
  }
  if (!loggedIn()) {
    MsgBox(kNotLoggedIn, vbCritical, kAttentionTitle);
    return;
  }
  // Latin is the default; if both options read as set, Cyrillic wins because it is tested last.
  std::u16string lang = u"1";
  if (optLangLat.Value())
    lang = u"1";
  if (optLangCyr.Value())
    lang = u"2";
  cmdSend.Enabled(false);
  const std::u16string params =
      u"&receiver=" + UrlEncode(txtRecipient.Text()) + u"&sender=" + UrlEncode(txtSender.Text()) +
      u"&message=" + UrlEncode(ToUtf8(txtMessage.Text())) + u"&lang=" + lang + u"&send_later=" +
      numberText(chkSendLater.Value()) + u"&day=" + numberText(LeadingNumber(txtDay.Text())) +
      u"&&month=" + numberText(LeadingNumber(txtMonth.Text())) + u"&year=" +
      numberText(LeadingNumber(txtYear.Text()));
  const std::u16string code = ResultCodeOf(ServiceRequest(u"send", params, true));
  ShowResultCode(code);
  if (code == u"1")
    MsgBox(u"Сообщение успешно отправленно.", vbInformation, kInformationTitle);
  cmdSend.Enabled(true);
}

void FrmMain2::cmdBalance_Click() {
  if (!loggedIn()) {
    MsgBox(kNotLoggedIn, vbCritical, kAttentionTitle);
    return;
  }
  cmdBalance.Enabled(false);
  const std::u16string answer = ServiceRequest(u"balance", u"", true);
  const std::u16string code = ResultCodeOf(answer);
  ShowResultCode(code);
  if (code == u"1")
    MsgBox(GetTagValue(answer, u"<resultstring>", u"</resultstring>"), vbInformation,
           kInformationTitle);
  cmdBalance.Enabled(true);
}

// The checks run in order: filled boxes, a plain file name, code-page characters, then not one of
// the program's own files. The file is written only after all of them pass.
void FrmMain2::cmdSave_Click() {
  const std::u16string sender = txtSender.Text();
  if (!CheckFilled({{sender, u"Отправитель не введен"},
                    {txtRecipient.Text(), u"Получатель не введен"},
                    {txtMessage.Text(), u"Сообщение не введено"}},
                   kErrorTitle))
    return;
  // The sender text names the file: only a plain name in the program's folder is used.
  if (!isPlainFileName(sender)) {
    MsgBox(u"Текст отправителя «" + sender +
               u"» нельзя использовать как имя файла: в нём не должно быть знаков / и \\, "
               u"управляющих символов, имён «.» и «..» и дефиса в начале. Файл не сохранён.",
           vbCritical, kErrorTitle);
    return;
  }
  const std::vector<std::u16string> lines = {u"Отправитель: " + sender,
                                             u"Получатель: " + txtRecipient.Text(),
                                             u"Текст сообщения: " + txtMessage.Text()};
  // The file holds code-page bytes: a character without one would be saved as "?".
  for (const auto& line : lines) {
    if (const std::u16string why = NotInCodePageReason(line); !why.empty()) {
      MsgBox(why + u" Файл не сохранён.", vbCritical, kErrorTitle);
      return;
    }
  }
  // The program's folder, converted to a UTF-8 path.
  const std::filesystem::path folder = win::toUtf8(forms::App.Path());
  // The name must not be one of the files the program keeps there: they would be lost.
  if (const auto own = OwnFileAt(folder, win::toUtf8(sender) + ".txt")) {
    MsgBox(u"Файл «" + own->name + u"» программа использует сама (" + own->role +
               u"): сообщение в него сохранить нельзя. Файл не сохранён.",
           vbCritical, kErrorTitle);
    return;
  }
  const std::filesystem::path file = folder / (win::toUtf8(sender) + ".txt");
  // On failure, the reason from the write is shown with the file name.
  const FileStatus status = WriteAnsiLines(file, lines);
  if (!status.ok) {
    MsgBox(u"Не удалось сохранить файл «" + sender + u".txt»: " + status.reason, vbCritical,
           kErrorTitle);
    return;
  }
  MsgBox(u"Данные сохранены в текстовый файл. (В каталоге с программой.)", vbInformation,
         u"Сохранено");
}

void FrmMain2::cmdClear_Click() {
  txtSender.Text(u"");
  txtRecipient.Text(u"");
  txtMessage.Text(u"");
}

void FrmMain2::cmdExit_Click() {
  // The icon goes before every window unloads; this window's own Form_Unload removes it again.
  icon_end();
  forms::unloadAll();
}

void FrmMain2::cmdToTray_Click() {
  // Without the icon on the screen the windows could not be brought back: they are minimised.
  FrmSize* frame = forms::existingInstance<FrmSize>();
  // An instance that is not loaded is treated as no frame.
  if (frame && !frame->Loaded())
    frame = nullptr;
  if (win::shell::notifyIconShown(nid_.hWnd, nid_.uID)) {
    Hide();
    if (frame)
      frame->Hide();
  } else {
    WindowState(forms::vbMinimized);
    if (frame)
      frame->WindowState(forms::vbMinimized);
  }
}

void FrmMain2::cmdTestSMS_Click() {
  if (loggedIn())
    showWindow(u"frmTestSMS");
  else
    MsgBox(kNotLoggedIn, vbCritical, kAttentionTitle);
}

void FrmMain2::AeroButton6_Click() {
  const std::u16string help = forms::App.Path() + u"/faq.chm";
  // The help file opens only when it exists as a regular file.
  if (std::filesystem::is_regular_file(std::filesystem::path(win::toUtf8(help))))
    win::shell::openDocument(help);
  else
    MsgBox(u"Файл справки не найден!", vbCritical, kErrorTitle);
}

void FrmMain2::chkSendLater_Click() {
  // Checked means a later date is typed in: the boxes open and are emptied. Unchecked locks them
  // and restores today's date.
  const bool later = chkSendLater.Value() == 1;
  for (forms::TextBox* box : {&txtDay, &txtMonth, &txtYear}) {
    box->Enabled(later);
    if (later)
      box->Text(u"");
  }
  if (!later)
    putToday();
}

void FrmMain2::txtSender_KeyPress(int& KeyAscii) {
  // Text longer than 14 characters is cut back to 14 before the box is shown.
  if (txtSender.Text().size() > 14) {
    txtSender.Text(txtSender.Text().substr(0, 14));
    MsgBox(u"Поле 'Отправитель' может содержать ДО 10-ти букв или цифр", vbInformation,
           kErrorTitle);
  }
  // A key from the list is set to 0, so its character is not typed; KeyAscii must be positive to
  // be tested.
  if (KeyAscii > 0 &&
      std::u16string_view(u"!@#$%^&*()_+=").find(char16_t(KeyAscii)) != std::u16string_view::npos)
    KeyAscii = 0;
}

void FrmMain2::txtSender_Change() {
  // A sender that isBlockedSender matches is cleared entirely.
  if (isBlockedSender(txtSender.Text()))
    txtSender.Text(u"");
}

void FrmMain2::txtRecipient_KeyPress(int&) {
  // The text as it stands when the key arrives is tested; non-numeric text is cleared.
  if (!forms::IsNumeric(txtRecipient.Text()))
    txtRecipient.Text(u"");
}

void FrmMain2::txtMessage_Change() {
  updatePartsCounter();
}

void FrmMain2::updatePartsCounter() {
  // Parts are 70 characters for Cyrillic and 160 for Latin, rounded up. For example, 161 Latin
  // characters give 161/160 ≈ 1.006, that is 2 parts, and an empty message gives 0.
  const double perPart = optLangCyr.Value() ? 70 : 160;
  Label6.Caption(u"Частей: " + numberText(RoundUp(double(txtMessage.Text().size()) / perPart)));
}

void FrmMain2::insertEmoticon(const std::u16string& text) {
  // SelText puts the emoticon at the caret, replacing any selected text.
  txtMessage.SelText(text);
}

void FrmMain2::Picture1_MouseMove(int, int, float X, float) {
  // The icon's callback carries the mouse event's number as the horizontal position.
  if (int(X / float(forms::Screen.TwipsPerPixelX())) != win::WM_LBUTTONDOWN)
    return;
  Show();
  // The frame is shown too, but only if it is loaded.
  if (FrmSize* frame = forms::existingInstance<FrmSize>(); frame && frame->Loaded())
    frame->Show();
}

} // namespace app
