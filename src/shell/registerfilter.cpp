#include "shell/registerfilter.h"

#include <algorithm>

#include "classlib/registry.h"
#include "classlib/viewmanager.h"

namespace shell {

namespace {

// A range of codes or one code over a field, by the criterion's value.
std::string codes(const std::string& mode, const char* specific, const std::string& field,
                  const std::string& first, const std::string& last, const std::string& one) {
  if (chosen(mode, kRango))
    return " " + field + " >= " + quotedAt(first) + " and " + field + " <= " + quotedAt(last);
  if (chosen(mode, specific)) return " " + field + " = " + quotedAt(one);
  return {};
}

}  // namespace

std::string RegisterDetailFilter(const RegisterCriteria& c, const std::string& prefix) {
  std::string f;
  const std::string date = prefix + ":Fecha";
  if (chosen(c.fechas, kRango))
    f = date + " >= " + dayText(c.fechaInicial) + " and " + date + " <= " + dayText(c.fechaFinal);
  else if (chosen(c.fechas, kEspecifica))
    f = date + " = " + dayText(c.fechaEspecifica);
  const std::string vehicles = codes(c.unidades, kEspecifica, prefix + ":unidad", c.unidadInicial,
                                     c.unidadFinal, c.unidadEspecifica);
  if (!vehicles.empty()) appendCondition(f, vehicles);
  const std::string drivers = codes(c.choferes, kEspecifico, prefix + ":chofer", c.choferInicial,
                                    c.choferFinal, c.choferEspecifico);
  if (!drivers.empty()) appendCondition(f, drivers);
  return f;
}

std::string VehicleMasterFilter(const RegisterCriteria& c) {
  return codes(c.unidades, kEspecifica, "UNI:CODIGO", c.unidadInicial, c.unidadFinal,
               c.unidadEspecifica);
}

std::string DriverMasterFilter(const RegisterCriteria& c) {
  return codes(c.choferes, kEspecifico, "CHO:CODIGO", c.choferInicial, c.choferFinal,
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
  for (rt::ControlDecl& d : beforeOrder) c.push_back(std::move(d));
  std::vector<rt::ControlDecl> rest = {
      rt::dropList("?LOC:ORDEN", "&Orden:", LOC.ORDEN)
          .in("?Tab1")
          .withFrom(orders)
          .withTip("Campo para ordenar la consulta"),
      rt::group("?RANGOFECHAS", "Rango de fechas:").in("?Tab1").hidden(),
      rt::entry("?LOC:FECHAINICIAL", "F&echa inicial:", "@d6", LOC.FECHAINICIAL)
          .in("?RANGOFECHAS")
          .withTip("Fecha inicial"),
      rt::button("?CALENDAR", "...").in("?RANGOFECHAS").beside().withTip("Buscar fecha"),
      rt::entry("?LOC:FECHAFINAL", "Fe&cha final:", "@d6", LOC.FECHAFINAL)
          .in("?RANGOFECHAS")
          .withTip("Fecha final del rango"),
      rt::button("?CALENDAR:2", "...").in("?RANGOFECHAS").beside().withTip("Buscar fecha"),
      rt::group("?FECHAESPECIFICA", "Fec&ha específica:").in("?Tab1").hidden(),
      rt::entry("?LOC:FECHAESPECIFICA", "&Fecha:", "@d6", LOC.FECHAESPECIFICA)
          .in("?FECHAESPECIFICA")
          .withTip("Fecha específica"),
      rt::button("?CALENDAR:3", "...").in("?FECHAESPECIFICA").beside().withTip("Buscar fecha"),
      rt::group("?RANGOUNIDADES", "Unidades:").in("?Tab1").hidden(),
      rt::entry("?LOC:UNIDADINICIAL", "Có&digo inicial:", "@s10", LOC.UNIDADINICIAL)
          .in("?RANGOUNIDADES")
          .withTip("Código inicial del rango"),
      rt::button("?CALLLOOKUP", "...").in("?RANGOUNIDADES").beside().withTip("Buscar unidad"),
      rt::entry("?LOC:UNIDADFINAL", "Códi&go final:", "@s10", LOC.UNIDADFINAL)
          .in("?RANGOUNIDADES")
          .withTip("Código final del rango"),
      rt::button("?CALLLOOKUP:2", "...").in("?RANGOUNIDADES").beside().withTip("Buscar unidad"),
      rt::group("?UNIDADESPECIFICA", "Unidad específica:").in("?Tab1").hidden(),
      rt::entry("?LOC:UNIDADESPECIFICA", "Códi&go:", "@s10", LOC.UNIDADESPECIFICA)
          .in("?UNIDADESPECIFICA")
          .withTip("Código específico"),
      rt::button("?CALLLOOKUP:3", "...").in("?UNIDADESPECIFICA").beside().withTip("Buscar unidad"),
      rt::group("?RANGOCHOFERES", "Choferes:").in("?Tab1").hidden(),
      rt::entry("?LOC:CHOFERINICIAL", "&Inicial:", "@s10", LOC.CHOFERINICIAL)
          .in("?RANGOCHOFERES")
          .withTip("Código inicial del rango"),
      rt::button("?CALLLOOKUP:4", "...").in("?RANGOCHOFERES").beside().withTip("Buscar chofer"),
      rt::entry("?LOC:CHOFERFINAL", "&Final:", "@s10", LOC.CHOFERFINAL)
          .in("?RANGOCHOFERES")
          .withTip("Código final del rango"),
      rt::button("?CALLLOOKUP:5", "...").in("?RANGOCHOFERES").beside().withTip("Buscar chofer"),
      rt::group("?CHOFERESPECIFICO", "Chofer específico:").in("?Tab1").hidden(),
      rt::entry("?LOC:CHOFERESPECIFICO", "&Código:", "@s10", LOC.CHOFERESPECIFICO)
          .in("?CHOFERESPECIFICO")
          .withTip("Código"),
      rt::button("?CALLLOOKUP:6", "...").in("?CHOFERESPECIFICO").beside().withTip("Buscar chofer"),
      rt::button("?VER", "R&evisar"),
      rt::button("?REPORTE", "&Reporte").beside(),
      rt::button("?EXCEL", "E&xcel").beside(),
      rt::button("?CANCEL", "&Volver").beside(),
  };
  for (rt::ControlDecl& d : rest) c.push_back(std::move(d));
  return c;
}

void InsertControls(std::vector<rt::ControlDecl>& controls, const std::string& after,
                    std::vector<rt::ControlDecl> more) {
  auto at = std::find_if(controls.begin(), controls.end(),
                         [&after](const rt::ControlDecl& d) { return d.id == after; });
  if (at != controls.end()) ++at;
  controls.insert(at, std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
}

RegisterFilter::RegisterFilter(std::string name, rt::WindowDecl decl, int option,
                               RegisterFilterRecord& loc)
    : FilterWindow(std::move(name), std::move(decl), option), loc_(loc) {}

void RegisterFilter::SetupCriteria(const Lookups& lookups) {
  RegisterFilterRecord& LOC = loc_;
  LOC.FECHAS = kTodas;
  LOC.UNIDADES = kTodas;
  LOC.CHOFERES = kTodos;
  LOC.ORDEN = "Fecha";
  AddCriterion("?LOC:FECHAS", LOC.FECHAS, "?RANGOFECHAS", "?FECHAESPECIFICA");
  AddCriterion("?LOC:UNIDADES", LOC.UNIDADES, "?RANGOUNIDADES", "?UNIDADESPECIFICA");
  AddCriterion("?LOC:CHOFERES", LOC.CHOFERES, "?RANGOCHOFERES", "?CHOFERESPECIFICO");
  AddCalendar("?CALENDAR", LOC.FECHAINICIAL);
  AddCalendar("?CALENDAR:2", LOC.FECHAFINAL);
  AddCalendar("?CALENDAR:3", LOC.FECHAESPECIFICA);
  AddCodeEntry("?LOC:UNIDADINICIAL", "?CALLLOOKUP", LOC.UNIDADINICIAL, lookups.vehicleExists,
               lookups.vehicle);
  AddCodeEntry("?LOC:UNIDADFINAL", "?CALLLOOKUP:2", LOC.UNIDADFINAL, lookups.vehicleExists,
               lookups.vehicle);
  AddCodeEntry("?LOC:UNIDADESPECIFICA", "?CALLLOOKUP:3", LOC.UNIDADESPECIFICA,
               lookups.vehicleExists, lookups.vehicle);
  AddCodeEntry("?LOC:CHOFERINICIAL", "?CALLLOOKUP:4", LOC.CHOFERINICIAL, lookups.driverExists,
               lookups.driver);
  AddCodeEntry("?LOC:CHOFERFINAL", "?CALLLOOKUP:5", LOC.CHOFERFINAL, lookups.driverExists,
               lookups.driver);
  AddCodeEntry("?LOC:CHOFERESPECIFICO", "?CALLLOOKUP:6", LOC.CHOFERESPECIFICO, lookups.driverExists,
               lookups.driver);
  for (const char* id :
       {"?LOC:FECHAS", "?LOC:UNIDADES", "?LOC:CHOFERES", "?LOC:ORDEN", "?LOC:FECHAINICIAL",
        "?LOC:FECHAFINAL", "?LOC:FECHAESPECIFICA", "?LOC:UNIDADINICIAL", "?LOC:UNIDADFINAL",
        "?LOC:UNIDADESPECIFICA", "?LOC:CHOFERINICIAL", "?LOC:CHOFERFINAL", "?LOC:CHOFERESPECIFICO"})
    window().setProp(control(id), rt::Prop::Color, rt::Value(static_cast<long long>(cl::kWhite)));
  firstField = control("?LOC:FECHAS");
}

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
  if (primary.Open() != cl::LevelBenign) return;
  std::vector<cl::FileManager*> opened;
  cl::ViewManager view(primary);
  for (const report::Join& j : joins) {
    cl::FileManager& fm = cl::access(*j.table);
    if (fm.Open() == cl::LevelBenign) opened.push_back(&fm);
    view.AddJoin(fm, *j.key, *j.link);
  }
  view.AddSortOrder(nullptr);
  if (!order.empty()) view.AppendOrder(order);
  view.SetPassReading(true);
  const bool ready = view.SetFilter(filter) == cl::LevelBenign && view.Open() == cl::LevelBenign &&
                     view.Restart() == cl::LevelBenign;
  if (ready)
    ExportSheet(layout, [&view, &row](std::vector<SheetCell>& cells) {
      if (view.Next() != cl::LevelBenign) return false;
      cells = row();
      return true;
    });
  view.Close();
  for (auto it = opened.rbegin(); it != opened.rend(); ++it) (*it)->Close();
  primary.Close();
}

}  // namespace shell
