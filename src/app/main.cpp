#include <QApplication>
#include <clocale>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // Qt takes the locale from the environment; numbers stay in C form.
  std::setlocale(LC_NUMERIC, "C");
  return 0;
}
