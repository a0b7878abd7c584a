/*
 * Builds the program's Settings from environment variables through an injected lookup, so tests
 * can pass their own. readSettings keeps each build default unless a variable replaces it, and
 * records a SettingProblem for each refused value. settings() reads the real environment once into
 * a function-local optional and hands out that object, whose values overrideSettingsForTests
 * replaces.
 */
#include "platform/settings/settings.h"

#include "platform/codepage/codepage.h"
#include "platform/shell/shell.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace win {
namespace {

using Env = std::function<const char*(const char*)>;

const char* valueOf(const Env& env, const char* name) {
  const char* v = env(name);
  // An empty value counts as unset, so a variable set to nothing keeps the default instead of
  // being refused.
  return v && *v ? v : nullptr;
}

// Plain decimal digits within the accepted range; anything else (a sign, blanks, a fraction, a
// number too large for a long) is refused rather than read as something else.
bool parseTimeout(std::string_view text, long& ms) {
  // Ten digits or more are refused before the loop, which keeps v * 10 within a long; nine digits
  // such as 123456789 already pass the day-long maximum.
  if (text.empty() || text.size() > 9)
    return false;
  long v = 0;
  for (char c : text) {
    if (c < '0' || c > '9')
      return false;
    v = v * 10 + (c - '0');
  }
  if (v < kMinTimeoutMs || v > kMaxTimeoutMs)
    return false;
  // The field is written only on success, so a refused value leaves the default in place.
  ms = v;
  return true;
}

std::optional<Settings>& current() {
  static std::optional<Settings> s;
  return s;
}

} // namespace

bool isSiteUrl(const std::u16string& url) {
  const bool plain =
      std::none_of(url.begin(), url.end(), [](char16_t c) { return c <= 0x20 || c == 0x7F; });
  return plain && !url.empty() && shell::isWebLink(url);
}

bool isServiceUrl(const std::u16string& url) {
  return isSiteUrl(url) && url.back() == u'/';
}

Settings readSettings(const Env& env) {
  Settings v;
  const char* service = valueOf(env, kServiceUrlVariable);
  // The service URL is taken as given: nothing here checks it or records a problem for it.
  v.serviceUrl = fromUtf8(service ? service : SMS_DEFAULT_SERVICE_URL);
  v.siteUrl = fromUtf8(SMS_DEFAULT_SITE_URL);
  if (const char* site = valueOf(env, "SMS_SITE_URL")) {
    if (isSiteUrl(fromUtf8(site)))
      v.siteUrl = fromUtf8(site);
    else
      v.problems.push_back({SettingProblem::SiteUrl, "SMS_SITE_URL", fromUtf8(site)});
  }
  const std::pair<const char*, long*> timeouts[] = {
      {"SMS_HTTP_CONNECT_TIMEOUT_MS", &v.connectTimeoutMs},
      {"SMS_HTTP_SEND_TIMEOUT_MS", &v.sendTimeoutMs},
      {"SMS_HTTP_RECEIVE_TIMEOUT_MS", &v.receiveTimeoutMs},
      {"SMS_HTTP_TOTAL_TIMEOUT_MS", &v.totalTimeoutMs}};
  // For example "0" or "86400001" fails the range check and is recorded under its variable's name.
  for (const auto& [name, ms] : timeouts)
    if (const char* text = valueOf(env, name); text && !parseTimeout(text, *ms))
      v.problems.push_back({SettingProblem::TimeOutMs, name, fromUtf8(text)});
  return v;
}

const Settings& settings() {
  auto& s = current();
  if (!s)
    s = readSettings([](const char* name) { return std::getenv(name); });
  return *s;
}

void overrideSettingsForTests(const Settings& values) {
  current() = values;
}

} // namespace win
