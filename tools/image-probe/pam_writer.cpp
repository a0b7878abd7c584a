/*
 * Writes a c32bppDIB as a binary PAM file: a P7 header with the width, height, depth 4 and
 * RGB_ALPHA, then each row from top to bottom as straight RGBA bytes. Rows are read from the
 * buffer in reverse order, with scanWidth as the stride. Each BGRA pixel has its premultiplied
 * colour undone and is reordered to RGB.
 */
#include "pam_writer.h"

#include <cstdio>
#include <memory>
#include <vector>

namespace probe {

bool writePam(const imaging::c32bppDIB& image, const std::string& path) {
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"),
                                                             &std::fclose);
  if (!file)
    return false;
  const int width = image.Width(), height = image.Height();
  std::fprintf(file.get(),
               "P7\nWIDTH %d\nHEIGHT %d\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n", width,
               height);
  // A single row buffer is reused for every row.
  std::vector<std::uint8_t> row(std::size_t(width) * 4);
  for (int y = 0; y < height; ++y) {
    // The buffer holds the bottom row first.
    const std::uint8_t* p =
        image.BitsPointer() + std::size_t(height - 1 - y) * std::size_t(image.scanWidth());
    for (int x = 0; x < width; ++x, p += 4) {
      const std::uint8_t a = p[3];
      // Red is p[2] in BGRA order. For example, colour 120 with alpha 128 gives (30600 + 64) / 128
      // = 239.
      row[4 * std::size_t(x) + 0] = unpremultiply(p[2], a);
      row[4 * std::size_t(x) + 1] = unpremultiply(p[1], a);
      row[4 * std::size_t(x) + 2] = unpremultiply(p[0], a);
      row[4 * std::size_t(x) + 3] = a;
    }
    if (std::fwrite(row.data(), 1, row.size(), file.get()) != row.size())
      return false;
  }
  // A failed flush of the buffered bytes is reported as false.
  return std::fflush(file.get()) == 0;
}

} // namespace probe
