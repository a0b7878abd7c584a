#include "platform/window/start_up_warm_up.h"

#include "platform/qt/qt_font.h"

#include <QDBusConnection>
#include <QGuiApplication>

namespace win {

StartUpWarmUp::StartUpWarmUp() {
  if (!QGuiApplication::instance())
    return;
  fonts_ = std::thread([] { detail::loadFontFamilies(); });
  // The toolkit keeps one connection to the session bus: the bridge then finds this one.
  bus_ = std::thread([] { QDBusConnection::sessionBus(); });
}

StartUpWarmUp::~StartUpWarmUp() {
  for (std::thread* t : {&fonts_, &bus_})
    if (t->joinable())
      t->join();
}

} // namespace win
