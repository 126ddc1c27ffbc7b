/*
 * Lets the user restrict the scheduled services by next date, vehicle and type, and then shows,
 * prints or exports them. The controls write into the LOC record, criteria() copies it, and the
 * two ArmaFiltro functions turn the copy into filter text. One text restricts the services; the
 * other restricts the upper list when the order is by vehicle or type. Each button's method takes
 * a fresh copy of the choices, so what is on the window at that moment counts.
 */
#include "planning/filtroservicios.h"

#include "classlib/filedrop.h"
#include "classlib/registry.h"
#include "classlib/viewmanager.h"
#include "dictionary/catalogues.h"
#include "dictionary/codelists.h"
#include "dictionary/vehicles.h"
#include "dictionary/workorders.h"
#include "people/formparts.h"
#include "planning/consultaservicios.h"
#include "planning/reporteservicios.h"
#include "shell/filterwindow.h"
#include "shell/windowparts.h"
#include "vehicles/selectunidad.h"

namespace planning {

namespace {

using dict::CHT;
using dict::SEP;
using dict::SER;
using dict::UNI;
using shell::appendCondition;
using shell::blankText;
using shell::chosen;
using shell::codeCondition;
using shell::dateCondition;
using shell::valueCondition;

constexpr int kOption = 34;

}  // namespace

std::string ArmaFiltroServicios(const FiltroServiciosCriteria& c) {
  // The text grows in a fixed sequence, date, vehicle, type, with appendCondition adding to the
  // same string.
  std::string f =
      dateCondition("SER:ProximaFecha", c.fechas, c.fechaInicial, c.fechaFinal, c.fechaEspecifica);
  // No width is passed for the codes here, unlike in the repair-programme filter, so the default
  // of codeCondition applies.
  appendCondition(f, codeCondition(" ser:unidad", c.unidades, c.unidadInicial, c.unidadFinal,
                                   c.unidadEspecifica));
  appendCondition(f, valueCondition(" ser:tipo", c.tipo));
  return f;
}

std::string ArmaFiltroListaServicios(const FiltroServiciosCriteria& c) {
  // The same vehicle choice as in the services' filter, put on UNI:Codigo so that the upper list
  // leaves out the other vehicles.
  if (chosen(c.orden, "Unidad"))
    return codeCondition(" UNI:Codigo", c.unidades, c.unidadInicial, c.unidadFinal,
                         c.unidadEspecifica);
  if (chosen(c.orden, "Tipo")) {
    // The blank case comes first because the line below puts " AND" straight after the type's
    // condition and needs one to be there. Without a type the text is " tis:Tipo = 1700"; with one
    // it is the condition on tis:Concepto followed by " AND tis:Tipo = 1700".
    if (blankText(c.tipo)) return " tis:Tipo = 1700";
    return valueCondition(" tis:Concepto", c.tipo) + " AND tis:Tipo = 1700";
  }
  // Reached with the order "Fecha", whose query is a single list with nothing above it to filter.
  return {};
}

namespace {

// The controls are bound to these fields, so the record must outlive the window. These are C
// strings, whose length includes the closing zero: 11 holds a code of ten characters, and 41 a
// type of forty, as in the "@s40" of its control.
struct LocRecord : rt::Record {
  LocRecord() : rt::Record("LOC") {}
  rt::CStringField FECHAS{this, "FECHAS", 20};
  rt::CStringField UNIDADES{this, "UNIDADES", 20};
  rt::CStringField TIPOS{this, "TIPOS", 41};
  rt::CStringField ORDEN{this, "ORDEN", 20};
  rt::DateField FECHAINICIAL{this, "FECHAINICIAL"};
  rt::DateField FECHAFINAL{this, "FECHAFINAL"};
  rt::DateField FECHAESPECIFICA{this, "FECHAESPECIFICA"};
  rt::CStringField UNIDADINICIAL{this, "UNIDADINICIAL", 11};
  rt::CStringField UNIDADFINAL{this, "UNIDADFINAL", 11};
  rt::CStringField UNIDADESPECIFICA{this, "UNIDADESPECIFICA", 11};
};

rt::WindowDecl declaration(LocRecord& LOC) {
  rt::WindowDecl d;
  d.procedure = "filtroServiciosPendientes";
  d.caption = "Consulta de servicios programados";
  d.controls = {
      rt::sheet("?Sheet1"),
      rt::tab("?Tab1", "Filtro").in("?Sheet1"),
      rt::dropList("?LOC:FECHAS", "&Fechas:", LOC.FECHAS)
          .in("?Tab1")
          .withPicture("@s10")
          .withFrom(shell::kCriterionValues),
      rt::dropList("?LOC:UNIDADES", "&Unidades:", LOC.UNIDADES)
          .in("?Tab1")
          .withPicture("@s10")
          .withFrom(shell::kCriterionValues),
      rt::dropCombo("?LOC:TIPOS", "&Tipo:", "@s40", LOC.TIPOS).in("?Tab1"),
      rt::dropList("?LOC:ORDEN", "&Orden:", LOC.ORDEN)
          .in("?Tab1")
          .withPicture("@s15")
          .withFrom("Fecha|Unidad|Tipo"),
  };
  // Setup passes the same dateGroups() and vehicleGroups() when it attaches the criteria. Both
  // must describe the same controls, or the criteria would refer to names the window does not
  // have.
  shell::add(d.controls,
             shell::criterionGroups(shell::withoutEntryTips(shell::dateGroups()), LOC.FECHAINICIAL,
                                    LOC.FECHAFINAL, LOC.FECHAESPECIFICA));
  shell::add(d.controls,
             shell::criterionGroups(shell::withoutEntryTips(shell::vehicleGroups()),
                                    LOC.UNIDADINICIAL, LOC.UNIDADFINAL, LOC.UNIDADESPECIFICA));
  shell::add(d.controls, {
                             rt::button("?VER", "R&evisar"),
                             rt::button("?REPORTE", "&Reporte").beside(),
                             rt::button("?EXCEL", "E&xcel").beside(),
                             rt::button("?CANCEL", "&Volver").beside(),
                         });
  return d;
}

// Listed as the first base of the window class so that LOC is already built when declaration(LOC)
// is evaluated for the second one.
struct Locals {
  LocRecord LOC;
};

class FiltroServicios : private Locals, public shell::FilterWindow {
 public:
  FiltroServicios() : FilterWindow("filtroServiciosPendientes", declaration(LOC), kOption) {}

