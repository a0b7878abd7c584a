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
// The mark that ends a cut text.
inline constexpr char16_t kCutMark[] = u"\u2026";

// The text as shown: whole when it fits, else cut (never between the halves of a character
// outside the 16-bit range) and ended by the mark. A line ends at CR LF, CR or LF.
std::u16string ShownText(std::u16string_view text, std::size_t maxLength = kShownTextMaxLength,
                         std::size_t maxLines = kShownTextMaxLines);

} // namespace win
