#pragma once
// Access keys in captions, as the text drawing shows them: "&x" marks x as the key (drawn
// underlined) and "&&" stands for one "&". When several single "&" stand in one caption the last
// one marks the key; a lone "&" at the very end marks nothing and is not shown.
#include <string>
#include <string_view>

namespace win {

struct PrefixedText {
  std::u16string text; // as shown: the marks taken out, each "&&" as one "&"
  int key = -1;        // index in `text` of the access-key character, -1 for none
};

PrefixedText takeAccessKeyPrefixes(std::u16string_view caption);

// The caption's access key in lower case, 0 when it has none.
char16_t accessKeyOf(std::u16string_view caption);

// A character in lower case as access keys compare (any cased script, not only ASCII).
char16_t lowerAccessKey(char16_t c);

} // namespace win
