/*
 * Implements a list box that draws its own rows, keeps its items in an ItemStore and scrolls
 * through a child AeroScrollbar, `Bar`, whose Value is the top visible row. Stored properties are
 * read and written through one key list. Resize turns the font and borders into a row height, a
 * count of whole rows and per-row rectangles, which every draw path uses. ListIndex is the single
 * path that moves the current item, redraws the old and new rows and scrolls the new one into
 * view. Mouse, keyboard, wheel and a timer-driven held-button scroll all end in ListIndex or
 * Bar.Value, and the wheel and timer messages arrive through a window hook installed in run mode.
 */
#include "controls/aero_list_box.h"

#include "controls/button/colors.h"
#include "controls/draw/border_inset.h"
#include "controls/draw/surface_dc.h"
#include "controls/hook/callback_error.h"
#include "controls/stored_keys.h"
#include "platform/codepage/codepage.h"
#include "platform/forms/constituent.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/system_colors.h"
#include "platform/gdi/text.h"
#include "platform/kernel/version.h"
#include "platform/window/window_region.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace controls {

using list_box::HeldButtonScroll;

namespace {

constexpr win::WPARAM kWheelAway = 0x780000;     // one notch away from the user, nothing held
constexpr win::WPARAM kWheelToward = 0xFF880000; // one notch toward the user, nothing held
constexpr int kBarWidthTwips = 255;
constexpr int kFocusFrameBlend = -700;

// The bar's own design: the list box's child, 17 pixels wide, one row a page.
forms::DesignBlock barDesign() {
  forms::DesignBlock d;
  d.type = u"AeroScrollbar";
  d.name = u"Bar";
  d.properties = {{u"Width", forms::bareValue(u"255")},
                  {u"Height", forms::bareValue(u"1500")},
                  {u"Visible", forms::bareValue(u"False")},
                  {u"LargeChange", forms::bareValue(u"1")}};
  return d;
}

// Gives an empty RECT for a row index past the vector, so a draw for a missing row fills nothing.
win::RECT rectOfRows(const std::vector<win::RECT>& rects, std::size_t row) {
  return row < rects.size() ? rects[row] : win::RECT{};
}

} // namespace

AeroListBox::AeroListBox(forms::Form* form, std::u16string name, int index)
    : UserControl(form, std::move(name), index) {}

AeroListBox::AeroListBox() = default;

AeroListBox::~AeroListBox() {
  end();
}

// ---- the property store ----

void AeroListBox::UserControl_Initialize() {
  // Runs before any stored values are read: it empties the items, forgets the last mouse selection
  // and binds the bar's events to this list box.
  store_.clear();
  selectY_ = -1;
  scrollIntoView_ = true;
  previousIndex_ = -1;
  Bar.Change = [this] { Bar_Change(); };
  Bar.Scroll = [this] { Bar_Scroll(); };
}

void AeroListBox::loadBar() {
  // Loads the bar only once, and only after the list box has a window to be its parent.
  if (Bar.hWnd() || !hWnd())
    return;
  forms::ConstituentHost::load(*this, Bar, barDesign());
}

void AeroListBox::UserControl_InitProperties() {
  stored_ = {};
  // A new list takes its container's font, and its first row height is that font's text height.
  stored_.Font = Ambient().font;
  rebuildFont();
  stored_.ItemHeight = static_cast<std::int16_t>(textHeight());
  listIndex_ = -1;
  TranslateColors();
}

// Reading and writing share this one list, so each key is read and written with the same field and
// default. Enabled lives on the control rather than in `stored_`, so it travels through the
// caller's local variable.
template <class Visit> void AeroListBox::eachStoredKey(bool& enabled, Visit&& visit) {
  const Stored d;
  Stored& s = stored_;
  visit(u"Appearance", s.Appearance, d.Appearance);
  visit(u"BorderStyle", s.BorderStyle, d.BorderStyle);
  visit(u"Enabled", enabled, kEnabledByDefault);
  visit(u"Font", s.Font, Ambient().font);
  visit(u"FontNormal", s.FontNormal, d.FontNormal);
  visit(u"FontSelected", s.FontSelected, d.FontSelected);
  visit(u"BackNormal", s.BackNormal, d.BackNormal);
  visit(u"BackSelected", s.BackSelected, d.BackSelected);
  visit(u"Alignment", s.Alignment, d.Alignment);
  visit(u"Focus", s.Focus, d.Focus);
  visit(u"HoverSelection", s.HoverSelection, d.HoverSelection);
  visit(u"ItemHeight", s.ItemHeight, d.ItemHeight);
  visit(u"ItemHeightAuto", s.ItemHeightAuto, d.ItemHeightAuto);
  visit(u"ItemOffset", s.ItemOffset, d.ItemOffset);
  visit(u"ItemTextLeft", s.ItemTextLeft, d.ItemTextLeft);
  visit(u"OrderType", s.OrderType, d.OrderType);
  visit(u"SelectMode", s.SelectMode, d.SelectMode);
  visit(u"MousePointer", s.MousePointer, d.MousePointer);
  visit(u"MouseIcon", s.MouseIcon, d.MouseIcon);
}

