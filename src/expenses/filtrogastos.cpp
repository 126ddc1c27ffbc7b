/*
 * Asks for dates, vehicles, creditors, a type and an order, and turns them into a query, a report
 * or a spreadsheet of the miscellaneous expenses. The window keeps its entries in a LOC record;
 * each of its three actions first copies them into a GastosCriteria through criteria(). The free
 * functions at the top turn those criteria into filter texts: gastosFilter for the expenses
 * themselves, and the master functions for the upper lists of the two-level queries. The chosen
 * order decides which query or report opens, while the export uses it as its sort field.
 */
#include "expenses/filtrogastos.h"

#include "classlib/filedrop.h"
#include "classlib/registry.h"
#include "dictionary/codelists.h"
#include "dictionary/people.h"
#include "dictionary/purchasing.h"
#include "dictionary/vehicles.h"
#include "expenses/consultasgastos.h"
#include "expenses/reportesgastos.h"
#include "expenses/sheetview.h"
#include "people/selectcompania.h"
#include "shell/filterwindow.h"
#include "shell/recordframe.h"
#include "vehicles/selectunidad.h"

namespace expenses {

namespace frame = shell::frame;

namespace {

using dict::CHT;
using dict::COM;
using dict::GDI;
using dict::UNI;
using shell::appendCondition;
using shell::chosen;
using shell::codeCondition;

// The creditor condition for filter texts. The lookup window takes the numeric kind below instead,
// so the two must go on meaning the same companies.
constexpr const char* kCreditorsOnly = "COM:TIPO = 'ACREEDOR'";
constexpr int kCreditorKind = 5;

}  // namespace

// Conditions are added in a fixed sequence: date, vehicle, creditor, type. Query, report and
// export all use this text, so a change here affects the three alike.
std::string gastosFilter(const GastosCriteria& c) {
  std::string f = shell::dateCondition("gdi:Fecha", c.fechas);
  appendCondition(f, codeCondition(" gdi:unidad", c.unidades));
  appendCondition(f, codeCondition(" gdi:Acreedor", c.acreedores));
  appendCondition(f, shell::valueCondition(" gdi:Tipo", c.tipo));
  return f;
}

// Applies the vehicle choice to the vehicle table for the upper list, whereas gastosFilter applies
// the same choice to the expenses.
std::string gastosVehicleMaster(const CodeChoice& unidades) {
  return codeCondition("UNI:CODIGO", unidades);
}

std::string gastosCreditorMaster(const CodeChoice& acreedores) {
  // One creditor alone begins with a blank.
  const std::string f =
      codeCondition({"COM:CODIGO >=", "COM:CODIGO <=", " COM:CODIGO ="}, acreedores);
  // With no creditor chosen the list still has to leave out other companies, so the fixed
  // condition stands alone. Otherwise it is joined to the choice with AND, and both must hold.
  if (f.empty()) return kCreditorsOnly;
  return f + " AND " + kCreditorsOnly;
}

// Starts from a fixed condition, so the result is never empty: with no type it is just "TGA:TIPO =
// 3300". The number must agree with the filter of the type drop in Setup, or the drop would offer
// types that this list leaves out.
std::string gastosTypeMaster(const std::string& tipo) {
  std::string f = "TGA:TIPO = 3300";
  const std::string type = shell::valueCondition("TGA:CONCEPTO", tipo);
  if (!type.empty()) f += " AND " + type;
  return f;
}

namespace {

// The first three fields hold how a criterion is applied, and the INICIAL, FINAL and ESPECIFICA or
// ESPECIFICO fields hold its values. Text sizes leave room for the terminator: TIPO has 41 for its
// @s40 picture.
struct LocRecord : rt::Record {
  LocRecord() : rt::Record("LOC") {}
  rt::CStringField FECHAS{this, "FECHAS", 20};
  rt::CStringField UNIDADES{this, "UNIDADES", 20};
  rt::CStringField ACREEDORES{this, "ACREEDORES", 20};
  rt::CStringField TIPO{this, "TIPO", 41};
  rt::CStringField ORDEN{this, "ORDEN", 20};
  rt::DateField FECHAINICIAL{this, "FECHAINICIAL"};
  rt::DateField FECHAFINAL{this, "FECHAFINAL"};
  rt::DateField FECHAESPECIFICA{this, "FECHAESPECIFICA"};
  rt::CStringField UNIDADINICIAL{this, "UNIDADINICIAL", 11};
  rt::CStringField UNIDADFINAL{this, "UNIDADFINAL", 11};
  rt::CStringField UNIDADESPECIFICA{this, "UNIDADESPECIFICA", 11};
  rt::CStringField ACREEDORINICIAL{this, "ACREEDORINICIAL", 11};
  rt::CStringField ACREEDORFINAL{this, "ACREEDORFINAL", 11};
  rt::CStringField ACREEDORESPECIFICO{this, "ACREEDORESPECIFICO", 11};
};

// Called both when the controls are declared and when the criterion is registered in Setup, so
// that the two use the same control names.
shell::CriterionGroups creditorGroups() {
  return frame::codeGroups("?RANGOACREEDORES", "Acreedores:", "?ACREEDORESPECIFICO",
                           "Acreedor específico:", "Buscar acreedor");
}

rt::WindowDecl declaration(LocRecord& LOC) {
  constexpr const char* tab = "?Tab1";
  rt::WindowDecl d;
  d.procedure = "filtroGastos";
  d.caption = "Consulta de gastos diversos";
  std::vector<rt::ControlDecl>& c = d.controls;
  c.push_back(rt::sheet("?Sheet1"));
  c.push_back(rt::tab(tab, "Filtro").in("?Sheet1"));
  c.push_back(frame::criterionList("?LOC:FECHAS", "&Fechas:", LOC.FECHAS).in(tab));
  c.push_back(frame::criterionList("?LOC:UNIDADES", "&Unidades:", LOC.UNIDADES).in(tab));
  c.push_back(frame::criterionList("?LOC:ACREEDORES", "&Acreedores:", LOC.ACREEDORES,
                                   shell::kCriterionValuesMasculine)
                  .in(tab));
  c.push_back(
      rt::dropCombo("?LOC:TIPO", "&Tipo:", "@s40", LOC.TIPO).in(tab).withTip("Tipo de gasto"));
  // These words are compared again in Review, Report and Export, and "Fecha" is passed on as the
  // order of the flat query. A word changed here alone would match no branch there.
  c.push_back(rt::dropList("?LOC:ORDEN", "O&rden:", LOC.ORDEN)
                  .in(tab)
                  .withFrom("Fecha|Unidad|Acreedor|Tipo"));
  shell::add(c, shell::criterionGroups(frame::dateGroups(), LOC.FECHAINICIAL, LOC.FECHAFINAL,
                                       LOC.FECHAESPECIFICA));
  shell::add(c, shell::criterionGroups(frame::vehicleGroups(), LOC.UNIDADINICIAL, LOC.UNIDADFINAL,
                                       LOC.UNIDADESPECIFICA));
  shell::add(c, shell::criterionGroups(creditorGroups(), LOC.ACREEDORINICIAL, LOC.ACREEDORFINAL,
                                       LOC.ACREEDORESPECIFICO));
  for (rt::ControlDecl& b : frame::filterButtons({"?VER", "?REPORTE", "?EXCEL", "?CANCEL"}))
    c.push_back(std::move(b));
  return d;
}

// Fixes the company kind, which leaves a function of the code alone, the form in which
// AddCodeCriterion is given its lookup.
bool lookUpCreditor(std::string& code) { return people::EligeCompania(kCreditorKind, code); }

struct Locals {
  LocRecord LOC;
};

// Locals precedes the window base so that LOC is already built when declaration(LOC) binds the
// controls to its fields.
class Filtro : private Locals, public shell::FilterWindow {
 public:
  Filtro() : FilterWindow("filtroGastos", declaration(LOC), 27) {}

