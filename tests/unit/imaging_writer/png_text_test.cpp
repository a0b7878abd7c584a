// The writer's text and time chunks: where they stand, their bytes, the keyword and text rules,
// and that libpng reads them back.
#include "imaging/codecs/png_writer.h"
#include "imaging/dib/c32bpp_dib.h"
#include "unit/imaging_writer/png_check.h"

#include <gtest/gtest.h>

#include "platform/codepage/codepage.h"

#include <filesystem>
#include <set>

namespace {
using namespace png_check;
using imaging::c32bppDIB;
using imaging::cPNGwriter;
using namespace std::string_literals;

// Each code unit is cut to its low byte, so only ASCII comes through unchanged; it serves as trace
// labels and for the letter-only texts.
std::string narrow(std::u16string_view s) {
  return std::string(s.begin(), s.end());
}

// A 3 x 2 picture with only two opaque colours: the left column differs from the rest.
void smallImage(c32bppDIB& dib) {
  fill(dib, 3, 2, false,
       [](int x, int) { return x ? bgra(0, 0, 255, 255) : bgra(9, 9, 200, 255); });
}

TEST(PngText, ChunkOrderAndTimeBytes) {
  c32bppDIB dib;
  smallImage(dib);
  cPNGwriter writer;
  ASSERT_TRUE(writer.SetTextProperty(u"Title", u"Картинка"));
  ASSERT_TRUE(writer.SetTextProperty(u"comment", u"line one\r\nline two"));
  ASSERT_TRUE(writer.SetTextProperty(u"Software", u""));
  ASSERT_TRUE(writer.SetModificationTime(u"2012-12-03 14:05:09"));
  ASSERT_TRUE(writer.SetTextProperty(u"My key", u"custom"));
  Bytes png;
  ASSERT_TRUE(writer.SavePNG(dib, u"", png));
  const auto chunks = chunksOf(png);
  std::vector<std::string> types;
  for (const Chunk& c : chunks)
    types.push_back(c.type);
  // The non-Latin-1 title goes into iTXt before PLTE, the time after IDAT, and the Latin-1 texts
  // after the image.
  EXPECT_EQ(types, (std::vector<std::string>{"IHDR", "iTXt", "PLTE", "IDAT", "tIME", "tEXt", "tEXt",
                                             "tEXt", "IEND"}));
  // After the keyword come five zero bytes: separator, compression flag, method, empty language
  // tag and empty translated keyword, then the UTF-8 text.
  const std::string title = "Title\0\0\0\0\0\u041a\u0430\u0440\u0442\u0438\u043d\u043a\u0430"s;
  EXPECT_EQ(std::string(chunks[1].data.begin(), chunks[1].data.end()), title) << "UTF-8 bytes";
  // Year big-endian (0x07DC = 2012), then month 12, day 3, 14:05:09.
  EXPECT_EQ(chunks[4].data, (Bytes{0x07, 0xDC, 0x0C, 0x03, 0x0E, 0x05, 0x09}));
  // Software, set after comment, is expected first; its empty value still writes the keyword and
  // its separator.
  EXPECT_EQ(std::string(chunks[5].data.begin(), chunks[5].data.end()), "Software\0"s);
  // The keyword comes out as Comment, and CRLF is turned into LF.
  EXPECT_EQ(std::string(chunks[6].data.begin(), chunks[6].data.end()),
            "Comment\0line one\nline two"s);
  EXPECT_EQ(std::string(chunks[7].data.begin(), chunks[7].data.end()), "My key\0custom"s);

  const Decoded d = decodeWithLibpng(png);
  expectSamePixels(dib, d);
  ASSERT_TRUE(d.hasTime);
  EXPECT_EQ(d.time.year, 2012);
  EXPECT_EQ(d.time.second, 9);
  // The title plus three tEXt chunks; the title is read first because it stands before the image.
  ASSERT_EQ(d.texts.size(), 4u);
  EXPECT_EQ(d.texts[0], (std::pair<std::string, std::string>{
                            "Title", "\u041a\u0430\u0440\u0442\u0438\u043d\u043a\u0430"}));
  EXPECT_EQ(d.texts[3], (std::pair<std::string, std::string>{"My key", "custom"}));
  std::string report;
  EXPECT_TRUE(pngcheckAccepts(png, report)) << report;
}

TEST(PngText, LongCustomTextsAreCompressedInBothOutputModes) {
  struct Case {
    std::vector<std::size_t> lengths;
    std::vector<std::string> types;
  } cases[] = {
      {{1024}, {"tEXt"}},
      {{1025}, {"zTXt"}},
      {{2000, 10}, {"zTXt", "tEXt"}},
  };
  const auto dir =
      std::filesystem::temp_directory_path() / ("png-text-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.lengths[0]));
    c32bppDIB dib;
    smallImage(dib);
    cPNGwriter writer;
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < c.lengths.size(); ++i) {
      std::u16string text;
      for (std::size_t k = 0; k < c.lengths[i]; ++k)
        text.push_back(char16_t(u'a' + (k * 7 + i) % 26));
      ASSERT_TRUE(writer.SetTextProperty(u"key" + std::u16string(1, char16_t(u'0' + i)), text));
      texts.push_back(narrow(text));
    }
    Bytes inArray;
    ASSERT_TRUE(writer.SavePNG(dib, u"", inArray));
    const std::string file = (dir / "t.png").string();
    Bytes unused;
    // With an empty path the writer fills the array; with a path it writes the file, which must
    // hold the same bytes.
    ASSERT_TRUE(writer.SavePNG(dib, std::u16string(file.begin(), file.end()), unused));
    EXPECT_EQ(readFile(file), inArray);

    std::vector<std::string> types;
    for (const Chunk& ch : chunksOf(inArray))
      if (ch.type == "tEXt" || ch.type == "zTXt")
        types.push_back(ch.type);
    EXPECT_EQ(types, c.types);
    const Decoded d = decodeWithLibpng(inArray);
    ASSERT_EQ(d.texts.size(), texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i)
      EXPECT_EQ(d.texts[i].second, texts[i]);
    std::string report;
    EXPECT_TRUE(pngcheckAccepts(inArray, report)) << report;
  }
  std::filesystem::remove_all(dir);
}

