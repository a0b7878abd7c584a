#pragma once
#include <string>

namespace controls {

// The caption's access key, lower-cased: the character after the last single "&" ("&&" is a
// literal ampersand). 0 when there is none.
char16_t GetAccessKey(const std::u16string& caption);

// Lower case for the letters the captions use (Latin and Cyrillic); others unchanged.
char16_t lowerLetter(char16_t c);

} // namespace controls
