// Every filter window's buttons follow the rights of its own option: all
// three on with the rights on that option alone, all off with the rights on
// every other option.

#include <set>
#include <string>

#include "classlib/procframe.h"
#include "runtime/testdriver.h"
#include "shell/session.h"
#include "windows_fixture.h"

namespace apptest {
namespace {

// A filter window and the index of its option in the session's arrays of rights.
struct Filter {
  const char* procedure;
  int option;
};

// Windows may share an option, as two do on 12, 19 and 34.
const Filter kFilters[] = {
    {"filtroPolizas", 1},
    {"filtroOT", 10},
    {"filtroProgramacionReparacion", 12},
    {"filtroReparaciones", 12},
    {"filtroAceites", 14},
    {"filtroMontajes", 15},
    {"filtroVP", 17},
    {"filtroViajes", 18},
    {"filtroCargas", 19},
    {"filtroRendimiento", 19},
    {"filtroBitacora", 20},
    {"filtroInfracciones", 21},
    {"filtroSiniestros", 22},
    {"filtroPagoSeguros", 23},
    {"filtroPagoImpuestos", 24},
    {"filtroOrdenC", 25},
    {"filtroCompras", 26},
    {"filtroGastos", 27},
    {"filtroInventarioRefacciones", 28},
    {"filtroSalLlantas", 32},
    {"filtroeInventarioLlantas", 33},
    {"filtroServiciosPendientes", 34},
    {"filtroResumen", 34},
};

TEST_F(WindowsTest, EveryFilterWindowsButtonsFollowTheRightsOfItsOwnOption) {
  std::set<std::string> listed;
  for (const Filter& f : kFilters) listed.insert(f.procedure);
  // rfind from position 0 matches only at the start, so a registered "filtro" window absent from
  // the table fails here instead of going untested.
  for (const std::string& name : rt::registeredProcedures())
    EXPECT_TRUE(name.rfind("filtro", 0) != 0 || listed.count(name)) << name << " is not listed";
  for (const Filter& f : kFilters) {
    for (bool onItsOption : {true, false}) {
      SCOPED_TRACE(std::string(f.procedure) + (onItsOption ? ", its option" : ", the others"));
      // Clears the rights of the pass before, as the loop below only adds.
      shell::ResetSession();
      // Without the administrator flag, the buttons depend on the options' rights.
      shell::IsAdministrator = 0;
      // For option 19 the first pass grants 19 alone, the second all from 1 to kOptionCount except
      // 19.
      for (int o = 1; o <= shell::kOptionCount; ++o)
        if ((o == f.option) == onItsOption)
          for (shell::RightFlags* r : {&shell::CanView, &shell::CanPrint, &shell::CanExport})
            (*r)[o] = 1;
      const char* state = onItsOption ? "enabled" : "disabled";
      rt::TestDriver d;
      // ?CANCEL is expected enabled in both passes, and pressing it ends the run.
      d.wait(f.procedure)
          .expect(state, "?VER")
          .expect(state, "?REPORTE")
          .expect(state, "?EXCEL")
          .expect("enabled", "?CANCEL")
          .press("?CANCEL");
      EXPECT_TRUE(d.run([&f] { cl::CallProcedure(f.procedure, 0); })) << d.error();
    }
  }
  // Leaves no rights behind for the tests that follow.
  shell::ResetSession();
}

}  // namespace
}  // namespace apptest
