#pragma once
// Where the tests' data files live: tests/data/<kind>/ of this checkout, or below the folder the
// SMS_TESTDATA_DIR environment variable names. A folder that is missing or empty is a test
// failure that names it, never a skip: a suite that cannot read its data has not passed.
//
//   ASSERT_TRUE(testDataPresent("pngsuite"));
//   for (const auto& file : testDataFiles("pngsuite", ".png")) ...
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#ifndef SMS_TESTDATA_DIR
#error "SMS_TESTDATA_DIR must name the repository's tests/data folder"
#endif

inline std::filesystem::path testDataRoot() {
  const char* env = std::getenv("SMS_TESTDATA_DIR");
  return (env && *env) ? std::filesystem::path(env) : std::filesystem::path(SMS_TESTDATA_DIR);
}

inline std::filesystem::path testDataFolder(const std::string& kind) {
  return testDataRoot() / kind;
}

// The regular files of the folder (and its subfolders), sorted; those ending in suffix when one
// is given.
inline std::vector<std::filesystem::path> testDataFiles(const std::string& kind,
                                                        const std::string& suffix = {}) {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (std::filesystem::recursive_directory_iterator it(testDataFolder(kind), ec), end;
       !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (it->is_regular_file() && !name.starts_with('.') &&
        (suffix.empty() || name.ends_with(suffix)))
      files.push_back(it->path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

inline ::testing::AssertionResult testDataPresent(const std::string& kind) {
  const auto folder = testDataFolder(kind);
  if (!std::filesystem::is_directory(folder))
    return ::testing::AssertionFailure()
           << "test data folder " << folder << " is missing: the tests cannot run without it";
  if (testDataFiles(kind).empty())
    return ::testing::AssertionFailure() << "test data folder " << folder << " holds no files";
  return ::testing::AssertionSuccess();
}
