#pragma once
// The main window's small rules on texts, apart so they can be checked on their own.
#include <string>
#include <string_view>

namespace app {

// The longest message the message box takes, in characters (a line break counts two): the
// service refuses a message of more than 2000 bytes, and the box's line layout stays quick.
inline constexpr int kMessageMaxLength = 2000;

// A number as the window writes it into parameters and boxes: whole numbers without a
// fraction ("5"), others with "." and up to 15 significant digits.
std::u16string numberText(double value);
// The sender text the main window empties (any letter case).
bool isBlockedSender(std::u16string_view text);
// One plain file name: not empty, no folder separators, no control characters, not "." or "..",
// not starting with "-" (so it can never be read as an option or leave the folder).
bool isPlainFileName(std::u16string_view name);

} // namespace app