void AeroListBox::UserControl_ReadProperties(forms::PropertyBag& bag) {
  bool enabled = kEnabledByDefault;
  // Fields are filled first; everything derived from them (font, row height, colours, layout,
  // hook) follows below in that order.
  eachStoredKey(enabled, StoreReader(bag));
  Control::Enabled(enabled);
  windowAppearance(stored_.Appearance);
  applyMousePointer(stored_.MousePointer, stored_.MouseIcon);
  rebuildFont();
  // A row is never lower than the font's text.
  stored_.ItemHeight = static_cast<std::int16_t>(std::clamp<std::int32_t>(
      std::max<std::int32_t>(stored_.ItemHeight, textHeight()), 0, INT16_MAX));
  // Drops any current item, because the items are not part of the stored values.
  listIndex_ = -1;
  TranslateColors();
  if (running())
    loadBar();
  Resize();
  // The hook is installed only in run mode, once, and only with a window. It watches wheel and
  // timer messages after the window has processed them, which is why zSubclass_Proc ignores the
  // before-phase.
  if (!running() || hook_ || !hWnd())
    return;
  hook_ = hook::hookWindowOf(*this, hWnd());
  if (!hook_)
    return;
  hook_->AddWatchedMessage(hWnd(), std::int32_t(win::WM_MOUSEWHEEL), hook::MessageWhen::After);
  hook_->AddWatchedMessage(hWnd(), std::int32_t(win::WM_TIMER), hook::MessageWhen::After);
}

void AeroListBox::UserControl_WriteProperties(forms::PropertyBag& bag) {
  bool enabled = Enabled();
  eachStoredKey(enabled, StoreWriter(bag));
}

// ---- measures ----

int AeroListBox::surfaceWidth() const {
  // A list box without a window measures 0 wide and 0 high, which Resize and the paint paths treat
  // as nothing to draw.
  return hWnd() ? win::GetClientRect(hWnd()).width() : 0;
}

int AeroListBox::surfaceHeight() const {
  return hWnd() ? win::GetClientRect(hWnd()).height() : 0;
}

void AeroListBox::rebuildFont() {
  drawFont_.reset(win::createDesignFont(stored_.Font.Name, stored_.Font.Size, stored_.Font.Bold,
                                        stored_.Font.Italic, stored_.Font.Underline,
                                        stored_.Font.Strikethrough));
}

// Selects the draw font into a memory DC made compatible with the screen, measures, then restores
// the DC's previous object. With no DC, no font or a failed measure it returns 0, which Resize
// raises to a row height of 1.
int AeroListBox::textHeight() const {
  win::WindowDC screen(0);
  win::UniqueDC dc(win::CreateCompatibleDC(screen.get()));
  if (!dc || !drawFont_)
    return 0;
  const win::HGDIOBJ previous = win::SelectObject(dc.get(), drawFont_.get());
  win::SIZE size{};
  const bool ok = win::GetTextExtentPoint32W(dc.get(), u"", &size);
  win::SelectObject(dc.get(), previous);
  return ok ? size.cy : 0;
}

int AeroListBox::barWidthPixels() const {
  // Before the bar has a window its width comes from the design width in twips.
  return Bar.hWnd() ? win::GetClientRect(Bar.hWnd()).width() : forms::twipsToPixels(kBarWidthTwips);
}

bool AeroListBox::barShown() const {
  return Bar.hWnd() && Bar.Visible();
}

// ---- layout ----

void AeroListBox::Resize() {
  if (!hWnd())
    return;
  const int th = textHeight();
  // With ItemHeightAuto the stored height is ignored; otherwise it still never falls below the
  // text height.
  rowHeight_ = stored_.ItemHeightAuto ? th : std::max<int>(stored_.ItemHeight, th);
  rowHeight_ = std::max(rowHeight_, 1); // a font that measures nothing still gives rows
  const int H = surfaceHeight();
  // Borders that fit the surface: a huge stored value would snap the height to it.
  bs_ = std::abs(borderInset(stored_.BorderStyle, std::max(1, std::min(surfaceWidth(), H) / 4)));
  // Rows counted over the whole surface leave the borders' room to the snap below, which only
  // settles while the borders are narrower than a row; with wider borders the rows are counted
  // inside them, so that the snapped height always holds the same rows again.
  visibleRows_ = 4 * bs_ < rowHeight_ ? H / rowHeight_ : std::max(0, H - 4 * bs_) / rowHeight_;
  // The outer height snaps to whole rows; the new size runs this again, which finds it fitting.
  const int wanted = visibleRows_ * rowHeight_ + 4 * bs_;
  // Example: H = 103, rowHeight 16, bs 1 gives 4 < 16, so 6 rows and wanted = 100. The height is
  // set to 100 pixels plus the twips outside the client area, and the Resize this triggers finds H
  // = 100 and lays out. A wanted of 0 (no rows fit) leaves the height alone.
  if (wanted != H && wanted > 0) {
    const int excess = Height() - H * forms::kTwipsPerPixel;
    Height(wanted * forms::kTwipsPerPixel + excess);
    return;
  }
  // While set, Paint skips redrawing rows, so nothing is drawn from rectangles that are still
  // being rebuilt.
  resizing_ = true;
  if (Bar.hWnd()) {
    const int w = barWidthPixels();
    // The bar sits inside the right border: one `bs_` in from the right and top, and 2·bs_ shorter
    // than the surface. UpdateScrollBar below decides whether it is shown again.
    Bar.Move(forms::pixelsToTwips(surfaceWidth() - w - bs_), forms::pixelsToTwips(bs_),
             forms::pixelsToTwips(w), forms::pixelsToTwips(std::max(0, H - 2 * bs_)));
    Bar.Visible(false);
  }
  // The vectors are sized to the row count before CalcItemRects writes into them by index.
  rowRects_.assign(std::size_t(visibleRows_), win::RECT{});
  textRects_.assign(std::size_t(visibleRows_), win::RECT{});
  CalcItemRects();
  UpdateScrollBar();
  // The region is one pixel larger than the client area, so the last column and row stay inside
  // the rounded shape.
  win::SetWindowRgn(hWnd(), win::CreateRoundRectRgn(0, 0, surfaceWidth() + 1, H + 1, 2, 2), true);
  resizing_ = false;
  clearSurface();
  Paint();
}

