/*
 * Checks that the eight skin PNGs, the program icon and the caption cursor are in the embedded
 * resources with the expected headers.
 */
#include "platform/resources/resources.h"

#include <gtest/gtest.h>

namespace {

std::uint32_t bigEndian32(const std::string& s, size_t at) {
  // Reads the most significant byte first, as PNG stores integers. Each char goes through uint8_t
  // so that a byte above 0x7F is not sign-extended.
  return std::uint32_t(std::uint8_t(s[at])) << 24 | std::uint32_t(std::uint8_t(s[at + 1])) << 16 |
         std::uint32_t(std::uint8_t(s[at + 2])) << 8 | std::uint32_t(std::uint8_t(s[at + 3]));
}

TEST(SkinResources, EightSkinsOf319By522RgbaAreEmbedded) {
  for (const char* name : {"BGCCCCCC", "BG00CC66", "BG318BB9", "BG333333", "BG99FF99", "BG9CFFFF",
                           "BGCCCC99", "BGFFFFCC"}) {
    const auto png = win::loadResource("PNG", name);
    ASSERT_TRUE(png) << name;
    // The 8-byte signature plus a complete IHDR chunk (length, type, 13 data bytes, CRC) is 33
    // bytes.
    ASSERT_GT(png->size(), 33u) << name;
    EXPECT_EQ(png->substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8)) << name;
    EXPECT_EQ(png->substr(12, 4), "IHDR") << name;
    EXPECT_EQ(bigEndian32(*png, 16), 319u) << name;
    EXPECT_EQ(bigEndian32(*png, 20), 522u) << name;
    EXPECT_EQ((*png)[24], 8) << name; // bit depth
    EXPECT_EQ((*png)[25], 6) << name; // colour type: RGBA
  }
}

TEST(SkinResources, ProgramIconAndCaptionCursorAreEmbedded) {
  const auto ico = win::loadResource("ICON", "APP");
  ASSERT_TRUE(ico);
  // ICO and CUR files start with a zero reserved word followed by a type of 1 or 2 respectively.
  EXPECT_EQ(ico->substr(0, 4), std::string("\0\0\1\0", 4));
  const auto cur = win::loadResource("CURSOR", "HAND");
  ASSERT_TRUE(cur);
  EXPECT_EQ(cur->substr(0, 4), std::string("\0\0\2\0", 4));
}

} // namespace
