// The reference for start-up time and idle CPU: a bare Qt Widgets window, shown as soon as the
// program runs, doing nothing else. With "edit" it holds a focused line edit and a button, the
// reference for the program at rest with its caret blinking in a field.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <cstring>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.resize(670, 366);
  if (argc > 1 && std::strcmp(argv[1], "edit") == 0) {
    auto* field = new QLineEdit(&window);
    field->setGeometry(20, 20, 110, 20);
    auto* button = new QPushButton("OK", &window);
    button->setGeometry(20, 60, 110, 24);
    field->setFocus();
  }
  window.show();
  return app.exec();
}