void AeroListBox::UserControl_Resize() {
  Resize();
}

void AeroListBox::CalcItemRects() {
  // Row i spans `m + i·h` to `m + (i+1)·h`. With bs 1 and h 16, row 2 runs from y 36 to 52. The
  // text rectangle is inset by ItemOffset on the top, bottom and right, and also by ItemTextLeft
  // on the left.
  const int m = 2 * bs_, h = rowHeight_, W = surfaceWidth();
  for (int i = 0; i < visibleRows_; ++i) {
    rowRects_[std::size_t(i)] = {m, m + i * h, W, m + (i + 1) * h};
    textRects_[std::size_t(i)] = {stored_.ItemOffset + stored_.ItemTextLeft + m,
                                  m + i * h + stored_.ItemOffset, W - stored_.ItemOffset,
                                  m + (i + 1) * h - stored_.ItemOffset};
  }
}

void AeroListBox::SetItemRectsRight(int w) {
  const int m = 2 * bs_, W = surfaceWidth();
  for (int i = 0; i < visibleRows_; ++i) {
    // Only the right edges change, so the bar's width is taken off full-width rows. Calling this
    // twice with different widths is safe because it recomputes from the surface width.
    rowRects_[std::size_t(i)].right = W - w - m;
    textRects_[std::size_t(i)].right = W - stored_.ItemOffset - w - m;
  }
}

void AeroListBox::fitRowsToBar() {
  // Rebuilds full-width rows first, then narrows them only while the bar is shown.
  CalcItemRects();
  SetItemRectsRight(barShown() ? barWidthPixels() : 0);
}

void AeroListBox::UpdateScrollBar() {
  if (!Bar.hWnd())
    return;
  // The bar appears once the items outnumber the rows. The first time, the rows narrow and
  // everything is painted again.
  if (ListCount() > visibleRows_) {
    if (!Bar.Visible()) {
      Bar.Visible(true);
      Bar.Refresh();
      Bar.LargeChange(1);
      SetItemRectsRight(barWidthPixels());
      Paint();
    }
  } else {
    Bar.Visible(false);
    SetItemRectsRight(0);
  }
  // Max is the highest top row. For example, 20 items and 6 rows give 14, so rows 14..19 end the
  // list.
  Bar.Max(ListCount() - visibleRows_);
  // A lower Max moves the bar's Value without an event; the rows follow it at the next paint.
  cachedTop_ = Bar.Value();
}

// ---- drawing ----

win::COLORREF AeroListBox::TranslateColor(std::uint32_t color) {
  // Colours carrying the system flag map to the system colour whose index is the remaining bits;
  // any other value is used as it is.
  if (win::isSystemColorValue(color))
    return win::GetSysColor(int(color & ~win::kSystemColorFlag));
  return color;
}

void AeroListBox::TranslateColors() {
  backNormalRgb_ = TranslateColor(stored_.BackNormal);
  backSelectedRgb_ = TranslateColor(stored_.BackSelected);
  fontNormalRgb_ = TranslateColor(stored_.FontNormal);
  fontSelectedRgb_ = TranslateColor(stored_.FontSelected);
}

win::COLORREF AeroListBox::focusFrameColor() const {
  return static_cast<win::COLORREF>(BlendColor(std::int32_t(backSelectedRgb_), kFocusFrameBlend));
}

void AeroListBox::FillSolidRect(win::HDC dc, const win::RECT& rect, win::COLORREF color) {
  win::UniqueGdiObject brush(win::CreateSolidBrush(color));
  win::FillRect(dc, rect, brush.get());
}

void AeroListBox::clearSurface() {
  if (!hWnd())
    return;
  SurfaceDC dc(hWnd());
  if (dc)
    FillSolidRect(dc.get(), win::RECT{0, 0, surfaceWidth(), surfaceHeight()}, backNormalRgb_);
}

bool AeroListBox::rowVisible(std::int32_t index) const {
  const std::int32_t top = Bar.Value();
  // An index is visible only when it lies in [top, top + visibleRows_ - 1] and is an existing
  // item, so -1 and past-the-end indexes draw nothing.
  return index >= 0 && index >= top && index <= top + visibleRows_ - 1 && index < ListCount();
}

