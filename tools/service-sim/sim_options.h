#pragma once
// The simulator's command line.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sim {

struct AccountSeed {
  std::string login;    // UTF-8
  std::string password; // UTF-8
  int64_t credits = 0;
};

struct Options {
  std::string bind = "127.0.0.1";
  int port = 8470;                        // 0 picks a free port
  std::optional<std::string> updateBuild; // the <build> text of the update answer
  std::string updateLink;
  std::vector<AccountSeed> accounts;
  std::string logFile;
  bool noCharset = false;  // answers without a charset in Content-Type
  bool cp1251Body = false; // answers in Windows-1251 instead of UTF-8
};

// Parses argv; on a bad command line returns nothing and puts the reason in error.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error);
const char* usageText();

} // namespace sim
