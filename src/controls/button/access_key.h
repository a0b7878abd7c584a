#pragma once
#include "platform/text/access_key.h"

#include <string>

namespace controls {

// The caption's access key, lower-cased: the character that the caption's drawing underlines,
// after the last single "&" ("&&" is a literal ampersand). 0 when there is none.
inline char16_t GetAccessKey(const std::u16string& caption) {
  return win::accessKeyOf(caption);
}

} // namespace controls
