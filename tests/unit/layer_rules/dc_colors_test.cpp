// The text and back colours a DC keeps: each setter hands back the colour it replaces, keeps
// only the RGB bytes, and a handle that is not a DC answers CLR_INVALID.
#include "platform/gdi/draw.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_raii.h"
#include "platform/gdi/text.h"

#include <gtest/gtest.h>

using namespace win;

namespace {

struct ColorSlot {
  const char* name;
  COLORREF (*set)(HDC, COLORREF);
  COLORREF (*get)(HDC);
  COLORREF initial;
};

const ColorSlot kSlots[] = {
    {"text", &SetTextColor, &GetTextColor, RGB(0, 0, 0)},
    {"back", &SetBkColor, &GetBkColor, RGB(255, 255, 255)},
};

TEST(DcColors, SettersReturnTheOldColourAndKeepOnlyRgb) {
  for (const ColorSlot& slot : kSlots) {
    SCOPED_TRACE(slot.name);
    UniqueDC dc(CreateCompatibleDC(0));
    EXPECT_EQ(slot.get(dc.get()), slot.initial);
    EXPECT_EQ(slot.set(dc.get(), 0x80102030), slot.initial);
    EXPECT_EQ(slot.get(dc.get()), 0x102030u);
    EXPECT_EQ(slot.set(dc.get(), RGB(1, 2, 3)), 0x102030u);
    EXPECT_EQ(slot.get(dc.get()), RGB(1, 2, 3));
  }
}

TEST(DcColors, TheTwoColoursAreKeptApart) {
  UniqueDC dc(CreateCompatibleDC(0));
  SetTextColor(dc.get(), RGB(9, 8, 7));
  SetBkColor(dc.get(), RGB(1, 2, 3));
  EXPECT_EQ(GetTextColor(dc.get()), RGB(9, 8, 7));
  EXPECT_EQ(GetBkColor(dc.get()), RGB(1, 2, 3));
}

TEST(DcColors, AHandleThatIsNoDcAnswersInvalid) {
  for (const ColorSlot& slot : kSlots) {
    SCOPED_TRACE(slot.name);
    UniqueGdiObject brush(CreateSolidBrush(RGB(1, 2, 3)));
    for (HDC bad : {HDC(0), HDC(brush.get()), HDC(0x7FFF1234)}) {
      EXPECT_EQ(slot.set(bad, RGB(1, 2, 3)), CLR_INVALID);
      EXPECT_EQ(slot.get(bad), CLR_INVALID);
    }
  }
}

} // namespace
