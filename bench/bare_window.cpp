// The reference for start-up time and idle CPU: a bare Qt Widgets window, shown as soon as the
// program runs. With "--timer MS" it also runs one repeating timer that does nothing, as the
// program's frame does at rest.
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cstring>
#include <string>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.resize(670, 366);
  window.show();
  QTimer tick;
  if (argc == 3 && std::strcmp(argv[1], "--timer") == 0) {
    QObject::connect(&tick, &QTimer::timeout, [] {});
    tick.start(std::stoi(argv[2]));
  }
  return app.exec();
}
