/*
 * Asks for dates, vehicles, a status and an order, and runs a query, a report or a spreadsheet
 * export of the matching work orders. The window's fields are copied into a FiltroOTCriteria, and
 * the free functions turn that into filter text, so the three outputs select by the same
 * conditions. The chosen order then decides which query or report runs, or which key the export
 * reads by. The two-level queries also get a second filter for their upper list.
 */
#include "workorders/filtroot.h"

#include "classlib/filedrop.h"
#include "classlib/registry.h"
#include "classlib/viewmanager.h"
#include "dictionary/codelists.h"
#include "dictionary/people.h"
#include "dictionary/vehicles.h"
#include "dictionary/workorders.h"
#include "people/formparts.h"
#include "runtime/text.h"
#include "shell/filterwindow.h"
#include "workorders/consultaot.h"
#include "workorders/reportesot.h"

namespace workorders {

namespace {

using dict::AUO;
using dict::COM;
using dict::EST2;
using dict::OTP;
using dict::PERS;
using dict::UNI;
using shell::appendCondition;
using shell::blankText;
using shell::chosen;
using shell::codeCondition;
using shell::dateCondition;
using shell::valueCondition;

constexpr int kOption = 10;
// Equals the length of the UNIDAD1, UNIDAD2 and UNIDADE fields below; change them together.
constexpr int kCodeWidth = 10;
// Equals the length of the ESTATUS field below.
constexpr int kStatusWidth = 40;

}  // namespace

// Builds the condition on otparent in three steps: issue date, vehicle, status. The field names in
// the text are those of the order, so it cannot be applied to the vehicle or status lists, which
// have their own functions.
std::string workOrderFilter(const FiltroOTCriteria& c) {
  std::string f = dateCondition("otp:Expedicion", c.fechas, c.fecha1, c.fecha2, c.fechaE);
  appendCondition(
      f, codeCondition("otp:unidad", c.unidades, c.unidad1, c.unidad2, c.unidadE, kCodeWidth));
  appendCondition(f, valueCondition(" otp:ESTATUS", c.estatus, kStatusWidth));
  return f;
}

// The same vehicle choice as in workOrderFilter, but on the vehicle table's own code. It limits
// the upper list to the chosen vehicles while the other filter limits their orders.
std::string vehicleListFilter(const FiltroOTCriteria& c) {
  return codeCondition("UNI:CODIGO", c.unidades, c.unidad1, c.unidad2, c.unidadE, kCodeWidth);
}

std::string statusListFilter(const FiltroOTCriteria& c) {
  // Unlike an order filter, this one is never empty: with no status chosen it still restricts the
  // list to Tipo 3100, the same type the status combo offers. With a status chosen, the condition
  // on its text comes first and the type is joined with "and".
  if (!blankText(c.estatus))
    return valueCondition("est2:Concepto", c.estatus, kStatusWidth) + " and est2:Tipo = 3100 ";
  return " est2:Tipo = 3100 ";
}

namespace {

// The values behind the controls. The menu fields hold the chosen radio, which tells the filter
// functions which of the dates or vehicle codes apply.
struct LocRecord : rt::Record {
  LocRecord() : rt::Record("LOC") {}
  rt::StringField MENUFECHAS{this, "MENUFECHAS", 10};
  rt::StringField MENUUNIDADES{this, "MENUUNIDADES", 10};
  rt::DateField FECHA1{this, "FECHA1"};
  rt::DateField FECHA2{this, "FECHA2"};
  rt::DateField FECHAE{this, "FECHAE"};
  rt::StringField UNIDAD1{this, "UNIDAD1", 10};
  rt::StringField UNIDAD2{this, "UNIDAD2", 10};
  rt::StringField UNIDADE{this, "UNIDADE", 10};
  rt::StringField ESTATUS{this, "ESTATUS", 40};
  rt::StringField ORDEN{this, "ORDEN", 20};
};

// Binds the controls directly to the fields of LOC, so the record has to live as long as the
// window. The radio and group names built here are the ones Setup refers to again.
rt::WindowDecl declaration(LocRecord& LOC) {
  rt::WindowDecl d;
  d.procedure = "filtroOT";
  d.caption = "Consulta de órdenes de trabajo";
  d.controls = {rt::sheet("?Sheet1"), rt::tab("?Tab1", "Filtro").in("?Sheet1")};
  // The criteria's radios stand one under the other, ":1" to ":3".
  shell::add(d.controls, shell::criterionRadios("?MENUFECHAS", "Fechas:", LOC.MENUFECHAS, "?Tab1",
                                                shell::kCriterionValues, {}, ":", false));
  shell::add(d.controls, shell::criterionRadios("?MENUUNIDADES", "Unidades:", LOC.MENUUNIDADES,
                                                "?Tab1", shell::kCriterionValues, {}, ":", false));
  shell::add(d.controls, shell::criterionGroups(shell::radioDateGroups("?Tab1"), LOC.FECHA1,
                                                LOC.FECHA2, LOC.FECHAE));
  shell::add(d.controls, shell::criterionGroups(shell::radioVehicleGroups("?Tab1"), LOC.UNIDAD1,
                                                LOC.UNIDAD2, LOC.UNIDADE));
  // The three texts in the ORDEN list are compared literally in Review, Report and Export; a new
  // or renamed entry must be handled in all three.
  shell::add(d.controls, {
                             rt::dropCombo("?LOC:ESTATUS", "&Estatus:", "@s40", LOC.ESTATUS)
                                 .in("?Tab1")
                                 .withTip("Estatus actual"),
                             rt::dropList("?LOC:ORDEN", "&Orden:", LOC.ORDEN)
                                 .in("?Tab1")
                                 .withFrom("Fecha|Unidad|Estatus")
                                 .withTip("Orden de impresión "),
                             rt::button("?VER", "R&evisar"),
                             rt::button("?REPORTE", "&Reporte").beside(),
                             rt::button("?EXCEL", "E&xcel").beside(),
                             rt::button("?CANCEL", "&Volver").beside(),
                         });
  return d;
}

struct Locals {
  LocRecord LOC;
};

// Connects the window's buttons to the outputs. Locals comes first among the bases so that LOC is
// built before declaration(LOC) binds controls to it.
class Filtro : private Locals, public shell::FilterWindow {
 public:
  Filtro() : FilterWindow("filtroOT", declaration(LOC), kOption) {}

