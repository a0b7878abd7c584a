#pragma once
// Texts from outside (the service's answers, settings) as a box, a list line or a label shows
// them: cut to what a person reads there, with a mark that there was more, before any layout, so
// that a text of megabytes never reaches the toolkit's text measurement.
#include <cstddef>
#include <string>
#include <string_view>

namespace win {

// At most this many characters are shown; a longer text gives its first ones and the mark.
inline constexpr std::size_t kShownTextMaxLength = 1000;
// At most this many lines (a box); a list line or a label has one.
inline constexpr std::size_t kShownTextMaxLines = 40;
// At most this many characters without a blank or a line break: a box wraps its lines only at
// blanks, so a longer run would widen it past the screen and push the rest out of sight.
inline constexpr std::size_t kShownTextMaxRun = 100;
// The mark that stands for what is not shown.
inline constexpr char16_t kCutMark[] = u"\u2026";

// The text as shown: whole when it fits; otherwise a run too long ends in the mark where it is
// cut and the text goes on after it, and past the length or the last line the text ends in the
// mark. A cut never falls between the halves of a character outside the 16-bit range. A line
// ends at CR LF, CR or LF.
std::u16string ShownText(std::u16string_view text, std::size_t maxLength = kShownTextMaxLength,
                         std::size_t maxLines = kShownTextMaxLines,
                         std::size_t maxRun = kShownTextMaxRun);

} // namespace win
