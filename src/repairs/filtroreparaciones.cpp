/*
 * Turns the choices of one filter window into filter texts and opens the query, report or
 * spreadsheet that matches the chosen order. The window's controls are bound to the fields of LOC.
 * Review, Report and Export each take a fresh copy of those fields through criteria(), pass it to
 * ArmaFiltro, and then branch on the order. The two text builders work on that plain copy, so they
 * need no window and can be called on their own. Setup has to run first, because it opens the
 * tables that the drop combos and the export read.
 */
#include "repairs/filtroreparaciones.h"

#include "classlib/filedrop.h"
#include "classlib/registry.h"
#include "classlib/viewmanager.h"
#include "dictionary/codelists.h"
#include "dictionary/people.h"
#include "dictionary/vehicles.h"
#include "dictionary/workorders.h"
#include "people/formparts.h"
#include "people/selectcompania.h"
#include "repairs/consultareparaciones.h"
#include "repairs/reportereparaciones.h"
#include "runtime/text.h"
#include "shell/filterwindow.h"
#include "shell/windowparts.h"
#include "vehicles/selectunidad.h"

namespace repairs {

namespace {

using dict::ASI;
using dict::COM;
using dict::ESE;
using dict::REP;
using dict::TIP4;
using dict::UNI;
using shell::appendCondition;
using shell::blankText;
using shell::chosen;
using shell::codeCondition;
using shell::dateCondition;
using shell::valueCondition;

constexpr int kOption = 12;

}  // namespace

// Each criterion becomes one condition, and appendCondition joins it to the text built so far,
// starting from the date. The result names only REP fields, so it can be applied to the repairs
// whichever order is chosen.
std::string ArmaFiltro(const FiltroReparacionesCriteria& c) {
  std::string f =
      dateCondition("REP:Fecha", c.fechas, c.fechaInicial, c.fechaFinal, c.fechaEspecifica);
  appendCondition(f, codeCondition(" REP:unidad", c.unidades, c.unidadInicial, c.unidadFinal,
                                   c.unidadEspecifica));
  appendCondition(f, codeCondition(" REP:empresa", {c.talleres, shell::kEspecifico},
                                   c.tallerInicial, c.tallerFinal, c.tallerEspecifico));
  appendCondition(f, valueCondition(" REP:tipo", c.tipo));
  appendCondition(f, valueCondition(" REP:estatus", c.estatus));
  return f;
}

// Only the criterion that matches the order limits the master list. With the order "Taller", a
// chosen vehicle or date narrows the repairs through ArmaFiltro but not the workshops listed. The
// three texts in braces are the comparisons for the first code of a range, its last code and a
// single code.
std::string ArmaFiltroLista(const FiltroReparacionesCriteria& c) {
  if (chosen(c.orden, "Unidad"))
    return codeCondition({" UNI:CODIGO >=", "UNI:Codigo <=", " UNI:Codigo ="}, c.unidades,
                         c.unidadInicial, c.unidadFinal, c.unidadEspecifica);
  if (chosen(c.orden, "Taller"))
    return codeCondition({" COM:CODIGO >=", "COM:Codigo <=", " COM:Codigo ="},
                         {c.talleres, shell::kEspecifico}, c.tallerInicial, c.tallerFinal,
                         c.tallerEspecifico);
  // The condition on the kind of row stays in both cases, because the concept alone does not say
  // which catalogue kind is meant. A blank type gives " TIP4:tipo = 1600", which lists each row of
  // that kind; a chosen one puts its TIP4:Concepto condition in front. Setup fills the type's
  // combo with the same kind, so a picked value can be found here.
  if (chosen(c.orden, "Tipo")) {
    if (blankText(c.tipo)) return " TIP4:tipo = 1600";
    return valueCondition(" TIP4:Concepto", c.tipo) + " and tip4:tipo = 1600";
  }
  // Works as the type does, over the status catalogue and its own kind, 1650.
  if (chosen(c.orden, "Estatus")) {
    if (blankText(c.estatus)) return " ese:tipo = 1650";
    return valueCondition(" ese:Concepto", c.estatus) + " and ese:tipo = 1650";
  }
  // The order "Fecha" ends here: its query is a flat list without a master, and Review does not
  // ask for this text then.
  return {};
}

namespace {

// The values behind the window's controls. TIPOR and ESTATUS are 41 long, one more than the 40
// characters their pictures show, so a longer picture needs a longer field.
struct LocRecord : rt::Record {
  LocRecord() : rt::Record("LOC") {}
  rt::CStringField FECHAS{this, "FECHAS", 20};
  rt::CStringField UNIDADES{this, "UNIDADES", 20};
  rt::CStringField TALLERES{this, "TALLERES", 20};
  rt::CStringField TIPOR{this, "TIPOR", 41};
  rt::CStringField ESTATUS{this, "ESTATUS", 41};
  rt::CStringField ORDEN{this, "ORDEN", 20};
  rt::DateField FECHAINICIAL{this, "FECHAINICIAL"};
  rt::DateField FECHAFINAL{this, "FECHAFINAL"};
  rt::DateField FECHAESPECIFICA{this, "FECHAESPECIFICA"};
  rt::CStringField UNIDADINICIAL{this, "UNIDADINICIAL", 11};
  rt::CStringField UNIDADFINAL{this, "UNIDADFINAL", 11};
  rt::CStringField UNIDADESPECIFICA{this, "UNIDADESPECIFICA", 11};
  rt::CStringField TALLERINICIAL{this, "TALLERINICIAL", 11};
  rt::CStringField TALLERFINAL{this, "TALLERFINAL", 11};
  rt::CStringField TALLERESPECIFICO{this, "TALLERESPECIFICO", 11};
};

// The control names and texts of the workshop's range group and single-code group. Both
// declaration() and Setup call this function, so the controls that are created and those that the
// criterion drives carry the same names.
shell::CriterionGroups workshopGroups() {
  shell::CriterionGroups g =
      shell::codeGroups("?Tab1", "?RANGOTALLERES", "Talleres:", "?TALLERESPECIFICO",
                        "Taller específico:", "Buscar taller");
  // Replaces the search button's tip in the single-code group; the rest stays as codeGroups made
  // it.
  g.one.buttonTip = "Buscar estación";
  return g;
}

// Builds the window around the fields of the given LOC. The controls are bound to those fields, so
// LOC must live as long as the window does.
rt::WindowDecl declaration(LocRecord& LOC) {
  rt::WindowDecl d;
  d.procedure = "filtroReparaciones";
  d.caption = "Consulta de reparaciones";
  d.controls = {
      rt::sheet("?Sheet1"),
      rt::tab("?Tab1", "Filtro").in("?Sheet1"),
      rt::dropList("?LOC:FECHAS", "&Fechas:", LOC.FECHAS)
          .in("?Tab1")
          .withPicture("@s10")
          .withFrom(shell::kCriterionValues)
          .withTip("Fechas a consultar"),
      rt::dropList("?LOC:UNIDADES", "&Unidades:", LOC.UNIDADES)
          .in("?Tab1")
          .withPicture("@s10")
          .withFrom(shell::kCriterionValues)
          .withTip("Unidades a consultar"),
      rt::dropList("?LOC:TALLERES", "&Talleres:", LOC.TALLERES)
          .in("?Tab1")
          .withPicture("@s19")
          .withFrom(shell::kCriterionValuesMasculine)
          .withTip("Talleres a consultar"),
  };
  // Adds the entries for a range and for a single value of dates, vehicles and workshops. Their
  // group descriptions must be the ones Setup gives to AddDateCriterion and AddCodeCriterion.
  shell::add(d.controls, shell::criterionGroups(shell::dateGroups(), LOC.FECHAINICIAL,
                                                LOC.FECHAFINAL, LOC.FECHAESPECIFICA));
  shell::add(d.controls, shell::criterionGroups(shell::vehicleGroups(), LOC.UNIDADINICIAL,
                                                LOC.UNIDADFINAL, LOC.UNIDADESPECIFICA));
  shell::add(d.controls, shell::criterionGroups(workshopGroups(), LOC.TALLERINICIAL,
                                                LOC.TALLERFINAL, LOC.TALLERESPECIFICO));
  // The type and status combos carry no list of values here, since Setup fills them from their
  // catalogues. The order list does carry its values, and these five words are the ones compared
  // in ArmaFiltroLista, Review, Report and Export; a changed word must be changed in all of them.
  shell::add(d.controls, {
                             rt::dropCombo("?LOC:TIPOR", "&Tipo:", "@s40", LOC.TIPOR)
                                 .in("?Tab1")
                                 .withTip("Tipo de reparación"),
                             rt::dropCombo("?LOC:ESTATUS", "E&status:", "@s40", LOC.ESTATUS)
                                 .in("?Tab1")
                                 .withTip("Estatus de la reparación"),
                             rt::dropList("?LOC:ORDEN", "&Orden:", LOC.ORDEN)
                                 .in("?Tab1")
                                 .withPicture("@s15")
                                 .withFrom("Fecha|Unidad|Taller|Tipo|Estatus")
                                 .withTip("Campo para ordenar la consulta"),
                             rt::button("?VER", "R&evisar"),
                             rt::button("?REPORTE", "&Reporte").beside(),
                             rt::button("?EXCEL", "E&xcel").beside(),
                             rt::button("?CANCEL", "&Volver").beside(),
                         });
  return d;
}

// The workshops' lookup (kind 4).
bool lookUpWorkshop(std::string& code) { return people::EligeCompania(4, code); }

// Holds LOC in a base class of its own. Bases are built in the order they are listed, so LOC
// exists before FilterWindow receives the declaration bound to it. As an ordinary member it would
// be built too late.
struct Locals {
  LocRecord LOC;
};

// Supplies the parts of the filter window that are particular to repairs: its setup and its three
// outputs.
class FiltroReparaciones : private Locals, public shell::FilterWindow {
 public:
  FiltroReparaciones() : FilterWindow("filtroReparaciones", declaration(LOC), kOption) {}