void AeroListBox::drawItemOn(win::HDC dc, std::int32_t index) {
  if (!rowVisible(index))
    return;
  // The row slot is the item's distance from the top row.
  const std::size_t r = std::size_t(index - Bar.Value());
  const list_box::ListItem& item = store_.at(index);
  FillSolidRect(dc, rectOfRows(rowRects_, r), item.selected ? backSelectedRgb_ : backNormalRgb_);
  win::SetTextColor(dc, item.selected ? fontSelectedRgb_ : fontNormalRgb_);
  win::SetBkMode(dc, win::TRANSPARENT);
  // The previous font is restored only when one was selected, so a list without a font draws with
  // the DC's own font.
  const win::HGDIOBJ previous = drawFont_ ? win::SelectObject(dc, drawFont_.get()) : 0;
  win::RECT text = rectOfRows(textRects_, r);
  // The text starts right of the icon by the width drawIconOn returns.
  text.left +=
      drawIconOn(dc, rectOfRows(rowRects_, r), item.selected ? item.IconSelected : item.Icon);
  // Plain text: an "&" in a message is a character like any other.
  win::DrawTextA(dc, win::toAnsi(item.Text), text,
                 win::DT_SINGLELINE | win::DT_VCENTER | win::DT_NOPREFIX);
  if (previous)
    win::SelectObject(dc, previous);
}

int AeroListBox::drawIconOn(win::HDC dc, const win::RECT& row, std::int16_t icon) {
  if (!imageList_)
    return 0;
  // Placed in pixels, drawn in the units of the list's holder; the list numbers its pictures
  // from 1, so icons 0 and -1 draw nothing. A picture that cannot be drawn is left out.
  const float unit = imageScaleMode_ == forms::vbTwips ? float(forms::kTwipsPerPixel) : 1.0f;
  // x is measured from the left border. y centres the picture in the row: rowHeight 20 and image
  // height 16 put it 2 pixels below the row top.
  const float x = float(stored_.ItemOffset + 2 + 2 * bs_);
  const float y = float(row.top) + float(rowHeight_ - imageList_->ImageHeight()) * 0.5f;
  try {
    imageList_->ListImages(icon).Draw(dc, x * unit, y * unit, forms::imlTransparent);
  } catch (...) {
  }
  // The shift is returned even when the picture was not drawn, so every row's text lines up.
  return imageList_->ImageWidth() + 2 + 2 * bs_;
}

void AeroListBox::drawFocusFrameOn(win::HDC dc, std::int32_t index) {
  if (!stored_.Focus || !rowVisible(index))
    return;
  const win::RECT r = rectOfRows(rowRects_, std::size_t(index - Bar.Value()));
  win::UniqueGdiObject pen(win::CreatePen(win::PS_SOLID, 1, focusFrameColor()));
  const win::HGDIOBJ oldPen = win::SelectObject(dc, pen.get());
  // A null brush leaves the row's fill showing inside the rounded outline.
  const win::HGDIOBJ oldBrush = win::SelectObject(dc, win::GetStockObject(win::NULL_BRUSH));
  win::RoundRect(dc, r.left, r.top, r.right, r.bottom, 2, 2);
  win::SelectObject(dc, oldBrush);
  win::SelectObject(dc, oldPen);
}

void AeroListBox::drawBorderOn(win::HDC dc) {
  // BorderStyle 0 draws no frame; any other value draws the same one-pixel frame.
  if (stored_.BorderStyle == 0)
    return;
  // The outline of (0, 0)-(W - 1, H - 1), both corners included.
  win::UniqueGdiObject brush(win::CreateSolidBrush(kBorderColor));
  win::FrameRect(dc, win::RECT{0, 0, surfaceWidth(), surfaceHeight()}, brush.get());
}

void AeroListBox::DrawItem(std::int32_t index) {
  if (!hWnd() || !rowVisible(index))
    return;
  SurfaceDC dc(hWnd());
  if (dc)
    drawItemOn(dc.get(), index);
}

void AeroListBox::DrawFocusFrame(std::int32_t index) {
  if (!hWnd() || !stored_.Focus || !rowVisible(index))
    return;
  SurfaceDC dc(hWnd());
  if (dc)
    drawFocusFrameOn(dc.get(), index);
}

void AeroListBox::RedrawVisibleItems() {
  // Nothing is drawn for an empty or hidden list. The row loop may run past the last item, and
  // drawItemOn skips those rows.
  if (!hWnd() || store_.empty() || !Visible())
    return;
  SurfaceDC dc(hWnd());
  if (!dc)
    return;
  const std::int32_t top = Bar.Value();
  for (std::int32_t i = top; i <= top + visibleRows_ - 1; ++i)
    drawItemOn(dc.get(), i);
  // The frame and border are drawn after the rows so that the row fills cannot cover them.
  drawFocusFrameOn(dc.get(), listIndex_);
  drawBorderOn(dc.get());
}

void AeroListBox::Paint() {
  if (!hWnd())
    return;
  // At design time no items are drawn. The surface shows the control's display name at the first
  // text position, placed by Alignment (1 centred, 2 right, anything else left).
  if (!running()) {
    SurfaceDC dc(hWnd());
    if (!dc)
      return;
    FillSolidRect(dc.get(), win::RECT{0, 0, surfaceWidth(), surfaceHeight()}, backNormalRgb_);
    const std::u16string name = Ambient().DisplayName;
    win::SetTextColor(dc.get(), fontNormalRgb_);
    win::SetBkMode(dc.get(), win::TRANSPARENT);
    const win::HGDIOBJ previous = drawFont_ ? win::SelectObject(dc.get(), drawFont_.get()) : 0;
    win::SIZE size{};
    win::GetTextExtentPoint32W(dc.get(), name, &size);
    const int W = surfaceWidth();
    const int x = stored_.Alignment == 1   ? (W - 4 * bs_ - size.cx) / 2
                  : stored_.Alignment == 2 ? W - 4 * bs_ - size.cx - stored_.ItemOffset
                                           : 2 * bs_ + stored_.ItemTextLeft + stored_.ItemOffset;
    win::TextOutW(dc.get(), x, 2 * bs_ + stored_.ItemOffset, name);
    if (previous)
      win::SelectObject(dc.get(), previous);
    drawBorderOn(dc.get());
    return;
  }
  // In run mode the rows are drawn here only outside Resize; the border is always drawn again.
  if (!resizing_)
    RedrawVisibleItems();
  SurfaceDC dc(hWnd());
  if (dc)
    drawBorderOn(dc.get());
}

