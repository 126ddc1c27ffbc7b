/*
 * Turns the choices made in a filter window into filter texts, and walks a table with such a text
 * to fill a sheet. RegisterFilterControls declares the controls over a RegisterFilterRecord,
 * SetupCriteria gives that record its starting choices and attaches the criteria to the same
 * control ids, and criteria() copies the record into a plain RegisterCriteria. The filter builders
 * read that copy alone, so they need no window. ExportRegister takes a finished filter text and
 * owns the opening and closing of the tables it reads.
 */
#include "shell/registerfilter.h"

#include <algorithm>

#include "classlib/registry.h"
#include "classlib/viewmanager.h"

namespace shell {

namespace {

// Used both to declare the driver entries and to attach their criterion, so the ids in the window
// and those the criterion looks for come from one place.
CriterionGroups driverGroups() {
  return codeGroups("?Tab1", "?RANGOCHOFERES", "Choferes:", "?CHOFERESPECIFICO",
                    "Chofer específico:", "Buscar chofer");
}

}  // namespace

// The prefix becomes part of each field name: "sin" gives sin:Fecha, sin:unidad and sin:chofer,
// tested in that order.
std::string RegisterDetailFilter(const RegisterCriteria& c, const std::string& prefix) {
  std::string f =
      dateCondition(prefix + ":Fecha", c.fechas, c.fechaInicial, c.fechaFinal, c.fechaEspecifica);
  appendCondition(f, codeCondition(" " + prefix + ":unidad", c.unidades, c.unidadInicial,
                                   c.unidadFinal, c.unidadEspecifica));
  // The driver list offers the masculine words, so the word for a single code is passed along with
  // the choice; the vehicle condition above does without it.
  appendCondition(f, codeCondition(" " + prefix + ":chofer", {c.choferes, kEspecifico},
                                   c.choferInicial, c.choferFinal, c.choferEspecifico));
  return f;
}

std::string VehicleMasterFilter(const RegisterCriteria& c) {
  return codeCondition(" UNI:CODIGO", c.unidades, c.unidadInicial, c.unidadFinal,
                       c.unidadEspecifica);
}

std::string DriverMasterFilter(const RegisterCriteria& c) {
  return codeCondition(" CHO:CODIGO", {c.choferes, kEspecifico}, c.choferInicial, c.choferFinal,
                       c.choferEspecifico);
}

std::vector<rt::ControlDecl> RegisterFilterControls(RegisterFilterRecord& LOC,
                                                    const std::string& vehiclesTip,
                                                    std::vector<rt::ControlDecl> beforeOrder,
                                                    const std::string& orders) {
  std::vector<rt::ControlDecl> c = {
      rt::sheet("?Sheet1"),
      rt::tab("?Tab1", "Filtro").in("?Sheet1"),
      rt::dropList("?LOC:FECHAS", "&Fechas:", LOC.FECHAS)
          .in("?Tab1")
          .withFrom(kCriterionValues)
          .withTip("Fechas a consultar"),
      rt::dropList("?LOC:UNIDADES", "&Unidades:", LOC.UNIDADES)
          .in("?Tab1")
          .withFrom(kCriterionValues)
          .withTip(vehiclesTip),
      rt::dropList("?LOC:CHOFERES", "Choferes:", LOC.CHOFERES)
          .in("?Tab1")
          .withFrom(kCriterionValuesMasculine)
          .withTip("Choferes a consultar"),
  };
  // The vector is built in pieces because the member's controls fall between the driver list and
  // the order list.
  add(c, std::move(beforeOrder));
  c.push_back(rt::dropList("?LOC:ORDEN", "&Orden:", LOC.ORDEN)
                  .in("?Tab1")
                  .withFrom(orders)
                  .withTip("Campo para ordenar la consulta"));
  // These groups come from the functions that SetupCriteria uses too; a group changed in only one
  // of the two places would leave its criterion without matching entries.
  add(c, criterionGroups(dateGroups(), LOC.FECHAINICIAL, LOC.FECHAFINAL, LOC.FECHAESPECIFICA));
  add(c,
      criterionGroups(vehicleGroups(), LOC.UNIDADINICIAL, LOC.UNIDADFINAL, LOC.UNIDADESPECIFICA));
  add(c, criterionGroups(driverGroups(), LOC.CHOFERINICIAL, LOC.CHOFERFINAL, LOC.CHOFERESPECIFICO));
  add(c, {
             rt::button("?VER", "R&evisar"),
             rt::button("?REPORTE", "&Reporte").beside(),
             rt::button("?EXCEL", "E&xcel").beside(),
             rt::button("?CANCEL", "&Volver").beside(),
         });
  return c;
}

void InsertControls(std::vector<rt::ControlDecl>& controls, const std::string& after,
                    std::vector<rt::ControlDecl> more) {
  auto at = std::find_if(controls.begin(), controls.end(),
                         [&after](const rt::ControlDecl& d) { return d.id == after; });
  // insert() places elements before its position, so the step moves past the match: with A, B, C
  // and `after` naming B, the new controls land before C. When no id matches, `at` is end(), which
  // must not be incremented, and the new controls go last.
  if (at != controls.end()) ++at;
  controls.insert(at, std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
}

// The record is kept by reference, so it must outlive the window.
RegisterFilter::RegisterFilter(std::string name, rt::WindowDecl decl, int option,
                               RegisterFilterRecord& loc)
    : FilterWindow(std::move(name), std::move(decl), option), loc_(loc) {}

// Only the four lists get a value here; the range and single-value entries keep what the record
// holds. Every id named below must have been declared in the window.
void RegisterFilter::SetupCriteria(const Lookups& lookups) {
  RegisterFilterRecord& LOC = loc_;
  LOC.FECHAS = kTodas;
  LOC.UNIDADES = kTodas;
  LOC.CHOFERES = kTodos;
  LOC.ORDEN = "Fecha";
  AddDateCriterion("?LOC:FECHAS", LOC.FECHAS, dateGroups(), LOC.FECHAINICIAL, LOC.FECHAFINAL,
                   LOC.FECHAESPECIFICA);
  AddCodeCriterion("?LOC:UNIDADES", LOC.UNIDADES, vehicleGroups(), LOC.UNIDADINICIAL,
                   LOC.UNIDADFINAL, LOC.UNIDADESPECIFICA, lookups.vehicleExists, lookups.vehicle);
  AddCodeCriterion("?LOC:CHOFERES", LOC.CHOFERES, driverGroups(), LOC.CHOFERINICIAL,
                   LOC.CHOFERFINAL, LOC.CHOFERESPECIFICO, lookups.driverExists, lookups.driver);
  // The list covers the controls common to all registers; criteria that a member adds through
  // `beforeOrder` are not coloured here.
  for (const char* id :
       {"?LOC:FECHAS", "?LOC:UNIDADES", "?LOC:CHOFERES", "?LOC:ORDEN", "?LOC:FECHAINICIAL",
        "?LOC:FECHAFINAL", "?LOC:FECHAESPECIFICA", "?LOC:UNIDADINICIAL", "?LOC:UNIDADFINAL",
        "?LOC:UNIDADESPECIFICA", "?LOC:CHOFERINICIAL", "?LOC:CHOFERFINAL", "?LOC:CHOFERESPECIFICO"})
    window().setProp(control(id), rt::Prop::Color, rt::Value(static_cast<long long>(cl::kWhite)));
  firstField = control("?LOC:FECHAS");
}

// The result holds its own strings and day numbers, so later changes in the window do not reach
// it.
RegisterCriteria RegisterFilter::criteria() const {
  const RegisterFilterRecord& LOC = loc_;
  RegisterCriteria c;
  c.fechas = LOC.FECHAS.get();
  c.unidades = LOC.UNIDADES.get();
  c.choferes = LOC.CHOFERES.get();
  c.fechaInicial = LOC.FECHAINICIAL;
  c.fechaFinal = LOC.FECHAFINAL;
  c.fechaEspecifica = LOC.FECHAESPECIFICA;
  c.unidadInicial = LOC.UNIDADINICIAL.get();
  c.unidadFinal = LOC.UNIDADFINAL.get();
  c.unidadEspecifica = LOC.UNIDADESPECIFICA.get();
  c.choferInicial = LOC.CHOFERINICIAL.get();
  c.choferFinal = LOC.CHOFERFINAL.get();
  c.choferEspecifico = LOC.CHOFERESPECIFICO.get();
  c.orden = LOC.ORDEN.get();
  return c;
}

void ExportRegister(rt::TableDef& table, const std::vector<shell::report::Join>& joins,
                    const std::string& order, const std::string& filter, const SheetLayout& layout,
                    const std::function<std::vector<SheetCell>()>& row) {
  cl::FileManager& primary = cl::access(table);
  // Nothing else is open yet, so leaving here needs no cleanup; no sheet is written.
  if (primary.Open() != cl::LevelBenign) return;
  std::vector<cl::FileManager*> opened;
  cl::ViewManager view(primary);
  for (const report::Join& j : joins) {
    cl::FileManager& fm = cl::access(*j.table);
    // Only tables that did open are noted, so the loop at the end closes exactly what was opened
    // here. A table opened for two joins is noted twice and closed twice.
    if (fm.Open() == cl::LevelBenign) opened.push_back(&fm);
    view.AddJoin(fm, *j.key, *j.link);
  }
  view.AddSortOrder(nullptr);
  if (!order.empty()) view.AppendOrder(order);
  view.SetPassReading(true);
  // The chain stops at the first step that fails, so a view whose filter was refused is never
  // opened. The sheet is then skipped, but the closing below still runs.
  const bool ready = view.SetFilter(filter) == cl::LevelBenign && view.Open() == cl::LevelBenign &&
                     view.Restart() == cl::LevelBenign;
  if (ready)
    ExportSheet(layout, [&view, &row](std::vector<SheetCell>& cells) {
      // Next must come before row(), which takes no argument and reads its cells from the buffers.
      // Any result but LevelBenign ends the sheet.
      if (view.Next() != cl::LevelBenign) return false;
      cells = row();
      return true;
    });
  // Closing runs from the inside out: the view, the joined tables in reverse order of opening,
  // then the primary table.
  view.Close();
  for (auto it = opened.rbegin(); it != opened.rend(); ++it) (*it)->Close();
  primary.Close();
}

}  // namespace shell