 protected:
  void Setup() override {
    // Opened once for the life of the window. Besides what the criteria and the combo read, the
    // list covers the order table and the four lookup tables that Export uses.
    for (rt::TableDef* t :
         {&dict::otparent, &dict::unidades, &dict::Unidades2, &dict::Unidades3,
          &dict::EstatusOrdenTrabajo, &dict::personas, &dict::autorizaorden, &dict::companias})
      OpenTable(cl::relate(*t), false);
    // The starting values select all dates and all vehicles, ordered by date. ORDEN needs a value
    // from its list, since a blank one would match no branch when a button is pressed.
    LOC.MENUFECHAS = shell::kTodas;
    LOC.MENUUNIDADES = shell::kTodas;
    LOC.ORDEN = "Fecha";
    AddDateCriterion("?MENUFECHAS", LOC.MENUFECHAS, shell::radioDateGroups("?Tab1"), LOC.FECHA1,
                     LOC.FECHA2, LOC.FECHAE);
    AddVehicleCriterion("?MENUUNIDADES", LOC.MENUUNIDADES, shell::radioVehicleGroups("?Tab1"),
                        LOC.UNIDAD1, LOC.UNIDAD2, LOC.UNIDADE, 44);
    // Offers the texts of EstatusOrdenTrabajo limited to type 3100, in line with statusListFilter,
    // and stores the choice in LOC.ESTATUS.
    people::SetupCodeList(estatus_, *this, control("?LOC:ESTATUS"), LOC.ESTATUS,
                          dict::EstatusOrdenTrabajo, &EST2.KeyConcepto, EST2.CONCEPTO,
                          "est2:tipo=3100", "Estatus");
    for (const char* id : {"?FECHA1", "?FECHA2", "?FECHAE", "?UNIDAD1", "?UNIDAD2", "?UNIDADE",
                           "?LOC:ESTATUS", "?LOC:ORDEN"})
      window().setProp(control(id), rt::Prop::Color, rt::Value(static_cast<long long>(cl::kWhite)));
    firstField = control("?MENUFECHAS");
    window().display();
  }

  // Takes one snapshot of the criteria and builds both filters from it, so the upper and lower
  // lists agree. For vehicles "A1" to "A5", the upper list holds those vehicles and the lower one
  // the orders of the selected vehicle that also pass dates and status. An ORDEN outside the three
  // runs nothing.
  void Review() override {
    const FiltroOTCriteria c = criteria();
    const std::string f = workOrderFilter(c);
    if (chosen(c.orden, "Fecha"))
      consultaOTFecha(f);
    else if (chosen(c.orden, "Unidad"))
      consultaOTUnidad(f, vehicleListFilter(c));
    else if (chosen(c.orden, "Estatus"))
      consultaOTEstatus(f, statusListFilter(c));
  }

  // Chooses by ORDEN as Review does, but a report takes the order filter alone, with no separate
  // filter for vehicles or statuses.
  void Report() override {
    const FiltroOTCriteria c = criteria();
    const std::string f = workOrderFilter(c);
    if (chosen(c.orden, "Fecha"))
      reporteOTfecha(f);
    else if (chosen(c.orden, "Unidad"))
      reporteOTunidad(f);
    else if (chosen(c.orden, "Estatus"))
      reporteOTestatus(f);
  }

  void Export() override;

