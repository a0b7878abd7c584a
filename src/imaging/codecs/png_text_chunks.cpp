// The PNG writer's text and time chunks, and the rules that keywords, texts and times follow.
#include "imaging/codecs/png_writer.h"
#include "platform/codepage/codepage.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <regex>

namespace imaging {
namespace {

// The order is fixed: entry i matches flag bit 1 << i in KeywordToFlag, and WriteStdTextChunks
// writes entries 0 and 1 before the palette and 2 to 9 after it.
constexpr std::array<std::u16string_view, 10> kStandardKeywords = {
    u"Title",    u"Author",     u"Description", u"Copyright", u"Creation Time",
    u"Software", u"Disclaimer", u"Warning",     u"Source",    u"Comment"};

constexpr std::size_t kMaxKeyword = 79;
// CleanTextValue cuts the text to this many characters before it turns CR LF into LF, so its
// result can be shorter still.
constexpr std::size_t kMaxText = 32700;
// Custom texts longer than this are written compressed by WriteCustomTextChunks; standard ones
// never are.
constexpr std::size_t kLongestPlainText = 1024;

// Folds only ASCII A to Z, so Latin-1 letters above 127 must match exactly.
char16_t lower(char16_t c) {
  return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c;
}

bool equalsIgnoringCase(std::u16string_view a, std::u16string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(),
                    [](char16_t x, char16_t y) { return lower(x) == lower(y); });
}

// The index of a single-bit flag (1 -> 0, 2 -> 1, ...).
std::size_t bitIndex(std::uint32_t flag) {
  // Counts the shifts down to 1: 8 takes three, giving 3. Both 0 and 1 give 0.
  std::size_t i = 0;
  while (flag > 1) {
    flag >>= 1;
    ++i;
  }
  return i;
}

// tEXt and zTXt hold Latin-1: one byte a character, without the C1 controls 127-159.
bool fitsLatin1(std::u16string_view text) {
  // An empty text passes, so it goes into a plain tEXt chunk.
  return std::all_of(text.begin(), text.end(),
                     [](char16_t c) { return c <= 255 && (c < 127 || c >= 160); });
}

// Keeps only the low byte of each character, so callers must pass text that fitsLatin1 accepts, or
// a keyword that CleanKeyword has accepted.
void appendLatin1(ByteArray& out, std::u16string_view text) {
  for (char16_t c : text)
    out.push_back(std::uint8_t(c));
}

bool validDate(const PngTime& t) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (t.year < 1 || t.year > 9999 || t.month < 1 || t.month > 12 || t.day < 1)
    return false;
  // Gregorian rule: 1900 is not a leap year and gets 28 February days, while 2000 is and gets 29.
  const bool leap = (t.year % 4 == 0 && t.year % 100 != 0) || t.year % 400 == 0;
  const int days = kDays[t.month - 1] + (t.month == 2 && leap ? 1 : 0);
  return t.day <= days && t.hour >= 0 && t.hour <= 23 && t.minute >= 0 && t.minute <= 59 &&
         t.second >= 0 && t.second <= 60; // 60: a leap second, which tIME allows
}

} // namespace

// Any character above 127 rejects the whole text, so the patterns only ever see ASCII. Two forms
// are accepted: year-month-day with an optional time after a space or T, and day.month.year with
// an optional time after spaces. In both, the seconds are optional and whitespace around the text
// is allowed.
std::optional<PngTime> ParseDateTime(std::u16string_view text) {
  std::string ascii;
  for (char16_t c : text) {
    if (c > 127)
      return std::nullopt;
    ascii.push_back(char(c));
  }
  static const std::regex iso(
      R"(\s*(\d{4})-(\d{1,2})-(\d{1,2})(?:[ T](\d{1,2}):(\d{2})(?::(\d{2}))?)?\s*)");
  static const std::regex local(
      R"(\s*(\d{1,2})\.(\d{1,2})\.(\d{4})(?: +(\d{1,2}):(\d{2})(?::(\d{2}))?)?\s*)");
  std::smatch m;
  PngTime t;
  // An unmatched optional group counts 0, so a date with no time means midnight. Groups hold at
  // most four digits, so stoi cannot overflow.
  auto number = [&m](int i) { return m[i].matched ? std::stoi(m[i].str()) : 0; };
  if (std::regex_match(ascii, m, iso)) {
    t.year = number(1);
    t.month = number(2);
    t.day = number(3);
  } else if (std::regex_match(ascii, m, local)) {
    t.day = number(1);
    t.month = number(2);
    t.year = number(3);
  } else {
    return std::nullopt;
  }
  // Groups 4 to 6 are hour, minute and second in both patterns, so one set of reads serves either
  // match.
  t.hour = number(4);
  t.minute = number(5);
  t.second = number(6);
  if (!validDate(t))
    return std::nullopt;
  return t;
}