 protected:
  // Opens the tables, sets the starting choices, then registers the criteria and the type drop
  // that work on them.
  void Setup() override {
    OpenTable(cl::relate(dict::gasdiv), false);
    OpenTable(cl::relate(dict::chtablas), false);
    UseTable(cl::access(dict::unidades));
    UseTable(cl::access(dict::companias));
    // The wording follows gender: dates and vehicles start at kTodas, creditors at kTodos, in line
    // with the masculine value list their control was declared with.
    LOC.FECHAS = shell::kTodas;
    LOC.UNIDADES = shell::kTodas;
    LOC.ACREEDORES = shell::kTodos;
    // Gives the order a value from the start, so the buttons have a matching branch even if the
    // user never touches the list.
    LOC.ORDEN = "Fecha";
    AddDateCriterion("?LOC:FECHAS", LOC.FECHAS, frame::dateGroups(), LOC.FECHAINICIAL,
                     LOC.FECHAFINAL, LOC.FECHAESPECIFICA);
    // Takes two vehicle functions besides the fields: one that tells whether a code exists and one
    // that lets the user pick it.
    AddCodeCriterion("?LOC:UNIDADES", LOC.UNIDADES, frame::vehicleGroups(), LOC.UNIDADINICIAL,
                     LOC.UNIDADFINAL, LOC.UNIDADESPECIFICA, vehicles::UnidadExiste,
                     vehicles::EligeUnidad);
    AddCodeCriterion("?LOC:ACREEDORES", LOC.ACREEDORES, creditorGroups(), LOC.ACREEDORINICIAL,
                     LOC.ACREEDORFINAL, LOC.ACREEDORESPECIFICO, people::CompaniaExiste,
                     lookUpCreditor);
    // The drop reads chtablas by concept, limited to the 3300 rows, and copies the concept picked
    // into LOC.TIPO. That text, not a code, is what gastosFilter later compares with gdi:Tipo.
    tipo_.Init(*this, control("?LOC:TIPO"), LOC.TIPO, cl::access(dict::chtablas));
    tipo_.AddSortOrder(CHT.KeyConcepto);
    tipo_.SetFilter("cht:tipo = 3300");
    tipo_.AddField(CHT.CONCEPTO, "Tipo", "@s40", 160);
    tipo_.AddUpdateField(CHT.CONCEPTO, LOC.TIPO);
    AddItem(tipo_);
    frame::WhiteEntries(window());
    window().display();
  }

