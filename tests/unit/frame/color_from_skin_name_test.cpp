#include "app/frame/get_p.h"

#include <gtest/gtest.h>

namespace {

TEST(ColorFromSkinName, SpellsRedGreenBlueWithRedInTheLowByte) {
  const struct {
    const char16_t* name;
    std::int32_t colour;
  } cases[] = {
      {u"BGCCCCCC", 0xCCCCCC},
      {u"BG318BB9", 0xB98B31},
      {u"BG00CC66", 0x66CC00},
      {u"bgffffcc", 0xCCFFFF}, // lower-case digits are hexadecimal too
      {u"BGZZ0000", 0},        // bad red digits give a black background
      {u"BGZZ8040", 0x408000}, // only the bad channel is 0
      {u"BG1Z3456", 0x563400}, // one bad digit spoils its channel
      {u"BG12", 0x12},         // too short: the missing channels are 0
      {u"BG1", 0},
      {u"", 0},
      {u"BGCCCCCCEE", 0xCCCCCC},         // digits past the eighth are not read
      {u"BG\u0661\u0662FFFF", 0xFFFF00}, // non-ASCII digits are not hexadecimal
  };
  for (const auto& c : cases)
    EXPECT_EQ(app::ColorFromSkinName(c.name), c.colour)
        << std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name));
}

} // namespace