std::u16string CurrentUtcTimeText() {
  using namespace std::chrono;
  // Whole seconds since the epoch are split into a calendar day and the time within it. The text
  // uses the year-month-day form with a space, which ParseDateTime reads back.
  const auto now = floor<seconds>(system_clock::now());
  const auto day = floor<days>(now);
  const year_month_day ymd{day};
  const hh_mm_ss hms{now - day};
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u %02d:%02d:%02d", int(ymd.year()),
                unsigned(ymd.month()), unsigned(ymd.day()), int(hms.hours().count()),
                int(hms.minutes().count()), int(hms.seconds().count()));
  return std::u16string(text, text + std::char_traits<char>::length(text));
}

bool cPNGwriter::IsValidPropertyFlag(std::uint32_t flag) {
  // (flag & (flag - 1)) clears the lowest set bit, so it is zero only for a single bit: 8 & 7 is
  // 0, but 6 & 5 is 4.
  return flag >= 1 && flag <= kPngReserved && (flag & (flag - 1)) == 0;
}

std::int32_t cPNGwriter::KeywordToFlag(std::u16string_view keyword) {
  for (std::size_t i = 0; i < kStandardKeywords.size(); ++i)
    if (equalsIgnoringCase(keyword, kStandardKeywords[i]))
      return std::int32_t(1) << i;
  return -1;
}

// Returns 0 with the keyword cleared when nothing usable is left. Otherwise it returns the
// standard flag or -1. Truncation comes before trimming, so a keyword cut at 79 characters can
// shrink further.
std::int32_t cPNGwriter::CleanKeyword(std::u16string& keyword) {
  if (keyword.empty())
    return 0;
  keyword.resize(std::min(keyword.size(), kMaxKeyword));
  // A no-break space is a space: turned first, so that trimming and joining spaces see it and
  // the keyword never starts, ends or doubles with one.
  std::replace(keyword.begin(), keyword.end(), char16_t(160), u' ');
  const auto first = keyword.find_first_not_of(u' ');
  if (first == std::u16string::npos) {
    keyword.clear();
    return 0;
  }
  keyword = keyword.substr(first, keyword.find_last_not_of(u' ') - first + 1);
  // Each pass removes one space of a pair and searches again, so three spaces become one after two
  // passes.
  for (std::size_t at; (at = keyword.find(u"  ")) != std::u16string::npos;)
    keyword.erase(at, 1);
  for (char16_t c : keyword) {
    // Turning 160 into a space earlier means only tabs, controls and 127 to 160 reach this
    // rejection.
    if (!((c >= 32 && c <= 126) || (c >= 161 && c <= 255))) {
      keyword.clear();
      return 0;
    }
  }
  return KeywordToFlag(keyword);
}

// An empty result means either empty input or a rejected control character; CheckTextProperty
// tells the two apart by testing the input. Every line break becomes LF: "a\r\nb\rc" gives
// "a\nb\nc".
std::u16string cPNGwriter::CleanTextValue(std::u16string_view text) {
  std::u16string out;
  text = text.substr(0, std::min(text.size(), kMaxText));
  for (std::size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    if (c == u'\r') {
      if (i + 1 < text.size() && text[i + 1] == u'\n')
        ++i;
      c = u'\n';
    } else if (c < 32 && c != u'\t' && c != u'\n') {
      return std::u16string();
    }
    out.push_back(c);
  }
  return out;
}