 protected:
  void Setup() override {
    // The type and status catalogues feed the two combos. The repairs, vehicles, companies and
    // assigned people are read by Export.
    for (rt::TableDef* t :
         {&dict::AsignaReparacion, &dict::EstatusReparacion, &dict::TipoReparacion,
          &dict::companias, &dict::reparaciones, &dict::unidades})
      OpenTable(cl::relate(*t), false);
    // The starting choice takes in everything, by date. The values are set before the criteria are
    // registered and the window is displayed, so both start from them. Workshops take the
    // masculine word, as in their list.
    LOC.FECHAS = shell::kTodas;
    LOC.UNIDADES = shell::kTodas;
    LOC.TALLERES = shell::kTodos;
    LOC.ORDEN = "Fecha";
    // Ties each choice list to its groups and fields. A code criterion also gets a function that
    // tells whether a typed code exists and one that lets the user pick it.
    AddDateCriterion("?LOC:FECHAS", LOC.FECHAS, shell::dateGroups(), LOC.FECHAINICIAL,
                     LOC.FECHAFINAL, LOC.FECHAESPECIFICA);
    AddCodeCriterion("?LOC:UNIDADES", LOC.UNIDADES, shell::vehicleGroups(), LOC.UNIDADINICIAL,
                     LOC.UNIDADFINAL, LOC.UNIDADESPECIFICA, vehicles::UnidadExiste,
                     vehicles::EligeUnidad);
    AddCodeCriterion("?LOC:TALLERES", LOC.TALLERES, workshopGroups(), LOC.TALLERINICIAL,
                     LOC.TALLERFINAL, LOC.TALLERESPECIFICO, people::CompaniaExiste, lookUpWorkshop);
    // Both combos list the concepts of one catalogue kind, in the order of the concept key, and
    // put the chosen text in LOC.
    people::SetupCodeList(tipo_, *this, control("?LOC:TIPOR"), LOC.TIPOR, dict::TipoReparacion,
                          &TIP4.KeyConcepto, TIP4.CONCEPTO, "tip4:tipo = 1600", "Tipo");
    people::SetupCodeList(estatus_, *this, control("?LOC:ESTATUS"), LOC.ESTATUS,
                          dict::EstatusReparacion, &ESE.KeyConcepto, ESE.CONCEPTO,
                          "ese:tipo = 1650", "Estatus");
    rt::Window& w = window();
    shell::WhiteEntries(w);
    firstField = control("?LOC:FECHAS");
    w.display();
  }