  // The flat query gets the order's name and the filter. The other three get the filter for the
  // lower list and a master text for the upper one, so choosing one vehicle under "Unidad" narrows
  // the vehicles listed as well as their expenses. A word that matches no branch opens nothing.
  void Review() override {
    const GastosCriteria c = criteria();
    const std::string f = gastosFilter(c);
    if (chosen(c.orden, "Fecha"))
      BrowseConsultaGastosD(c.orden, f);
    else if (chosen(c.orden, "Unidad"))
      consultaGDunidad(f, gastosVehicleMaster(c.unidades));
    else if (chosen(c.orden, "Acreedor"))
      consultaGDAcreedor(f, gastosCreditorMaster(c.acreedores));
    else if (chosen(c.orden, "Tipo"))
      consultaGDtipo(f, gastosTypeMaster(c.tipo));
  }

  // Branches on the same words as Review, but a report needs the expense filter alone, as there is
  // no upper list to narrow.
  void Report() override {
    const GastosCriteria c = criteria();
    const std::string f = gastosFilter(c);
    if (chosen(c.orden, "Fecha"))
      ReporteGastosFecha(f);
    else if (chosen(c.orden, "Unidad"))
      ReporteGastosUnidad(f);
    else if (chosen(c.orden, "Acreedor"))
      ReporteGastosAcreedor(f);
    else if (chosen(c.orden, "Tipo"))
      ReporteGastosTipo(f);
  }

