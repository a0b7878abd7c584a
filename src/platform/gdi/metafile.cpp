/*
 * Keeps metafiles of both kinds as GDI objects holding enhanced metafile bytes and the frame's
 * HIMETRIC size; a Windows metafile is translated once, when its handle is made. Drawing parses
 * the stored bytes again and loads the renderer module on first use. The renderer draws the chosen
 * part of the frame into a premultiplied image the size of the visible rectangle, and the covered
 * pixels are copied into the DC's surface. The delete calls check the kind, so a handle of one
 * kind cannot be freed through the other.
 */
#include "platform/gdi/metafile.h"

#include "platform/gdi/dc_pixels.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/metafile_data.h"
#include "platform/gdi/wmf_to_emf.h"

#include "platform/metafile_renderer/svg_renderer.h"

#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <dlfcn.h>
#include <memory>
#include <string>
#include <unistd.h>

namespace win {
namespace {

class MetafileObject : public gdi_detail::GdiObject {
public:
  MetafileObject(std::uint32_t type, std::string emf, std::int32_t width, std::int32_t height)
      : GdiObject(type), emf(std::move(emf)), himetricWidth(width), himetricHeight(height) {}
  std::string emf; // what is drawn: the enhanced data, or the translation of a Windows metafile
  std::int32_t himetricWidth;
  std::int32_t himetricHeight;
};

std::string_view view(std::uint32_t size, const std::uint8_t* data) {
  // A null pointer gives an empty view whatever the size, which both readers refuse.
  return data ? std::string_view(reinterpret_cast<const char*>(data), size) : std::string_view();
}

bool deleteOf(HGDIOBJ handle, std::uint32_t type) {
  const auto object = gdi_detail::find<MetafileObject>(handle);
  // A handle of the other metafile kind, or any other object, is left in the table.
  if (!object || object->type() != type)
    return false;
  gdi_detail::removeObject(handle);
  return true;
}

bool rendererPresent = true;

// The renderer module: beside the program, else where the build put it. Loaded once, on the
// first metafile drawn, and kept for the life of the program.
SmsRenderMetafile metafileRenderer() {
  // Checked before the cached value, so the switch takes effect even after the module has been
  // loaded.
  if (!rendererPresent)
    return nullptr;
  static const SmsRenderMetafile render = []() -> SmsRenderMetafile {
    std::string beside;
    char self[4096];
    // readlink writes no terminator, so the length it returns bounds the copy.
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n > 0) {
      beside.assign(self, std::size_t(n));
      beside.erase(beside.rfind('/') + 1);
      beside += SMS_METAFILE_RENDERER_NAME;
    }
    void* module = beside.empty() ? nullptr : ::dlopen(beside.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module)
      module = ::dlopen(SMS_METAFILE_RENDERER_PATH, RTLD_NOW | RTLD_LOCAL);
    // A null result, from either a failed load or a missing symbol, is cached too: the search is
    // not repeated.
    return module ? reinterpret_cast<SmsRenderMetafile>(::dlsym(module, "sms_render_metafile"))
                  : nullptr;
  }();
  return render;
}

// Covered pixels of the rendering go into the surface with alpha 0; see metafile.h.
void paintCovered(const QImage& drawn, const Surface& surface, int left, int top) {
  for (int y = 0; y < drawn.height(); ++y) {
    const auto* in = reinterpret_cast<const QRgb*>(drawn.constScanLine(y));
    std::uint32_t* out = surface.pixels(top + y) + left;
    for (int x = 0; x < drawn.width(); ++x) {
      const int alpha = qAlpha(in[x]);
      // Alpha below 128 is less than half covered, so the target pixel is left as it was.
      if (alpha < 128)
        continue;
      // Undoes the premultiplication with rounding: c = 100 at alpha 200 gives (25500 + 100) / 200
      // = 128. The alpha byte written is 0.
      const auto straight = [alpha](int c) { return std::uint32_t((c * 255 + alpha / 2) / alpha); };
      out[x] =
          (straight(qRed(in[x])) << 16) | (straight(qGreen(in[x])) << 8) | straight(qBlue(in[x]));
    }
  }
}

} // namespace

