#include <QApplication>
#include <clocale>
#include <string_view>

#include "classlib/procframe.h"
#include "fuel/browseactkilom.h"
#include "fuel/browsecargasgasolina.h"
#include "fuel/filtrocargas.h"
#include "fuel/updatecargas.h"
#include "people/browsecias.h"
#include "people/registerpeople.h"
#include "people/selectchofer.h"
#include "people/selectpersonas.h"
#include "people/updatecompanias.h"
#include "runtime/uiscript.h"
#include "shell/startup.h"
#include "vehicles/registervehicles.h"
#include "workorders/registerworkorders.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // Qt takes the locale from the environment; numbers stay in C form.
  std::setlocale(LC_NUMERIC, "C");

  const char* script = nullptr;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string_view(argv[i]) == "--ui-script") script = argv[i + 1];

  // A second copy ends here, before any window.
  if (!shell::StartUp()) return 0;
  // The areas' procedures, by name: a menu item whose procedure is not
  // registered shows disabled.
  vehicles::RegisterVehicleProcedures();
  people::RegisterPeopleProcedures();
  workorders::RegisterWorkOrderProcedures();
  cl::RegisterProcedure("UpdateCompanias", people::UpdateCompanias);
  cl::RegisterProcedure("BrowseCias", people::BrowseCias);
  cl::RegisterProcedure("SelectPersonas", people::SelectPersonas);
  cl::RegisterProcedure("SelectChofer", people::SelectChofer);
  cl::RegisterProcedure("BrowseCargasGasolina", fuel::BrowseCargasGasolina);
  cl::RegisterProcedure("BrowseActKilom", fuel::BrowseActKilom);
  fuel::RegisterFuelQueries();
  cl::RegisterProcedure("UpdateCargas", fuel::UpdateCargas);

  int rc = script ? rt::runUiScript(script) : shell::ProgramMain();
  shell::ShutDown();
  return rc;
}
