#pragma once
// The client's link to the SMS service: request URLs, the text encoders of their parameters, the
// HTTP exchange, tagged values of the answers and the two renderings of result codes.
#include <cstdint>
#include <string>

namespace app {

// Where ServiceRequest reads the base URL, login and password at every call: the main window
// implements it with its txtServer, txtLogin and txtPassword boxes.
class ServiceSource {
public:
  virtual ~ServiceSource() = default;
  virtual std::u16string serverText() const = 0;
  virtual std::u16string loginText() const = 0;
  virtual std::u16string passwordText() const = 0;
};
// nullptr clears; without a source the base URL is the setting and the credentials are empty.
void setServiceSource(const ServiceSource* source);

// One GET of base URL + command + ".php?user=..&password=.." (or ".php?noauth") + params.
std::u16string ServiceRequest(const std::u16string& command, const std::u16string& params,
                              bool withCredentials);
// One exchange; method "GET", "POST" or "Multipart". Every failure, before sending or while
// sending, comes back as an "Error <number> <source> <description>" text, never as an exception; an
// empty body with a Location header gives that header's value.
std::u16string HttpRequest(const std::u16string& url, const std::u16string& method, bool async,
                           const std::u16string& body, const std::u16string& boundary);

// Query-string encoding: letters and digits stay, space is "+", every other byte "%XX".
std::u16string UrlEncode(const std::u16string& text); // through the ANSI code page (cp1251)
std::u16string UrlEncode(const std::string& bytes);   // bytes as they are (from ToUtf8)
std::string ToUtf8(const std::u16string& text);

// The text between the first openTag and the next closeTag after it; "" when either is missing.
std::u16string GetTagValue(const std::u16string& text, const std::u16string& openTag,
                           const std::u16string& closeTag);
// The answer's result code: the text of its <code> tag ("" when it has none).
std::u16string ResultCodeOf(const std::u16string& answer);

// The result code's message box (none for "1", which lets pending messages run once).
void ShowResultCode(const std::u16string& code);
// The result code's status text.
std::u16string ResultCodeText(const std::u16string& code);

// The value of the text's leading number (blanks skipped, "." decimal point, E/D exponent,
// &H hex, &O octal); 0 when there is none. Always finite: overflow gives +-DBL_MAX.
double LeadingNumber(const std::u16string& text);
// The whole content of a file, decoded from the ANSI code page; "" when it cannot be read, is not
// a regular file (a FIFO is never waited on) or is larger than 64 MB.
std::u16string ReadTextFile(const std::string& path);
// A non-negative quotient raised to the next whole number when it has a fraction
// (clamped to the 32-bit range).
int32_t RoundUp(double value);

} // namespace app
