#pragma once
// Picture objects: a bitmap, icon or metafile handle with its size, able to draw itself. A
// picture owns its handle when made so, and deletes it when it goes.
#include "platform/gdi/gdi_types.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace win {

constexpr int PICTYPE_NONE = 0;
constexpr int PICTYPE_BITMAP = 1;
constexpr int PICTYPE_METAFILE = 2;
constexpr int PICTYPE_ICON = 3;
constexpr int PICTYPE_ENHMETAFILE = 4;

struct PICTDESC {
  std::uint32_t cbSizeofstruct = 16;
  int picType = PICTYPE_NONE;
  std::uint32_t handle = 0; // bitmap, icon or metafile
  std::uint32_t hpal = 0;
  // Extents for metafiles, in HIMETRIC (0.01 mm).
  std::int32_t xExt = 0;
  std::int32_t yExt = 0;
};

class Picture {
public:
  Picture(const PICTDESC& desc, bool own);
  ~Picture();
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  int Type() const { return type_; }
  std::uint32_t Handle() const { return handle_; }
  // Size in HIMETRIC units (2540 per inch; 96 pixels per inch).
  std::int32_t Width() const { return width_; }
  std::int32_t Height() const { return height_; }
  // Draws the source part (HIMETRIC, y counted from the bottom as the platform does, so a whole
  // picture is 0, Height, Width, -Height) into the destination rectangle (pixels). A metafile
  // leaves the pixels it does not cover as they were and gives those it covers alpha 0. False
  // when nothing could be drawn (a metafile without a GUI application or its renderer module).
  bool Render(HDC dc, int x, int y, int cx, int cy, std::int32_t xSrc, std::int32_t ySrc,
              std::int32_t cxSrc, std::int32_t cySrc) const;

private:
  bool isMetafile() const { return type_ == PICTYPE_METAFILE || type_ == PICTYPE_ENHMETAFILE; }
  bool renderMetafile(HDC dc, int x, int y, int cx, int cy, std::int32_t xSrc, std::int32_t ySrc,
                      std::int32_t cxSrc, std::int32_t cySrc) const;

  int type_;
  std::uint32_t handle_;
  bool own_;
  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
};

using PicturePtr = std::shared_ptr<Picture>;

// Pixels <-> HIMETRIC at 96 dpi, rounded.
std::int32_t pixelsToHimetric(std::int32_t pixels);
std::int32_t himetricToPixels(std::int32_t himetric);

PicturePtr OleCreatePictureIndirect(const PICTDESC& desc, bool own);
// The platform's picture loader: bitmap, JPEG, GIF and icon data (not PNG, as the platform's
// loader does not read it) become a bitmap picture holding a bottom-up DIB section (8 bits with a
// colour table for palette pictures, else 32 bits); Windows metafiles (placeable or plain) and
// enhanced metafiles become metafile pictures with the metafile's frame as their size. Null when
// the data are none of these.
PicturePtr OleLoadPicture(std::string_view bytes);

} // namespace win
