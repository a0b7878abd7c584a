#include "app/service/request_layer.h"

#include "platform/codepage/codepage.h"
#include "platform/http/http_error.h"
#include "platform/http/win_http_request.h"

namespace app {
namespace {

constexpr char16_t kUserAgent[] =
    u"Mozilla/5.0 (Windows NT 5.1; rv:12.0) Gecko/20100101 Firefox/3.6.23";

std::u16string decimal(long long v) {
  std::string s = std::to_string(v);
  return std::u16string(s.begin(), s.end());
}

} // namespace

std::u16string HttpRequest(const std::u16string& url, const std::u16string& method, bool async,
                           const std::u16string& body, const std::u16string& boundary) {
  std::u16string verb = method;
  bool multipart = false;
  if (verb == u"Multipart") {
    verb = u"POST";
    multipart = true;
  }

  // Every failure, also one before sending (an address the request object cannot open), comes
  // back as the "Error" text: it never escapes the handler that asked, whose button comes back.
  win::WinHttpRequest request;
  std::u16string result;
  try {
    request.Open(verb, url, async);
    if (verb == u"POST" && !multipart) {
      request.SetRequestHeader(u"Content-type", u"application/x-www-form-urlencoded");
      request.SetRequestHeader(u"Content-Length", decimal(static_cast<long long>(body.size())));
    }
    if (multipart) {
      request.SetRequestHeader(u"Content-type", u"multipart/form-data; boundary=" + boundary);
      request.SetRequestHeader(u"Content-Length", decimal(static_cast<long long>(body.size())));
    }
    request.SetOption(win::WinHttpRequest::UserAgentString, std::u16string(kUserAgent));
    request.SetOption(win::WinHttpRequest::EnableRedirects, false);
    request.Send(win::toAnsi(body));
    if (async)
      request.WaitForResponse();
    result = request.ResponseText();
  } catch (const win::HttpError& e) {
    return u"Error " + decimal(e.number()) + u" " + e.source() + u" " + e.description();
  }

  if (result.empty()) {
    try {
      std::u16string location = request.GetResponseHeader(u"Location");
      if (!location.empty())
        result = location;
    } catch (const win::HttpError&) {
      // No such header: the empty body stands.
    }
  }
  return result;
}

} // namespace app
