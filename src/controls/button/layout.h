#pragma once
// Where the push button puts its caption and picture.
#include <cstdint>

namespace controls {

struct Box {
  int left = 0;
  int top = 0;
  int right = 0; // exclusive
  int bottom = 0;
  void move(int dx, int dy) {
    left += dx;
    right += dx;
    top += dy;
    bottom += dy;
  }
  int width() const { return right - left; }
  int height() const { return bottom - top; }
  friend bool operator==(const Box&, const Box&) = default;
};

struct ContentLayout {
  Box caption;
  Box picture;
};

struct LayoutInput {
  int width = 0;        // client W
  int height = 0;       // client H
  int captionWidth = 0; // measured with word breaks in (0, 0, W, H); 0 for an empty caption
  int captionHeight = 0;
  bool hasCaption = false;
  bool hasPicture = false;
  int pictureWidth = 0; // PictureSizeW, PictureSizeH
  int pictureHeight = 0;
  int alignment = 4; // PictureAlignment 0..8
  int topMargin = 4;
  int leftMargin = 4;
};

ContentLayout LayoutContent(const LayoutInput& in);

} // namespace controls
