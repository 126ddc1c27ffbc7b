#include <QApplication>
#include <clocale>
#include <string_view>

#include "app/registerall.h"
#include "runtime/qtwindow.h"
#include "runtime/uiscript.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // Qt takes the locale from the environment; numbers stay in C form.
  std::setlocale(LC_NUMERIC, "C");
  // One font and Spanish dialogs from the first message on.
  rt::setUpScreen();

  const char* script = nullptr;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string_view(argv[i]) == "--ui-script") script = argv[i + 1];

  // A second copy ends here, before any window.
  if (!shell::StartUp()) return 0;
  // The areas' procedures, by name: a menu item whose procedure is not
  // registered shows disabled.
  app::RegisterAllProcedures();

  int rc = script ? rt::runUiScript(script) : shell::ProgramMain();
  shell::ShutDown();
  return rc;
}