void AeroListBox::recolour() {
  TranslateColors();
  Paint();
}

void AeroListBox::relayout() {
  Resize();
  Paint();
}

void AeroListBox::redrawItem(std::int32_t index) {
  DrawItem(index);
  // The frame goes back on the current row, which may be the row just drawn over.
  DrawFocusFrame(listIndex_);
}

void AeroListBox::UserControl_Paint() {
  // The list keeps no picture of its own between paints: the platform starts a paint request
  // from the background, so nothing outside the rows survives it, such as the strip beside the
  // bar that rows drawn before the bar came had written. What this draws is shown by the paint
  // under way: the layer drops the requests for another paint made while a window paints itself.
  if (!resizing_)
    clearSurface();
  Paint();
}

// ---- items ----

void AeroListBox::SetImageList(std::shared_ptr<const forms::ImageList> ImageListControl) {
  imageList_ = std::move(ImageListControl);
  // The scale mode is taken when the list is set, and drawIconOn uses it to convert pixel
  // positions.
  if (imageList_)
    imageScaleMode_ = imageList_->Parent().ScaleMode;
  Paint();
}

void AeroListBox::AddItem(const std::u16string& Text, std::int16_t Icon,
                          std::int16_t IconSelected) {
  // An IconSelected of -1 means the item shows the same icon when selected.
  store_.add(Text, Icon, IconSelected == -1 ? Icon : IconSelected);
  UpdateScrollBar();
  // While every item fits, the new row is drawn alone. Otherwise it is not drawn here, apart from
  // the full paint UpdateScrollBar makes when the bar first appears.
  if (ListCount() <= visibleRows_)
    DrawItem(ListCount() - 1);
}

void AeroListBox::InsertItem(std::int32_t Index, const std::u16string& Text, std::int16_t Icon,
                             std::int16_t IconSelected) {
  store_.insert(Index, Text, Icon, IconSelected);
  UpdateScrollBar();
  // The index shift below must not scroll the view, so the next ListIndex skips its
  // scroll-into-view once.
  scrollIntoView_ = false;
  // Inserting at or before the current item moves the current item down by one, so it keeps
  // pointing at the same item.
  if (listIndex_ >= Index && listIndex_ >= 0)
    ListIndex(listIndex_ + 1);
  Paint();
}

void AeroListBox::ModifyItem(std::int32_t Index, std::optional<std::u16string> Text,
                             std::int16_t Icon, std::int16_t IconSelected) {
  list_box::ListItem& item = store_.at(Index);
  if (Text)
    item.Text = std::move(*Text);
  if (Icon >= 0)
    item.Icon = Icon;
  if (IconSelected >= 0)
    item.IconSelected = IconSelected;
  redrawItem(Index);
}

void AeroListBox::RemoveItem(std::int32_t Index) {
  store_.remove(Index);
  UpdateScrollBar();
  scrollIntoView_ = false;
  // Removing a row above the current item moves the index up by one; removing the current item
  // leaves no current item.
  if (Index < listIndex_)
    ListIndex(listIndex_ - 1);
  else if (Index == listIndex_)
    ListIndex(-1);
  // With fewer items than rows, the row that was last before the removal would otherwise keep its
  // old pixels.
  if (ListCount() < visibleRows_)
    clearSurface();
  Paint();
}

std::int16_t AeroListBox::FindFirst(const std::u16string& FindString, std::int32_t StartIndex,
                                    bool StartWith) const {
  return store_.findFirst(FindString, StartIndex, StartWith);
}

void AeroListBox::Clear() {
  if (Bar.hWnd()) {
    // The bar is hidden and emptied before its value is read back, so `cachedTop_` holds the value
    // that the lower Max left behind.
    Bar.Visible(false);
    Bar.Max(0);
  }
  cachedTop_ = Bar.Value();
  clearSurface();
  store_.clear();
  previousIndex_ = -1;
  listIndex_ = -1;
  // With the bar hidden, the rows widen to the full width again.
  fitRowsToBar();
  Paint();
}

void AeroListBox::Order() {
  if (ListCount() < 2)
    return;
  // After reordering, the current item, the top row and every selection are reset, because the old
  // indexes no longer name the same items.
  store_.order(stored_.OrderType == 1);
  ListIndex(-1);
  Bar.Value(0);
  store_.clearSelection();
  Paint();
}

std::u16string AeroListBox::List(int index) const {
  return index >= 0 && index < ListCount() ? store_.at(index).Text : std::u16string();
}

// ---- properties ----

void AeroListBox::Alignment(std::int32_t value) {
  stored_.Alignment = value;
  Paint();
}

void AeroListBox::Appearance(std::int32_t value) {
  stored_.Appearance = value;
  windowAppearance(value);
}

void AeroListBox::MouseIcon(const forms::Picture& value) {
  stored_.MouseIcon = value;
  applyMousePointer(stored_.MousePointer, stored_.MouseIcon);
}

