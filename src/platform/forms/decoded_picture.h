#pragma once
// The image of a picture object as the toolkit holds it (layer-internal).
#include "platform/forms/picture.h"

#include <QImage>

namespace forms {

struct DecodedPicture {
  QImage image;
};

// The picture's image, decoded when the picture was made; null for none.
inline QImage pictureImage(const Picture& picture) {
  const DecodedPicture* d = picture.decoded();
  return d ? d->image : QImage();
}

} // namespace forms
