#pragma once
// The ready-made message texts "sms/1.txt" .. "sms/30.txt" in the program's folder, read only.
#include <filesystem>
#include <optional>
#include <string>

namespace app {

inline constexpr int kReadyTextCount = 30;

std::filesystem::path ReadyTextPath(const std::filesystem::path& folder, int number);
// The whole text of file `number`, or nothing when there is no such file.
std::optional<std::u16string> ReadReadyText(const std::filesystem::path& folder, int number);

} // namespace app