void AeroListBox::MousePointer(std::int32_t value) {
  stored_.MousePointer = value;
  applyMousePointer(stored_.MousePointer, stored_.MouseIcon);
}

void AeroListBox::BackNormal(std::uint32_t value) {
  stored_.BackNormal = value;
  recolour();
}

void AeroListBox::BackSelected(std::uint32_t value) {
  stored_.BackSelected = value;
  recolour();
}

void AeroListBox::BorderStyle(std::int32_t value) {
  stored_.BorderStyle = value;
  relayout();
}

void AeroListBox::Enabled(bool value) {
  Control::Enabled(value);
  if (Bar.hWnd())
    Bar.Enabled(value);
}

void AeroListBox::Focus(bool value) {
  stored_.Focus = value;
  if (value)
    DrawFocusFrame(listIndex_);
  else
    DrawItem(listIndex_);
}

void AeroListBox::Font(const forms::Font& value) {
  stored_.Font = value;
  // The font change takes the same path as a change notification: a new GDI font and a new layout.
  m_Font_FontChanged(u"");
  Paint();
}

void AeroListBox::m_Font_FontChanged(const std::u16string&) {
  rebuildFont();
  Resize();
}

void AeroListBox::FontNormal(std::uint32_t value) {
  stored_.FontNormal = value;
  recolour();
}

void AeroListBox::FontSelected(std::uint32_t value) {
  stored_.FontSelected = value;
  recolour();
}

void AeroListBox::HoverSelection(bool value) {
  stored_.HoverSelection = value;
  redrawItem(listIndex_);
}

void AeroListBox::ItemHeight(std::int16_t value) {
  stored_.ItemHeight = value;
  relayout();
}

void AeroListBox::ItemHeightAuto(bool value) {
  stored_.ItemHeightAuto = value;
  relayout();
}

void AeroListBox::ItemOffset(std::int16_t value) {
  // A value larger than the current row height is ignored, but the rows are still laid out and
  // painted again.
  if (value <= rowHeight_)
    stored_.ItemOffset = value;
  fitRowsToBar();
  Paint();
}

void AeroListBox::ItemTextLeft(std::int16_t value) {
  stored_.ItemTextLeft = value;
  fitRowsToBar();
  Paint();
}

void AeroListBox::ListIndex(std::int32_t value) {
  // Values outside -1 .. ListCount() - 1 are passed to raiseInvalidValue.
  if (value > ListCount() - 1 || value < -1)
    list_box::raiseInvalidValue();
  if (value >= 0 && !store_.empty()) {
    listIndex_ = static_cast<std::int16_t>(value);
  } else {
    listIndex_ = -1;
    selectY_ = -1;
  }
  // In single selection the selected flag moves from the previous item to the new one. In multiple
  // selection the callers set the flags themselves.
  if (stored_.SelectMode == 0) {
    if (previousIndex_ >= 0 && previousIndex_ < ListCount())
      store_.at(previousIndex_).selected = false;
    if (listIndex_ >= 0)
      store_.at(listIndex_).selected = true;
  }
  // The previous row is drawn first, which removes its focus frame; then the new row is drawn and
  // framed.
  DrawItem(previousIndex_);
  previousIndex_ = listIndex_;
  DrawItem(listIndex_);
  DrawFocusFrame(listIndex_);
  // Scrolls by the least amount: an item above the top becomes the top row, and one below the last
  // visible row becomes the last row. With 6 rows, top 2 and index 10, the top becomes 5. A
  // skipped scroll resets the flag, so it only lasts for one call.
  if (scrollIntoView_) {
    const std::int32_t top = Bar.Value();
    if (listIndex_ >= 0 && listIndex_ < top)
      Bar.Value(listIndex_);
    else if (listIndex_ > top + visibleRows_ - 1)
      Bar.Value(listIndex_ - visibleRows_ + 1);
  } else {
    scrollIntoView_ = true;
  }
  forms::raiseEvent(ListIndexChange);
}

void AeroListBox::SelectMode(std::int32_t value) {
  stored_.SelectMode = value;
  // Switching to single selection in run mode keeps only the current item selected.
  if (running() && value == 0 && listIndex_ >= 0) {
    store_.clearSelection();
    store_.at(listIndex_).selected = true;
    DrawItem(listIndex_);
    DrawFocusFrame(listIndex_);
  }
  UpdateScrollBar();
  Paint();
}

void AeroListBox::TopIndex(std::int32_t value) {
  // The top row may range from 0 to ListCount() - visibleRows_, the same range as the bar's Max.
  if (value < 0 || value > ListCount() - visibleRows_)
    list_box::raiseInvalidValue();
  Bar.Value(value);
  forms::raiseEvent(TopIndexChange);
}

void AeroListBox::ItemText(std::int32_t Index, const std::u16string& value) {
  store_.at(Index).Text = value;
  redrawItem(Index);
}

void AeroListBox::ItemIcon(std::int32_t Index, std::int16_t value) {
  store_.at(Index).Icon = value;
  redrawItem(Index);
}

void AeroListBox::ItemIconSelected(std::int32_t Index, std::int16_t value) {
  store_.at(Index).IconSelected = value;
  redrawItem(Index);
}

void AeroListBox::ItemSelected(std::int32_t Index, bool value) {
  list_box::ListItem& item = store_.at(Index);
  // In single selection an item can only be selected by making it the current item; a false value
  // is ignored.
  if (stored_.SelectMode == 0) {
    if (value)
      ListIndex(Index);
    return;
  }
  item.selected = value;
  DrawItem(Index);
  if (Index == listIndex_)
    DrawFocusFrame(Index);
}

