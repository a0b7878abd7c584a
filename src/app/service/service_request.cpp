/*
 * Builds a service URL from the current source, or from the settings' service URL when no source
 * is set, and sends it as one asynchronous GET through HttpRequest. setServiceSource keeps a raw
 * pointer it does not own, so the source must outlive its registration or be cleared with nullptr.
 */
#include "app/service/request_layer.h"

#include "platform/settings/settings.h"

namespace app {
namespace {

const ServiceSource*& currentSource() {
  static const ServiceSource* source = nullptr;
  return source;
}

} // namespace

void setServiceSource(const ServiceSource* source) {
  currentSource() = source;
}

std::u16string ServiceRequest(const std::u16string& command, const std::u16string& params,
                              bool withCredentials) {
  const ServiceSource* source = currentSource();
  std::u16string url = source ? source->serverText() : win::settings().serviceUrl;
  url += command;
  if (withCredentials) {
    std::u16string login = source ? source->loginText() : std::u16string();
    std::u16string password = source ? source->passwordText() : std::u16string();
    // Login and password are encoded through the ANSI code page, so a space in them becomes "+".
    url += u".php?user=" + UrlEncode(login) + u"&password=" + UrlEncode(password);
  } else {
    url += u".php?noauth";
  }
  url += params;
  return HttpRequest(url, u"GET", true, u"", u"");
}

} // namespace app
