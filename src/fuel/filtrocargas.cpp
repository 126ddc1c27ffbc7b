/*
 * Turns the choices of a filter window into filter texts and passes them to a query, a report or a
 * spreadsheet. One class, FuelFilter, serves both the fuel-load and the efficiency window; a
 * FilterKind constant tells it which procedures, file name and title to use. The controls write
 * into a LOC record, criteria() copies that into a plain struct, and the filter functions work on
 * the struct alone. Review(), Report() and Export() each take a new copy, then let the chosen
 * order decide the target procedure or the key.
 */
#include "fuel/filtrocargas.h"

#include "classlib/filedrop.h"
#include "classlib/registry.h"
#include "classlib/viewmanager.h"
#include "dictionary/codelists.h"
#include "dictionary/operations.h"
#include "dictionary/people.h"
#include "dictionary/vehicles.h"
#include "fuel/browseconsultacargas.h"
#include "fuel/consultacargas.h"
#include "fuel/reportecargas.h"
#include "fuel/reporterendimiento.h"
#include "people/selectcompania.h"
#include "runtime/text.h"
#include "shell/filterwindow.h"
#include "vehicles/selectunidad.h"

namespace fuel {

namespace {

using dict::CAR;
using dict::CHT;
using dict::COM;
using dict::UNI;
using shell::appendCondition;
using shell::blankText;
using shell::chosen;
using shell::codeCondition;
using shell::dateCondition;
using shell::valueCondition;

constexpr int kOption = 19;
// These equal the lengths of the code fields and of COMBUSTIBLE in LocRecord below; a field made
// longer needs its width changed here as well.
constexpr int kCodeWidth = 10;
constexpr int kFuelWidth = 40;

}  // namespace

// Builds the text in a fixed order: date, vehicle, station, fuel. The conditions name only fields
// of cargas, so the same text serves queries, reports and the sheet whatever the order.
std::string detailFilter(const FiltroCargasCriteria& c) {
  std::string f =
      dateCondition("car:Fecha", c.fechas, c.fechaInicial, c.fechaFinal, c.fechaEspecifica);
  appendCondition(f, codeCondition(" car:unidad", c.unidades, c.unidadInicial, c.unidadFinal,
                                   c.unidadEspecifica, kCodeWidth));
  // The station spells out its three comparisons, in the order lower bound, upper bound, exact
  // match, because their texts differ in spacing and capitals; the vehicle above gets by with a
  // single field name.
  appendCondition(
      f, codeCondition({" car:estacion >=", "car:estacion <=", " car:Estacion ="}, c.estaciones,
                       c.estacionInicial, c.estacionFinal, c.estacionEspecifica, kCodeWidth));
  appendCondition(f, valueCondition(" CAR:Combustible", c.combustible, kFuelWidth));
  return f;
}

// Only the criterion on the grouping field goes to the upper list. With order "Unidad", a vehicle
// range and a date range, the text holds the vehicle range alone; the dates limit just the loads,
// through detailFilter(). It therefore does not exclude a vehicle that has no loads in those
// dates.
std::string masterFilter(const FiltroCargasCriteria& c) {
  if (chosen(c.orden, "Unidad"))
    return codeCondition("UNI:Codigo", c.unidades, c.unidadInicial, c.unidadFinal,
                         c.unidadEspecifica, kCodeWidth);
  if (chosen(c.orden, "Estación"))
    return codeCondition(" com:Codigo", c.estaciones, c.estacionInicial, c.estacionFinal,
                         c.estacionEspecifica, kCodeWidth);
  // Never empty for this order: a chosen fuel gives its own condition followed by the tipo, a
  // blank one gives the tipo alone. The number must stay equal to the one in the fuel combo's
  // filter and in the fuel query's upper condition.
  if (chosen(c.orden, "Combustible")) {
    if (!blankText(c.combustible))
      return valueCondition(" TIP2:Concepto", c.combustible, kFuelWidth) + " AND TIP2:Tipo = 1550";
    return " TIP2:Tipo = 1550";
  }
  // The order by date has no upper list to filter.
  return {};
}

std::string detailFilterRendimiento(const FiltroCargasCriteria& c) {
  std::string f = detailFilter(c);
  // A bare field used as a condition, true when it is not zero. It comes last, after whatever the
  // choices gave.
  appendCondition(f, "CAR:TanqueLleno ");
  return f;
}

namespace {

// What the controls edit. The ids used below, such as "?LOC:FECHAS", repeat these names, and
// criteria() copies every field into a FiltroCargasCriteria.
struct LocRecord : rt::Record {
  LocRecord() : rt::Record("LOC") {}
  rt::StringField FECHAS{this, "FECHAS", 19};
  rt::StringField UNIDADES{this, "UNIDADES", 19};
  rt::StringField ESTACIONES{this, "ESTACIONES", 19};
  rt::DateField FECHAINICIAL{this, "FECHAINICIAL"};
  rt::DateField FECHAFINAL{this, "FECHAFINAL"};
  rt::DateField FECHAESPECIFICA{this, "FECHAESPECIFICA"};
  rt::StringField UNIDADINICIAL{this, "UNIDADINICIAL", 10};
  rt::StringField UNIDADFINAL{this, "UNIDADFINAL", 10};
  rt::StringField UNIDADESPECIFICA{this, "UNIDADESPECIFICA", 10};
  rt::StringField ESTACIONINICIAL{this, "ESTACIONINICIAL", 10};
  rt::StringField ESTACIONFINAL{this, "ESTACIONFINAL", 10};
  rt::StringField ESTACIONESPECIFICA{this, "ESTACIONESPECIFICA", 10};
  rt::StringField COMBUSTIBLE{this, "COMBUSTIBLE", 40};
  rt::StringField ORDEN{this, "ORDEN", 19};
};

// Called both when the window is declared and when the criterion is set up, so both use the same
// control ids.
shell::CriterionGroups stationGroups() {
  return shell::codeGroups("?Tab1", "?RANGOESTACIONES", "Estaciones:", "?ESTACIONESPECIFICA",
                           "Estación específica:", "Buscar estación");
}

// The controls are tied to the fields of LOC, so the record must already be constructed when this
// runs.
rt::WindowDecl declaration(LocRecord& LOC, const char* procedure, const char* caption) {
  const char* crit = shell::kCriterionValues;
  rt::WindowDecl d;
  d.procedure = procedure;
  d.caption = caption;
  d.controls = {
      rt::sheet("?Sheet1"),
      rt::tab("?Tab1", "Filtro").in("?Sheet1"),
      rt::dropList("?LOC:FECHAS", "&Fechas:", LOC.FECHAS)
          .in("?Tab1")
          .withFrom(crit)
          .withTip("Fechas a consultar"),
      rt::dropList("?LOC:UNIDADES", "&Unidades:", LOC.UNIDADES)
          .in("?Tab1")
          .withFrom(crit)
          .withTip("Unidades a consultar"),
      rt::dropList("?LOC:ESTACIONES", "Estaciones:", LOC.ESTACIONES)
          .in("?Tab1")
          .withFrom(crit)
          .withTip("Estaciones a consultar"),
  };
  // These add the range and single-value fields for dates, vehicles and stations, matching the
  // drop lists above.
  shell::add(d.controls, shell::criterionGroups(shell::dateGroups(), LOC.FECHAINICIAL,
                                                LOC.FECHAFINAL, LOC.FECHAESPECIFICA));
  shell::add(d.controls, shell::criterionGroups(shell::vehicleGroups(), LOC.UNIDADINICIAL,
                                                LOC.UNIDADFINAL, LOC.UNIDADESPECIFICA));
  shell::add(d.controls, shell::criterionGroups(stationGroups(), LOC.ESTACIONINICIAL,
                                                LOC.ESTACIONFINAL, LOC.ESTACIONESPECIFICA));
  // The words of the order list are compared as text in masterFilter(), Review(), Report() and
  // Export(). If a word changed only here, Review() and Report() would match no branch and do
  // nothing, and Export() would fall back to the date key.
  shell::add(d.controls,
             {
                 rt::dropCombo("?LOC:COMBUSTIBLE", "C&ombustible:", "@s40", LOC.COMBUSTIBLE)
                     .in("?Tab1")
                     .withTip("Tipo de combustible"),
                 rt::dropList("?LOC:ORDEN", "&Orden:", LOC.ORDEN)
                     .in("?Tab1")
                     .withFrom("Fecha|Unidad|Estación|Combustible")
                     .withTip("Campo para ordenar la consulta"),
                 rt::button("?VER", "R&evisar"),
                 rt::button("?REPORTE", "&Reporte").beside(),
                 rt::button("?EXCEL", "E&xcel").beside(),
                 rt::button("?CANCEL", "&Volver").beside(),
             });
  return d;
}

// Fixes the first argument of EligeCompania so that it fits the callback that takes just the code,
// as EligeUnidad does for vehicles.
bool lookUpStation(std::string& code) { return people::EligeCompania(1, code); }

// What sets the fuel-load and the efficiency windows apart.
struct FilterKind {
  const char* name;
  const char* caption;
  // Full-tank loads only (the detail filter ends with their condition), and
  // the sheet's 8th column holds the efficiency.
  bool efficiency;
  // Takes the order first and the filter second, while the three below take detail and then
  // master. All are strings, so the compiler does not catch an exchange.
  void (*flat)(std::string orden, std::string filter);
  void (*byVehicle)(std::string detail, std::string master);
  void (*byStation)(std::string detail, std::string master);
  void (*byFuel)(std::string detail, std::string master);
  // The reports get the detail filter only; there is no upper list, hence no master.
  void (*reportByDate)(std::string filter);
  void (*reportByVehicle)(std::string filter);
  void (*reportByStation)(std::string filter);
  void (*reportByFuel)(std::string filter);
  const char* sheetFile;
  const char* sheetTitle;
};

// The values are matched by position, and neighbouring procedures have the same type, so two of
// them exchanged would still compile and open the wrong query or report.
const FilterKind kCargas{"filtroCargas",
                         "Consulta de cargas de combustible",
                         false,
                         BrowseConsultaCargas,
                         consultaCargasUnidad,
                         consultaCargasEstacion,
                         consultaCargasCombustible,
                         ReporteCargasFecha,
                         ReporteCargasUnidad,
                         ReporteCargasEstacion,
                         ReporteCargasCombustible,
                         "cargasCombustible.xls",
                         "Cargas de combustible"};

// The true flag has three effects in FuelFilter: the full-tank condition in detail(), the extra
// heading in Export() and the extra cell in its rows.
const FilterKind kRendimiento{"filtroRendimiento",
                              "Consulta de rendimiento de combustible",
                              true,
                              BrowseConsultaRendimiento,
                              consultaRendimientoUnidad,
                              consultaRendimientoEstacion,
                              consultaRendimientoCombustible,
                              ReporteRendimientoFecha,
                              ReporteRendimientoUnidad,
                              ReporteRendimientoEstacion,
                              ReporteRendimientoCombustible,
                              "rendimientosCombustible.xls",
                              "Rendimientos de combustible"};

// Holds the record in a base class, since bases are constructed before members.
struct Locals {
  LocRecord LOC;
};

// Locals must stay the first base: FilterWindow's constructor receives a declaration built from
// LOC. As an ordinary member, LOC would be constructed only after FilterWindow, and the
// declaration would use fields that do not exist yet.
class FuelFilter : private Locals, public shell::FilterWindow {
 public:
  explicit FuelFilter(const FilterKind& kind)
      : FilterWindow(kind.name, declaration(LOC, kind.name, kind.caption), kOption), kind_(kind) {}

