#pragma once
// One QApplication for a whole test executable (offscreen platform).

#include <QApplication>
#include <QFontDatabase>
#include <clocale>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace testutil {

inline QApplication& app() {
  static int argc = 1;
  static char name[] = "tests";
  static char* argv[] = {name, nullptr};
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QApplication* instance = [] {
    auto* running = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (running) return running;
    auto* made = new QApplication(argc, argv);
    // fontconfig loses a few bytes reading its configuration. Reading it
    // here, out of the leak check, spares every test's exit the search of
    // that leak's stack through the suppressions (a symbolizer run).
#if defined(__SANITIZE_ADDRESS__)
    __lsan::ScopedDisabler fontconfigLeaks;
#endif
    QFontDatabase::families();
    return made;
  }();
  // Qt takes the locale from the environment; numbers stay in C form.
  std::setlocale(LC_NUMERIC, "C");
  return *instance;
}

}  // namespace testutil
