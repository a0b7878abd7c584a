/*
 * Gives each test its own new folder under the system temp directory, named with a random number,
 * and removes it with everything in it at the end. The write and read helpers work in binary, so
 * CRLF and Windows-1251 bytes pass through unchanged.
 */
#pragma once
// A fresh folder under the system's temp folder, removed with everything in it at the end.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

class TempFolder {
public:
  TempFolder() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() / ("sms-files-" + std::to_string(rd()));
    std::filesystem::create_directories(path_);
  }
  // The error_code overload keeps a failed removal from throwing out of a destructor.
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  // Copying is deleted so that two objects never remove the same folder.
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

  // Creates the file or truncates an existing one.
  void write(const std::string& name, const std::string& bytes) const {
    std::ofstream out(path_ / name, std::ios::binary);
    out << bytes;
  }
  // Gives an empty string when the file cannot be opened, because the iterator starts at end of
  // stream.
  std::string read(const std::string& name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

private:
  std::filesystem::path path_;
};
