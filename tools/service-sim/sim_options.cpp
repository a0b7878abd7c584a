/*
 * Turns the argument list into Options in one left-to-right pass, where each option that takes a
 * value consumes the next argument. A later --port, --bind, --log or similar replaces an earlier
 * one, while each --account adds one more seed.
 */
#include "sim_options.h"

#include <charconv>

namespace sim {
namespace {

// Accepts only a whole decimal string: "12" passes, while " 12", "+12" and "12x" fail.
bool parseInt(const std::string& s, int64_t& v) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && end == s.data() + s.size();
}

} // namespace

const char* usageText() {
  return "usage: sms-service-sim [--port N] [--bind ADDR] [--account LOGIN:PASSWORD:CREDITS]...\n"
         "                       [--update-build N] [--update-link URL] [--log FILE]\n"
         "                       [--no-charset] [--cp1251]\n"
         "  --port N         port to listen on (0 picks a free one; default 8470)\n"
         "  --bind ADDR      address to listen on (default 127.0.0.1)\n"
         "  --account L:P:C  an account with login L, password P and C SMS credits\n"
         "  --update-build N the build the update command offers (none when absent)\n"
         "  --update-link U  the download link the update command offers\n"
         "  --log FILE       one line per request: its raw path and query\n"
         "  --no-charset     answer with Content-Type text/html and no charset\n"
         "  --cp1251         answer in Windows-1251 instead of UTF-8\n";
}

std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Advances i past the value so the loop skips it. On a missing value it sets error, which the
    // --port branch then overwrites with its own text.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--port") {
      int64_t port;
      // The range check runs before the cast, so the stored int holds 0..65535.
      if (!value(v) || !parseInt(v, port) || port < 0 || port > 65535) {
        error = "bad --port";
        return std::nullopt;
      }
      o.port = static_cast<int>(port);
    } else if (a == "--bind") {
      if (!value(o.bind))
        return std::nullopt;
    } else if (a == "--update-build") {
      if (!value(v))
        return std::nullopt;
      o.updateBuild = v;
    } else if (a == "--update-link") {
      if (!value(o.updateLink))
        return std::nullopt;
    } else if (a == "--log") {
      if (!value(o.logFile))
        return std::nullopt;
    } else if (a == "--account") {
      if (!value(v))
        return std::nullopt;
      // The login ends at the first colon, the credits start after the last one.
      size_t first = v.find(':'), last = v.rfind(':');
      AccountSeed seed;
      // Example: "ann:pa:ss:40" gives login "ann", password "pa:ss" and credits 40. "ann:40" fails
      // with only one colon, and ":x:1" fails with an empty login. "ann::5" passes with an empty
      // password.
      if (first == std::string::npos || first == last || first == 0 ||
          !parseInt(v.substr(last + 1), seed.credits) || seed.credits < 0) {
        error = "bad --account (LOGIN:PASSWORD:CREDITS): " + v;
        return std::nullopt;
      }
      seed.login = v.substr(0, first);
      seed.password = v.substr(first + 1, last - first - 1);
      o.accounts.push_back(seed);
    } else if (a == "--no-charset") {
      o.noCharset = true;
    } else if (a == "--cp1251") {
      o.cp1251Body = true;
    } else {
      // Anything not recognised stops parsing, including a stray value.
      error = "unknown option " + a;
      return std::nullopt;
    }
  }
  return o;
}

} // namespace sim
