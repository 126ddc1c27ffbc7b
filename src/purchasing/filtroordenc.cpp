/*
 * Selects purchase orders by date, creditor and status and sends the selection to a query, a
 * report or a sheet. Setup ties the bound fields to their criteria, lookups and status list; each
 * action then takes a fresh copy of them through criteria(). OrderFilter builds the condition on
 * the orders themselves, while the two master filters restrict the upper list of the queries by
 * creditor and by status. The chosen order decides which query or report opens, but only sorts the
 * sheet.
 */
#include "purchasing/filtroordenc.h"

#include "classlib/filedrop.h"
#include "classlib/registry.h"
#include "classlib/viewmanager.h"
#include "dictionary/codelists.h"
#include "dictionary/people.h"
#include "dictionary/purchasing.h"
#include "people/formparts.h"
#include "people/selectcompania.h"
#include "purchasing/consultaordenc.h"
#include "purchasing/reportesoc.h"
#include "shell/filterwindow.h"
#include "shell/windowparts.h"

namespace purchasing {

namespace {

using dict::CHT;
using dict::COM;
using dict::OCO;
using dict::PERS;
using shell::appendCondition;
using shell::blankText;
using shell::chosen;
using shell::codeCondition;

// The option that owns the purchase orders.
constexpr int kOption = 25;

}  // namespace

// The order chosen in c.orden plays no part in the text; the callers act on it. For example, all
// dates, all creditors and a status leave only the status condition.
std::string OrderFilter(const FiltroOrdenCCriteria& c) {
  std::string f =
      shell::dateCondition("oco:Fecha", c.fechas, c.fechaInicial, c.fechaFinal, c.fechaEspecifica);
  // Each further condition starts with a blank: two follow each " and ".
  appendCondition(f, codeCondition(" oco:Acreedor", {c.acreedores, shell::kEspecifico},
                                   c.acreedorInicial, c.acreedorFinal, c.acreedorEspecifico));
  appendCondition(f, shell::valueCondition(" oco:estatus", c.estatus));
  return f;
}

std::string CreditorMasterFilter(const FiltroOrdenCCriteria& c) {
  if (chosen(c.acreedores, shell::kTodos)) return "COM:TIPO = 'ACREEDOR'";
  const std::string creditors =
      codeCondition("COM:CODIGO", {c.acreedores, shell::kEspecifico}, c.acreedorInicial,
                    c.acreedorFinal, c.acreedorEspecifico);
  return creditors.empty() ? creditors : creditors + " AND COM:TIPO = 'ACREEDOR'";
}

// A blank status lists every row of type 3200; otherwise the row must also carry the chosen text.
// Setup fills the status box from the same type, so the two numbers must stay equal.
std::string StatusMasterFilter(const FiltroOrdenCCriteria& c) {
  if (blankText(c.estatus)) return "EOC:TIPO = 3200";
  return shell::valueCondition("EOC:CONCEPTO", c.estatus) + " AND EOC:TIPO = 3200";
}

namespace {

// The sizes of the C strings include the terminator: TIPOG's 41 hold the 40 characters of its
// "@s40" picture, and the creditor codes' 11 hold ten.
struct LocRecord : rt::Record {
  LocRecord() : rt::Record("LOC") {}
  rt::CStringField FECHAS{this, "FECHAS", 20};
  rt::CStringField ACREEDORES{this, "ACREEDORES", 20};
  rt::CStringField TIPOG{this, "TIPOG", 41};
  rt::CStringField ORDEN{this, "ORDEN", 20};
  rt::DateField FECHAINICIAL{this, "FECHAINICIAL"};
  rt::DateField FECHAFINAL{this, "FECHAFINAL"};
  rt::DateField FECHAESPECIFICA{this, "FECHAESPECIFICA"};
  rt::CStringField ACREEDORINICIAL{this, "ACREEDORINICIAL", 11};
  rt::CStringField ACREEDORFINAL{this, "ACREEDORFINAL", 11};
  rt::CStringField ACREEDORESPECIFICO{this, "ACREEDORESPECIFICO", 11};
};

// Used both by declaration, which creates the controls, and by Setup, which attaches the
// criterion, so the control names in the two agree.
shell::CriterionGroups creditorGroups() {
  return shell::withoutEntryTips(shell::codeGroups("?Tab1", "?RANGOACREEDORES",
                                                   "Acreedores:", "?ACREEDORESPECIFICO",
                                                   "Acreedor específico:", "Buscar acreedor", 1));
}

// The words in the list of "?LOC:ORDEN" are the ones that Review, Report and Export compare with;
// a word changed here must be changed there as well.
rt::WindowDecl declaration(LocRecord& LOC) {
  rt::WindowDecl d;
  d.procedure = "filtroOrdenC";
  d.caption = "Consulta de órdenes de compra";
  d.controls = {
      rt::sheet("?Sheet1"),
      rt::tab("?Tab1", "Filtro").in("?Sheet1"),
      rt::dropList("?LOC:FECHAS", "&Fechas:", LOC.FECHAS)
          .in("?Tab1")
          .withPicture("@s10")
          .withFrom(shell::kCriterionValues),
      rt::dropList("?LOC:ACREEDORES", "&Acreedores:", LOC.ACREEDORES)
          .in("?Tab1")
          .withPicture("@s10")
          .withFrom(shell::kCriterionValuesMasculine),
      rt::dropCombo("?LOC:TIPOG", "&Estatus:", "@s40", LOC.TIPOG).in("?Tab1"),
      rt::dropList("?LOC:ORDEN", "O&rden:", LOC.ORDEN)
          .in("?Tab1")
          .withPicture("@s10")
          .withFrom("Fecha|Acreedor|Estatus"),
  };
  // The groups are added after the lists and before the buttons, all onto the same vector. Setup
  // calls dateGroups() again for the criterion, which relies on the same names.
  shell::add(d.controls,
             shell::criterionGroups(shell::withoutEntryTips(shell::dateGroups()), LOC.FECHAINICIAL,
                                    LOC.FECHAFINAL, LOC.FECHAESPECIFICA));
  shell::add(d.controls, shell::criterionGroups(creditorGroups(), LOC.ACREEDORINICIAL,
                                                LOC.ACREEDORFINAL, LOC.ACREEDORESPECIFICO));
  shell::add(d.controls, {
                             rt::button("?VER", "Consultar"),
                             rt::button("?CANCEL", "&Ignorar").beside(),
                             rt::button("?REPORTE", "Reportes").beside(),
                             rt::button("?EXCEL", "Excel").beside(),
                         });
  return d;
}

// The creditors' lookup (kind 5).
bool lookUpCreditor(std::string& code) { return people::EligeCompania(5, code); }

// Comes first among Filtro's bases so that LOC is built before declaration(LOC) binds the controls
// to its fields.
struct Locals {
  LocRecord LOC;
};

class Filtro : private Locals, public shell::FilterWindow {
 public:
  Filtro() : FilterWindow("filtroOrdenC", declaration(LOC), kOption) {}

