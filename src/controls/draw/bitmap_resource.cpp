/*
 * Loads a named resource of type BITMAP and turns its bytes into a picture object, or null when
 * the resource is absent.
 */
#include "controls/draw/bitmap_resource.h"

#include "platform/resources/resources.h"

namespace controls {

win::PicturePtr loadBitmapResource(std::string_view name) {
  const auto bytes = win::loadResource("BITMAP", name);
  if (!bytes)
    return nullptr;
  return win::OleLoadPicture(*bytes);
}

} // namespace controls
