/*
 * Passes the UTF-8 form of the description to std::runtime_error and fixes the error source.
 */
#include "platform/http/http_error.h"

#include "platform/codepage/codepage.h"

namespace win {

HttpError::HttpError(int32_t number, std::u16string description)
    : std::runtime_error(toUtf8(description)), number_(number), source_(u"WinHttp.WinHttpRequest"),
      description_(std::move(description)) {}

} // namespace win
