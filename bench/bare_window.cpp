// The reference for start-up time and idle CPU: a bare Qt Widgets window, shown as soon as the
// program runs, doing nothing else.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.resize(670, 366);
  window.show();
  return app.exec();
}