std::int32_t cPNGwriter::GetTextEntryIndex(std::uint32_t flag, std::u16string_view keyword) const {
  // A standard flag's slot in texts_ is its bit index.
  if (flag >= kPngTitle && flag <= kPngComment && IsValidPropertyFlag(flag))
    return std::int32_t(bitIndex(flag));
  if (flag != kPngCustomText)
    return -1;
  // Custom entries are stored as keyword, NUL, text; only the part before the NUL is compared,
  // with exact case.
  for (std::size_t i = kPngFirstCustomEntry; i < texts_.size(); ++i) {
    const std::u16string_view entry = texts_[i];
    if (entry.substr(0, entry.find(u'\0')) == keyword)
      return std::int32_t(i);
  }
  return -1;
}

PngSaveResult cPNGwriter::CheckTextProperty(std::u16string_view keyword, std::u16string_view text) {
  std::u16string cleaned(keyword);
  // Explains why cleaning failed. An empty keyword, or one of only spaces or no-break spaces, is
  // keywordEmpty. One made only of Latin-1 code units is keywordUnusable; anything else is
  // keywordNotLatin1.
  if (CleanKeyword(cleaned) == 0) {
    const bool blank = std::all_of(keyword.begin(), keyword.end(),
                                   [](char16_t c) { return c == u' ' || c == char16_t(160); });
    if (blank)
      return PngSaveResult::keywordEmpty;
    const bool latin1 =
        std::all_of(keyword.begin(), keyword.end(), [](char16_t c) { return c <= 255; });
    return latin1 ? PngSaveResult::keywordUnusable : PngSaveResult::keywordNotLatin1;
  }
  if (!text.empty() && CleanTextValue(text).empty())
    return PngSaveResult::textUnusable;
  return PngSaveResult::written;
}

bool cPNGwriter::SetTextProperty(std::u16string keyword, const std::u16string& text) {
  if (CheckTextProperty(keyword, text) != PngSaveResult::written)
    return false;
  // The check passed, so the flag is never 0 here: either a standard bit or -1 for custom.
  const std::int32_t flag = CleanKeyword(keyword);
  const std::u16string cleaned = CleanTextValue(text);
  // Makes the fixed slots exist before any of them is indexed.
  if (texts_.size() < kPngFirstCustomEntry)
    texts_.resize(kPngFirstCustomEntry);
  if (flag > 0) {
    texts_[std::size_t(GetTextEntryIndex(std::uint32_t(flag), keyword))] = cleaned;
    flags_ |= std::uint32_t(flag);
    return true;
  }
  std::u16string entry = keyword + u'\0' + cleaned;
  const std::int32_t existing = GetTextEntryIndex(kPngCustomText, keyword);
  // Replacing an existing entry keeps each custom keyword in texts_ at most once.
  if (existing >= 0)
    texts_[std::size_t(existing)] = std::move(entry);
  else
    texts_.push_back(std::move(entry));
  flags_ |= kPngCustomText;
  return true;
}

bool cPNGwriter::SetModificationTime(const std::u16string& dateTime) {
  if (!ParseDateTime(dateTime))
    return false;
  if (texts_.size() < kPngFirstCustomEntry)
    texts_.resize(kPngFirstCustomEntry);
  // The text is stored as given, not normalised; WriteTIME parses it again.
  texts_[kPngTimeEntry] = dateTime;
  flags_ |= kPngTime;
  return true;
}

// The zlib stream of the bytes appended to the chunk; false, the chunk as it was, when zlib
// cannot make it.
bool cPNGwriter::appendCompressed(ByteArray& chunk, const ByteArray& bytes) {
  // The chunk grows by the worst-case size, zlib writes into the tail, and length comes back as
  // the bytes actually written.
  const std::uint64_t bound = zlibCompressBound(bytes.size());
  const std::size_t head = chunk.size();
  chunk.resize(head + std::size_t(bound));
  unsigned long length = static_cast<unsigned long>(bound);
  if (zlib_.ZlibCompress(chunk.data() + head, length, bytes.data(),
                         static_cast<unsigned long>(bytes.size())) &&
      length <= bound) {
    chunk.resize(head + length);
    return true;
  }
  chunk.resize(head);
  return false;
}

