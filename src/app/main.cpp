#include <QApplication>
#include <clocale>
#include <cstdio>
#include <string>
#include <string_view>

#include "app/registerall.h"
#include "runtime/message.h"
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

  // A second copy ends here, before any window and without a word. A lock
  // that cannot be written is told, and under a script that never ran the
  // program fails and says why.
  std::string failure;
  if (!shell::StartUp(&failure)) {
    if (failure.empty() && !script) return 0;
    if (failure.empty()) failure = "another copy of the program is running; the script did not run";
    std::fprintf(stderr, "vovazozovava: %s\n", failure.c_str());
    if (!script) rt::message(failure, "Error", rt::MessageIcon::Exclamation);
    return 1;
  }
  // The areas' procedures, by name: a menu item whose procedure is not
  // registered shows disabled.
  app::RegisterAllProcedures();

  int rc = script ? rt::runUiScript(script) : shell::ProgramMain();
  shell::ShutDown();
  return rc;
}
