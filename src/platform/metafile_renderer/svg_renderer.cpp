/*
 * Turns enhanced-metafile bytes into SVG text with emf2svg, loads that into a QSvgRenderer, and
 * paints the chosen view box into the caller's pixels. The pixels are wrapped in a QImage without
 * being copied. An invalid SVG, including the empty result of a failed conversion, returns false
 * before the pixels are touched.
 */
#include "svg_renderer.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdlib>
#include <emf2svg.h>
#include <memory>
#include <string>

namespace {

// The SVG of enhanced-metafile data; empty when the converter fails.
QByteArray svgOf(const char* emf, std::size_t size) {
  // The converter takes a writable buffer.
  std::string data(emf, size);
  generatorOptions options{};
  // The options field takes a writable pointer, so the empty namespace is held in a local array
  // rather than a string literal.
  char noNamespace[] = "";
  options.nameSpace = noNamespace;
  options.svgDelimiter = true;
  char* out = nullptr;
  std::size_t length = 0;
  const int ok = emf2svg(data.data(), data.size(), &out, &length, &options);
  // The output is released with std::free on every path, including when the conversion reports
  // failure.
  const std::unique_ptr<char, decltype(&std::free)> owned(out, &std::free);
  return ok && out ? QByteArray(out, qsizetype(length)) : QByteArray();
}

} // namespace

extern "C" __attribute__((visibility("default"))) bool
sms_render_metafile(const SmsMetafileRender* job) {
  QSvgRenderer renderer(svgOf(job->emf, job->emfSize));
  if (!renderer.isValid())
    return false;
  renderer.setViewBox(QRectF(job->viewX, job->viewY, job->viewWidth, job->viewHeight));
  // The view box is stretched to fill the target rectangle exactly, so differing aspect ratios
  // distort the picture instead of leaving margins.
  renderer.setAspectRatioMode(Qt::IgnoreAspectRatio);
  QImage target(reinterpret_cast<uchar*>(job->pixels), job->width, job->height, job->stride,
                QImage::Format_ARGB32_Premultiplied);
  target.fill(Qt::transparent);
  QPainter painter(&target);
  renderer.render(&painter,
                  QRectF(job->targetX, job->targetY, job->targetWidth, job->targetHeight));
  return true;
}
