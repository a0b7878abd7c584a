#pragma once
// Program-wide settings, read once at start from the environment, else the build's defaults.
#include <string>

namespace win {

struct Settings {
  std::u16string serviceUrl; // base URL of the service, ends in "/" (SMS_SERVICE_URL)
  std::u16string siteUrl;    // the service's web site (SMS_SITE_URL)
  // Time-outs of the HTTP exchange in milliseconds (SMS_HTTP_*_TIMEOUT_MS; tests shorten them).
  long connectTimeoutMs = 60000;
  long sendTimeoutMs = 30000;
  long receiveTimeoutMs = 30000;
  long totalTimeoutMs = 60000; // the whole exchange, however the bytes trickle
};

// The variable that sets the service's base URL.
inline constexpr char kServiceUrlVariable[] = "SMS_SERVICE_URL";
// A base URL the request layer can use: an absolute http or https URL with a host, ending in "/",
// without blanks or control characters.
bool isServiceUrl(const std::u16string& url);

// The settings of this run; the first call reads them, later calls return the same values.
const Settings& settings();
// Tests only: replace the values for the rest of the run.
void overrideSettingsForTests(const Settings& values);

} // namespace win
