// Every input a fuzz target was seeded with or once failed on, through the target's own code in
// the ordinary build: a fault that was mended stays mended, and every target keeps a corpus.
#include "fuzz_target.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

std::vector<std::filesystem::path> filesIn(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    if (entry.is_regular_file() && !entry.path().filename().string().starts_with('.'))
      files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<std::uint8_t> readBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FuzzInputs : public ::testing::TestWithParam<std::string> {
protected:
  const fuzzing::Target& target() const { return fuzzing::targets().at(GetParam()); }
};

TEST_P(FuzzInputs, CorpusAndRegressionFilesRunClean) {
  const std::filesystem::path folder = target().folder;
  ASSERT_TRUE(std::filesystem::is_directory(folder / "regressions")) << folder / "regressions"
                                                                     << " is missing";
  const auto corpus = filesIn(folder / "corpus");
  ASSERT_FALSE(corpus.empty()) << "no seed inputs in " << folder / "corpus";
  auto inputs = filesIn(folder / "regressions");
  inputs.insert(inputs.end(), corpus.begin(), corpus.end());
  for (const auto& file : inputs) {
    SCOPED_TRACE(file.string());
    const auto bytes = readBytes(file);
    target().body(fuzzing::Input(bytes.data(), bytes.size())); // aborts on a broken invariant
  }
}

std::vector<std::string> targetNames() {
  std::vector<std::string> names;
  for (const auto& [name, target] : fuzzing::targets())
    names.push_back(name);
  return names;
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzInputs, ::testing::ValuesIn(targetNames()),
                         [](const auto& info) { return info.param; });

} // namespace