 protected:
  void Setup() override {
    // The orders, companies and people feed the sheet; the code table feeds the status box.
    for (rt::TableDef* t :
         {&dict::ordComParent, &dict::companias, &dict::personas, &dict::chtablas})
      OpenTable(cl::relate(*t), true);
    // The starting choices restrict neither dates nor creditors. TIPOG gets no value here, and a
    // blank one adds no condition on the status.
    LOC.FECHAS = shell::kTodas;
    LOC.ACREEDORES = shell::kTodos;
    LOC.ORDEN = "Fecha";
    AddDateCriterion("?LOC:FECHAS", LOC.FECHAS, shell::dateGroups(), LOC.FECHAINICIAL,
                     LOC.FECHAFINAL, LOC.FECHAESPECIFICA);
    // Opened to view, the window opens no lookup: each answers cancelled.
    AddCodeCriterion(
        "?LOC:ACREEDORES", LOC.ACREEDORES, creditorGroups(), LOC.ACREEDORINICIAL, LOC.ACREEDORFINAL,
        LOC.ACREEDORESPECIFICO, people::CompaniaExiste,
        [this](std::string& code) { return request != cl::ViewRecord && lookUpCreditor(code); });
    // The statuses by their text, duplicates kept.
    people::SetupCodeList(estatus_, *this, control("?LOC:TIPOG"), LOC.TIPOG, dict::chtablas,
                          nullptr, CHT.CONCEPTO, "cht:tipo = 3200", "Tipo");
    // Done once the criteria and the status box are attached, and before the window is drawn.
    rt::Window& w = window();
    shell::WhiteEntries(w);
    firstField = control("?LOC:FECHAS");
    w.display();
  }

  // The criteria are copied once, so the filter, the upper list's filter and the choice of query
  // come from the same state. The query by date has no upper list and receives the order's name
  // instead. A word that matches none of the three opens nothing.
  void Review() override {
    const FiltroOrdenCCriteria c = criteria();
    const std::string f = OrderFilter(c);
    if (chosen(c.orden, "Fecha"))
      BrowseConsultaOrdenC(c.orden, f);
    else if (chosen(c.orden, "Acreedor"))
      consultaOcAcreedor(f, CreditorMasterFilter(c));
    else if (chosen(c.orden, "Estatus"))
      consultaOcEstatus(f, StatusMasterFilter(c));
  }

