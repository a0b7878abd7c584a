#pragma once
// The titles of the program's message boxes, written once for every window.

namespace app {

inline constexpr char16_t kErrorTitle[] = u"Ошибка";
inline constexpr char16_t kAttentionTitle[] = u"Внимание";
inline constexpr char16_t kInformationTitle[] = u"Информация";

} // namespace app