 private:
  // Copies the fields into a plain struct, which lets the filter functions work without the
  // window. A criterion added to the window must be copied here as well, or the filters will not
  // see it.
  FiltroOTCriteria criteria() const {
    FiltroOTCriteria c;
    c.fechas = LOC.MENUFECHAS.get();
    c.unidades = LOC.MENUUNIDADES.get();
    c.fecha1 = LOC.FECHA1;
    c.fecha2 = LOC.FECHA2;
    c.fechaE = LOC.FECHAE;
    c.unidad1 = LOC.UNIDAD1.get();
    c.unidad2 = LOC.UNIDAD2.get();
    c.unidadE = LOC.UNIDADE.get();
    c.estatus = LOC.ESTATUS.get();
    c.orden = LOC.ORDEN.get();
    return c;
  }

  // A typed code no row holds is kept.
  people::StripedCombo estatus_;
};

// The sheet "ordenestrabajo.xls": one row per order that passes the filter,
// in the chosen order, with the names of its vehicle, who does the work and
// who authorises it.
void Filtro::Export() {
  const FiltroOTCriteria c = criteria();
  // otparent is the main table; each entry of the list gives a lookup table, its key and the
  // order's field that holds the value to find. The key by issue date is the default.
  shell::SheetView source{cl::access(dict::otparent),
                          {{&cl::access(dict::unidades), &UNI.KeyCodigo, &OTP.UNIDAD},
                           {&cl::access(dict::companias), &COM.KeyCodigo, &OTP.EMPRESA},
                           {&cl::access(dict::personas), &PERS.KeyId, &OTP.ASIGNADO},
                           {&cl::access(dict::autorizaorden), &AUO.KeyId, &OTP.AUTORIZA}},
                          &OTP.KeyExpedicion};
  // Choosing "Fecha" keeps the default key. A value outside the three returns before anything is
  // exported.
  if (chosen(c.orden, "Unidad"))
    source.key = &OTP.KeyUnidad;
  else if (chosen(c.orden, "Estatus"))
    source.key = &OTP.KeyEstatus;
  else if (!chosen(c.orden, "Fecha"))
    return;
  source.filter = workOrderFilter(c);
  using XW = shell::XlsWriter;
  using SC = shell::SheetCell;
  const XW::Align L = XW::AlignLeft, R = XW::AlignRight;
  shell::SheetLayout layout;
  layout.fileName = "ordenestrabajo.xls";
  layout.title = "Ordenes de trabajo";
  layout.headerRow = 4;
  layout.skipEmptyCells = true;
  // One alignment serves both the heading and the cells beneath it. The 21 headings must stay in
  // step with the 21 cells filled below, as they are matched by position.
  for (auto [heading, align] :
       {std::pair{"Folio", R}, {"Expedición", R}, {"Unidad", L},    {"Descripción", L},
        {"Inicio", R},         {"Recorrido", R},  {"Estatus", L},   {"Término", R},
        {"Asignado", L},       {"Tipo", L},       {"Prioridad", L}, {"Refacciones", R},
        {"Mano de obra", R},   {"Servicio", R},   {"Llantas", R},   {"Otros cargos", R},
        {"Descuento", R},      {"Impuestos", R},  {"Total", R},     {"Autoriza", L},
        {"Notas", L}})
    layout.columns.push_back({heading, align, align});
  // Covers columns 1 to 21, so the last number of the range has to follow the number of headings.
  layout.widths = [](XW& x) { x.SetColumnWidth(1, 21, 50); };
  // Fills the cells of one order from the record buffers, which hold the order and the rows found
  // for it.
  shell::ExportView(source, layout, [](std::vector<SC>& cells) {
    auto number = [](const rt::Decimal& d) { return SC::ofNumber(d.toDouble()); };
    // The workshop's name prevails over the person's.
    std::string asignado;
    // Tests the order's own link fields rather than the names found, so an order with neither a
    // person nor a workshop keeps an empty text.
    if (OTP.ASIGNADO.get() != 0) asignado = PERS.NOMBRE.get();
    if (!OTP.EMPRESA.isBlank()) asignado = COM.NOMBRE.get();
    // The third cell is the vehicle's description and the fourth the order's own, both from fields
    // called DESCRIPCION but of different records.
    cells = {SC::ofNumber(OTP.FOLIO.get()),
             SC::ofDate(OTP.EXPEDICION),
             SC::ofText(UNI.DESCRIPCION.get()),
             SC::ofText(OTP.DESCRIPCION.get()),
             SC::ofDate(OTP.INICIO),
             number(OTP.KILOMETRAJE),
             SC::ofText(OTP.ESTATUS.get()),
             SC::ofDate(OTP.TERMINO),
             SC::ofText(asignado),
             SC::ofText(OTP.TIPO.get()),
             SC::ofText(OTP.PRIORIDAD.get()),
             number(OTP.TOTALREFACCIONES),
             number(OTP.TOTALMANOOBRA),
             number(OTP.TOTALSERVICIOS),
             number(OTP.LLANTAS),
             number(OTP.OTROSCARGOS),
             number(OTP.DESCUENTO),
             number(OTP.IMPUESTOS),
             number(OTP.TOTAL),
             SC::ofText(AUO.NOMBRE.get()),
             SC::ofText(OTP.NOTAS.get())};
  });
}

}  // namespace

void filtroOT() {
  Filtro w;
  cl::ResponseCode = w.Run();
}

}  // namespace workorders
