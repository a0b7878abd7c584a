#pragma once
// The runtime's picture object: an image held by a control (from the design or set by code).
#include "platform/forms/design.h"

#include <memory>
#include <optional>
#include <string>

namespace forms {

struct DecodedPicture; // the layer's decoded image, kept with the picture

class Picture {
public:
  Picture() = default; // none
  // From image bytes (PNG, BMP, ICO, GIF as the toolkit reads them); none when they do not
  // read as an image.
  static Picture fromBytes(std::string bytes, std::u16string source = {});
  // From a program resource, "TYPE/NAME".
  static Picture fromResource(const std::u16string& typeSlashName);

  // Non-zero when there is a picture.
  std::uint32_t Handle() const { return data_ ? data_->handle : 0; }
  explicit operator bool() const { return data_ != nullptr; }
  int widthPixels() const { return data_ ? data_->width : 0; }
  int heightPixels() const { return data_ ? data_->height : 0; }
  // HIMETRIC (0.01 mm), as the platform's picture objects report their size.
  int Width() const { return data_ ? (data_->width * 2540 + 48) / 96 : 0; }
  int Height() const { return data_ ? (data_->height * 2540 + 48) / 96 : 0; }
  const std::string& bytes() const;
  const std::u16string& source() const;
  // The picture decoded, once: a picture is drawn at every size and show of its control.
  const DecodedPicture* decoded() const { return data_ ? data_->decoded.get() : nullptr; }
  friend bool operator==(const Picture& a, const Picture& b) { return a.data_ == b.data_; }

private:
  struct Data {
    std::uint32_t handle = 0;
    std::string bytes;
    std::u16string source;
    int width = 0, height = 0;
    std::shared_ptr<const DecodedPicture> decoded;
  };
  std::shared_ptr<const Data> data_;
};

std::optional<Picture> designPicture(const DesignValue& v);

} // namespace forms
