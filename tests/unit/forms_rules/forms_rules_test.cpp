/*
 * Tests small rules from the forms layer. It covers turning a mouse message and its MK_ key bits
 * into Button and Shift values and an event, reading hexadecimal digit values, splitting &H and &O
 * literals into base and digits, and parsing design values into 32-bit integers. Each test loops
 * over a table and prints the failing row's index.
 */
#include <gtest/gtest.h>

#include "platform/forms/design.h"
#include "platform/forms/mouse_args.h"
#include "platform/forms/numeric.h"
#include "platform/text/ascii.h"

namespace {

using win::MK_CONTROL;
using win::MK_LBUTTON;
using win::MK_MBUTTON;
using win::MK_RBUTTON;
using win::MK_SHIFT;

// Button is 1 for left, 2 for right and 4 for middle; Shift is 1 for Shift, 2 for Ctrl and 4 for
// Alt. Alt is passed separately because MK_ key bits have no Alt flag.
TEST(MouseArgs, KeyStatesBecomeButtonAndShift) {
  struct Case {
    win::UINT message;
    win::WPARAM keyBits;
    bool alt;
    int button, shift;
  } cases[] = {
      // A press or release names its own button, whatever else is held.
      {win::WM_LBUTTONDOWN, MK_LBUTTON, false, 1, 0},
      {win::WM_RBUTTONDOWN, MK_RBUTTON | MK_LBUTTON, false, 2, 0},
      {win::WM_MBUTTONDOWN, MK_MBUTTON, false, 4, 0},
      {win::WM_LBUTTONUP, 0, false, 1, 0},
      {win::WM_RBUTTONUP, MK_LBUTTON, false, 2, 0},
      {win::WM_MBUTTONUP, 0, false, 4, 0},
      {win::WM_LBUTTONDBLCLK, MK_LBUTTON, false, 1, 0},
      // A move reports every button held, added together.
      {win::WM_MOUSEMOVE, 0, false, 0, 0},
      {win::WM_MOUSEMOVE, MK_LBUTTON, false, 1, 0},
      {win::WM_MOUSEMOVE, MK_LBUTTON | MK_RBUTTON, false, 3, 0},
      {win::WM_MOUSEMOVE, MK_LBUTTON | MK_RBUTTON | MK_MBUTTON, false, 7, 0},
      {win::WM_MOUSEMOVE, MK_MBUTTON, false, 4, 0},
      // Shift 1, Ctrl 2, Alt 4.
      {win::WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, false, 1, 1},
      {win::WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, false, 1, 2},
      {win::WM_LBUTTONDOWN, MK_LBUTTON, true, 1, 4},
      {win::WM_MOUSEMOVE, MK_SHIFT | MK_CONTROL, true, 0, 7},
      {win::WM_RBUTTONUP, MK_CONTROL, true, 2, 6},
      // Not a mouse message: no button, the modifiers still read.
      {win::WM_KEYDOWN, MK_SHIFT, false, 0, 1},
  };
  for (const auto& c : cases) {
    const forms::MouseArgs a = forms::mouseArgs(c.message, c.keyBits, c.alt);
    // &c - cases is the index of the failing row in the table.
    EXPECT_EQ(a.Button, c.button) << "case " << (&c - cases);
    EXPECT_EQ(a.Shift, c.shift) << "case " << (&c - cases);
  }
}

// In this table a double click maps to None, as a key press does; only the down, move and up
// messages raise events.
TEST(MouseArgs, MessagesRaiseTheirEvent) {
  using forms::MouseEvent;
  const std::pair<win::UINT, MouseEvent> cases[] = {
      {win::WM_LBUTTONDOWN, MouseEvent::Down}, {win::WM_RBUTTONDOWN, MouseEvent::Down},
      {win::WM_MBUTTONDOWN, MouseEvent::Down}, {win::WM_MOUSEMOVE, MouseEvent::Move},
      {win::WM_LBUTTONUP, MouseEvent::Up},     {win::WM_RBUTTONUP, MouseEvent::Up},
      {win::WM_MBUTTONUP, MouseEvent::Up},     {win::WM_LBUTTONDBLCLK, MouseEvent::None},
      {win::WM_KEYDOWN, MouseEvent::None},
  };
  for (const auto& [message, event] : cases)
    EXPECT_EQ(forms::mouseEventOf(message), event) << message;
}

// Only ASCII 0-9, a-f and A-F have values; every other character must give -1.
TEST(HexDigit, ValuesOfTheSixteenDigitsInEitherCaseAndNothingElse) {
  const std::u16string_view lower = u"0123456789abcdef", upper = u"0123456789ABCDEF";
  for (size_t i = 0; i < lower.size(); ++i) {
    EXPECT_EQ(win::hexDigitValue(lower[i]), int(i));
    EXPECT_EQ(win::hexDigitValue(upper[i]), int(i));
  }
  // Neighbours of the ranges, a blank, NUL, and digits of other scripts (Arabic-Indic, full-width).
  for (char16_t c : std::u16string_view(u"gG/:@`x \0\x0660\xFF10\xFF21", 12))
    EXPECT_EQ(win::hexDigitValue(c), -1) << int(c);
}

// &H or &O is accepted in either case and one trailing & type mark is dropped. The rest is
// returned as digits without checking them, so &H1&& keeps 1& and &H gives empty digits; any other
// start gives no value.
TEST(RadixNumber, PrefixDigitsAndTypeMark) {
  struct Case {
    std::u16string_view text;
    int base; // 0: not a radix number
    std::u16string_view digits;
  } cases[] = {
      {u"&H1F", 16, u"1F"}, {u"&hff&", 16, u"ff"}, {u"&O17", 8, u"17"},   {u"&o7&", 8, u"7"},
      {u"&H", 16, u""},     {u"&H&", 16, u""},     {u"&H1&&", 16, u"1&"}, {u"&X1", 0, u""},
      {u"&", 0, u""},       {u"H1F", 0, u""},      {u"", 0, u""},
  };
  for (const auto& c : cases) {
    const auto n = forms::radixNumber(c.text);
    ASSERT_EQ(n.has_value(), c.base != 0) << "case " << (&c - cases);
    if (n) {
      EXPECT_EQ(n->base, c.base) << "case " << (&c - cases);
      EXPECT_EQ(n->digits, c.digits) << "case " << (&c - cases);
    }
  }
  // digitValue gives -1 for a digit that is not valid in the base, such as 8 in octal.
  EXPECT_EQ(forms::digitValue(u'7', 8), 7);
  EXPECT_EQ(forms::digitValue(u'8', 8), -1);
  EXPECT_EQ(forms::digitValue(u'f', 16), 15);
}

// At most eight hex digits are accepted and read as a 32-bit pattern, so &H80000005& comes out
// negative and &hffffffff is -1. Signs, blanks, a 0x prefix, octal and empty digits are all
// rejected, while a plain decimal is read as it stands.
TEST(DesignLong, HexadecimalValuesAreThirtyTwoBitsOfDigitsOnly) {
  struct Case {
    std::u16string_view text;
    std::optional<std::int32_t> value;
  } cases[] = {
      {u"&H00FFFF&", 0xFFFF},
      {u"&H80000005&", std::int32_t(0x80000005u)},
      {u"&hffffffff", -1},
      {u"&H123456789&", std::nullopt}, // more than 32 bits
      {u"&H&", std::nullopt},
      // What a C conversion would let through: a sign, blanks, a "0x" prefix.
      {u"&H-1&", std::nullopt},
      {u"&H 12&", std::nullopt},
      {u"&H0x12&", std::nullopt},
      {u"&O17", std::nullopt},
      {u"-120", -120},
  };
  for (const auto& c : cases)
    EXPECT_EQ(forms::designLong(forms::bareValue(std::u16string(c.text))), c.value)
        << "case " << (&c - cases);
}

} // namespace
