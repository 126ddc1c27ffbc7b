#pragma once
// One QApplication for a whole test executable (offscreen platform).

#include <QApplication>
#include <clocale>
#include <cstdlib>

namespace testutil {

inline QApplication& app() {
  static int argc = 1;
  static char name[] = "tests";
  static char* argv[] = {name, nullptr};
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QApplication* instance =
      qobject_cast<QApplication*>(QCoreApplication::instance())
          ? qobject_cast<QApplication*>(QCoreApplication::instance())
          : new QApplication(argc, argv);
  // Qt takes the locale from the environment; numbers stay in C form.
  std::setlocale(LC_NUMERIC, "C");
  return *instance;
}

}  // namespace testutil
