#include "app/files/ready_text.h"

#include "app/service/request_layer.h"

namespace app {

std::filesystem::path ReadyTextPath(const std::filesystem::path& folder, int number) {
  return folder / "sms" / (std::to_string(number) + ".txt");
}

std::optional<std::u16string> ReadReadyText(const std::filesystem::path& folder, int number) {
  const auto path = ReadyTextPath(folder, number);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec))
    return std::nullopt;
  return ReadTextFile(path.string());
}

} // namespace app
