#pragma once
// The skinned list box: a column of single-line rows drawn by the control itself, single or
// multiple selection, a current item (ListIndex) marked by a rounded focus frame, and its own
// AeroScrollbar `Bar` whose Value is the top visible row. It scrolls with the bar, the wheel, the
// keyboard and a mouse button held beyond its top or bottom edge.
#include "controls/aero_scrollbar.h"
#include "controls/control_events.h"
#include "controls/hook/shared_hook.h"
#include "controls/list_box/held_scroll.h"
#include "controls/list_box/item_store.h"
#include "platform/forms/control_factory.h"
#include "platform/forms/image_list.h"
#include "platform/forms/picture.h"
#include "platform/forms/user_control.h"
#include "platform/gdi/gdi_raii.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace controls {

class AeroListBox : public forms::UserControl {
public:
  static constexpr int kClickId = -600, kDblClickId = -601, kKeyDownId = -602, kKeyPressId = -603,
                       kKeyUpId = -604, kListIndexChangeId = 1, kMouseDownId = -605,
                       kMouseMoveId = -606, kMouseUpId = -607, kScrollId = 2, kTopIndexChangeId = 3;
  // The timer of the held-button scroll, on the list box's own window.
  static constexpr std::uintptr_t kHeldScrollTimer = 1;
  static constexpr win::COLORREF kBorderColor = win::RGB(165, 172, 178);
  // The stored values. The initialisers are what a missing stored key reads as and what is left
  // out of the store as equal to its default; a new list takes them too, with its container's
  // font and its font's text height as the row height.
  struct Stored {
    std::int32_t Appearance = 1;
    std::int32_t BorderStyle = 1;
    forms::Font Font;
    std::uint32_t FontNormal = 0;
    std::uint32_t FontSelected = 0;
    std::uint32_t BackNormal = 0xFFFFFF;
    std::uint32_t BackSelected = 0xFDF4E2;
    std::int32_t Alignment = 0;
    bool Focus = true;
    bool HoverSelection = false;
    std::int16_t ItemHeight = 0;
    bool ItemHeightAuto = true;
    std::int16_t ItemOffset = 0;
    std::int16_t ItemTextLeft = 2;
    std::int32_t OrderType = 0;
    std::int32_t SelectMode = 0;
    std::int32_t MousePointer = 0;
    forms::Picture MouseIcon;
  };

  AeroListBox(forms::Form* form, std::u16string name, int index = -1);
  AeroListBox();
  ~AeroListBox() override;
  std::u16string typeName() const override { return u"AeroListBox"; }

  void zSubclass_Proc(bool bBefore, bool& bHandled, std::int32_t& lReturn, win::HWND& lng_hWnd,
                      win::UINT& uMsg, win::WPARAM& wParam, win::LPARAM& lParam);
  void About() {}
  // Rows draw their icons from this list (none: text only); the list box shares it with its
  // holder.
  void SetImageList(std::shared_ptr<const forms::ImageList> ImageListControl);
  void AddItem(const std::u16string& Text, std::int16_t Icon = -1, std::int16_t IconSelected = -1);
  void InsertItem(std::int32_t Index, const std::u16string& Text, std::int16_t Icon = 0,
                  std::int16_t IconSelected = 0);
  // A text of nullopt (the platform's 0) leaves the item's text; icons below 0 leave theirs.
  void ModifyItem(std::int32_t Index, std::optional<std::u16string> Text = std::nullopt,
                  std::int16_t Icon = -1, std::int16_t IconSelected = -1);
  void RemoveItem(std::int32_t Index);
  std::int16_t FindFirst(const std::u16string& FindString, std::int32_t StartIndex = 0,
                         bool StartWith = false) const;
  void Clear();
  void Order();

