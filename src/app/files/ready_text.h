#pragma once
// The ready-made message texts "sms/1.txt" .. "sms/30.txt" in the program's folder, read only.
#include <filesystem>
#include <optional>
#include <string>

#include "app/files/text_lines_file.h"
#include "app/main_window_rules.h"

namespace app {

inline constexpr int kReadyTextCount = 30;
// A ready-made text becomes the message, so it may hold no more than the message box takes.
inline constexpr std::size_t kReadyTextMaxBytes = kMessageMaxLength;

std::filesystem::path ReadyTextPath(const std::filesystem::path& folder, int number);
// The whole text of file `number`, or nothing when there is no such regular file. A file that is
// there but too large or unreadable gives nothing too, and `status` (when given) says why.
std::optional<std::u16string> ReadReadyText(const std::filesystem::path& folder, int number,
                                            FileStatus* status = nullptr);

} // namespace app