  // The query of the order: by date a flat list, else the two levels.
  void Review() override {
    // One copy serves both texts, so the master list and the repairs beside it come from the same
    // choices.
    const FiltroReparacionesCriteria c = criteria();
    const std::string f = ArmaFiltro(c);
    if (chosen(c.orden, "Fecha"))
      BrowseConsultaReparaciones(c.orden, f);
    else if (chosen(c.orden, "Unidad"))
      consultaReparacionesUnidad(f, ArmaFiltroLista(c));
    else if (chosen(c.orden, "Taller"))
      consultaReparacionesTaller(f, ArmaFiltroLista(c));
    else if (chosen(c.orden, "Tipo"))
      consultaReparacionesTipo(f, ArmaFiltroLista(c));
    else if (chosen(c.orden, "Estatus"))
      consultaReparacionesEstatus(f, ArmaFiltroLista(c));
  }

  // Branches on the order as Review does, but each report takes just the filter over the repairs
  // and gets no text for a master list.
  void Report() override {
    const FiltroReparacionesCriteria c = criteria();
    const std::string f = ArmaFiltro(c);
    if (chosen(c.orden, "Fecha"))
      ReporteReparacionesFecha(f);
    else if (chosen(c.orden, "Unidad"))
      ReporteReparacionesUnidad(f);
    else if (chosen(c.orden, "Taller"))
      ReporteReparacionesTaller(f);
    else if (chosen(c.orden, "Tipo"))
      ReporteReparacionesTipo(f);
    else if (chosen(c.orden, "Estatus"))
      ReporteReparacionesEstatus(f);
  }

