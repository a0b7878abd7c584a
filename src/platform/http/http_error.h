#pragma once
// The error the HTTP request object raises: a number, a source and a description, as the
// request layer reports them. The texts are our own and never hold the URL or a credential.
#include <cstdint>
#include <stdexcept>
#include <string>

namespace win {

class HttpError : public std::runtime_error {
public:
  HttpError(int32_t number, std::u16string description);

  int32_t number() const { return number_; }
  const std::u16string& source() const { return source_; }
  const std::u16string& description() const { return description_; }

private:
  int32_t number_;
  std::u16string source_;
  std::u16string description_;
};

// Error numbers of the request object: the platform's HRESULT form of its WinHTTP codes.
namespace http_errors {
constexpr int32_t fromWinHttpCode(int32_t code) {
  return static_cast<int32_t>(0x80070000u | static_cast<uint32_t>(code));
}
constexpr int32_t kTimeout = fromWinHttpCode(12002);
constexpr int32_t kInternal = fromWinHttpCode(12004);
constexpr int32_t kInvalidUrl = fromWinHttpCode(12005);
constexpr int32_t kUnrecognizedScheme = fromWinHttpCode(12006);
constexpr int32_t kNameNotResolved = fromWinHttpCode(12007);
constexpr int32_t kInvalidOption = fromWinHttpCode(12009);
constexpr int32_t kCannotConnect = fromWinHttpCode(12029);
constexpr int32_t kConnectionError = fromWinHttpCode(12030);
constexpr int32_t kInvalidServerResponse = fromWinHttpCode(12152);
constexpr int32_t kSecureFailure = fromWinHttpCode(12175);
constexpr int32_t kInvalidState = fromWinHttpCode(12019);
constexpr int32_t kHeaderNotFound = fromWinHttpCode(12150);
} // namespace http_errors

} // namespace win
