// The request object's error numbers are the platform's own: callers compare and show them.
#include "platform/http/http_error.h"

#include <gtest/gtest.h>

namespace {

using namespace win::http_errors;

// Each constant is compared with a fixed literal, so any change to a constant's value in the
// header fails here. The literals are negative 32-bit values, as HRESULT failure codes are.
TEST(HttpErrorNumbers, AreThePlatformsHresultsOfItsWinHttpCodes) {
  const std::pair<int32_t, int32_t> kNumbers[] = {
      {kTimeout, -2147012894},
      {kInternal, -2147012892},
      {kInvalidUrl, -2147012891},
      {kUnrecognizedScheme, -2147012890},
      {kNameNotResolved, -2147012889},
      {kInvalidOption, -2147012887},
      {kCannotConnect, -2147012867},
      {kConnectionError, -2147012866},
      {kInvalidServerResponse, -2147012744},
      {kSecureFailure, -2147012721},
      {kInvalidState, -2147012877},
      {kHeaderNotFound, -2147012746},
  };
  for (const auto& [number, expected] : kNumbers)
    EXPECT_EQ(number, expected);
}

} // namespace
