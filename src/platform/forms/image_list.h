#pragma once
// The runtime's image list: pictures of one size, numbered from 1, that draw themselves onto a
// device context. Controls that show icons beside their items (the list box's rows) take one.
#include "platform/forms/picture.h"
#include "platform/gdi/gdi_types.h"
#include "platform/gdi/image_pixels.h"

#include <vector>

namespace forms {

// Scale modes of the window that holds an image list: positions given to Draw are in its units.
inline constexpr int vbTwips = 1;
inline constexpr int vbPixels = 3;
// Draw styles.
inline constexpr int imlNormal = 0;      // the picture's pixels as they stand
inline constexpr int imlTransparent = 1; // blended over what is there by the picture's alpha

class ListImage {
public:
  explicit ListImage(win::ImagePixels pixels, int scaleMode)
      : pixels_(std::move(pixels)), scaleMode_(scaleMode) {}
  // Draws the picture with its top-left corner at (x, y), in the holder's scale mode.
  void Draw(win::HDC dc, float x, float y, int style = imlNormal) const;

private:
  win::ImagePixels pixels_;
  int scaleMode_;
};

class ImageList {
public:
  struct Holder {
    int ScaleMode = vbTwips;
  };
  // Pictures of `imageWidth` x `imageHeight` pixels, drawn in the units of a holder of
  // `scaleMode`.
  ImageList(int imageWidth, int imageHeight, int scaleMode = vbTwips);

  int ImageWidth() const { return width_; }
  int ImageHeight() const { return height_; }
  const Holder& Parent() const { return parent_; }
  int Count() const { return int(images_.size()); }
  // Appends a picture and gives its number; a picture that does not read as an image, or
  // whose size is not the list's, is refused with error 35607 (invalid picture size).
  int Add(const Picture& picture);
  // The picture numbered `index` (1 to Count); error 35600 (index out of bounds) otherwise.
  const ListImage& ListImages(int index) const;

private:
  int width_, height_;
  Holder parent_;
  std::vector<ListImage> images_;
};

} // namespace forms
