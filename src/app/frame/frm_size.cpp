#include "app/frame/frm_size.h"

#include "app/frame/get_p.h"
#include "app/frame/proc.h"
#include "app/main_window.h"
#include "platform/forms/app.h"
#include "platform/forms/mouse_args.h"
#include "platform/forms/msgbox.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/window/cursor_resource.h"
#include "platform/window/system_menu.h"

#include <algorithm>

namespace app {

std::u16string SkinName;

namespace {

constexpr int vbLeftButton = 1;
constexpr int vbRightButton = 2;

using MouseHandler = std::function<void(int Button, int Shift, int X, int Y)>;

// Hands a window's mouse messages to the frame's handlers, after the window's own handling.
win::HookHandle mouseHook(win::HWND hwnd, MouseHandler down, MouseHandler move, MouseHandler up) {
  return win::addMessageHook(
      hwnd, {.before = {},
             .after = [down, move, up](win::LRESULT&, win::HWND, win::UINT msg, win::WPARAM wp,
                                       win::LPARAM lp) {
               const forms::MouseEvent event = forms::mouseEventOf(msg);
               const MouseHandler* handler = event == forms::MouseEvent::Down   ? &down
                                             : event == forms::MouseEvent::Move ? &move
                                             : event == forms::MouseEvent::Up   ? &up
                                                                                : nullptr;
               if (!handler || !*handler)
                 return;
               const forms::MouseArgs a = forms::mouseArgs(msg, wp);
               (*handler)(a.Button, a.Shift, win::GET_X_LPARAM(lp), win::GET_Y_LPARAM(lp));
             }});
}

} // namespace

FrmSize::FrmSize() : forms::Form(u"FrmSize") {
  LblMin.Click = [this] { LblMin_Click(); };
  LblClose.Click = [this] { LblClose_Click(); };
  tMove.TimerEvent = [this] { tMove_Timer(); };
}

FrmSize::~FrmSize() = default;

int FrmSize::clientWidth() const {
  return std::max(0, win::GetWindowRect(hWnd()).width() - 2 * kDialogBorder);
}

int FrmSize::clientHeight() const {
  return std::max(0, win::GetWindowRect(hWnd()).height() - 2 * kDialogBorder);
}

FrameState FrmSize::state() const {
  return WindowState() == forms::vbMinimized ? FrameState::Minimised : FrameState::Normal;
}

void FrmSize::Form_Initialize() {
  if (SkinName.empty())
    SkinName = u"BGCCCCCC";
}

void FrmSize::showMainWindow() {
  // The frame goes on the screen, in its place, then the main window is built and shown, and
  // only then the frame's skin is decoded and composed: the program shows while they are made.
  // Neither window's pixels reach the screen before the first paint, which comes after all of
  // it, so the skin need not hold up the main window's map. The main window's load may end the
  // program.
  Move((forms::Screen.Width() - Width()) / 2, (forms::Screen.Height() - Height()) / 2);
  win::ShowWindow(hWnd(), win::SW_SHOW);
  FrmMain2& main = forms::instance<FrmMain2>();
  main.Load();
  if (!main.Loaded() || !Loaded())
    return;
  main.Show(this);
  if (!main.Loaded() || !Loaded())
    return;
  followMoves(main.hWnd());
  main.Move(Left() + 265, Top() + 635, Width() - 600, Height() - 950);
  main.BackColor(std::uint32_t(ColorFromSkinName(SkinName)));
  loadSkin();
  // The frame's own bitmap, the size of the window; it grows when the frame does.
  bitmaps_.createFrame(header_);
  compose();
}

void FrmSize::Form_Load() {
  // A refused start shows its box alone: the frame is still off the screen.
  endIfStartRefused();
  win::GdiplusStartupInput input;
  input.GdiplusVersion = 1;
  if (win::GdiplusStartup(&gdiplusToken_, &input, nullptr) != win::Ok) {
    gdiplusToken_ = 0;
    forms::MsgBox(u"Не удалось запустить GDI+. Программа будет закрыта.", forms::vbCritical);
    Unload();
    // Nothing could show the program any more, so it ends instead of lingering unseen.
    if (FrmMain2* main = forms::existingInstance<FrmMain2>())
      main->Unload();
    return;
  }

  const win::RECT taskbar = win::taskbarRect();
  InstallMinMaxHook(hWnd(), 250, 63, 0, taskbar.top);

  hookMouse();
  followMoves(hWnd());
  const win::HCURSOR hand = win::loadCursorResource("HAND");
  for (forms::Label* l : {&LblMin, &LblSize, &LblClose})
    if (l->hWnd())
      win::setWindowCursor(l->hWnd(), hand);
  if (fsize(11).hWnd())
    win::setWindowCursor(fsize(11).hWnd(), win::LoadCursor(win::IDC_SIZEWE));
  if (fsize(15).hWnd())
    win::setWindowCursor(fsize(15).hWnd(), win::LoadCursor(win::IDC_SIZENS));
  if (fsize(17).hWnd())
    win::setWindowCursor(fsize(17).hWnd(), win::LoadCursor(win::IDC_SIZENWSE));

  // A layered window without a caption: settled before the window is shown, as either change
  // makes a shown window again.
  win::SetWindowLong(hWnd(), win::GWL_EXSTYLE,
                     win::GetWindowLong(hWnd(), win::GWL_EXSTYLE) |
                         std::int32_t(win::WS_EX_LAYERED));
  win::SetWindowLong(
      hWnd(), win::GWL_STYLE,
      std::int32_t(std::uint32_t(win::GetWindowLong(hWnd(), win::GWL_STYLE)) & ~win::WS_CAPTION));
  // Nothing is composed yet: the frame is drawn once its skin is loaded.
  Move(Left(), Top(), Width() - 100);
  showMainWindow();
}

void FrmSize::loadSkin() {
  win::BITMAPINFOHEADER& h = header_.bmiHeader;
  h = {};
  h.biSize = 40;
  // The layer is the window: the client and the dialog border on each side.
  h.biWidth = clientWidth() + 2 * kDialogBorder;
  h.biHeight = clientHeight() + 2 * kDialogBorder;
  h.biPlanes = 1;
  h.biBitCount = 32;
  h.biCompression = win::BI_RGB;
  h.biSizeImage = std::uint32_t(32 / 8 * h.biWidth * h.biHeight);
  bitmaps_.loadSkin(header_, SkinName); // a skin that fails to draw leaves the frame empty
  layerSize_ = {clientWidth(), clientHeight()};
  blend_ = {win::AC_SRC_OVER, 0, 255, win::AC_SRC_ALPHA};
}

void FrmSize::hookMouse() {
  mouseHooks_.clear();
  mouseHooks_.push_back(mouseHook(
      hWnd(), {}, [this](int b, int s, int x, int y) { Form_MouseMove(b, s, x, y); },
      [this](int b, int s, int x, int y) { Form_MouseUp(b, s, x, y); }));
  for (int i = 10; i <= 17; ++i)
    if (fsize(i).hWnd())
      mouseHooks_.push_back(mouseHook(
          fsize(i).hWnd(),
          [this, i](int b, int s, int x, int y) { FSize_MouseDown(i, b, s, x, y); },
          [this, i](int b, int s, int x, int y) { FSize_MouseMove(i, b, s, x, y); }, {}));
  const std::pair<forms::Label*, CaptionButton> captionButtons[] = {
      {&LblMin, CaptionButton::Minimise},
      {&LblSize, CaptionButton::Maximise},
      {&LblClose, CaptionButton::Close}};
  for (const auto& entry : captionButtons) {
    const CaptionButton button = entry.second;
    if (entry.first->hWnd())
      mouseHooks_.push_back(mouseHook(
          entry.first->hWnd(),
          [this, button](int b, int, int, int) { captionButtonDown(button, b); },
          [this, button, label = entry.first](int b, int, int x, int y) {
            captionButtonMove(button, b, label->hWnd(), x, y);
          },
          {}));
  }
}

void FrmSize::followMoves(win::HWND hwnd) {
  moveHooks_.push_back(win::addMessageHook(
      hwnd, {.before = {},
             .after = [this](win::LRESULT&, win::HWND h, win::UINT msg, win::WPARAM, win::LPARAM) {
               if (msg != win::WM_MOVE)
                 return;
               // The user drags the main window through the window manager: the frame comes
               // along, at every step the manager reports, as the program is moved as one.
               if (h != hWnd() && win::movedByUser(h)) {
                 followMainWindow();
                 return;
               }
               if (!tMove.Enabled())
                 tMove.Enabled(true);
               // The frame moved: the main window goes with it at once, not a tick later.
               if (h == hWnd())
                 placeMainWindow();
             }}));
}

void FrmSize::followMainWindow() {
  FrmMain2* main = forms::existingInstance<FrmMain2>();
  if (!main || !main->Loaded() || state() == FrameState::Minimised)
    return;
  Move(main->Left() - 265, main->Top() - 635);
}

bool FrmSize::placeMainWindow() {
  // Only a loaded main window is moved: moving it must not load it again.
  FrmMain2* main = forms::existingInstance<FrmMain2>();
  if (!main || !main->Loaded())
    return false;
  const int left = Left() + 265;
  const int top = Top() + 635;
  // Nothing moved since the last look: the main window is in place, and moving it would
  // repaint it.
  const win::RECT now = win::GetWindowRect(main->hWnd());
  if (now.left == forms::twipsToPixels(left) && now.top == forms::twipsToPixels(top))
    return false;
  main->Move(left, top);
  return true;
}

void FrmSize::Form_Resize() {
  compose();
}

void FrmSize::compose() {
  if (!Loaded() || !bitmaps_.ready())
    return;
  // A minimised frame keeps its last look; composing it would stretch with negative sizes.
  if (state() == FrameState::Minimised)
    return;
  const int W = clientWidth();
  const int H = clientHeight();
  const int w = W - 32;
  forms::Label& strip = fsize(12);
  strip.Move(fsize(10).Left() + fsize(10).Width(), strip.Top(),
             forms::pixelsToTwips(std::max(0, w + 1)), strip.Height());
  PicBox.Move(forms::pixelsToTwips(w - 79), PicBox.Top(), PicBox.Width(), PicBox.Height());

  const FrameComposition c = composeFrame(W, H, state() == FrameState::Maximised);
  layerSize_ = {c.layerWidth, c.layerHeight};
  header_.bmiHeader.biWidth = c.layerWidth;
  header_.bmiHeader.biHeight = c.layerHeight;
  bitmaps_.fitFrame(c.layerWidth, c.layerHeight);
  draw(c.parts);
  push();
}

void FrmSize::push() {
  if (!Loaded() || !bitmaps_.ready())
    return;
  if (layerSize_.cx <= 0 || layerSize_.cy <= 0)
    return;
  win::SIZE size = layerSize_;
  win::UpdateLayeredWindow(hWnd(), 0, nullptr, &size, bitmaps_.frameDC(), &sourcePoint_, 0, &blend_,
                           win::ULW_ALPHA);
}

void FrmSize::Form_MouseMove(int, int, int, int) {
  if (!bitmaps_.ready())
    return;
  draw(captionNormalStrip(clientWidth(), state() == FrameState::Maximised));
  push();
}

void FrmSize::Form_MouseUp(int Button, int, int, int) {
  if (Button != vbRightButton)
    return;
  const win::POINT at = win::GetCursorPos();
  win::TrackPopupMenu(win::GetSystemMenu(hWnd(), false), win::TPM_LEFTBUTTON, at.x, at.y, 0, hWnd(),
                      nullptr);
}

void FrmSize::FSize_MouseDown(int Index, int Button, int, int, int) {
  if (Button != vbLeftButton)
    return;
  win::ReleaseCapture();
  if (Index == 12 && state() != FrameState::Maximised)
    win::SendMessage(hWnd(), win::WM_NCLBUTTONDOWN, win::HTCAPTION, 0);
}

void FrmSize::FSize_MouseMove(int, int Button, int Shift, int X, int Y) {
  Form_MouseMove(Button, Shift, X, Y);
}

void FrmSize::captionButtonDown(CaptionButton button, int Button) {
  if (Button != vbLeftButton || !bitmaps_.ready())
    return;
  draw(captionPressed(button, clientWidth(), state()));
  push();
}

void FrmSize::captionButtonMove(CaptionButton button, int Button, win::HWND label, int x, int y) {
  if (!bitmaps_.ready())
    return;
  // Held down and slid off the button, nothing is pressed or hovered any more: a release there
  // does not click it.
  const win::RECT r = win::GetClientRect(label);
  if (x < 0 || y < 0 || x >= r.right || y >= r.bottom) {
    draw(captionNormalStrip(clientWidth(), state() == FrameState::Maximised));
  } else {
    draw(captionHover(button, clientWidth(), state(), Button == vbLeftButton));
  }
  push();
}

void FrmSize::LblMin_Click() {
  WindowState(forms::vbMinimized);
}

void FrmSize::LblClose_Click() {
  if (FrmMain2* main = forms::existingInstance<FrmMain2>())
    main->Unload();
  Unload();
}

void FrmSize::tMove_Timer() {
  // The timer rests once the main window is in place, until the next move.
  if (!placeMainWindow())
    tMove.Enabled(false);
}

void FrmSize::Form_Unload(int&) {
  // Every step goes on past a failing one.
  if (gdiplusToken_)
    win::GdiplusShutdown(gdiplusToken_);
  gdiplusToken_ = 0;
  mouseHooks_.clear();
  moveHooks_.clear();
  bitmaps_.release();
  for (forms::Form* f : forms::Forms())
    if (f != this)
      f->Unload();
}

} // namespace app