  void Export() override {
    using XW = shell::XlsWriter;
    using SC = shell::SheetCell;
    const GastosCriteria c = criteria();
    shell::SheetLayout layout;
    layout.fileName = "gastosDiversos.xls";
    layout.title = "Gastos diversos";
    // The order of these seven columns must be kept by the cells built for each row at the end of
    // this method; nothing ties them together but position.
    layout.columns = {
        {"Fecha", XW::AlignRight, XW::AlignRight},  {"Unidad", XW::AlignLeft, XW::AlignLeft},
        {"Factura", XW::AlignLeft, XW::AlignLeft},  {"Acreedor", XW::AlignLeft, XW::AlignLeft},
        {"Concepto", XW::AlignLeft, XW::AlignLeft}, {"Tipo", XW::AlignLeft, XW::AlignLeft},
        {"Importe", XW::AlignRight, XW::AlignRight}};
    layout.widths = [](XW& x) {
      x.SetColumnWidth(2, 2, 50);
      x.SetColumnWidth(4, 6, 50);
    };
    // Translates the order's word into the field to sort on: "Acreedor" becomes "gdi:acreedor". It
    // stays empty if no word matches.
    std::string order;
    for (const auto& [name, field] : {std::pair{"Fecha", "gdi:fecha"},
                                      {"Unidad", "gdi:unidad"},
                                      {"Acreedor", "gdi:acreedor"},
                                      {"Tipo", "gdi:tipo"}})
      if (chosen(c.orden, name)) order = field;
    // The joins are needed because the sheet shows the vehicle's description and the company's
    // name, while the expense holds just their codes. The function at the end captures nothing and
    // reads the record buffers, so it must run while its row is loaded.
    ExportView({&dict::gasdiv,
                {{&dict::unidades, &UNI.KeyCodigo, &GDI.UNIDAD},
                 {&dict::companias, &COM.KeyCodigo, &GDI.ACREEDOR}},
                nullptr,
                order,
                gastosFilter(c)},
               layout, [] {
                 // The amount stays decimal up to this point and becomes a double for the number
                 // cell.
                 const rt::Decimal& amount = GDI.IMPORTE;
                 return std::vector<SC>{
                     SC::ofDate(GDI.FECHA),          SC::ofText(UNI.DESCRIPCION.get()),
                     SC::ofText(GDI.FACTURA.get()),  SC::ofText(COM.NOMBRE.get()),
                     SC::ofText(GDI.CONCEPTO.get()), SC::ofText(GDI.TIPO.get()),
                     SC::ofNumber(amount.toDouble())};
               });
  }

 private:
  // Copies the values out of the record, so the filter texts are built from what is on the screen
  // when a button is pressed. The braces fill by position: the choice, then the initial, final and
  // specific value.
  GastosCriteria criteria() const {
    GastosCriteria c;
    c.fechas = {LOC.FECHAS.get(), LOC.FECHAINICIAL, LOC.FECHAFINAL, LOC.FECHAESPECIFICA};
    c.unidades = {LOC.UNIDADES.get(), LOC.UNIDADINICIAL.get(), LOC.UNIDADFINAL.get(),
                  LOC.UNIDADESPECIFICA.get()};
    c.acreedores = {LOC.ACREEDORES.get(), LOC.ACREEDORINICIAL.get(), LOC.ACREEDORFINAL.get(),
                    LOC.ACREEDORESPECIFICO.get()};
    c.tipo = LOC.TIPO.get();
    c.orden = LOC.ORDEN.get();
    return c;
  }

  // A member and not a local of Setup, because the window goes on using it after AddItem.
  cl::StripedDropCombo tipo_;
};

}  // namespace

// As in the queries, the result of the window goes into the global ResponseCode.
void filtroGastos() {
  Filtro w;
  cl::ResponseCode = w.Run();
}

}  // namespace expenses