 protected:
  void Setup() override {
    OpenTable(cl::relate(dict::cargas), false);
    OpenTable(cl::relate(dict::chtablas), false);
    OpenTable(cl::relate(dict::companias), false);
    UseTable(cl::access(dict::unidades));
    // The starting choices do not narrow anything and order by date, so reviewing at once opens
    // the flat query.
    LOC.FECHAS = shell::kTodas;
    LOC.UNIDADES = shell::kTodas;
    LOC.ESTACIONES = shell::kTodas;
    LOC.ORDEN = "Fecha";
    // Each call ties a drop list to its range and single-value fields. The groups come from the
    // same functions as in declaration(), which keeps the ids in step.
    AddDateCriterion("?LOC:FECHAS", LOC.FECHAS, shell::dateGroups(), LOC.FECHAINICIAL,
                     LOC.FECHAFINAL, LOC.FECHAESPECIFICA);
    // Codes also get two callbacks, one that tests whether a code exists and one that lets the
    // user pick it.
    AddCodeCriterion("?LOC:UNIDADES", LOC.UNIDADES, shell::vehicleGroups(), LOC.UNIDADINICIAL,
                     LOC.UNIDADFINAL, LOC.UNIDADESPECIFICA, vehicles::UnidadExiste,
                     vehicles::EligeUnidad);
    AddCodeCriterion("?LOC:ESTACIONES", LOC.ESTACIONES, stationGroups(), LOC.ESTACIONINICIAL,
                     LOC.ESTACIONFINAL, LOC.ESTACIONESPECIFICA, people::CompaniaExiste,
                     lookUpStation);
    // The fuel combo lists the rows of chtablas with this tipo, sorted by concept, and copies the
    // chosen CONCEPTO into LOC.COMBUSTIBLE, the text the filters later compare.
    fuel_.Init(*this, control("?LOC:COMBUSTIBLE"), LOC.COMBUSTIBLE, cl::access(dict::chtablas));
    fuel_.AddSortOrder(CHT.KeyConcepto);
    fuel_.SetFilter("cht:Tipo = 1550");
    fuel_.AddField(CHT.CONCEPTO, "Motivo", "@s40", 160);
    fuel_.AddUpdateField(CHT.CONCEPTO, LOC.COMBUSTIBLE);
    AddItem(fuel_);
    const int white = 0xFFFFFF;
    // The input fields are named one by one, so a field added to the window has to be added here
    // to get the same background.
    for (const char* id :
         {"?LOC:FECHAS", "?LOC:UNIDADES", "?LOC:ESTACIONES", "?LOC:FECHAINICIAL", "?LOC:FECHAFINAL",
          "?LOC:FECHAESPECIFICA", "?LOC:UNIDADINICIAL", "?LOC:UNIDADFINAL", "?LOC:UNIDADESPECIFICA",
          "?LOC:ESTACIONINICIAL", "?LOC:ESTACIONFINAL", "?LOC:ESTACIONESPECIFICA",
          "?LOC:COMBUSTIBLE", "?LOC:ORDEN"})
      window().setProp(control(id), rt::Prop::Color, rt::Value(white));
    firstField = control("?LOC:FECHAS");
    // Comes after the defaults and colours so that the window is drawn with them.
    window().display();
  }