// Keywords and texts that Latin-1 holds are written as Latin-1 bytes (tEXt, zTXt when long);
// other texts as UTF-8 in iTXt, compressed when long; libpng reads each back as written.
TEST(PngText, TextsAreLatin1WhereTheyFitAndUtf8Otherwise) {
  const std::u16string longCyrillic(1500, u'\u0416');
  struct Case {
    std::u16string keyword, text;
    std::string type;
    std::string data;   // the chunk's data, when not compressed
    std::string libpng; // the key and text as libpng gives them
  } cases[] = {
      {u"Gr\u00F6\u00DFe", u"gro\u00DF", "tEXt",
       "Gr\xF6\xDF"
       "e\0gro\xDF"s,
       "Gr\xF6\xDF"
       "e=gro\xDF"},
      {u"Title", u"\u041F\u0440\u0438\u0432\u0435\u0442", "iTXt",
       "Title\0\0\0\0\0\u041F\u0440\u0438\u0432\u0435\u0442"s,
       "Title=\u041F\u0440\u0438\u0432\u0435\u0442"},
      {u"caf\u00E9", u"next\u0085line", "iTXt", "caf\xE9\0\0\0\0\0next\u0085line"s,
       "caf\xE9=next\u0085line"},
      {u"Note", longCyrillic, "iTXt", "", "Note=" + std::string(win::toUtf8(longCyrillic))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type + " " + c.libpng.substr(0, 20));
    c32bppDIB dib;
    smallImage(dib);
    cPNGwriter writer;
    ASSERT_TRUE(writer.SetTextProperty(c.keyword, c.text));
    Bytes png;
    ASSERT_TRUE(writer.SavePNG(dib, u"", png));
    const auto chunks = chunksOf(png);
    const Chunk* text = findChunk(chunks, c.type);
    ASSERT_NE(text, nullptr);
    if (!c.data.empty()) {
      EXPECT_EQ(std::string(text->data.begin(), text->data.end()), c.data);
    } else {
      // Byte 5 is the compression flag, after the four bytes of Note and its separator.
      EXPECT_EQ(text->data.at(5), 1) << "compressed";
    }
    const Decoded d = decodeWithLibpng(png);
    ASSERT_EQ(d.texts.size(), 1u);
    // libpng gives a Latin-1 keyword back as its stored bytes, not as UTF-8.
    EXPECT_TRUE(d.texts[0].first + "=" + d.texts[0].second == c.libpng)
        << d.texts[0].first << "=" << d.texts[0].second.substr(0, 40);
    std::string report;
    EXPECT_TRUE(pngcheckAccepts(png, report)) << report;
  }
}

