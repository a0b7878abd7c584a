// The looks of the standard classes and of top-level windows: fonts, colours, tool tips, icons.
#include "platform/qt/image_format.h"
#include "platform/qt/qt_font.h"
#include "platform/window/qt_widget.h"
#include "platform/window/window.h"

#include <QAbstractButton>
#include <QIcon>
#include <QPalette>
#include <QPixmap>
#include <QWidget>

namespace win {

// Does nothing when widgetOfWindow finds no widget for the handle, as every setter in this file
// does.
void setWindowFont(HWND hwnd, const FontSpec& font) {
  if (QWidget* w = widgetOfWindow(hwnd))
    w->setFont(detail::qtFont(font));
}

void setWindowColors(HWND hwnd, std::uint32_t fore, std::uint32_t back, bool fillBack) {
  QWidget* w = widgetOfWindow(hwnd);
  if (!w)
    return;
  QPalette pal = w->palette();
  const QColor f = detail::qtColor(fore);
  const QColor b = detail::qtColor(back);
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    pal.setColor(group, QPalette::WindowText, f);
    pal.setColor(group, QPalette::Text, f);
    pal.setColor(group, QPalette::ButtonText, f);
    if (fillBack) {
      pal.setColor(group, QPalette::Window, b);
      pal.setColor(group, QPalette::Base, b);
      pal.setColor(group, QPalette::Button, b);
    }
  }
  w->setPalette(pal);
  // With fillBack false the background roles keep their old colours and the widget does not paint
  // its background, so what lies beneath shows through.
  w->setAutoFillBackground(fillBack);
}

void setToolTip(HWND hwnd, const std::u16string& text) {
  if (QWidget* w = widgetOfWindow(hwnd))
    w->setToolTip(QString::fromStdU16String(text).toHtmlEscaped());
}

void setButtonImage(HWND hwnd, const std::string& bytes, int width, int height) {
  // qobject_cast gives null for a missing widget or one that is not a button, so other classes
  // ignore the picture.
  auto* b = qobject_cast<QAbstractButton*>(widgetOfWindow(hwnd));
  if (!b)
    return;
  const QPixmap pm = QPixmap::fromImage(detail::decodeImage(bytes));
  if (pm.isNull())
    return;
  b->setIcon(QIcon(pm));
  // Only both sizes positive count: 32 by 0 falls back to the decoded picture's own size.
  b->setIconSize(width > 0 && height > 0 ? QSize(width, height) : pm.size());
}

void setWindowIcon(HWND hwnd, const std::string& bytes) {
  QWidget* w = widgetOfWindow(hwnd);
  if (!w)
    return;
  const QPixmap pm = QPixmap::fromImage(detail::decodeImage(bytes));
  if (!pm.isNull())
    w->setWindowIcon(QIcon(pm));
}

} // namespace win
