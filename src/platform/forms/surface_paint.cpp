/*
 * Draws the runtime's standard controls straight into window surfaces. Each function builds a
 * SurfacePainter, which wraps the surface pixels in a QImage when the surface has a size, paints
 * with Qt and, on leaving scope, invalidates the window so it shows the new pixels. Frames get a
 * fill and an optional etched border with caption, pictures a transparent background, lines a
 * transparent surface with one stroke.
 */
#include "platform/forms/surface_paint.h"

#include "platform/forms/decoded_picture.h"
#include "platform/qt/qt_font.h"

#include <QImage>
#include <QPainter>

namespace forms::detail {
namespace {

// A painter over a window's surface; nothing when the window has none.
struct SurfacePainter {
  explicit SurfacePainter(win::HWND hwnd) : hwnd_(hwnd) {
    win::WindowSurface* s = win::windowSurface(hwnd);
    if (s && s->width > 0 && s->height > 0)
      image_ = QImage(reinterpret_cast<uchar*>(s->pixels.data()), s->width, s->height, s->width * 4,
                      QImage::Format_ARGB32_Premultiplied);
  }
  // Invalidates even when there was no surface to paint.
  ~SurfacePainter() { win::InvalidateRect(hwnd_); }
  bool ok() const { return !image_.isNull(); }
  win::HWND hwnd_;
  QImage image_;
};

} // namespace

void fillSurface(win::HWND hwnd, std::uint32_t colorRef) {
  SurfacePainter sp(hwnd);
  if (sp.ok())
    sp.image_.fill(win::detail::qtColor(colorRef));
}

void paintFrame(win::HWND hwnd, const std::u16string& caption, const Font& font, std::uint32_t fore,
                std::uint32_t back, bool border) {
  SurfacePainter sp(hwnd);
  if (!sp.ok())
    return;
  sp.image_.fill(win::detail::qtColor(back));
  if (!border)
    return;
  // The QPainter is declared after sp, so it is destroyed first and painting ends before sp's
  // destructor invalidates.
  QPainter p(&sp.image_);
  const QFont f = win::detail::qtFont(font.spec());
  p.setFont(f);
  const QFontMetrics fm(f);
  // With a caption the border starts at half the font height, so it runs through the caption's
  // middle: a 16-pixel font puts it at y = 8.
  const int top = caption.empty() ? 0 : fm.height() / 2;
  const int w = sp.image_.width(), h = sp.image_.height();
  p.setPen(QColor(128, 128, 128));
  // A grey rectangle and a white one a pixel below and to the right make the etched look.
  p.drawRect(0, top, w - 2, h - top - 2);
  p.setPen(QColor(255, 255, 255));
  p.drawRect(1, top + 1, w - 2, h - top - 2);
  if (!caption.empty()) {
    const QString text = QString::fromStdU16String(caption);
    const QRect r(8, 0, fm.horizontalAdvance(text) + 4, fm.height());
    // Filling the caption's box with the back colour cuts the border away under the text, 8 pixels
    // in from the left with 2 pixels of padding on each side.
    p.fillRect(r, win::detail::qtColor(back));
    p.setPen(win::detail::qtColor(fore));
    p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, text);
  }
}

void paintPicture(win::HWND hwnd, const Picture& picture, bool stretch) {
  SurfacePainter sp(hwnd);
  if (!sp.ok())
    return;
  // Cleared to transparent, so the surface stays clear where an unstretched picture does not
  // reach, or everywhere when there is no picture.
  sp.image_.fill(Qt::transparent);
  if (!picture)
    return;
  const QImage img = pictureImage(picture);
  if (img.isNull())
    return;
  QPainter p(&sp.image_);
  // Smoothing is used only when the image is scaled.
  p.setRenderHint(QPainter::SmoothPixmapTransform, stretch);
  if (stretch)
    p.drawImage(QRect(0, 0, sp.image_.width(), sp.image_.height()), img);
  else
    p.drawImage(0, 0, img);
}

void paintLine(win::HWND hwnd, int x1, int y1, int x2, int y2, int width, std::uint32_t color) {
  SurfacePainter sp(hwnd);
  if (!sp.ok())
    return;
  sp.image_.fill(Qt::transparent);
  QPainter p(&sp.image_);
  // A width of 0 or less still draws 1 pixel; flat caps end the stroke exactly at the two points.
  p.setPen(QPen(win::detail::qtColor(color), std::max(1, width), Qt::SolidLine, Qt::FlatCap));
  p.drawLine(x1, y1, x2, y2);
}

} // namespace forms::detail