// A keyword outside Latin-1 is refused with its own reason, and so is every other refusal.
TEST(PngText, RefusedTextsSayWhy) {
  struct {
    std::u16string keyword, text;
    imaging::PngSaveResult result;
  } cases[] = {
      {u"\u041A\u043B\u044E\u0447", u"x", imaging::PngSaveResult::keywordNotLatin1},
      {u"  ", u"x", imaging::PngSaveResult::keywordEmpty},
      {u"Tab\tkey", u"x", imaging::PngSaveResult::keywordUnusable},
      {u"Comment", u"bell\x07", imaging::PngSaveResult::textUnusable},
      {u"Comment", u"\u0416", imaging::PngSaveResult::written},
  };
  c32bppDIB dib;
  smallImage(dib);
  std::set<std::string> reasons;
  for (const auto& c : cases) {
    SCOPED_TRACE(narrow(c.keyword));
    // The check and a real encode must agree; every refusal leaves the output empty, and each
    // result has a description of its own.
    EXPECT_EQ(cPNGwriter::CheckTextProperty(c.keyword, c.text), c.result);
    imaging::PngChunkOptions options;
    options.texts = {{c.keyword, c.text}};
    Bytes png;
    EXPECT_EQ(imaging::EncodePNG(dib, options, png), c.result);
    EXPECT_EQ(png.empty(), c.result != imaging::PngSaveResult::written);
    EXPECT_TRUE(reasons.insert(imaging::describe(c.result)).second);
  }
}

TEST(PngText, KeywordRules) {
  struct {
    std::u16string in;
    std::u16string cleaned;
    std::int32_t flag;
  } cases[] = {
      {u"source", u"source", 256},
      {u"  Two   words  ", u"Two words", -1},
      {u"Author ", u"Author", 2},
      {u"\u00A0Title\u00A0", u"Title", 1},
      {u"Tab\tkey", u"", 0},
      {u"Кириллица", u"", 0},
      {u"", u"", 0},
      {u"   ", u"", 0},
      {u"caf\u00E9", u"caf\u00E9", -1},
      {std::u16string(90, u'k'), std::u16string(79, u'k'), -1},
  };
  // CleanKeyword trims, folds runs of spaces and no-break spaces, cuts to 79 characters and
  // returns the property's flag: -1 for a custom keyword, 0 with an emptied keyword when refused.
  for (auto& c : cases) {
    std::u16string k = c.in;
    EXPECT_EQ(cPNGwriter::CleanKeyword(k), c.flag) << narrow(c.in);
    EXPECT_EQ(k, c.cleaned) << narrow(c.in);
  }
  // Only a cleaned keyword is matched; the upper-case name still finds its flag.
  EXPECT_EQ(cPNGwriter::KeywordToFlag(u"Author "), -1);
  EXPECT_EQ(cPNGwriter::KeywordToFlag(u"CREATION TIME"), 16);
  // Single-bit flags from 1 to 8192 are valid; zero, a mix of bits and higher bits are not.
  for (std::uint32_t f : {1u, 2u, 512u, 1024u, 2048u, 4096u, 8192u})
    EXPECT_TRUE(cPNGwriter::IsValidPropertyFlag(f)) << f;
  for (std::uint32_t f : {0u, 3u, 16384u, 0x80000000u})
    EXPECT_FALSE(cPNGwriter::IsValidPropertyFlag(f)) << f;
}

