#pragma once
// Reference pictures for the image tests: ImageMagick's decodings kept as PAM files, and the
// suite's premultiplied pixel of a straight colour.
#include <QImage>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace test_pictures {

// The suite's pixel from a straight colour: each colour times alpha, divided by 255 and rounded
// down; a transparent pixel is all zero.
inline std::uint32_t premultiplied(QRgb c) {
  const std::uint32_t a = qAlpha(c);
  if (a == 0)
    return 0;
  return (a << 24) | ((qRed(c) * a / 255) << 16) | ((qGreen(c) * a / 255) << 8) |
         (qBlue(c) * a / 255);
}

// ImageMagick's own decoding (straight colours), kept as a PAM file beside its source.
inline QImage pamImage(const std::vector<std::uint8_t>& pam) {
  const std::string text(pam.begin(), pam.end());
  const std::size_t end = text.find("ENDHDR\n");
  std::istringstream header(text.substr(0, end));
  int width = 0, height = 0;
  for (std::string key; header >> key;) {
    if (key == "WIDTH")
      header >> width;
    else if (key == "HEIGHT")
      header >> height;
  }
  QImage image(width, height, QImage::Format_ARGB32);
  const std::uint8_t* p = pam.data() + end + 7;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x, p += 4)
      image.setPixel(x, y, qRgba(p[0], p[1], p[2], p[3]));
  return image;
}

} // namespace test_pictures