// The keyword is Latin-1 (its rules keep it so). A text that Latin-1 holds goes into tEXt, or
// zTXt when it is to be compressed; any other text into iTXt as UTF-8, with the compression flag
// set when it is compressed. Compression that fails leaves the text plain.
bool cPNGwriter::writeTextChunk(std::u16string_view keyword, std::u16string_view text,
                                bool compress) {
  const bool latin1 = fitsLatin1(text);
  ByteArray bytes;
  if (latin1) {
    appendLatin1(bytes, text);
  } else {
    const std::string utf8 = win::toUtf8(text);
    bytes.assign(utf8.begin(), utf8.end());
  }
  // The type is four bytes (the array's fifth is its terminator), followed by the keyword and a
  // NUL separator.
  const auto begin = [&](const char(&type)[5]) {
    ByteArray chunk(type, type + 4);
    appendLatin1(chunk, keyword);
    chunk.push_back(0);
    return chunk;
  };
  // iTXt: compression flag and method, then an empty language tag and translated keyword.
  const auto international = [](ByteArray& chunk, bool compressed) {
    // The bytes are the flag, method 0, then the NULs ending an empty language tag and an empty
    // translated keyword.
    chunk.insert(chunk.end(), {std::uint8_t(compressed ? 1 : 0), 0, 0, 0});
  };
  if (compress) {
    ByteArray chunk = begin(latin1 ? "zTXt" : "iTXt");
    if (latin1)
      chunk.push_back(0); // compression method: zlib
    else
      international(chunk, true);
    // If compression fails, this chunk is dropped and the plain one below is built from scratch.
    if (appendCompressed(chunk, bytes))
      return writeChunk(chunk);
  }
  ByteArray chunk = begin(latin1 ? "tEXt" : "iTXt");
  if (!latin1)
    international(chunk, false);
  chunk.insert(chunk.end(), bytes.begin(), bytes.end());
  return writeChunk(chunk);
}

bool cPNGwriter::WriteStdTextChunks(bool beforePalette) {
  // Bit i of flags_ selects entry i: Title and Author before the palette, the other eight after
  // it.
  const std::size_t first = beforePalette ? 0 : 2;
  const std::size_t last = beforePalette ? 1 : 9;
  for (std::size_t i = first; i <= last; ++i) {
    if (!(flags_ & (1u << i)))
      continue;
    // A flag set without its slot in texts_ writes an empty text.
    const std::u16string_view text = i < texts_.size() ? std::u16string_view(texts_[i]) : u"";
    if (!writeTextChunk(kStandardKeywords[i], text, false))
      return false;
  }
  return true;
}

bool cPNGwriter::WriteTIME() {
  // With no time set there is nothing to write, which counts as success.
  if (!(flags_ & kPngTime))
    return true;
  if (texts_.size() <= kPngTimeEntry)
    return false;
  const std::optional<PngTime> t = ParseDateTime(texts_[kPngTimeEntry]);
  if (!t)
    return false;
  // Seven data bytes: the year big-endian in two bytes (300 gives 0x01, 0x2C), then month, day,
  // hour, minute and second in one byte each.
  const ByteArray chunk = {'t',
                           'I',
                           'M',
                           'E',
                           std::uint8_t(t->year >> 8),
                           std::uint8_t(t->year),
                           std::uint8_t(t->month),
                           std::uint8_t(t->day),
                           std::uint8_t(t->hour),
                           std::uint8_t(t->minute),
                           std::uint8_t(t->second)};
  return writeChunk(chunk);
}

bool cPNGwriter::WriteCustomTextChunks() {
  if (!(flags_ & kPngCustomText))
    return true;
  // The custom flag with no custom entries is treated as failure.
  if (texts_.size() <= kPngFirstCustomEntry)
    return false;
  for (std::size_t i = kPngFirstCustomEntry; i < texts_.size(); ++i) {
    const std::u16string_view entry = texts_[i];
    const std::size_t nul = entry.find(u'\0');
    const std::u16string_view keyword = entry.substr(0, nul);
    // An entry without a NUL is a keyword with empty text.
    const std::u16string_view text =
        nul == std::u16string_view::npos ? std::u16string_view() : entry.substr(nul + 1);
    if (!writeTextChunk(keyword, text, text.size() > kLongestPlainText))
      return false;
  }
  return true;
}

} // namespace imaging