// ---- keyboard ----

void AeroListBox::keyDown(std::int16_t& keyCode, std::int16_t& shift) {
  // Navigation keys act only when there is a current item. KeyDown is still raised for every key.
  if (ListCount() > 0 && listIndex_ != -1) {
    const std::int32_t rows = visibleRows_, index = listIndex_, last = ListCount() - 1;
    switch (keyCode) {
    case win::VK_RETURN:
      if (index > 0)
        ListIndex(index);
      forms::raiseEvent(Click);
      break;
    case win::VK_SPACE:
      // In multiple selection Space toggles the current item's selection and redraws its row and
      // frame.
      if (stored_.SelectMode == 1) {
        store_.at(index).selected = !store_.at(index).selected;
        DrawItem(index);
        DrawFocusFrame(index);
      }
      forms::raiseEvent(Click);
      break;
    case win::VK_PRIOR:
      // Page keys move by one row less than a page. With 6 rows, PageUp from 12 goes to 7, and an
      // index of 6 or less goes to 0.
      ListIndex(index > rows ? index - (rows - 1) : 0);
      break;
    case win::VK_NEXT:
      // With 20 items and 6 rows, PageDown from 10 goes to 15; from 13 or later it goes to the
      // last item, 19.
      ListIndex(index < ListCount() - rows - 1 ? index + (rows - 1) : last);
      break;
    case win::VK_END:
      ListIndex(last);
      break;
    case win::VK_HOME:
      ListIndex(0);
      break;
    case win::VK_UP:
      if (index > 0)
        ListIndex(index - 1);
      break;
    case win::VK_DOWN:
      if (index < last)
        ListIndex(index + 1);
      break;
    default:
      break;
    }
  }
  forms::raiseEvent(KeyDown, keyCode, shift);
}

void AeroListBox::SimulateKeyPress(std::int16_t KeyCode, std::int16_t Shift) {
  keyDown(KeyCode, Shift);
}

void AeroListBox::UserControl_KeyDown(int& KeyCode, int Shift) {
  // Copies the key code back so that a KeyDown handler can change or cancel it for the caller;
  // Shift is not copied back.
  std::int16_t code = static_cast<std::int16_t>(KeyCode), shift = static_cast<std::int16_t>(Shift);
  keyDown(code, shift);
  KeyCode = code;
}

void AeroListBox::UserControl_KeyPress(int& KeyAscii) {
  raiseKeyPress(KeyPress, KeyAscii);
}

void AeroListBox::UserControl_KeyUp(int& KeyCode, int Shift) {
  raiseKey(KeyUp, KeyCode, Shift);
}

// ---- mouse ----

void AeroListBox::UserControl_MouseDown(int Button, int Shift, float X, float Y) {
  // A Button of 2 leaves the selection alone; any other button picks the row under the cursor.
  if (Button != 2) {
    const std::int32_t index =
        static_cast<std::int32_t>(std::floor(Y / float(rowHeight_))) + Bar.Value();
    if (index >= 0 && index < ListCount()) {
      list_box::ListItem& item = store_.at(index);
      // In multiple selection the click toggles the item, and `dragState_` keeps the new state so
      // that a drag applies it to every row crossed.
      if (stored_.SelectMode == 1) {
        item.selected = !item.selected;
        dragState_ = item.selected;
      } else {
        item.selected = true;
      }
      // The y of this selection lets MouseMove tell when the cursor has reached another row.
      selectY_ = Y;
      ListIndex(index);
    }
    buttonDown_ = true;
  }
  raiseMouse(MouseDown, Button, Shift, X, Y);
}

void AeroListBox::UserControl_MouseMove(int Button, int Shift, float X, float Y) {
  // The last y is kept in whole pixels for the held scroll, which checks it on every tick.
  moveY_ = static_cast<int>(std::nearbyint(Y));
  const int H = surfaceHeight();
  // Dragging above or below the surface with the button down starts a timed scroll toward that
  // edge.
  if (moveY_ < 0 && buttonDown_) {
    startHeldScroll(HeldButtonScroll::Edge::Above, moveY_);
  } else if (moveY_ > H && buttonDown_) {
    startHeldScroll(HeldButtonScroll::Edge::Below, moveY_);
  } else if (moveY_ >= 0 && moveY_ <= H) {
    // Inside the surface a row is selected by dragging with the left button, or by hovering when
    // HoverSelection is on. It only happens when the cursor's row differs from the row of the last
    // selection.
    if (Button == 1 || stored_.HoverSelection) {
      const int row = moveY_ / rowHeight_;
      const int lastRow = static_cast<int>(std::nearbyint(selectY_)) / rowHeight_;
      if (row != lastRow) {
        const std::int32_t index = Bar.Value() + row;
        if (index >= 0 && index < ListCount()) {
          store_.at(index).selected = dragState_;
          ListIndex(index);
          selectY_ = Y;
        }
      }
    }
  }
  raiseMouse(MouseMove, Button, Shift, X, Y);
}

void AeroListBox::UserControl_MouseUp(int Button, int Shift, float X, float Y) {
  buttonDown_ = false;
  stopHeldScroll();
  // Resetting to true makes later drags and hovers select rows rather than clear them.
  dragState_ = true;
  raiseMouse(MouseUp, Button, Shift, X, Y);
}

