#pragma once
// Program-wide settings, read once at start from the environment, else the build's defaults.
#include <functional>
#include <string>
#include <vector>

namespace win {

// A variable whose value the program cannot use; the start is refused with its name.
struct SettingProblem {
  enum Kind { SiteUrl, TimeOutMs };
  Kind kind;
  std::string variable;
  std::u16string value;
};

// What a time-out variable accepts: whole milliseconds in this range, plain decimal digits.
inline constexpr long kMinTimeoutMs = 1;
inline constexpr long kMaxTimeoutMs = 86400000; // a day

struct Settings {
  std::u16string serviceUrl; // base URL of the service, ends in "/" (SMS_SERVICE_URL)
  std::u16string siteUrl;    // the service's web site (SMS_SITE_URL)
  // Time-outs of the HTTP exchange in milliseconds (SMS_HTTP_*_TIMEOUT_MS; tests shorten them).
  long connectTimeoutMs = 60000;
  long sendTimeoutMs = 30000;
  long receiveTimeoutMs = 30000;
  long totalTimeoutMs = 60000; // the whole exchange, however the bytes trickle
  // Variables set to a value that is refused (the default stands in for each meanwhile).
  std::vector<SettingProblem> problems;
};

// The variable that sets the service's base URL.
inline constexpr char kServiceUrlVariable[] = "SMS_SERVICE_URL";
// A base URL the request layer can use: an absolute http or https URL with a host, ending in "/",
// without blanks or control characters.
bool isServiceUrl(const std::u16string& url);

// A web address the site label can open: an absolute http or https URL with a host, without
// blanks or control characters.
bool isSiteUrl(const std::u16string& url);

// The settings as the variables give them; `env` answers a variable's value or null when unset.
// An empty value counts as unset.
Settings readSettings(const std::function<const char*(const char*)>& env);

// The settings of this run; the first call reads them, later calls return the same values.
const Settings& settings();
// Tests only: replace the values for the rest of the run.
void overrideSettingsForTests(const Settings& values);

} // namespace win
