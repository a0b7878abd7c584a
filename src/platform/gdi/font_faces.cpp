// Which installed face draws a design font. The designs were laid out in MS Sans Serif, Tahoma
// and Comic Sans MS; faces with the same metrics keep their captions inside their controls.
#include "platform/gdi/text.h"
#include "platform/qt/qt_font.h"
#include "platform/text/ascii.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QString>

#include <fontconfig/fontconfig.h>

#include <array>
#include <set>
#include <thread>

namespace win {
namespace {

// fonts-wine's metric-compatible faces, with Cyrillic; fontconfig does not list them, so they
// are registered with the toolkit from their folder.
constexpr std::array<const char*, 3> kWineFaces = {"ms_sans_serif.ttf", "tahoma.ttf",
                                                   "tahomabd.ttf"};
constexpr const char* kWineFontFolder = "/usr/share/wine/fonts/";

constexpr char16_t kFallback[] = u"DejaVu Sans";
// Comic Sans MS has no metric twin with Cyrillic; its large bold titles take a narrow face so
// they keep to their labels, its small captions Tahoma, which is about as wide as it.
constexpr char16_t kNarrowTitleFace[] = u"Liberation Sans Narrow";
constexpr int kLargeTitlePixels = 16; // 12 pt and up
// fonts-wine's faces show no bold: MS Sans Serif has one style, which the toolkit does not
// embolden, and Tahoma's bold style draws the regular strokes set wider apart. Their bold text
// takes this face's bold, about as wide as the bold design text.
constexpr char16_t kBoldFace[] = u"Liberation Sans";

const std::set<std::u16string>& availableFamilies() {
  static const std::set<std::u16string> families = [] {
    std::set<std::u16string> out;
    if (!QGuiApplication::instance())
      return out;
    for (const char* file : kWineFaces)
      QFontDatabase::addApplicationFont(QString(kWineFontFolder) + file);
    for (const QString& family : QFontDatabase::families())
      out.insert(family.toStdU16String());
    return out;
  }();
  return families;
}

std::u16string installedOr(std::u16string_view wanted, std::u16string_view fallback) {
  return availableFamilies().count(std::u16string(wanted)) ? std::u16string(wanted)
                                                           : std::u16string(fallback);
}

// Joined at exit: a program that ends before its first text does not leave it running.
struct FontConfigurationLoad {
  std::thread thread;
  ~FontConfigurationLoad() {
    if (thread.joinable())
      thread.join();
  }
};

} // namespace

namespace detail {

void startFontConfigurationLoad() {
  static FontConfigurationLoad load;
  if (!load.thread.joinable())
    load.thread = std::thread([] { FcInit(); });
}

} // namespace detail

std::u16string mapFontFamily(std::u16string_view name, int pixelSize, bool bold) {
  const std::u16string lower = lowerAscii(name);
  const bool wineFace = lower.empty() || lower == u"ms sans serif" || lower == u"tahoma" ||
                        (lower == u"comic sans ms" && pixelSize < kLargeTitlePixels);
  if (bold && wineFace)
    return installedOr(kBoldFace, kFallback);
  if (lower.empty() || lower == u"ms sans serif")
    return installedOr(u"MS Sans Serif", installedOr(u"Tahoma", kFallback));
  if (lower == u"tahoma")
    return installedOr(u"Tahoma", kFallback);
  if (lower == u"arial")
    return installedOr(u"Liberation Sans", kFallback);
  if (lower == u"comic sans ms")
    return pixelSize >= kLargeTitlePixels ? installedOr(kNarrowTitleFace, kFallback)
                                          : installedOr(u"Tahoma", kFallback);
  return std::u16string(name);
}

} // namespace win
