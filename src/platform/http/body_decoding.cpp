#include "platform/http/body_decoding.h"
#include "platform/text/ascii.h"

#include "platform/codepage/codepage.h"

#include <QByteArray>
#include <QStringDecoder>

#include <algorithm>
#include <optional>

namespace win {
namespace {

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
    s.remove_suffix(1);
  return s;
}

std::u16string latin1(std::string_view bytes) {
  std::u16string out;
  out.reserve(bytes.size());
  for (char c : bytes)
    out.push_back(static_cast<unsigned char>(c));
  return out;
}

std::u16string utf8(std::string_view bytes) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
    bytes.remove_prefix(3);
  return fromUtf8(bytes);
}

// Any other label the toolkit's converter knows (with ICU: koi8-r, ibm866, utf-16, ...); none
// when it does not know it. A UTF-16 answer without a byte-order mark is taken as big-endian.
std::optional<std::u16string> byConverter(std::string_view bytes, const std::string& charset) {
  if (charset.empty() || charset.find('\0') != std::string::npos)
    return std::nullopt;
  const bool bom = bytes.substr(0, 2) == "\xFE\xFF" || bytes.substr(0, 2) == "\xFF\xFE";
  QStringDecoder decoder(charset == "utf-16" && !bom ? "utf-16be" : charset.c_str());
  if (!decoder.isValid())
    return std::nullopt;
  const QString text = decoder.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
  return text.toStdU16String();
}

} // namespace

std::string charsetOf(std::string_view contentType) {
  // Parameters follow the media type, separated by ";"; values may be quoted.
  size_t pos = contentType.find(';');
  while (pos != std::string_view::npos) {
    std::string_view rest = contentType.substr(pos + 1);
    size_t next = rest.find(';');
    std::string_view param = trim(rest.substr(0, next));
    size_t eq = param.find('=');
    if (eq != std::string_view::npos && lowerAscii(trim(param.substr(0, eq))) == "charset") {
      std::string_view value = trim(param.substr(eq + 1));
      if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
      return lowerAscii(trim(value));
    }
    pos = next == std::string_view::npos ? next : pos + 1 + next;
  }
  return {};
}

std::u16string decodeBody(std::string_view body, std::string_view contentType) {
  const std::string cs = charsetOf(contentType);
  if (cs == "utf-8" || cs == "utf8")
    return utf8(body);
  if (cs == "windows-1251" || cs == "cp1251" || cs == "x-cp1251")
    return fromAnsi(body);
  if (cs == "iso-8859-1" || cs == "latin1" || cs == "us-ascii" || cs == "ascii")
    return latin1(body);
  if (auto text = byConverter(body, cs))
    return std::move(*text);
  // No charset, or one we do not know: guess from the bytes.
  if (isValidUtf8(body))
    return utf8(body);
  return fromAnsi(body);
}

} // namespace win
