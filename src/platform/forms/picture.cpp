/*
 * Builds shared, immutable pictures from image bytes or program resources, decoding each image
 * once when it is loaded and giving it a handle; designPicture turns a design value into a
 * picture. Copies of a Picture share one Data block.
 */
#include "platform/forms/picture.h"

#include "platform/codepage/codepage.h"
#include "platform/forms/decoded_picture.h"
#include "platform/qt/image_format.h"
#include "platform/resources/resources.h"

#include <QImage>

namespace forms {

Picture Picture::fromBytes(std::string bytes, std::u16string source) {
  QImage image = win::detail::decodeImage(bytes);
  if (image.isNull())
    return {};
  // Handles count up from 1 across all pictures, so each successful load gets a new non-zero
  // handle.
  static std::uint32_t lastHandle = 0;
  auto d = std::make_shared<Data>();
  d->handle = ++lastHandle;
  d->bytes = std::move(bytes);
  d->source = std::move(source);
  d->width = image.width();
  d->height = image.height();
  d->decoded = std::make_shared<const DecodedPicture>(DecodedPicture{std::move(image)});
  Picture p;
  p.data_ = std::move(d);
  return p;
}

Picture Picture::fromResource(const std::u16string& typeSlashName) {
  const size_t slash = typeSlashName.find(u'/');
  // A name without "/" gives no picture.
  if (slash == std::u16string::npos)
    return {};
  const auto bytes = win::loadResource(win::toUtf8(typeSlashName.substr(0, slash)),
                                       win::toUtf8(typeSlashName.substr(slash + 1)));
  return bytes ? fromBytes(*bytes, typeSlashName) : Picture();
}

const std::string& Picture::bytes() const {
  static const std::string none;
  return data_ ? data_->bytes : none;
}

const std::u16string& Picture::source() const {
  static const std::u16string none;
  return data_ ? data_->source : none;
}

std::optional<Picture> designPicture(const DesignValue& v) {
  // An unquoted value is unreadable, so the caller's default applies; an empty quoted value means
  // no picture; a resource that fails to load is also unreadable.
  if (!v.quoted)
    return std::nullopt;
  if (v.text.empty())
    return Picture();
  Picture p = Picture::fromResource(v.text);
  if (!p)
    return std::nullopt;
  return p;
}

} // namespace forms