TEST(PngText, TextRulesAndEntryIndexes) {
  // CRLF and lone CR both become LF, a control character other than tab or LF empties the value,
  // and values are cut to 32700 characters.
  EXPECT_EQ(cPNGwriter::CleanTextValue(u"a\r\nb\rc\n"), u"a\nb\nc\n");
  EXPECT_EQ(cPNGwriter::CleanTextValue(u"bell\x07"), u"");
  EXPECT_EQ(cPNGwriter::CleanTextValue(u"tab\tok"), u"tab\tok");
  EXPECT_EQ(cPNGwriter::CleanTextValue(std::u16string(40000, u'x')).size(), 32700u);

  cPNGwriter writer;
  EXPECT_FALSE(writer.SetTextProperty(u"Comment", u"bell\x07"));
  EXPECT_FALSE(writer.SetTextProperty(u"\t", u"x"));
  // Refused properties set no flag.
  EXPECT_EQ(writer.PropertyFlags(), 0u);
  ASSERT_TRUE(writer.SetTextProperty(u"One", u"1"));
  ASSERT_TRUE(writer.SetTextProperty(u"Two", u"2"));
  ASSERT_TRUE(writer.SetTextProperty(u"One", u"again")); // replaces, keeps its place
  // Custom entries are numbered from 11 in the order first set and looked up by exact case; a
  // named flag maps to its own index, and a mix like 3 to -1.
  EXPECT_EQ(writer.GetTextEntryIndex(1024, u"One"), 11);
  EXPECT_EQ(writer.GetTextEntryIndex(1024, u"Two"), 12);
  EXPECT_EQ(writer.GetTextEntryIndex(1024, u"one"), -1);
  EXPECT_EQ(writer.GetTextEntryIndex(1, u""), 0);
  EXPECT_EQ(writer.GetTextEntryIndex(512, u""), 9);
  EXPECT_EQ(writer.GetTextEntryIndex(3, u""), -1);
  EXPECT_EQ(writer.PropertyFlags(), 1024u);
}

TEST(PngText, TimeTexts) {
  struct {
    std::u16string text;
    bool ok;
    imaging::PngTime t;
  } cases[] = {
      {u"2012-12-03 14:05:09", true, {2012, 12, 3, 14, 5, 9}},
      {u"03.12.2012 14:05:09", true, {2012, 12, 3, 14, 5, 9}},
      {u"2012-12-03T14:05", true, {2012, 12, 3, 14, 5, 0}},
      {u"29.02.2024", true, {2024, 2, 29, 0, 0, 0}},
      {u"29.02.2023", false, {}},
      {u"2012-13-01", false, {}},
      {u"2012-12-03 24:00:00", false, {}},
      {u"yesterday", false, {}},
      {u"", false, {}},
  };
  for (const auto& c : cases) {
    const auto t = imaging::ParseDateTime(c.text);
    EXPECT_EQ(t.has_value(), c.ok) << narrow(c.text);
    if (t && c.ok) {
      EXPECT_EQ(*t, c.t) << narrow(c.text);
    }
    cPNGwriter writer;
    EXPECT_EQ(writer.SetModificationTime(c.text), c.ok);
  }
  // The writer's current time text must pass its own parser.
  EXPECT_TRUE(imaging::ParseDateTime(imaging::CurrentUtcTimeText()).has_value());
}

TEST(PngText, EncodeEntryCarriesTextsAndTime) {
  c32bppDIB dib;
  smallImage(dib);
  imaging::PngChunkOptions options;
  options.texts = {{u"Title", u"T"}, {u"Origin", u"probe"}};
  options.time = u"2020-01-02 03:04:05";
  Bytes png;
  ASSERT_EQ(imaging::EncodePNG(dib, options, png), imaging::PngSaveResult::written);
  const Decoded d = decodeWithLibpng(png);
  EXPECT_TRUE(d.hasTime);
  EXPECT_EQ(d.texts.size(), 2u);
  options.time = u"not a time";
  // A bad time refuses the whole encode and leaves the output empty.
  EXPECT_EQ(imaging::EncodePNG(dib, options, png), imaging::PngSaveResult::timeUnusable);
  EXPECT_TRUE(png.empty());
  options.time.reset();
  options.texts = {{u"Bad\x01", u"x"}};
  EXPECT_EQ(imaging::EncodePNG(dib, options, png), imaging::PngSaveResult::keywordUnusable);
}

} // namespace
