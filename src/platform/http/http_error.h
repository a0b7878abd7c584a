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

// Error numbers of the request object (the platform's HRESULT form of its WinHTTP codes).
namespace http_errors {
constexpr int32_t kTimeout = -2147012894;               // 12002
constexpr int32_t kInternal = -2147012892;              // 12004
constexpr int32_t kInvalidUrl = -2147012891;            // 12005
constexpr int32_t kUnrecognizedScheme = -2147012890;    // 12006
constexpr int32_t kNameNotResolved = -2147012889;       // 12007
constexpr int32_t kInvalidOption = -2147012887;         // 12009
constexpr int32_t kCannotConnect = -2147012867;         // 12029
constexpr int32_t kConnectionError = -2147012866;       // 12030
constexpr int32_t kInvalidServerResponse = -2147012744; // 12152
constexpr int32_t kSecureFailure = -2147012721;         // 12175
constexpr int32_t kInvalidState = -2147012877;          // 12019
constexpr int32_t kHeaderNotFound = -2147012746;        // 12150
} // namespace http_errors

} // namespace win
