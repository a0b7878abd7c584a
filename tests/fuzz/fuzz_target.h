#pragma once
// A fuzz target is one function over an input of bytes:
//
//   SMS_FUZZ_TARGET(png_zlib) { ... use data, size ...; }
//
// It registers itself by name with the folder of its source file, so the same function serves
// libFuzzer in the fuzz build (fuzz_main.cpp) and the unit test that replays every corpus and
// regression file in the ordinary build. A broken invariant aborts with a message, which both
// count as a failure.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <span>
#include <string>

namespace fuzzing {

using Input = std::span<const std::uint8_t>;
using Body = void (*)(Input);

struct Target {
  Body body = nullptr;
  std::string folder; // the source's folder: corpus/ and regressions/ lie in it
};

inline std::map<std::string, Target>& targets() {
  static std::map<std::string, Target> all;
  return all;
}

struct Registration {
  Registration(const char* name, Body body, const char* file) {
    std::string folder = file;
    folder.erase(folder.find_last_of('/') + 1);
    targets()[name] = Target{body, folder};
  }
};

[[noreturn]] inline void invariantFailed(const char* what, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: invariant broken: %s\n", file, line, what);
  std::abort();
}

// Splits the input at the first byte equal to separator: (before, after).
inline std::pair<Input, Input> splitAt(Input in, std::uint8_t separator) {
  for (std::size_t i = 0; i < in.size(); ++i)
    if (in[i] == separator)
      return {in.first(i), in.subspan(i + 1)};
  return {in, {}};
}

// Whether any IHDR in the data (a PNG's, or one inside other data, as icons hold them) declares
// more than pixelLimit pixels. Every occurrence counts, as a later header replaces an earlier one.
inline bool declaresHugePng(Input in, std::int64_t pixelLimit) {
  // Sides up to 2^32 - 1 each: their product fits 64 unsigned bits.
  auto be32 = [&](std::size_t at) {
    return std::uint64_t(in[at]) << 24 | std::uint64_t(in[at + 1]) << 16 |
           std::uint64_t(in[at + 2]) << 8 | std::uint64_t(in[at + 3]);
  };
  for (std::size_t i = 0; i + 12 <= in.size(); ++i)
    if (in[i] == 'I' && in[i + 1] == 'H' && in[i + 2] == 'D' && in[i + 3] == 'R' &&
        be32(i + 4) * be32(i + 8) > std::uint64_t(pixelLimit))
      return true;
  return false;
}

inline std::string bytesOf(Input in) {
  return std::string(reinterpret_cast<const char*>(in.data()), in.size());
}

} // namespace fuzzing

#define SMS_FUZZ_CHECK(condition)                                                                  \
  ((condition) ? void() : ::fuzzing::invariantFailed(#condition, __FILE__, __LINE__))

#define SMS_FUZZ_TARGET(name)                                                                      \
  static void fuzzBody_##name(::fuzzing::Input data);                                              \
  [[maybe_unused]] static const ::fuzzing::Registration fuzzRegistration_##name(                   \
      #name, fuzzBody_##name, __FILE__);                                                           \
  static void fuzzBody_##name(::fuzzing::Input data)
