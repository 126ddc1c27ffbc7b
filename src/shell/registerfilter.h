#pragma once
// The filter windows of the event registers (logbook, claims, fines): the
// criteria of dates ("Todas|Rango|Específica"), vehicles (likewise) and
// drivers ("Todos|Rango|Específico") with their groups, calendars and code
// lookups, and an "Orden" choice; the member adds its own criteria, its
// actions and its sheet.
//
//   struct LocRecord : shell::RegisterFilterRecord {
//     rt::StringField TIPOS{this, "TIPOS", 40};
//   };
//   // declaration: RegisterFilterControls(LOC, "Clientes a consultar", {tipo combo},
//   //                                      "Fecha|Unidad|Chofer|Tipo")
//   class Filtro : private Locals, public shell::RegisterFilter {
//     void Setup() override { OpenTable(...); SetupCriteria({vehicles::UnidadExiste, ...}); ... }
//     void Review() override { ... RegisterDetailFilter(criteria(), "sin") ... }
//   };

#include <functional>
#include <string>
#include <vector>

#include "runtime/datetime.h"
#include "runtime/field.h"
#include "runtime/window.h"
#include "shell/filterwindow.h"
#include "shell/groupedreport.h"

namespace shell {

// The choices of the three criteria and the order.
struct RegisterCriteria {
  std::string fechas = shell::kTodas;
  std::string unidades = shell::kTodas;
  std::string choferes = shell::kTodos;
  rt::DayNumber fechaInicial = 0, fechaFinal = 0, fechaEspecifica = 0;
  std::string unidadInicial, unidadFinal, unidadEspecifica;
  std::string choferInicial, choferFinal, choferEspecifico;
  std::string orden = "Fecha";
};

// The filter over the register whose fields carry `prefix` ("bit", "sin",
// "inf"): dates as day numbers, codes quoted with their quotes doubled,
// conditions joined by " and "; empty when nothing is restricted.
std::string RegisterDetailFilter(const RegisterCriteria& c, const std::string& prefix);
// The upper list's filter of the query by vehicle (unidades) and by driver
// (choferes).
std::string VehicleMasterFilter(const RegisterCriteria& c);
std::string DriverMasterFilter(const RegisterCriteria& c);

// The window variables of the criteria and the order.
struct RegisterFilterRecord : rt::Record {
  RegisterFilterRecord() : rt::Record("LOC") {}
  rt::StringField FECHAS{this, "FECHAS", 19};
  rt::StringField UNIDADES{this, "UNIDADES", 19};
  rt::StringField CHOFERES{this, "CHOFERES", 19};
  rt::StringField ORDEN{this, "ORDEN", 19};
  rt::DateField FECHAINICIAL{this, "FECHAINICIAL"};
  rt::DateField FECHAFINAL{this, "FECHAFINAL"};
  rt::DateField FECHAESPECIFICA{this, "FECHAESPECIFICA"};
  rt::StringField UNIDADINICIAL{this, "UNIDADINICIAL", 10};
  rt::StringField UNIDADFINAL{this, "UNIDADFINAL", 10};
  rt::StringField UNIDADESPECIFICA{this, "UNIDADESPECIFICA", 10};
  rt::StringField CHOFERINICIAL{this, "CHOFERINICIAL", 10};
  rt::StringField CHOFERFINAL{this, "CHOFERFINAL", 10};
  rt::StringField CHOFERESPECIFICO{this, "CHOFERESPECIFICO", 10};
};

// The controls in tab order: the sheet with its tab "Filtro", the three
// criteria lists, `beforeOrder` (the member's own), the order list with
// `orders` as its values, the groups of entries (hidden) and the four
// buttons.
std::vector<rt::ControlDecl> RegisterFilterControls(RegisterFilterRecord& LOC,
                                                    const std::string& vehiclesTip,
                                                    std::vector<rt::ControlDecl> beforeOrder,
                                                    const std::string& orders);
// Puts `more` into the controls after the one named `after`.
void InsertControls(std::vector<rt::ControlDecl>& controls, const std::string& after,
                    std::vector<rt::ControlDecl> more);

class RegisterFilter : public shell::FilterWindow {
 public:
  RegisterFilter(std::string name, rt::WindowDecl decl, int option, RegisterFilterRecord& loc);

 protected:
  // The lookups of the vehicle and driver entries, from the master-data
  // areas: vehicles::UnidadExiste, vehicles::EligeUnidad,
  // people::ChoferExiste, people::EligeChofer.
  struct Lookups {
    CodeCheck vehicleExists;
    CodeLookup vehicle;
    CodeCheck driverExists;
    CodeLookup driver;
  };
  // The criteria on "Todas"/"Todos", the order on "Fecha"; the groups, the
  // calendars and the code entries with their lookups; the criteria's
  // controls white.
  void SetupCriteria(const Lookups& lookups);
  RegisterCriteria criteria() const;

 private:
  RegisterFilterRecord& loc_;
};

// Writes the sheet of the rows of `table` that pass `filter`, joined as
// `joins` say, in the view order `order` (empty: record order); `row`
// gives a row's cells from the buffers.
void ExportRegister(rt::TableDef& table, const std::vector<shell::report::Join>& joins,
                    const std::string& order, const std::string& filter,
                    const shell::SheetLayout& layout,
                    const std::function<std::vector<shell::SheetCell>()>& row);

}  // namespace shell