  std::int32_t Alignment() const { return stored_.Alignment; }
  void Alignment(std::int32_t value);
  std::int32_t Appearance() const { return windowAppearance(); }
  void Appearance(std::int32_t value);
  std::uint32_t BackNormal() const { return stored_.BackNormal; }
  void BackNormal(std::uint32_t value);
  std::uint32_t BackSelected() const { return stored_.BackSelected; }
  void BackSelected(std::uint32_t value);
  std::int32_t BorderStyle() const { return stored_.BorderStyle; }
  void BorderStyle(std::int32_t value);
  using forms::UserControl::Enabled;
  void Enabled(bool value) override;
  bool Focus() const { return stored_.Focus; }
  void Focus(bool value);
  const forms::Font& Font() const { return stored_.Font; }
  void Font(const forms::Font& value);
  void m_Font_FontChanged(const std::u16string& PropertyName);
  std::uint32_t FontNormal() const { return stored_.FontNormal; }
  void FontNormal(std::uint32_t value);
  std::uint32_t FontSelected() const { return stored_.FontSelected; }
  void FontSelected(std::uint32_t value);
  bool HoverSelection() const { return stored_.HoverSelection; }
  void HoverSelection(bool value);
  std::int16_t ItemHeight() const { return stored_.ItemHeight; }
  void ItemHeight(std::int16_t value);
  bool ItemHeightAuto() const { return stored_.ItemHeightAuto; }
  void ItemHeightAuto(bool value);
  std::int16_t ItemOffset() const { return stored_.ItemOffset; }
  void ItemOffset(std::int16_t value);
  std::int16_t ItemTextLeft() const { return stored_.ItemTextLeft; }
  void ItemTextLeft(std::int16_t value);
  std::int16_t ListCount() const { return store_.count(); }
  std::int16_t ListIndex() const { return listIndex_; }
  void ListIndex(std::int32_t value);
  const forms::Picture& MouseIcon() const { return stored_.MouseIcon; }
  void MouseIcon(const forms::Picture& value);
  std::int32_t MousePointer() const { return stored_.MousePointer; }
  void MousePointer(std::int32_t value);
  std::int32_t OrderType() const { return stored_.OrderType; }
  void OrderType(std::int32_t value) { stored_.OrderType = value; }
  std::int16_t SelectedCount() const { return store_.selectedCount(); }
  std::int32_t SelectMode() const { return stored_.SelectMode; }
  void SelectMode(std::int32_t value);
  std::int16_t TopIndex() const { return static_cast<std::int16_t>(Bar.Value()); }
  void TopIndex(std::int32_t value);
  std::u16string ItemText(std::int32_t Index) const { return store_.at(Index).Text; }
  void ItemText(std::int32_t Index, const std::u16string& value);
  std::int16_t ItemIcon(std::int32_t Index) const { return store_.at(Index).Icon; }
  void ItemIcon(std::int32_t Index, std::int16_t value);
  std::int16_t ItemIconSelected(std::int32_t Index) const { return store_.at(Index).IconSelected; }
  void ItemIconSelected(std::int32_t Index, std::int16_t value);
  bool ItemSelected(std::int32_t Index) const { return store_.at(Index).selected; }
  void ItemSelected(std::int32_t Index, bool value);
  void SimulateKeyPress(std::int16_t KeyCode, std::int16_t Shift);

  // The text of an item, "" past the end (for the windows that read the list back).
  std::u16string List(int index) const;
  // Layout as it stands: the effective row height, the whole rows that fit, the rectangle of a
  // visible row (0 = the top one).
  int rowHeight() const { return rowHeight_; }
  int visibleRows() const { return visibleRows_; }
  win::RECT rowRect(int row) const {
    return row >= 0 && row < int(rowRects_.size()) ? rowRects_[std::size_t(row)] : win::RECT{};
  }
  // The colour of the focus frame (0x00BBGGRR).
  win::COLORREF focusFrameColor() const;
  // Tests replace the millisecond clock of the held-button scroll.
  void useClock(std::function<std::uint32_t()> clock);

  // The child scroll bar.
  AeroScrollbar Bar;