 protected:
  void Setup() override {
    for (rt::TableDef* t : {&dict::TipoServicio, &dict::chtablas, &dict::servicios,
                            &dict::serviciosPreventivo, &dict::unidades})
      OpenTable(cl::relate(*t), false);
    // Set before the criteria are attached, so that they start from unrestricted dates and
    // vehicles.
    LOC.FECHAS = shell::kTodas;
    LOC.UNIDADES = shell::kTodas;
    LOC.ORDEN = "Fecha";
    AddDateCriterion("?LOC:FECHAS", LOC.FECHAS, shell::dateGroups(), LOC.FECHAINICIAL,
                     LOC.FECHAFINAL, LOC.FECHAESPECIFICA);
    // Ties the vehicle choice to its three code fields. The two functions from vehicles are passed
    // along uncalled, for use while the window is running.
    AddCodeCriterion("?LOC:UNIDADES", LOC.UNIDADES, shell::vehicleGroups(), LOC.UNIDADINICIAL,
                     LOC.UNIDADFINAL, LOC.UNIDADESPECIFICA, vehicles::UnidadExiste,
                     vehicles::EligeUnidad);
    // The list offers the entries of chtablas with type 1700, the number that
    // ArmaFiltroListaServicios also uses, and stores the entry's text in LOC.TIPOS. The filter on
    // ser:tipo therefore compares wording, not a number.
    people::SetupCodeList(tipo_, *this, control("?LOC:TIPOS"), LOC.TIPOS, dict::chtablas,
                          &CHT.KeyConcepto, CHT.CONCEPTO, "cht:tipo = 1700", "");
    AddItem(tipo_);
    rt::Window& w = window();
    shell::WhiteEntries(w);
    firstField = control("?LOC:FECHAS");
    w.display();
  }

  void Review() override {
    const FiltroServiciosCriteria c = criteria();
    // This query alone is given the order, since it can sort its single list in several ways; the
    // two below have their order fixed by the keys of their lists.
    if (chosen(c.orden, "Fecha"))
      BrowseConsultaServicios(c.orden, ArmaFiltroServicios(c));
    else if (chosen(c.orden, "Unidad"))
      consultaServiciosUnidad(ArmaFiltroServicios(c), ArmaFiltroListaServicios(c));
    else if (chosen(c.orden, "Tipo"))
      consultaServiciosTipo(ArmaFiltroServicios(c), ArmaFiltroListaServicios(c));
  }