  // Both filters come from one copy of the choices, so the two lists agree: with order "Unidad"
  // and vehicles 10 to 20, the range limits the upper list and the loads alike. An order that
  // matches no branch opens nothing.
  void Review() override {
    const FiltroCargasCriteria c = criteria();
    if (chosen(c.orden, "Fecha"))
      kind_.flat(c.orden, detail(c));
    else if (chosen(c.orden, "Unidad"))
      kind_.byVehicle(detail(c), masterFilter(c));
    else if (chosen(c.orden, "Estación"))
      kind_.byStation(detail(c), masterFilter(c));
    else if (chosen(c.orden, "Combustible"))
      kind_.byFuel(detail(c), masterFilter(c));
  }

  // The order picks the report, not the text: all four receive the same filter.
  void Report() override {
    const FiltroCargasCriteria c = criteria();
    const std::string f = detail(c);
    if (chosen(c.orden, "Fecha"))
      kind_.reportByDate(f);
    else if (chosen(c.orden, "Unidad"))
      kind_.reportByVehicle(f);
    else if (chosen(c.orden, "Estación"))
      kind_.reportByStation(f);
    else if (chosen(c.orden, "Combustible"))
      kind_.reportByFuel(f);
  }

  void Export() override {
    const FiltroCargasCriteria c = criteria();
    // Starts from cargas and joins vehicle and station by code for their names. The date key is
    // the default, so it also holds for "Fecha", which the tests below do not mention.
    shell::SheetView source{cl::access(dict::cargas),
                            {{&cl::access(dict::unidades), &UNI.KeyCodigo, &CAR.UNIDAD},
                             {&cl::access(dict::companias), &COM.KeyCodigo, &CAR.ESTACION}},
                            &CAR.KeyFecha};
    // Only the key changes with the order, which sorts the rows; the filter and columns stay the
    // same.
    if (chosen(c.orden, "Unidad"))
      source.key = &CAR.KeyUnidad;
    else if (chosen(c.orden, "Estación"))
      source.key = &CAR.KeyEstacion;
    else if (chosen(c.orden, "Combustible"))
      source.key = &CAR.KeyCombustible;
    source.filter = detail(c);
    using XW = shell::XlsWriter;
    shell::SheetLayout layout;
    layout.fileName = kind_.sheetFile;
    layout.title = kind_.sheetTitle;
    // The headings pair by position with the cells filled in below; moving one means moving the
    // other.
    layout.columns = {
        {"Fecha", XW::AlignRight, XW::AlignRight},    {"Unidad", XW::AlignLeft, XW::AlignLeft},
        {"Estación", XW::AlignLeft, XW::AlignLeft},   {"Combustible", XW::AlignLeft, XW::AlignLeft},
        {"Cantidad", XW::AlignRight, XW::AlignRight}, {"Precio", XW::AlignRight, XW::AlignRight},
        {"Importe", XW::AlignRight, XW::AlignRight}};
    // Added under the same flag as the eighth cell, so headings and cells stay equal in number:
    // seven for loads, eight for efficiency.
    if (kind_.efficiency) layout.columns.push_back({"Rendimiento", XW::AlignRight, XW::AlignRight});
    // The arguments are first column, last column and width. The second call widens columns 2 and
    // 3, the names of vehicle and station, from 15 to 50; in reverse order the general width would
    // overwrite them.
    layout.widths = [](XW& x) {
      x.SetColumnWidth(1, 7, 15);
      x.SetColumnWidth(2, 3, 50);
    };
    // Copied to a local so that the row function captures a plain value instead of this object.
    const bool efficiency = kind_.efficiency;
    // Called to fill the cells of a row from the shared CAR, UNI and COM buffers, so it relies on
    // the load and its joined records being the current ones.
    shell::ExportView(source, layout, [efficiency](std::vector<shell::SheetCell>& cells) {
      using SC = shell::SheetCell;
      const rt::Decimal& qty = CAR.CANTIDAD;
      const rt::Decimal& price = CAR.PRECIO_UNITARIO;
      const rt::Decimal& amount = CAR.IMPORTE;
      cells = {SC::ofDate(CAR.FECHA),          SC::ofText(UNI.DESCRIPCION.get()),
               SC::ofText(COM.NOMBRE.get()),   SC::ofText(CAR.COMBUSTIBLE.get()),
               SC::ofNumber(qty.toDouble()),   SC::ofNumber(price.toDouble()),
               SC::ofNumber(amount.toDouble())};
      if (efficiency) {
        const rt::Decimal& rendimiento = CAR.RENDIMIENTO;
        cells.push_back(SC::ofNumber(rendimiento.toDouble()));
      }
    });
  }