  void Export() override {
    const FiltroReparacionesCriteria c = criteria();
    // The repairs are the main table. The three entries beside it say how to find a repair's
    // vehicle, company and assigned person: the table, its key, and the repair field that holds
    // the value. The row function below relies on UNI, COM and ASI holding the rows of the current
    // repair.
    shell::SheetView source{cl::access(dict::reparaciones),
                            {{&cl::access(dict::unidades), &UNI.KeyCodigo, &REP.UNIDAD},
                             {&cl::access(dict::companias), &COM.KeyCodigo, &REP.EMPRESA},
                             {&cl::access(dict::AsignaReparacion), &ASI.KeyId, &REP.ASIGNADO}}};
    // Maps the order's word to the repair field that sorts the sheet, so here every order gives
    // one flat list.
    source.order = shell::orderField(c.orden, {{"Fecha", "rep:fecha"},
                                               {"Unidad", "rep:unidad"},
                                               {"Taller", "rep:Empresa"},
                                               {"Tipo", "rep:Tipo"},
                                               {"Estatus", "rep:Estatus"}});
    source.filter = ArmaFiltro(c);
    using XW = shell::XlsWriter;
    const XW::Align R = XW::AlignRight, L = XW::AlignLeft;
    shell::SheetLayout layout;
    layout.fileName = "reparaciones.xls";
    layout.title = "Reparaciones de unidades";
    // These fifteen columns match the fifteen cells of the row function one by one. A column
    // added, removed or moved here needs the same change there, or values land under the wrong
    // heading.
    layout.columns = {{"Folio", R, R},       {"No. Orden", R, R},         {"Fecha", R, R},
                      {"Unidad", L, L},      {"Taller o empleado", L, L}, {"Descripción", L, L},
                      {"Refacciones", R, R}, {"Mano de obra", R, R},      {"Servicios", R, R},
                      {"Llantas", R, R},     {"Cargo extra", R, R},       {"Impuestos", R, R},
                      {"Total", R, R},       {"Estatus", L, L},           {"Tipo", L, L}};
    // Sets columns 1 to 15 to one width, then widens 4 to 6, which are the vehicle, the workshop
    // or employee, and the description. The wider setting must come second, or the general one
    // would replace it.
    layout.widths = [](XW& x) {
      x.SetColumnWidth(1, 15, 15);
      x.SetColumnWidth(4, 6, 50);
    };
    // Fills the cells of one row from the record buffers, so it is valid only while they hold that
    // row.
    shell::ExportView(source, layout, [](std::vector<shell::SheetCell>& cells) {
      using SC = shell::SheetCell;
      auto number = [](const rt::Decimal& d) { return SC::ofNumber(d.toDouble()); };
      // Who did the repair: the person when one is named, else the workshop.
      const std::string who = REP.ASIGNADO.get() != 0 ? ASI.NOMBRE.get() : COM.NOMBRE.get();
      cells = {SC::ofNumber(REP.FOLIO.get()),
               SC::ofNumber(REP.ORDEN.get()),
               SC::ofDate(REP.FECHA.get()),
               SC::ofText(UNI.DESCRIPCION.get()),
               SC::ofText(who),
               SC::ofText(REP.DESCRIPCION.get()),
               number(REP.TOTALREFACCIONES),
               number(REP.TOTALMANOOBRA),
               number(REP.TOTALSERVICIOS),
               number(REP.TOTALLLANTAS),
               number(REP.IMPORTECARGOEXTRA),
               number(REP.IMPUESTOS),
               number(REP.TOTAL),
               SC::ofText(REP.ESTATUS.get()),
               SC::ofText(REP.TIPO.get())};
    });
  }

