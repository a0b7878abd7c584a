/*
 * Implements a WinHTTP-style request object over libcurl, which is loaded at run time. Open checks
 * the method and URL and replaces the whole exchange. The header and option setters collect
 * settings, and Send runs one transfer. Send installs callbacks that fill the Exchange with the
 * body and response headers and watch for stalls. It then maps failures to HttpError. Status,
 * ResponseBody, ResponseText and GetResponseHeader read the stored result. Options set before Open
 * are lost, because Open resets everything.
 */
#include "platform/http/win_http_request.h"
#include "platform/text/ascii.h"

#include "platform/codepage/codepage.h"
#include "platform/http/body_decoding.h"
#include "platform/http/curl_library.h"
#include "platform/http/http_error.h"
#include "platform/settings/settings.h"
#include "platform/window/busy_wait.h"

#include <chrono>

namespace win {
namespace {

using Clock = std::chrono::steady_clock;

// An answer larger than this is refused rather than held in memory.
constexpr size_t kMaxBodyBytes = 64u * 1024u * 1024u;
// The header cap counts every header line curl delivers, including status lines of interim and
// redirected responses.
constexpr size_t kMaxHeaderBytes = 256u * 1024u;

// curlLibrary caches a failed load, so every later Send throws here too.
const detail::CurlLibrary& requireCurl() {
  if (const detail::CurlLibrary* library = detail::curlLibrary())
    return *library;
  throw HttpError(http_errors::kInternal, u"The HTTP library (libcurl) could not be loaded");
}

// The explicit length of 3 keeps the NUL in the set; a plain literal would end before it.
bool hasLineBreakOrNul(const std::string& s) {
  return s.find_first_of(std::string("\r\n\0", 3)) != std::string::npos;
}

// This also strips CR and LF, because curl hands over each header line with its line ending.
std::string trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
    s.remove_prefix(1);
  while (!s.empty() &&
         (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
    s.remove_suffix(1);
  return std::string(s);
}

// Our own texts for curl's codes: curl's error buffer can name the host, ours never do.
HttpError errorFor(CURLcode code, bool timedOut) {
  using namespace http_errors;
  // The progress callback aborts a stalled transfer by returning nonzero, which curl reports as an
  // abort by callback rather than a timeout. The flag restores the time-out meaning, which would
  // otherwise fall to the default case.
  if (timedOut)
    return HttpError(kTimeout, u"The operation timed out");
  switch (code) {
  case CURLE_OPERATION_TIMEDOUT:
    return HttpError(kTimeout, u"The operation timed out");
  case CURLE_COULDNT_RESOLVE_HOST:
  case CURLE_COULDNT_RESOLVE_PROXY:
    return HttpError(kNameNotResolved, u"The server name or address could not be resolved");
  case CURLE_COULDNT_CONNECT:
    return HttpError(kCannotConnect, u"A connection with the server could not be established");
  case CURLE_URL_MALFORMAT:
    return HttpError(kInvalidUrl, u"The URL is invalid");
  case CURLE_UNSUPPORTED_PROTOCOL:
    return HttpError(kUnrecognizedScheme, u"The URL does not use a recognized protocol");
  case CURLE_PEER_FAILED_VERIFICATION:
  case CURLE_SSL_CONNECT_ERROR:
  case CURLE_SSL_CERTPROBLEM:
  case CURLE_SSL_CIPHER:
  case CURLE_SSL_CACERT_BADFILE:
  case CURLE_SSL_ISSUER_ERROR:
  case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
  case CURLE_SSL_INVALIDCERTSTATUS:
  case CURLE_SSL_CRL_BADFILE:
  case CURLE_SSL_SHUTDOWN_FAILED:
  case CURLE_SSL_ENGINE_NOTFOUND:
  case CURLE_SSL_ENGINE_SETFAILED:
  case CURLE_SSL_ENGINE_INITFAILED:
  case CURLE_USE_SSL_FAILED:
    return HttpError(kSecureFailure, u"A security error occurred");
  case CURLE_WEIRD_SERVER_REPLY:
  case CURLE_BAD_CONTENT_ENCODING:
  case CURLE_FILESIZE_EXCEEDED:
  case CURLE_TOO_MANY_REDIRECTS:
    return HttpError(kInvalidServerResponse,
                     u"The server returned an invalid or unrecognized response");
  case CURLE_GOT_NOTHING:
  case CURLE_RECV_ERROR:
  case CURLE_SEND_ERROR:
  case CURLE_PARTIAL_FILE:
    return HttpError(kConnectionError, u"The connection with the server was terminated abnormally");
  // This also covers the write error that curl reports when the header callback refuses input past
  // kMaxHeaderBytes.
  default:
    return HttpError(kInternal, u"An internal error occurred");
  }
}

} // namespace

// Holds all state of one request. Open replaces it whole, and the curl callbacks write into it
// during Send.
struct WinHttpRequest::Exchange {
  bool opened = false;
  bool sent = false;
  std::string method;
  std::string url;
  std::vector<std::string> headers; // "Name: value"
  std::string userAgent;
  bool followRedirects = false;