 private:
  // The one place where the full-tank condition comes in. Queries, reports and the sheet all get
  // their text here, so they cover the same loads.
  std::string detail(const FiltroCargasCriteria& c) const {
    return kind_.efficiency ? detailFilterRendimiento(c) : detailFilter(c);
  }

  // Copies the choices out of the window's record, which lets the filter functions work without a
  // window.
  FiltroCargasCriteria criteria() const {
    FiltroCargasCriteria c;
    c.fechas = LOC.FECHAS.get();
    c.unidades = LOC.UNIDADES.get();
    c.estaciones = LOC.ESTACIONES.get();
    c.fechaInicial = LOC.FECHAINICIAL;
    c.fechaFinal = LOC.FECHAFINAL;
    c.fechaEspecifica = LOC.FECHAESPECIFICA;
    c.unidadInicial = LOC.UNIDADINICIAL.get();
    c.unidadFinal = LOC.UNIDADFINAL.get();
    c.unidadEspecifica = LOC.UNIDADESPECIFICA.get();
    c.estacionInicial = LOC.ESTACIONINICIAL.get();
    c.estacionFinal = LOC.ESTACIONFINAL.get();
    c.estacionEspecifica = LOC.ESTACIONESPECIFICA.get();
    c.combustible = LOC.COMBUSTIBLE.get();
    c.orden = LOC.ORDEN.get();
    return c;
  }

  // A reference, not a copy: the kind must outlive the window, as the constants kCargas and
  // kRendimiento do.
  const FilterKind& kind_;
  cl::StripedDropCombo fuel_;
};

// The window lives only for this call; its result is left in the shared cl::ResponseCode for the
// caller to read.
void run(const FilterKind& kind) {
  FuelFilter w(kind);
  cl::ResponseCode = w.Run();
}

}  // namespace

void filtroCargas() { run(kCargas); }

void filtroRendimiento() { run(kRendimiento); }

}  // namespace fuel
