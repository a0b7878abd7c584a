#pragma once
// The HTTP request object the request layer drives: open, headers, options, send, wait, read.
// One object serves one exchange. Redirects are not followed unless the option asks for it, TLS
// certificates are always verified, and the time-outs come from the layer's settings. Every
// failure raises HttpError.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace win {

// Loads the HTTP library on a thread of its own, ahead of the first request, which then does not
// wait for it (or waits only for the rest of that load). Calling it again does nothing.
void preloadHttpLibrary();

class WinHttpRequest {
public:
  // Option numbers as the request object has them.
  enum Option : int { UserAgentString = 0, EnableRedirects = 6 };

  WinHttpRequest();
  ~WinHttpRequest();
  WinHttpRequest(const WinHttpRequest&) = delete;
  WinHttpRequest& operator=(const WinHttpRequest&) = delete;

  // Method ("GET", "POST", ...), an absolute http or https URL, asynchronous flag.
  void Open(const std::u16string& method, const std::u16string& url, bool async);
  void SetRequestHeader(const std::u16string& name, const std::u16string& value);
  void SetOption(Option option, const std::u16string& value);
  void SetOption(Option option, bool value);
  // Performs the exchange with the given body bytes (ignored for GET).
  void Send(const std::string& body);
  // The exchange is complete when Send returns; kept for the calling order the layer follows.
  bool WaitForResponse();

  int32_t Status() const;
  std::u16string ResponseText() const;
  const std::string& ResponseBody() const;
  // The raw value of a header of the last response; raises when the header is missing.
  std::u16string GetResponseHeader(const std::u16string& name) const;

private:
  struct Exchange;
  std::unique_ptr<Exchange> x_;
};

} // namespace win
