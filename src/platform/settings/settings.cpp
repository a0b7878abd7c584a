#include "platform/settings/settings.h"

#include "platform/codepage/codepage.h"
#include "platform/shell/shell.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace win {
namespace {

std::u16string envText(const char* name, const char* fallback) {
  const char* v = std::getenv(name);
  return fromUtf8(v && *v ? v : fallback);
}

long envMs(const char* name, long fallback) {
  const char* v = std::getenv(name);
  if (!v || !*v)
    return fallback;
  char* end = nullptr;
  long ms = std::strtol(v, &end, 10);
  return (end && *end == 0 && ms > 0) ? ms : fallback;
}

std::optional<Settings>& current() {
  static std::optional<Settings> s;
  return s;
}

} // namespace

bool isServiceUrl(const std::u16string& url) {
  const bool plain =
      std::none_of(url.begin(), url.end(), [](char16_t c) { return c <= 0x20 || c == 0x7F; });
  return plain && !url.empty() && url.back() == u'/' && shell::isWebLink(url);
}

const Settings& settings() {
  auto& s = current();
  if (!s) {
    Settings v;
    v.serviceUrl = envText(kServiceUrlVariable, SMS_DEFAULT_SERVICE_URL);
    v.siteUrl = envText("SMS_SITE_URL", SMS_DEFAULT_SITE_URL);
    v.connectTimeoutMs = envMs("SMS_HTTP_CONNECT_TIMEOUT_MS", v.connectTimeoutMs);
    v.sendTimeoutMs = envMs("SMS_HTTP_SEND_TIMEOUT_MS", v.sendTimeoutMs);
    v.receiveTimeoutMs = envMs("SMS_HTTP_RECEIVE_TIMEOUT_MS", v.receiveTimeoutMs);
    v.totalTimeoutMs = envMs("SMS_HTTP_TOTAL_TIMEOUT_MS", v.totalTimeoutMs);
    s = v;
  }
  return *s;
}

void overrideSettingsForTests(const Settings& values) {
  current() = values;
}

} // namespace win
