#pragma once
// The PNG writer: a c32bppDIB as a PNG stream, into a byte array or a file. It picks the smallest
// colour type that keeps the picture (palette or grey for at most 256 distinct pixel values,
// else RGB with a transparent key colour, else RGBA), always at 8 bits a sample and without
// interlacing, turns the premultiplied pixels back into straight colours, filters the rows and
// compresses them with zlib (loaded at run time) into one IDAT chunk. Optional chunks: text
// (tEXt, zTXt for long custom texts), the modification time (tIME) and a background colour (bKGD).
#include "imaging/codecs/zlib_binding.h"
#include "imaging/dib/mod_parsers.h"
#include "platform/kernel/files.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace imaging {

class c32bppDIB;

// Optional chunks, one bit each.
constexpr std::uint32_t kPngTitle = 1;
constexpr std::uint32_t kPngAuthor = 2;
constexpr std::uint32_t kPngComment = 512;
constexpr std::uint32_t kPngCustomText = 1024;
constexpr std::uint32_t kPngTime = 2048;
constexpr std::uint32_t kPngBackground = 4096;
constexpr std::uint32_t kPngReserved = 8192;

// Indexes of the writer's text list below the custom entries.
constexpr std::size_t kPngTimeEntry = 10;
constexpr std::size_t kPngFirstCustomEntry = 11;

// The fields of a tIME chunk.
struct PngTime {
  std::int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  friend bool operator==(const PngTime&, const PngTime&) = default;
};

// A date and time as written in the user's locale ("03.12.2012 14:05:09") or as ISO 8601
// ("2012-12-03 14:05:09", "2012-12-03T14:05:09"); the time may be left out or lack seconds.
// nullopt for a text that is no valid date.
std::optional<PngTime> ParseDateTime(std::u16string_view text);
// The current time in UTC as "YYYY-MM-DD HH:MM:SS", the form tIME is meant to carry.
std::u16string CurrentUtcTimeText();

// The most bytes zlib's compress can produce from n bytes (its compressBound).
std::uint64_t zlibCompressBound(std::uint64_t n);

// How a save with texts and a time went, and why it was refused; describe() gives a line for each.
enum class PngSaveResult {
  written,
  keywordEmpty,
  keywordNotLatin1,
  keywordUnusable, // a control character in it
  textUnusable,    // a control character other than tab and line feed
  timeUnusable,
  notWritten, // no picture, no zlib, or the encoding failed
};
const char* describe(PngSaveResult result);

class cPNGwriter {
public:
  // Writes the image into the file (name not empty) or into outStream (empty name). A file is
  // written under a new name beside the target and moved over it only when complete, so a
  // failed save leaves an existing file as it was. True when every chunk up to IEND was written.
  bool SavePNG(const c32bppDIB& image, const std::u16string& FileName, ByteArray& outStream);

  // Settings kept between saves.
  // 0 default (Paeth for RGB/RGBA, None for grey and palette), 1..5 the filter type 0..4 for every
  // row, 6 adaptive; other values count as 0.
  std::int32_t FilterSetting() const { return filterSetting_; }
  void FilterSetting(std::int32_t value) { filterSetting_ = value; }
  // The background colour for bKGD, red in the low byte; setting it sets kPngBackground.
  void BackgroundColor(std::uint32_t rgb);
  std::uint32_t PropertyFlags() const { return flags_; }

  // A text under a keyword: a standard keyword ("Title", "Author", ... "Comment", any case) or a
  // custom one, which replaces an earlier custom entry of the same keyword. False, nothing
  // stored, when the keyword or the text cannot be written (see CleanKeyword, CleanTextValue);
  // CheckTextProperty tells why. Keywords are Latin-1; a text Latin-1 cannot hold is written as
  // UTF-8 in an iTXt chunk.
  bool SetTextProperty(std::u16string keyword, const std::u16string& text);
  static PngSaveResult CheckTextProperty(std::u16string_view keyword, std::u16string_view text);
  // The modification time as text (see ParseDateTime); false, nothing stored, when it is no date.
  bool SetModificationTime(const std::u16string& dateTime);

  // Keyword and text rules.
  static bool IsValidPropertyFlag(std::uint32_t flag);
  // The standard keyword's flag (case ignored), -1 for a custom keyword.
  static std::int32_t KeywordToFlag(std::u16string_view keyword);
  // Cleans the keyword in place; its flag, -1 for a custom one, 0 when it is not usable.
  static std::int32_t CleanKeyword(std::u16string& keyword);
  // The cleaned text, empty when it is not usable.
  static std::u16string CleanTextValue(std::u16string_view text);
  // The text list index of a standard flag's text, or of the custom entry with the keyword; -1.
  std::int32_t GetTextEntryIndex(std::uint32_t flag, std::u16string_view keyword) const;

private:
  bool PreparePalette(bool alpha);
  bool PrepareTrueColor(bool alpha);
  bool WriteHeader();
  bool WritePLTE(bool& backgroundFits);
  bool WriteBKGD();
  bool WriteTRNS();
  bool FilterAndCompress();
  bool WriteIDAT(ByteArray& compressed, std::size_t length);
  bool WriteIEND();
  bool WriteStdTextChunks(bool beforePalette);
  bool WriteTIME();
  bool WriteCustomTextChunks();
  // `chunk` holds the type and the data; writes length, chunk and CRC.
  bool writeChunk(const std::uint8_t* chunk, std::size_t size);
  bool writeChunk(const ByteArray& chunk) { return writeChunk(chunk.data(), chunk.size()); }
  bool writeBytes(const std::uint8_t* data, std::size_t size);
  bool writeTextChunk(std::u16string_view keyword, std::u16string_view text, bool compress);
  bool appendCompressed(ByteArray& chunk, const ByteArray& bytes);
  bool saveSteps();
  void releaseBuffers();

  // Settings.
  std::int32_t filterSetting_ = 0;
  std::uint32_t flags_ = 0;
  std::uint32_t background_ = 0;
  std::vector<std::u16string> texts_;

  // One save.
  const std::uint8_t* pixels_ = nullptr; // the image's buffer, during preparation only
  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
  ZlibBinding zlib_;
  std::int32_t colorType_ = 0;
  std::int32_t transKey_ = -1;
  std::vector<std::uint8_t> palette_; // straight red, green, blue triples
  ByteArray trns_;                    // tRNS data of a palette picture
  ByteArray rawRows_;                 // unfiltered rows, bottom row first
  std::uint32_t backgroundIndex_ = 0;
  win::HANDLE file_ = win::INVALID_HANDLE_VALUE;
  ByteArray* out_ = nullptr;
};

// The entry for tools: encodes the image as PNG with the given texts (keyword, text; a standard
// keyword or a custom one) and, when given, the modification time as text, into the file when
// one is named, else into `out`. Anything but written leaves no file and `out` empty: the first
// text or the time refused, or the image not encoded.
struct PngChunkOptions {
  std::vector<std::pair<std::u16string, std::u16string>> texts;
  std::optional<std::u16string> time;
};
PngSaveResult EncodePNG(const c32bppDIB& image, const PngChunkOptions& options, ByteArray& out,
                        const std::u16string& FileName = std::u16string());

} // namespace imaging
