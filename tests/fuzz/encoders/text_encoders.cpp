// The code page and URL encoders on any text: the input read as 16-bit units (little-endian) and
// as bytes.
#include "fuzz_target.h"

#include "app/service/request_layer.h"
#include "platform/codepage/codepage.h"

namespace {

bool isUpperHex(char16_t c) {
  return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F');
}

// Letters, digits, "+" and "%XX" only: nothing that could change the query's structure.
bool onlyQueryCharacters(const std::u16string& encoded) {
  for (std::size_t i = 0; i < encoded.size(); ++i) {
    const char16_t c = encoded[i];
    if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') ||
        c == u'+')
      continue;
    if (c != u'%' || i + 2 >= encoded.size() || !isUpperHex(encoded[i + 1]) ||
        !isUpperHex(encoded[i + 2]))
      return false;
    i += 2;
  }
  return true;
}

} // namespace

SMS_FUZZ_TARGET(encoders) {
  const std::string bytes = fuzzing::bytesOf(data);
  std::u16string units;
  for (std::size_t i = 0; i + 1 < data.size(); i += 2)
    units.push_back(char16_t(data[i] | (data[i + 1] << 8)));

  // Every byte string survives the code page both ways.
  SMS_FUZZ_CHECK(win::toAnsi(win::fromAnsi(bytes)) == bytes);
  const std::string ansi = win::toAnsi(units);
  SMS_FUZZ_CHECK(ansi.size() == units.size());

  const std::string utf8 = app::ToUtf8(units);
  SMS_FUZZ_CHECK(win::isValidUtf8(utf8));
  SMS_FUZZ_CHECK(win::toUtf8(win::fromUtf8(utf8)) == utf8);
  if (win::isValidUtf8(bytes))
    SMS_FUZZ_CHECK(win::toUtf8(win::fromUtf8(bytes)) == bytes);
  else
    SMS_FUZZ_CHECK(win::isValidUtf8(win::toUtf8(win::fromUtf8(bytes))));

  for (const std::u16string& encoded :
       {app::UrlEncode(units), app::UrlEncode(bytes), app::UrlEncode(utf8)})
    SMS_FUZZ_CHECK(onlyQueryCharacters(encoded));
  SMS_FUZZ_CHECK(app::UrlEncode(units) == app::UrlEncode(ansi));
}