namespace detail {

HMETAFILE createMetafile(const WmfData& wmf) {
  return gdi_detail::insertObject(std::make_shared<MetafileObject>(
      OBJ_METAFILE, emfFromWmf(wmf), wmf.himetricWidth, wmf.himetricHeight));
}

HENHMETAFILE createEnhMetafile(const EmfData& emf) {
  return gdi_detail::insertObject(std::make_shared<MetafileObject>(
      OBJ_ENHMETAFILE, std::string(emf.bytes), emf.frame.width(), emf.frame.height()));
}

bool metafileExtents(HGDIOBJ metafile, std::int32_t& width, std::int32_t& height) {
  const auto object = gdi_detail::find<MetafileObject>(metafile);
  if (!object)
    return false;
  width = object->himetricWidth;
  height = object->himetricHeight;
  return true;
}

bool drawMetafile(HDC dc, HGDIOBJ metafile, int x, int y, int cx, int cy, const FramePart& part) {
  const auto object = gdi_detail::find<MetafileObject>(metafile);
  // The SVG renderer's text needs the font database, which lives in the GUI application.
  if (!object || !qGuiApp || cx <= 0 || cy <= 0 || part.width <= 0 || part.height <= 0)
    return false;
  // Parsed again from the stored bytes, which for a Windows metafile are its translation.
  const auto emf = readEmf(object->emf);
  const SmsRenderMetafile render = metafileRenderer();
  if (!emf || !render)
    return false;
  DcPixels pixels(dc);
  const Surface& surface = pixels.surface();
  if (!surface)
    return false;
  // Only the part of the rectangle inside the surface is rendered.
  const int left = std::max(x, 0), top = std::max(y, 0);
  // Example: x = -10 and cx = 50 on a 30-pixel-wide surface give left 0 and right 30. The 64-bit
  // sum keeps x + cx from overflowing.
  const int right = int(std::min<std::int64_t>(std::int64_t(x) + cx, surface.width));
  const int bottom = int(std::min<std::int64_t>(std::int64_t(y) + cy, surface.height));
  // No part of the rectangle is on the surface: there is nothing to draw, and that counts as
  // success.
  if (left >= right || top >= bottom)
    return true;
  // The converter draws in reference-device pixels, shifted by the header's bounds.
  const double pxPerHimetricX = double(emf->devicePixelsX) / (emf->deviceMillimetresX * 100.0);
  const double pxPerHimetricY = double(emf->devicePixelsY) / (emf->deviceMillimetresY * 100.0);
  const double frameX = emf->frame.left * pxPerHimetricX - emf->bounds.left;
  const double frameY = emf->frame.top * pxPerHimetricY - emf->bounds.top;
  const double frameW = emf->frame.width() * pxPerHimetricX;
  const double frameH = emf->frame.height() * pxPerHimetricY;
  QImage drawn(right - left, bottom - top, QImage::Format_ARGB32_Premultiplied);
  if (drawn.isNull())
    return false;
  // The source is the chosen part of the frame in reference pixels. The target is the whole
  // rectangle placed relative to the image's corner, so x = -10 starts it 10 pixels left of the
  // image.
  const SmsMetafileRender job{object->emf.data(),
                              object->emf.size(),
                              frameX + part.left * frameW,
                              frameY + part.top * frameH,
                              part.width * frameW,
                              part.height * frameH,
                              double(x - left),
                              double(y - top),
                              double(cx),
                              double(cy),
                              reinterpret_cast<std::uint32_t*>(drawn.bits()),
                              drawn.width(),
                              drawn.height(),
                              int(drawn.bytesPerLine())};
  if (!render(&job))
    return false;
  paintCovered(drawn, surface, left, top);
  pixels.changed();
  return true;
}

} // namespace detail

HMETAFILE SetMetaFileBitsEx(std::uint32_t size, const std::uint8_t* data) {
  const std::string_view bytes = view(size, data);
  const auto wmf = detail::readWmf(bytes);
  // Only the records are given: data that start with a placeable header are not a metafile's.
  return wmf && wmf->records.data() == bytes.data() ? detail::createMetafile(*wmf) : 0;
}

HENHMETAFILE SetEnhMetaFileBits(std::uint32_t size, const std::uint8_t* data) {
  const auto emf = detail::readEmf(view(size, data));
  return emf ? detail::createEnhMetafile(*emf) : 0;
}

bool DeleteMetaFile(HMETAFILE metafile) {
  return deleteOf(metafile, OBJ_METAFILE);
}

bool DeleteEnhMetaFile(HENHMETAFILE metafile) {
  return deleteOf(metafile, OBJ_ENHMETAFILE);
}

void setMetafileRendererPresentForTests(bool present) {
  rendererPresent = present;
}

bool PlayEnhMetaFile(HDC dc, HENHMETAFILE metafile, const RECT* rect) {
  // Only enhanced handles are drawn here; the whole frame (a default FramePart) goes into the
  // rectangle.
  if (!rect || GetObjectType(metafile) != OBJ_ENHMETAFILE)
    return false;
  return detail::drawMetafile(dc, metafile, rect->left, rect->top, rect->width(), rect->height(),
                              {});
}

} // namespace win