 private:
  // Copies the window's fields as they stand at the moment of the call. A new criterion has to be
  // added here as well as to the struct, or the filters would see its default value.
  FiltroReparacionesCriteria criteria() const {
    FiltroReparacionesCriteria c;
    c.fechas = LOC.FECHAS.get();
    c.unidades = LOC.UNIDADES.get();
    c.talleres = LOC.TALLERES.get();
    c.fechaInicial = LOC.FECHAINICIAL;
    c.fechaFinal = LOC.FECHAFINAL;
    c.fechaEspecifica = LOC.FECHAESPECIFICA;
    c.unidadInicial = LOC.UNIDADINICIAL.get();
    c.unidadFinal = LOC.UNIDADFINAL.get();
    c.unidadEspecifica = LOC.UNIDADESPECIFICA.get();
    c.tallerInicial = LOC.TALLERINICIAL.get();
    c.tallerFinal = LOC.TALLERFINAL.get();
    c.tallerEspecifico = LOC.TALLERESPECIFICO.get();
    c.tipo = LOC.TIPOR.get();
    c.estatus = LOC.ESTATUS.get();
    c.orden = LOC.ORDEN.get();
    return c;
  }

  // Kept as members because Setup attaches them to the window, and they must last beyond that
  // call.
  cl::StripedDropCombo tipo_, estatus_;
};

}  // namespace

// Runs the window and leaves its result in the shared cl::ResponseCode.
void filtroReparaciones() {
  FiltroReparaciones w;
  cl::ResponseCode = w.Run();
}

}  // namespace repairs
