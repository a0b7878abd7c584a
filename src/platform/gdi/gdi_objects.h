#pragma once
// The layer's GDI objects behind their handles. Used by the gdi files and by other layer code
// that draws into a DC's surface (the GDI+ stand-in); code above the layer sees only handles.
#include "platform/gdi/gdi_types.h"
#include "platform/gdi/pixel_storage.h"
#include "platform/gdi/surface.h"

#include <cstdlib>
#include <map>
#include <memory>
#include <type_traits>
#include <vector>

namespace win::gdi_detail {

class GdiObject {
public:
  explicit GdiObject(std::uint32_t type) : type_(type) {}
  virtual ~GdiObject() = default;
  std::uint32_t type() const { return type_; }
  bool stock = false; // stock objects are never deleted

private:
  std::uint32_t type_;
};

class BitmapObject : public GdiObject {
public:
  BitmapObject() : GdiObject(OBJ_BITMAP) {}
  int width = 0;
  int height = 0;
  int bitCount = 32;
  int stride = 0;        // bytes per row, a multiple of 4
  bool bottomUp = false; // DIB sections made with a positive height
  bool dibSection = false;
  std::int32_t createdHeight = 0; // the header's height as given (its sign tells the row order)
  std::vector<RGBQUAD> colors;    // the colour table of 1-, 4- and 8-bpp sections
  PixelStorage storage;           // 32-bit units, so the blits may read whole pixels
  std::size_t bytes = 0;
  HDC selectedInto = 0;
  // The pixels are not set yet (a section made for one draw to fill): the first GDI+ draw onto
  // it makes them, and any other use finds them 0.
  mutable bool unwritten = false;

  std::uint8_t* bits() const {
    settle();
    return reinterpret_cast<std::uint8_t*>(storage.get());
  }
  // The pixels as a 32-bpp surface; empty for other depths.
  Surface surface() const;
  // The same without making unwritten pixels 0: for the draw that makes them.
  Surface unsettledSurface() const;
  // Unwritten pixels made 0.
  void settle() const;
  // Pixel (x, y), y counted from the top, of any depth as blue, green, red and alpha bytes (alpha
  // 0 below 32 bits). A monochrome bitmap without a colour table is black (0) and white (1).
  std::uint32_t pixel(int x, int y) const;
};

// A zero-filled bitmap (not yet in the handle table) with rows padded to 4 bytes; null when the
// size is not positive or too large, or memory is short. Unfilled, its pixels are unwritten.
std::shared_ptr<BitmapObject> makeBitmap(int width, int height, int bitCount,
                                         Fill fill = Fill::zero);

class DcObject : public GdiObject {
public:
  enum class Kind { Memory, Screen, Target };
  explicit DcObject(Kind k) : GdiObject(k == Kind::Memory ? OBJ_MEMDC : OBJ_DC), kind(k) {}
  Kind kind;
  HBITMAP bitmap = 0;                    // memory DC: the selected bitmap
  std::shared_ptr<SurfaceTarget> target; // Target DC: where it draws
  int stretchMode = BLACKONWHITE;
  // The other selected objects by type (pens, brushes, fonts, ...), for later drawing code.
  std::map<std::uint32_t, HGDIOBJ> selected;
};

HGDIOBJ insertObject(std::shared_ptr<GdiObject> object);
std::shared_ptr<GdiObject> findObject(HGDIOBJ h);
std::shared_ptr<GdiObject> removeObject(HGDIOBJ h);

// Bitmaps and DCs are told by their type alone (no other class has those types), so the calls
// made on every draw do without a dynamic cast.
template <class T> std::shared_ptr<T> find(HGDIOBJ h) {
  std::shared_ptr<GdiObject> object = findObject(h);
  if constexpr (std::is_same_v<T, BitmapObject>) {
    if (!object || object->type() != OBJ_BITMAP)
      return nullptr;
    return std::static_pointer_cast<T>(std::move(object));
  } else if constexpr (std::is_same_v<T, DcObject>) {
    if (!object || (object->type() != OBJ_DC && object->type() != OBJ_MEMDC))
      return nullptr;
    return std::static_pointer_cast<T>(std::move(object));
  } else {
    return std::dynamic_pointer_cast<T>(std::move(object));
  }
}

// The 1 x 1 bitmap that a new memory DC holds until another is selected.
HBITMAP defaultBitmap();
// A stock object (never deleted, not counted as alive) put into the handle table.
HGDIOBJ insertStockObject(std::shared_ptr<GdiObject> object);

// The surface a DC draws into now: the selected bitmap's (memory DC), the target's, or none.
Surface surfaceOf(const DcObject& dc);
Surface surfaceOf(HDC dc);
// The same for a draw that makes every pixel of a bitmap whose pixels are unwritten: `unwritten`
// tells whether they are, and the draw takes them over (it sets each pixel or makes it 0).
Surface surfaceToFill(HDC dc, bool& unwritten);
// Tells a target DC's owner that a drawing call changed its pixels.
void surfaceChanged(HDC dc);

} // namespace win::gdi_detail