  // Response.
  long status = 0;
  std::string body;
  // Duplicate names are kept. ResponseText uses the last Content-Type, and GetResponseHeader
  // returns the first match.
  std::vector<std::pair<std::string, std::string>> responseHeaders; // lower-case name, raw value
  size_t headerBytes = 0;
  bool tooLarge = false;

  // Progress watch for the send and receive time-outs.
  Clock::time_point lastProgress;
  // These start at -1, so the first progress call always counts as movement.
  curl_off_t lastUp = -1, lastDown = -1;
  bool timedOut = false;
  long sendTimeoutMs = 0, receiveTimeoutMs = 0;
  // This is set only while the transfer runs, so the progress callback can ask curl for the
  // connect time; Send clears it afterwards.
  CURL* curl = nullptr;
};

void preloadHttpLibrary() {
  detail::startLoadingCurlLibrary();
}

WinHttpRequest::WinHttpRequest() : x_(std::make_unique<Exchange>()) {}
WinHttpRequest::~WinHttpRequest() = default;

void WinHttpRequest::Open(const std::u16string& method, const std::u16string& url, bool) {
  std::string m = toUtf8(method);
  std::string u = toUtf8(url);
  if (m.empty() || m.find_first_of(" \t\r\n") != std::string::npos)
    throw HttpError(http_errors::kInvalidOption, u"The method is invalid");
  std::string scheme = lowerAscii(u.substr(0, u.find(':')));
  if (u.find("://") == std::string::npos || (scheme != "http" && scheme != "https"))
    throw HttpError(http_errors::kUnrecognizedScheme,
                    u"The URL does not use a recognized protocol");
  if (u.find_first_of(std::string(" \t\r\n\0", 5)) != std::string::npos)
    throw HttpError(http_errors::kInvalidUrl, u"The URL is invalid");
  *x_ = Exchange{};
  // Everything from an earlier exchange has just been discarded, including the user agent and
  // redirect setting.
  x_->opened = true;
  x_->method = m;
  x_->url = u;
}

void WinHttpRequest::SetRequestHeader(const std::u16string& name, const std::u16string& value) {
  // Headers are accepted only between Open and Send.
  if (!x_->opened || x_->sent)
    throw HttpError(http_errors::kInvalidState,
                    u"The requested operation cannot be carried out in the current state");
  std::string n = toUtf8(name), v = toUtf8(value);
  // A line break would let a value start a header of its own.
  if (n.empty() || n.find_first_of(": \t") != std::string::npos || hasLineBreakOrNul(n) ||
      hasLineBreakOrNul(v))
    throw HttpError(http_errors::kInvalidOption, u"The header is invalid");
  // curl writes the length of the bytes it sends itself; a second one would contradict it.
  if (lowerAscii(n) == "content-length")
    return;
  // The header is stored as a ready "Name: value" line for curl's list. Repeated names are all
  // kept and sent.
  x_->headers.push_back(n + ": " + v);
}

// Only the user agent can be set here. If it is left empty, Send does not set one (see 558).
void WinHttpRequest::SetOption(Option option, const std::u16string& value) {
  if (option != UserAgentString)
    throw HttpError(http_errors::kInvalidOption, u"The option is invalid");
  std::string ua = toUtf8(value);
  if (hasLineBreakOrNul(ua))
    throw HttpError(http_errors::kInvalidOption, u"The option is invalid");
  x_->userAgent = ua;
}

void WinHttpRequest::SetOption(Option option, bool value) {
  if (option != EnableRedirects)
    throw HttpError(http_errors::kInvalidOption, u"The option is invalid");
  x_->followRedirects = value;
}

void WinHttpRequest::Send(const std::string& body) {
  Exchange& x = *x_;
  if (!x.opened || x.sent)
    throw HttpError(http_errors::kInvalidState,
                    u"The requested operation cannot be carried out in the current state");
  // The flag is set before any work, so a Send that throws cannot be repeated without a new Open.
  x.sent = true;

  const detail::CurlLibrary& lib = requireCurl();
  // The handle is cleaned up on every exit, including throws.
  std::unique_ptr<CURL, void (*)(CURL*)> curl(lib.easyInit(), lib.easyCleanup);
  if (!curl)
    throw HttpError(http_errors::kInternal, u"An internal error occurred");
  std::unique_ptr<curl_slist, void (*)(curl_slist*)> headerList(nullptr, lib.slistFreeAll);
  for (const auto& h : x.headers) {
    curl_slist* next = lib.slistAppend(headerList.get(), h.c_str());
    if (!next)
      throw HttpError(http_errors::kInternal, u"An internal error occurred");
    // slistAppend returns the head of the grown list, which is the same pointer after the first
    // append. Releasing first keeps reset from freeing the list that next still points into. If an
    // append fails, the list so far is still owned and freed.
    headerList.release();
    headerList.reset(next);
  }
  // Without an Expect header curl would wait for "100 Continue" before sending a large body.
  {
    // If adding this header fails, the request still goes ahead without it.
    curl_slist* next = lib.slistAppend(headerList.get(), "Expect:");
    if (next) {
      headerList.release();
      headerList.reset(next);
    }
  }

  // Time-outs are read once per Send, so a settings change during the transfer has no effect on
  // it.
  const Settings& s = settings();
  x.sendTimeoutMs = s.sendTimeoutMs;
  x.receiveTimeoutMs = s.receiveTimeoutMs;
  x.curl = curl.get();
  CURL* c = curl.get();

  lib.easySetopt(c, CURLOPT_URL, x.url.c_str());
  // This limits both the first request and any redirect target to http and https.
  lib.easySetopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  lib.easySetopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  lib.easySetopt(c, CURLOPT_FOLLOWLOCATION, x.followRedirects ? 1L : 0L);
  // More than 10 redirects ends in CURLE_TOO_MANY_REDIRECTS, which is reported as an invalid
  // server response.
  lib.easySetopt(c, CURLOPT_MAXREDIRS, 10L);
  lib.easySetopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  lib.easySetopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  // curl then uses no signals, which matters because the transfer runs on another thread.
  lib.easySetopt(c, CURLOPT_NOSIGNAL, 1L);
  // The request object goes direct unless told otherwise; no proxy from the environment.
  lib.easySetopt(c, CURLOPT_PROXY, "");
  lib.easySetopt(c, CURLOPT_CONNECTTIMEOUT_MS, s.connectTimeoutMs);
  // The stall time-outs restart with every byte; this bounds a server that trickles.
  lib.easySetopt(c, CURLOPT_TIMEOUT_MS, s.totalTimeoutMs);
  if (!x.userAgent.empty())
    lib.easySetopt(c, CURLOPT_USERAGENT, x.userAgent.c_str());
  // curl keeps the list pointer, so headerList must live until the transfer ends; it does, as it
  // lives to the end of Send.
  lib.easySetopt(c, CURLOPT_HTTPHEADER, headerList.get());
  lib.easySetopt(
      c, CURLOPT_WRITEFUNCTION, +[](char* data, size_t size, size_t count, void* user) -> size_t {
        auto* ex = static_cast<Exchange*>(user);
        size_t n = size * count;
        // Returning fewer bytes than offered makes curl stop with a write error. The tooLarge flag
        // lets Send report an invalid response instead. For example, with 64 MiB minus 10 bytes
        // held, the next 16 KiB chunk aborts the transfer.
        if (ex->body.size() + n > kMaxBodyBytes) {
          ex->tooLarge = true;
          return 0; // aborts the transfer
        }
        ex->body.append(data, n);
        return n;
      });
  lib.easySetopt(c, CURLOPT_WRITEDATA, &x);

  lib.easySetopt(
      c, CURLOPT_HEADERFUNCTION, +[](char* data, size_t size, size_t count, void* user) -> size_t {
        auto* ex = static_cast<Exchange*>(user);
        size_t n = size * count;
        std::string_view line(data, n);
        ex->headerBytes += n;
        if (ex->headerBytes > kMaxHeaderBytes)
          return 0;
        // A status line starts the headers of a new response (interim or after a redirect).
        if (line.substr(0, 5) == "HTTP/") {
          // For example, after a 301 and then a 200, only the 200's headers remain.
          ex->responseHeaders.clear();
          return n;
        }
        size_t colon = line.find(':');
        // A colon at 0 and the blank line that ends the headers have no name, so they are skipped.
        if (colon != std::string_view::npos && colon > 0)
          ex->responseHeaders.emplace_back(lowerAscii(std::string(line.substr(0, colon))),
                                           trimmed(line.substr(colon + 1)));
        return n;
      });
  lib.easySetopt(c, CURLOPT_HEADERDATA, &x);

  // Send and receive time-outs: the exchange fails when no byte moves for that long.
  x.lastProgress = Clock::now();
  // Progress calls are off by default in curl; turning them on is what lets the callback below
  // run.
  lib.easySetopt(c, CURLOPT_NOPROGRESS, 0L);
  lib.easySetopt(
      c, CURLOPT_XFERINFOFUNCTION,
      +[](void* user, curl_off_t dltotal, curl_off_t dlnow, curl_off_t ultotal,
          curl_off_t ulnow) -> int {
        auto* ex = static_cast<Exchange*>(user);
        auto now = Clock::now();
        curl_off_t connected = 0;
        // The library is known to be loaded here, since Send passed requireCurl. The connect time
        // stays 0 until a connection stands.
        detail::curlLibrary()->easyGetinfo(ex->curl, CURLINFO_CONNECT_TIME_T, &connected);
        if (connected == 0 || dlnow != ex->lastDown || ulnow != ex->lastUp) {
          // Before the connection stands the connect time-out applies (curl's own).
          ex->lastDown = dlnow;
          ex->lastUp = ulnow;
          ex->lastProgress = now;
          return 0;
        }
        // For a 1000-byte POST with 400 bytes sent, the send limit applies. Once all 1000 are sent
        // and the reply is awaited, the receive limit applies.
        bool sending = ultotal > 0 && ulnow < ultotal;
        long limit = sending ? ex->sendTimeoutMs : ex->receiveTimeoutMs;
        auto idle =
            std::chrono::duration_cast<std::chrono::milliseconds>(now - ex->lastProgress).count();
        // A limit of 0 disables the check. Returning 1 makes curl abort the transfer.
        if (limit > 0 && idle >= limit) {
          ex->timedOut = true;
          return 1;
        }
        return 0;
      });
  lib.easySetopt(c, CURLOPT_XFERINFODATA, &x);

  // Methods are compared case-sensitively, so "get" goes through CURLOPT_CUSTOMREQUEST.
  if (x.method == "GET") {
    lib.easySetopt(c, CURLOPT_HTTPGET, 1L);
  } else if (x.method == "POST") {
    lib.easySetopt(c, CURLOPT_POST, 1L);
    // The explicit size lets bodies that contain NUL bytes go out whole. curl does not copy
    // POSTFIELDS, and body outlives the transfer because it is Send's own argument.
    lib.easySetopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    lib.easySetopt(c, CURLOPT_POSTFIELDS, body.data());
  } else if (x.method == "HEAD") {
    lib.easySetopt(c, CURLOPT_NOBODY, 1L);
  } else {
    // This changes only the method word. A body is attached only when it is not empty.
    lib.easySetopt(c, CURLOPT_CUSTOMREQUEST, x.method.c_str());
    if (!body.empty()) {
      lib.easySetopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
      lib.easySetopt(c, CURLOPT_POSTFIELDS, body.data());
    }
  }

  // The exchange runs off the calling thread so the windows keep painting meanwhile; its
  // callbacks touch only the exchange.
  CURLcode rc = CURLE_OK;
  waitWhileBusy([&] { rc = lib.easyPerform(c); });
  x.curl = nullptr;
  // This is checked before rc, because the refused write shows up as a curl write error.
  if (x.tooLarge)
    throw HttpError(http_errors::kInvalidServerResponse,
                    u"The server returned an invalid or unrecognized response");
  if (rc != CURLE_OK)
    throw errorFor(rc, x.timedOut);
  // The status is read only on success; after any throw it keeps the 0 set by Open.
  lib.easyGetinfo(c, CURLINFO_RESPONSE_CODE, &x.status);
}

// Send returns only once the exchange has ended, so there is nothing left to wait for.
bool WinHttpRequest::WaitForResponse() {
  if (!x_->sent)
    throw HttpError(http_errors::kInvalidState,
                    u"The requested operation cannot be carried out in the current state");
  return true;
}

int32_t WinHttpRequest::Status() const {
  return static_cast<int32_t>(x_->status);
}

// Unlike ResponseText, this has no state check, so it returns an empty string before Send.
const std::string& WinHttpRequest::ResponseBody() const {
  return x_->body;
}

std::u16string WinHttpRequest::ResponseText() const {
  if (!x_->sent)
    throw HttpError(http_errors::kInvalidState,
                    u"The requested operation cannot be carried out in the current state");
  std::string contentType;
  // The loop keeps going past a match, so the last Content-Type wins.
  for (const auto& h : x_->responseHeaders)
    if (h.first == "content-type")
      contentType = h.second;
  return decodeBody(x_->body, contentType);
}

std::u16string WinHttpRequest::GetResponseHeader(const std::u16string& name) const {
  if (!x_->sent)
    throw HttpError(http_errors::kInvalidState,
                    u"The requested operation cannot be carried out in the current state");
  // Stored names are lower case, so the lookup ignores case.
  const std::string key = lowerAscii(toUtf8(name));
  for (const auto& h : x_->responseHeaders)
    if (h.first == key)
      return isValidUtf8(h.second) ? fromUtf8(h.second) : fromAnsi(h.second);
  throw HttpError(http_errors::kHeaderNotFound, u"The requested header was not found");
}

} // namespace win