  // Chooses by the same three words as Review, but each report takes only the orders' filter: the
  // master filters serve the queries alone.
  void Report() override {
    const FiltroOrdenCCriteria c = criteria();
    const std::string f = OrderFilter(c);
    if (chosen(c.orden, "Fecha"))
      ReporteOCFecha(f);
    else if (chosen(c.orden, "Acreedor"))
      ReporteOCAcreedor(f);
    else if (chosen(c.orden, "Estatus"))
      ReporteOCestatus(f);
  }

  void Export() override;

 private:
  // Assigned by name, so the struct's members can be reordered without harm. A new criterion must
  // be copied here, or the filters see its default.
  FiltroOrdenCCriteria criteria() const {
    FiltroOrdenCCriteria c;
    c.fechas = LOC.FECHAS.get();
    c.acreedores = LOC.ACREEDORES.get();
    c.estatus = LOC.TIPOG.get();
    c.orden = LOC.ORDEN.get();
    c.fechaInicial = LOC.FECHAINICIAL;
    c.fechaFinal = LOC.FECHAFINAL;
    c.fechaEspecifica = LOC.FECHAESPECIFICA;
    c.acreedorInicial = LOC.ACREEDORINICIAL.get();
    c.acreedorFinal = LOC.ACREEDORFINAL.get();
    c.acreedorEspecifico = LOC.ACREEDORESPECIFICO.get();
    return c;
  }

  cl::StripedDropCombo estatus_;
};

// The sheet "ordeccompras.xls": one row per order that passes the filter,
// in the chosen order, with its requester's and its creditor's names.
void Filtro::Export() {
  const FiltroOrdenCCriteria c = criteria();
  // The orders lead the view. For each order the company is found by OCO.ACREEDOR and the person
  // by OCO.SOLICITA, which puts the two names for the row in COM and PERS.
  shell::SheetView source{cl::access(dict::ordComParent),
                          {{&cl::access(dict::companias), &COM.KeyCodigo, &OCO.ACREEDOR},
                           {&cl::access(dict::personas), &PERS.KeyId, &OCO.SOLICITA}}};
  // Translates the word chosen in the window into the field to sort by; the three words must match
  // those in the drop list.
  source.order = shell::orderField(
      c.orden, {{"Fecha", "oco:Fecha"}, {"Acreedor", "oco:Acreedor"}, {"Estatus", "oco:Estatus"}});
  source.filter = OrderFilter(c);
  using XW = shell::XlsWriter;
  using SC = shell::SheetCell;
  const XW::Align L = XW::AlignLeft, R = XW::AlignRight;
  shell::SheetLayout layout;
  layout.fileName = "ordeccompras.xls";
  layout.title = "Ordenes de compra";
  layout.headerRow = 4;
  layout.skipEmptyCells = true;
  // The first entry spells out std::pair so that the type of the whole list can be deduced from
  // it; the plain braces that follow rely on that. Each alignment serves twice, for both settings
  // of its column.
  for (auto [heading, align] : {std::pair{"Folio", R},
                                {"Fecha", R},
                                {"Solicita", L},
                                {"Acreedor", L},
                                {"Estatus", L},
                                {"Refacciones", R},
                                {"Llantas", R},
                                {"% Impuestos", R},
                                {"Subtotal", R},
                                {"Impuestos", R},
                                {"Total", R}})
    layout.columns.push_back({heading, align, align});
  layout.widths = [](XW& x) { x.SetColumnWidth(1, 11, 25); };
  // Only fills the cells, without stepping through the view as the stock sheet's callback does:
  // ExportView moves from row to row. The eleven cells follow the order of the eleven headings
  // above. COM and PERS supply the names, OCO all the rest.
  shell::ExportView(source, layout, [](std::vector<SC>& cells) {
    auto number = [](const rt::Decimal& d) { return SC::ofNumber(d.toDouble()); };
    cells = {SC::ofNumber(OCO.FOLIO.get()),
             SC::ofDate(OCO.FECHA),
             SC::ofText(PERS.NOMBRE.get()),
             SC::ofText(COM.NOMBRE.get()),
             SC::ofText(OCO.ESTATUS.get()),
             number(OCO.SUMAREFACCIONES),
             number(OCO.SUMALLANTAS),
             number(OCO.PORCIMPUESTOS),
             number(OCO.SUBTOTAL),
             number(OCO.IMPUESTOS),
             number(OCO.TOTAL)};
  });
}

}  // namespace

// The window lives only for this call; its result stays in cl::ResponseCode for the caller.
void filtroOrdenC() {
  Filtro w;
  cl::ResponseCode = w.Run();
}

}  // namespace purchasing
