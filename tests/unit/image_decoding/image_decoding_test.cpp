// Pictures decoded through the toolkit load only the image handler their data need: PNG and BMP
// load no image plugin at all (the toolkit reads them itself), the other formats still decode.
// One program of its own, so no other test has loaded a plugin before.
#include "platform/gdi/image_pixels.h"
#include "platform/ole/picture.h"
#include "support/pam_image.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string readTestFile(const std::string& relative) {
  std::ifstream in(std::string(SMS_TESTDATA_DIR) + "/" + relative, std::ios::binary);
  EXPECT_TRUE(in) << relative;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool imagePluginLoaded() {
  std::ifstream maps("/proc/self/maps");
  std::stringstream all;
  all << maps.rdbuf();
  return all.str().find("/imageformats/") != std::string::npos;
}

TEST(ImageDecoding, EachFormatDecodesAndOnlyTheOthersLoadAPlugin) {
  struct Case {
    const char* file;
    int width;
    int height;
  };
  for (const Case& c : {Case{"png/basn0g01.png", 32, 32}, Case{"bmp/rgb24.bmp", 23, 11}}) {
    SCOPED_TRACE(c.file);
    const win::ImagePixels image = win::decodeImagePixels(readTestFile(c.file));
    EXPECT_EQ(image.width, c.width);
    EXPECT_EQ(image.height, c.height);
  }
  EXPECT_FALSE(imagePluginLoaded());

  for (const Case& c : {Case{"gif/opaque89.gif", 24, 16}, Case{"ico/multi.ico", 16, 16},
                        Case{"ico/pointer.cur", 32, 32}}) {
    SCOPED_TRACE(c.file);
    const win::ImagePixels image = win::decodeImagePixels(readTestFile(c.file));
    EXPECT_EQ(image.width, c.width);
    EXPECT_EQ(image.height, c.height);
  }
  // Data with no known signature are still left to the toolkit's guess, and refused.
  EXPECT_FALSE(win::decodeImagePixels("not a picture"));
}

// The picture loader takes icons and cursors alike, and refuses either when cut short (the
// toolkit would fill the missing pixels with whatever memory held).
TEST(ImageDecoding, ThePictureLoaderTakesWholeIconsAndCursorsOnly) {
  for (const char* file : {"ico/multi.ico", "ico/pointer.cur"}) {
    SCOPED_TRACE(file);
    const std::string bytes = readTestFile(file);
    EXPECT_TRUE(win::OleLoadPicture(bytes));
    EXPECT_FALSE(win::OleLoadPicture(std::string_view(bytes).substr(0, bytes.size() - 40)));
  }
}

// Interlaced pictures a few rows high, which the toolkit's GIF reader gives with rows out of
// order, decode row for row as ImageMagick does them (form pictures, icons and image lists all
// decode this way).
TEST(ImageDecoding, SmallInterlacedGifsKeepTheirRowOrder) {
  for (const char* name : {"gif/interlaced-8x3", "gif/interlaced-8x4"}) {
    SCOPED_TRACE(name);
    const std::string pam = readTestFile(std::string(name) + ".pam");
    const QImage reference = test_pictures::pamImage({pam.begin(), pam.end()});
    ASSERT_FALSE(reference.isNull());
    const win::ImagePixels image = win::decodeImagePixels(readTestFile(std::string(name) + ".gif"));
    ASSERT_EQ(image.width, reference.width());
    ASSERT_EQ(image.height, reference.height());
    for (int y = 0; y < image.height; ++y) {
      std::vector<std::uint32_t> want;
      for (int x = 0; x < image.width; ++x)
        want.push_back(test_pictures::premultiplied(reference.pixel(x, y)));
      const auto row = image.pixels.begin() + std::ptrdiff_t(y) * image.width;
      EXPECT_EQ(std::vector<std::uint32_t>(row, row + image.width), want) << "row " << y;
    }
  }
}

} // namespace