void AeroListBox::UserControl_Click() {
  // Click and DblClick are raised only while there is a current item.
  if (listIndex_ >= 0)
    forms::raiseEvent(Click);
}

void AeroListBox::UserControl_DblClick() {
  if (listIndex_ >= 0)
    forms::raiseEvent(DblClick);
}

// ---- held-button scrolling ----

void AeroListBox::useClock(std::function<std::uint32_t()> clock) {
  clock_ = std::move(clock);
}

std::uint32_t AeroListBox::heldScrollClock() const {
  // Without an injected clock, the held scroll uses the system tick count in milliseconds.
  return clock_ ? clock_() : win::GetTickCount();
}

void AeroListBox::startHeldScroll(HeldButtonScroll::Edge edge, int y) {
  held_.start(edge, y, surfaceHeight(), heldScrollClock());
  // The first step is taken at once, and it also arms the timer for the next one.
  heldScrollStep();
}

// The timer fires when the next step falls due, so the step comes when its delay has passed.
void AeroListBox::armHeldScroll() {
  if (held_.edge() != HeldButtonScroll::Edge::None && hWnd())
    win::SetTimer(hWnd(), kHeldScrollTimer, held_.untilDue(heldScrollClock()));
}

void AeroListBox::stopHeldScroll() {
  if (held_.edge() == HeldButtonScroll::Edge::None)
    return;
  // The timer is killed only when a scroll was running, so extra calls from MouseUp or end() do
  // nothing.
  held_.stop();
  if (hWnd())
    win::KillTimer(hWnd(), kHeldScrollTimer);
}

// One tick: ends the scroll once the button is up or the cursor came back, else steps when due
// and waits for the next step.
void AeroListBox::heldScrollStep() {
  // The scroll ends when the button is up or when the held scroll no longer holds the last cursor
  // y against the surface height.
  if (!buttonDown_ || !held_.holds(moveY_, surfaceHeight())) {
    stopHeldScroll();
    return;
  }
  if (!held_.due(heldScrollClock())) {
    armHeldScroll();
    return;
  }
  // Each due step moves the current item one row toward the edge and stops at the first or last
  // item. In multiple selection the new row takes the drag's state, and ListIndex scrolls it into
  // view.
  if (held_.edge() == HeldButtonScroll::Edge::Above) {
    if (listIndex_ > 0) {
      if (stored_.SelectMode == 1)
        store_.at(listIndex_ - 1).selected = dragState_;
      ListIndex(listIndex_ - 1);
    }
  } else if (listIndex_ < ListCount() - 1) {
    if (stored_.SelectMode == 1)
      store_.at(listIndex_ + 1).selected = dragState_;
    ListIndex(listIndex_ + 1);
  }
  armHeldScroll(); // unless the step's events ended the scroll
}

// ---- focus, bar, wheel ----

void AeroListBox::UserControl_GotFocus() {
  // The frame appears only when Focus is on, because DrawFocusFrame checks it.
  hasFocus_ = true;
  DrawFocusFrame(listIndex_);
}

void AeroListBox::UserControl_LostFocus() {
  hasFocus_ = false;
  DrawItem(listIndex_);
}

void AeroListBox::Bar_Change() {
  // Skips changes that were already recorded, including those set in UpdateScrollBar and Clear. A
  // real move forgets the last mouse selection, draws the rows again and reports the scroll.
  if (Bar.Value() == cachedTop_)
    return;
  cachedTop_ = Bar.Value();
  selectY_ = -1;
  RedrawVisibleItems();
  forms::raiseEvent(Scroll);
  forms::raiseEvent(TopIndexChange);
}

void AeroListBox::Bar_Scroll() {
  Bar_Change();
  forms::raiseEvent(Scroll);
}

void AeroListBox::zSubclass_Proc(bool bBefore, bool&, std::int32_t&, win::HWND& hwnd,
                                 win::UINT& uMsg, win::WPARAM& wParam, win::LPARAM&) {
  if (bBefore || hwnd != hWnd())
    return;
  // The held-scroll timer is recognised by its id on the list box's own window.
  if (uMsg == win::WM_TIMER && wParam == kHeldScrollTimer) {
    heldScrollStep();
    return;
  }
  // The wheel scrolls one row only while the bar is shown, and stays within 0..Max. Only these two
  // exact wParam values act; any other value, such as several notches or a held key, does nothing.
  if (uMsg != win::WM_MOUSEWHEEL || !barShown())
    return;
  if (wParam == kWheelAway && Bar.Value() > 0)
    Bar.Value(Bar.Value() - 1);
  else if (wParam == kWheelToward && Bar.Value() < Bar.Max())
    Bar.Value(Bar.Value() + 1);
}

// ---- end ----

void AeroListBox::end() {
  // Called from both the destructor and Terminate. The items and image list are dropped and the
  // button is released first, so a tick still pending cannot step.
  store_.clear();
  imageList_.reset();
  buttonDown_ = false;
  // A failure while removing the timer, the hook or the bar is reported instead of leaving this
  // method, which also runs from the destructor.
  try {
    stopHeldScroll();
    if (hook_)
      hook_->UnsubclassAll();
    hook_.reset();
    forms::ConstituentHost::unload(Bar);
  } catch (...) {
    hook::reportCallbackError();
  }
}

void AeroListBox::UserControl_Terminate() {
  end();
}

} // namespace controls