  // The order picks the report, and each gets the services' filter alone; the text for an upper
  // list is of no use to them.
  void Report() override {
    const FiltroServiciosCriteria c = criteria();
    if (chosen(c.orden, "Fecha"))
      ReporteServiciosFecha(ArmaFiltroServicios(c));
    else if (chosen(c.orden, "Unidad"))
      ReporteServiciosUnidad(ArmaFiltroServicios(c));
    else if (chosen(c.orden, "Tipo"))
      ReporteServiciosTipo(ArmaFiltroServicios(c));
  }

  // The services in the chosen order (any other: the view's own), one row
  // each from row 5 under the headings of row 4.
  void Export() override {
    const FiltroServiciosCriteria c = criteria();
    // Two lookups for each service: the preventive service by CODIGO and the vehicle by UNIDAD.
    // They supply the descriptions, the type and the unit of measure in the rows.
    shell::SheetView source{cl::access(dict::servicios),
                            {{&cl::access(dict::serviciosPreventivo), &SEP.keyCodigo, &SER.CODIGO},
                             {&cl::access(dict::unidades), &UNI.KeyCodigo, &SER.UNIDAD}}};
    // Turns the choice into the field to sort by, so "Unidad" becomes "ser:unidad"; the names on
    // the left must match the entries of the ?LOC:ORDEN list.
    source.order = shell::orderField(
        c.orden, {{"Fecha", "SER:ProximaFecha"}, {"Unidad", "ser:unidad"}, {"Tipo", "ser:Tipo"}});
    source.filter = ArmaFiltroServicios(c);
    using XW = shell::XlsWriter;
    const XW::Align R = XW::AlignRight, L = XW::AlignLeft;
    shell::SheetLayout layout;
    layout.fileName = "serviciosPendientes.xls";
    layout.title = "Servicios pendientes";
    layout.headerRow = 4;
    layout.notes = {{4, 3, "Próximo"}};
    layout.columns = {{"Servicio", L, L}, {"Unidad", L, L}, {"Fecha", R, R},    {"Distancia", R, R},
                      {"Medición", L, L}, {"Tipo", L, L},   {"Prioridad", L, L}};
    layout.widths = [](XW& x) {
      // The sequence matters: columns 1 to 7 are set to 15 first, then 1 and 2 widened to 50 for
      // the descriptions. The other way round, all seven would end at 15.
      x.SetColumnWidth(1, 7, 15);
      x.SetColumnWidth(1, 2, 50);
    };
    shell::ExportView(source, layout, [](std::vector<shell::SheetCell>& cells) {
      using SC = shell::SheetCell;
      // Seven cells in the order of layout.columns; adding a column means changing both. The type
      // written is that of the joined SEP record, while the filter and the order use the service's
      // own.
      cells = {
          SC::ofText(SEP.DESCRIPCION.get()),  SC::ofText(UNI.DESCRIPCION.get()),
          SC::ofDate(SER.PROXIMAFECHA.get()), SC::ofNumber(SER.PROXIMADISTANCIA.get().toDouble()),
          SC::ofText(UNI.MEDICION.get()),     SC::ofText(SEP.TIPO.get()),
          SC::ofText(SER.PRIORIDAD.get())};
    });
  }

 private:
  // Takes the entries as they stand, without checking them; a new choice needs a field in the
  // record, one in the structure and a line here.
  FiltroServiciosCriteria criteria() const {
    FiltroServiciosCriteria c;
    c.fechas = LOC.FECHAS.get();
    c.unidades = LOC.UNIDADES.get();
    c.fechaInicial = LOC.FECHAINICIAL;
    c.fechaFinal = LOC.FECHAFINAL;
    c.fechaEspecifica = LOC.FECHAESPECIFICA;
    c.unidadInicial = LOC.UNIDADINICIAL.get();
    c.unidadFinal = LOC.UNIDADFINAL.get();
    c.unidadEspecifica = LOC.UNIDADESPECIFICA.get();
    c.tipo = LOC.TIPOS.get();
    c.orden = LOC.ORDEN.get();
    return c;
  }

  cl::StripedDropCombo tipo_;
};

}  // namespace

void filtroServiciosPendientes() {
  // The window and its LOC record live for this one call, so the choices start from their defaults
  // each time it is opened.
  FiltroServicios w;
  cl::ResponseCode = w.Run();
}

}  // namespace planning
