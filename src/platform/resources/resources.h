#pragma once
// Program resources embedded at build: every file resources/<TYPE>/<NAME>.<ext> of the source
// tree is the resource NAME of type TYPE (both matched without regard to letter case).
#include <optional>
#include <string>
#include <string_view>

namespace win {

// The resource's bytes, or nothing when the program has no such resource.
std::optional<std::string> loadResource(std::string_view type, std::string_view name);

} // namespace win
