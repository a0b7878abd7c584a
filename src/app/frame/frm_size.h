#pragma once
// FrmSize: the program's first window and its outer shell. A layered window whose whole look is
// composed from the PNG skin; it shows the main window inside itself and keeps it there.
#include "app/frame/caption_buttons.h"
#include "app/frame/frame_bitmaps.h"
#include "app/frame/frame_composition.h"
#include "platform/forms/command_button.h"
#include "platform/forms/form.h"
#include "platform/forms/label.h"
#include "platform/forms/picture_box.h"
#include "platform/forms/timer.h"
#include "platform/window/layered_window.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace app {

// The program's skin: the name of a PNG resource, "BG" + RRGGBB of its background colour.
extern std::u16string SkinName;

class FrmSize : public forms::Form {
public:
  FrmSize();
  ~FrmSize() override;

  // The frame's client size in pixels: its window less the fixed dialog border on each side.
  int clientWidth() const;
  int clientHeight() const;

  forms::PictureBox PicBox{this, u"PicBox"};
  forms::Label LblMin{this, u"LblMin"};
  forms::Label LblSize{this, u"LblSize"};
  forms::Label LblClose{this, u"LblClose"};
  std::array<forms::Label, 8> FSize{{{this, u"FSize", 10},
                                     {this, u"FSize", 11},
                                     {this, u"FSize", 12},
                                     {this, u"FSize", 13},
                                     {this, u"FSize", 14},
                                     {this, u"FSize", 15},
                                     {this, u"FSize", 16},
                                     {this, u"FSize", 17}}};
  forms::Timer tMove{this, u"tMove"};
  forms::CommandButton Command1{this, u"Command1"};

  static constexpr int kDialogBorder = 3; // pixels of the fixed dialog frame on each side

protected:
  void Form_Initialize() override;
  void Form_Load() override;
  void Form_Resize() override;
  void Form_Unload(int& Cancel) override;

private:
  forms::Label& fsize(int index) { return FSize[std::size_t(index - 10)]; }
  void draw(const std::vector<SkinBlit>& parts) { bitmaps_.draw(parts); }
  FrameState state() const;
  void loadSkin();
  void showMainWindow();
  void compose();
  void push();
  void hookMouse();
  // The follow timer runs only while something moved: a move of the frame, or of the main window
  // away from its place, arms it, and a tick that finds the main window in place stops it. A
  // move of the frame places the main window at once as well.
  void followMoves(win::HWND hwnd);
  // Puts the main window at its place in the frame; false when it was there already.
  bool placeMainWindow();
  // Moves the frame to where the main window, moved by the user, has its place.
  void followMainWindow();

  void Form_MouseMove(int Button, int Shift, int X, int Y);
  void Form_MouseUp(int Button, int Shift, int X, int Y);
  void FSize_MouseDown(int Index, int Button, int Shift, int X, int Y);
  void FSize_MouseMove(int Index, int Button, int Shift, int X, int Y);
  // LblMin, LblSize and LblClose: the caption button under the mouse shows its pressed or hover
  // cell.
  void captionButtonDown(CaptionButton button, int Button);
  void captionButtonMove(CaptionButton button, int Button, win::HWND label, int x, int y);
  void LblMin_Click();
  void LblClose_Click();
  void tMove_Timer();

  // Frame state, as the frame keeps it.
  FrameBitmaps bitmaps_;
  win::BLENDFUNCTION blend_{};
  win::SIZE layerSize_{};
  win::POINT sourcePoint_{};
  win::BITMAPINFO header_{};
  std::uintptr_t gdiplusToken_ = 0;

  std::vector<win::HookHandle> mouseHooks_;
  std::vector<win::HookHandle> moveHooks_;
};

} // namespace app
