#include <QApplication>
#include <clocale>
#include <string_view>

#include "classlib/procframe.h"
#include "dictionary/dictionary.h"
#include "fuel/updatecargas.h"
#include "people/updatecompanias.h"
#include "runtime/uiscript.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // Qt takes the locale from the environment; numbers stay in C form.
  std::setlocale(LC_NUMERIC, "C");

  const char* script = nullptr;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string_view(argv[i]) == "--ui-script") script = argv[i + 1];
  if (!script) return 0;

  dict::DictionaryInit();
  cl::RegisterProcedure("UpdateCargas", fuel::UpdateCargas);
  cl::RegisterProcedure("UpdateCompanias", people::UpdateCompanias);
  int rc = rt::runUiScript(script);
  dict::DictionaryKill();
  return rc;
}