  // Events, in their order (ids above).
  std::function<void()> Click;
  std::function<void()> DblClick;
  KeyEvent KeyDown;
  KeyPressEvent KeyPress;
  KeyEvent KeyUp;
  std::function<void()> ListIndexChange;
  MouseEvent MouseDown;
  MouseEvent MouseMove;
  MouseEvent MouseUp;
  std::function<void()> Scroll;
  std::function<void()> TopIndexChange;

protected:
  void UserControl_Initialize() override;
  void UserControl_InitProperties() override;
  void UserControl_ReadProperties(forms::PropertyBag& PropBag) override;
  void UserControl_WriteProperties(forms::PropertyBag& PropBag) override;
  void UserControl_Resize() override;
  void UserControl_Paint() override;
  void UserControl_GotFocus() override;
  void UserControl_LostFocus() override;
  void UserControl_Terminate() override;
  void UserControl_Click() override;
  void UserControl_DblClick() override;
  void UserControl_KeyDown(int& KeyCode, int Shift) override;
  void UserControl_KeyPress(int& KeyAscii) override;
  void UserControl_KeyUp(int& KeyCode, int Shift) override;
  void UserControl_MouseDown(int Button, int Shift, float X, float Y) override;
  void UserControl_MouseMove(int Button, int Shift, float X, float Y) override;
  void UserControl_MouseUp(int Button, int Shift, float X, float Y) override;

private:
  bool running() const { return Ambient().UserMode; }
  int surfaceWidth() const;
  int surfaceHeight() const;
  int textHeight() const;
  int barWidthPixels() const;
  bool barShown() const;
  void loadBar();

  // Layout and drawing.
  void Resize();
  void Paint();
  void RedrawVisibleItems();
  void DrawItem(std::int32_t index);
  void DrawFocusFrame(std::int32_t index);
  // What the setters show: the colours translated again and a paint; a new layout and a paint;
  // one row drawn again with the focus frame.
  void recolour();
  void relayout();
  void redrawItem(std::int32_t index);
  void drawItemOn(win::HDC dc, std::int32_t index);
  // The row's icon from the image list; the pixels the text moves right by, 0 without a list.
  int drawIconOn(win::HDC dc, const win::RECT& row, std::int16_t icon);
  void drawFocusFrameOn(win::HDC dc, std::int32_t index);
  void drawBorderOn(win::HDC dc);
  void clearSurface();
  void FillSolidRect(win::HDC dc, const win::RECT& rect, win::COLORREF color);
  void UpdateScrollBar();
  void CalcItemRects();
  void SetItemRectsRight(int width);
  void fitRowsToBar();
  void TranslateColors();
  static win::COLORREF TranslateColor(std::uint32_t color);
  bool rowVisible(std::int32_t index) const;
  void rebuildFont();

  // Input.
  void keyDown(std::int16_t& keyCode, std::int16_t& shift);
  void heldScrollStep();
  void armHeldScroll();
  std::uint32_t heldScrollClock() const;
  void startHeldScroll(list_box::HeldButtonScroll::Edge edge, int y);
  void stopHeldScroll();
  void Bar_Change();
  void Bar_Scroll();
  void end();

  list_box::ItemStore store_;
  std::int16_t listIndex_ = -1;
  std::int16_t previousIndex_ = -1;
  bool scrollIntoView_ = true;
  bool dragState_ = false;
  float selectY_ = -1; // the y of the last selection by the mouse, -1 when forgotten
  int moveY_ = 0;      // the y of the last move, whole pixels

  // Every stored key with its field and default, in the order of the stored design.
  template <class Visit> void eachStoredKey(bool& enabled, Visit&& visit);

  Stored stored_;

  win::COLORREF backNormalRgb_ = 0, backSelectedRgb_ = 0, fontNormalRgb_ = 0, fontSelectedRgb_ = 0;
  win::UniqueGdiObject drawFont_;

  int bs_ = 1;
  int rowHeight_ = 1;
  int visibleRows_ = 0;
  std::vector<win::RECT> rowRects_, textRects_;
  bool resizing_ = false;
  bool hasFocus_ = false;
  bool buttonDown_ = false;
  std::int32_t cachedTop_ = 0;
  list_box::HeldButtonScroll held_;
  std::function<std::uint32_t()> clock_;
  std::unique_ptr<hook::SharedHook> hook_;
  std::shared_ptr<const forms::ImageList> imageList_;
  int imageScaleMode_ = forms::vbTwips; // of the image list's holder
};

[[maybe_unused]] static const bool kAeroListBoxRegistered =
    forms::registerControlType<AeroListBox>(u"AeroListBox");

} // namespace controls
