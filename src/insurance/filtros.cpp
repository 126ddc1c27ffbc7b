/*
 * Lets the user restrict insurance payments, tax payments or policies by date, vehicle and
 * insurer, then opens a query or a report or writes a spreadsheet from the choice. One window
 * class, Filtro, serves the three cases and is steered by a constant Kind. The controls write into
 * LOC; Review, Report and Export copy LOC into a criteria struct, turn that into filter text and
 * pick the target by kind and order. Setup has to fill in the defaults before the window is
 * displayed.
 */
#include "insurance/filtros.h"

#include "classlib/registry.h"
#include "classlib/viewmanager.h"
#include "dictionary/people.h"
#include "dictionary/purchasing.h"
#include "dictionary/vehicles.h"
#include "insurance/consultas.h"
#include "insurance/reportes.h"
#include "people/selectcompania.h"
#include "shell/filterwindow.h"
#include "shell/recordframe.h"
#include "shell/windowparts.h"
#include "vehicles/selectunidad.h"

namespace insurance {

namespace frame = shell::frame;

namespace {

using dict::COM;
using dict::PIM;
using dict::POL;
using dict::PSE;
using dict::UNI;
using shell::appendCondition;
using shell::chosen;
using shell::codeCondition;
using shell::dateCondition;

// Insurer codes are compared at this fixed width: "A1" enters a condition as "A1" and eight
// blanks. It equals the length of the CIA fields in LocRecord, so change them together.
constexpr int kInsurerWidth = 10;
constexpr const char* kInsurersOnly = "ASE:Tipo = 'ASEGURADORA'";

}  // namespace

// Starts with the date condition and lets appendCondition extend the same string in place. The
// blank before the field name is part of the text and ends up in the filter.
std::string pagoSegurosFilter(const PagosCriteria& c) {
  std::string f = dateCondition("pse:Fecha", c.fechas);
  appendCondition(f, codeCondition(" pse:Unidad", c.unidades));
  return f;
}

std::string pagoImpuestosFilter(const PagosCriteria& c) {
  std::string f = dateCondition("pim:Fecha", c.fechas);
  appendCondition(f, codeCondition(" pim:unidad", c.unidades));
  return f;
}

// Passes a width for the insurer but not for the vehicle, so insurer codes are padded and vehicle
// codes stay as typed.
std::string polizasFilter(const PolizasCriteria& c) {
  std::string f = dateCondition("pol:vence", c.vencimientos);
  appendCondition(f, codeCondition(" pol:unidad", c.unidades));
  appendCondition(f, codeCondition(" pol:aseguradora", c.aseguradoras, kInsurerWidth));
  return f;
}

// Repeats the vehicle choice for the upper list. The detail filter restricts just the payments or
// policies below; without this one, vehicles outside the chosen range would still be listed, with
// nothing under them.
std::string vehicleMasterFilter(const CodeChoice& unidades) {
  return codeCondition(" UNI:CODIGO", unidades);
}

// With no restriction on the code the result is kInsurersOnly alone; with one, it is the code
// condition, " AND " and kInsurersOnly. Unlike the other filters it is therefore not empty when
// everything is chosen.
std::string insurerMasterFilter(const CodeChoice& aseguradoras) {
  const std::string range = codeCondition(" ASE:Codigo", aseguradoras, kInsurerWidth);
  return range.empty() ? kInsurersOnly : range + " AND " + kInsurersOnly;
}

namespace {

struct LocRecord : rt::Record {
  LocRecord() : rt::Record("LOC") {}
  // FECHAS and VENCIMIENTOS are the same choice under two names: payment windows show the first,
  // the policy window the second. Both use the three date fields below.
  rt::CStringField FECHAS{this, "FECHAS", 20};
  rt::CStringField VENCIMIENTOS{this, "VENCIMIENTOS", 20};
  rt::CStringField UNIDADES{this, "UNIDADES", 20};
  rt::CStringField ASEGURADORAS{this, "ASEGURADORAS", 20};
  // Holds one of the words in the window's order list; Review, Report and the exports compare
  // against those words.
  rt::CStringField ORDEN{this, "ORDEN", 20};
  rt::DateField FECHAINICIAL{this, "FECHAINICIAL"};
  rt::DateField FECHAFINAL{this, "FECHAFINAL"};
  rt::DateField FECHAESPECIFICA{this, "FECHAESPECIFICA"};
  rt::CStringField UNIDADINICIAL{this, "UNIDADINICIAL", 11};
  rt::CStringField UNIDADFINAL{this, "UNIDADFINAL", 11};
  rt::CStringField UNIDADESPECIFICA{this, "UNIDADESPECIFICA", 11};
  rt::StringField CIAINICIAL{this, "CIAINICIAL", 10};
  rt::StringField CIAFINAL{this, "CIAFINAL", 10};
  rt::StringField CIAESPECIFICA{this, "CIAESPECIFICA", 10};
};

// What sets the three windows apart.
struct Kind {
  // The name serves both as the procedure of the window declaration and as the name given to
  // FilterWindow.
  const char* name;
  const char* caption;
  int option;
  bool policies;
  // The buttons are added to the window in this order.
  std::vector<const char*> buttons;
};

// Known by its address: Filtro compares &kind_ with &kSeguros to tell insurance from tax payments.
// A copy of this constant would be treated as tax payments.
const Kind kSeguros{"filtroPagoSeguros",
                    "Consulta de pagos de seguros",
                    23,
                    false,
                    {"?VER", "?CANCEL", "?REPORTE", "?EXCEL"}};
const Kind kImpuestos{"filtroPagoImpuestos",
                      "Consulta de pagos de impuestos",
                      24,
                      false,
                      {"?VER", "?REPORTE", "?EXCEL", "?CANCEL"}};
// Carries option 1, the same number the policy browse uses as kPolicyOption.
const Kind kPolizas{"filtroPolizas",
                    "Consulta de pólizas de seguro",
                    1,
                    true,
                    {"?VER", "?REPORTE", "?EXCEL", "?CANCEL"}};

// Called both when the controls are declared and when Setup registers the criterion, so the two
// agree on the control names.
shell::CriterionGroups insurerGroups() {
  return frame::codeGroups("?RANGOASEGURADORAS", "Aseguradoras:", "?ASEGURADORAESPECIFICA",
                           "Aseguradora específica:", "Buscar aseguradora");
}

// Binds the controls to fields of LOC, which must outlive the window. Controls are pushed in
// sequence, and the branches on policies keep that sequence right for either kind of window.
rt::WindowDecl declaration(const Kind& k, LocRecord& LOC) {
  constexpr const char* tab = "?Tab1";
  rt::WindowDecl d;
  d.procedure = k.name;
  d.caption = k.caption;
  std::vector<rt::ControlDecl>& c = d.controls;
  c.push_back(rt::sheet("?Sheet1"));
  c.push_back(rt::tab(tab, "Filtro").in("?Sheet1"));
  // The policy list takes the masculine wording because its default is kTodos, while the other
  // lists start at kTodas.
  if (k.policies)
    c.push_back(frame::criterionList("?LOC:VENCIMIENTOS", "&Vencimiento:", LOC.VENCIMIENTOS,
                                     shell::kCriterionValuesMasculine)
                    .in(tab));
  else
    c.push_back(frame::criterionList("?LOC:FECHAS", "&Fechas:", LOC.FECHAS).in(tab));
  c.push_back(frame::criterionList("?LOC:UNIDADES", "&Unidades:", LOC.UNIDADES).in(tab));
  // Payments get their order list here; for policies it follows the insurer groups further down.
  // Its words "Fecha" and "Unidad" are the ones Review, Report and the exports test for.
  if (k.policies)
    c.push_back(
        frame::criterionList("?LOC:ASEGURADORAS", "A&seguradoras:", LOC.ASEGURADORAS).in(tab));
  else
    c.push_back(rt::dropList("?LOC:ORDEN", "O&rden:", LOC.ORDEN).in(tab).withFrom("Fecha|Unidad"));
  shell::add(c, shell::criterionGroups(frame::dateGroups(), LOC.FECHAINICIAL, LOC.FECHAFINAL,
                                       LOC.FECHAESPECIFICA));
  shell::add(c, shell::criterionGroups(frame::vehicleGroups(), LOC.UNIDADINICIAL, LOC.UNIDADFINAL,
                                       LOC.UNIDADESPECIFICA));
  if (k.policies) {
    shell::add(c, shell::criterionGroups(insurerGroups(), LOC.CIAINICIAL, LOC.CIAFINAL,
                                         LOC.CIAESPECIFICA));
    // A word added here needs a branch in Review and in Report and an entry in the order fields of
    // exportPolicies; without a branch the button would do nothing.
    c.push_back(rt::dropList("?LOC:ORDEN", "&Orden:", LOC.ORDEN)
                    .in(tab)
                    .withFrom("Vencimiento|Unidad|Aseguradora"));
  }
  for (rt::ControlDecl& b : frame::filterButtons(k.buttons)) c.push_back(std::move(b));
  return d;
}

// Fixes the first argument of EligeCompania, so that the lookup takes just the code, as
// AddCodeCriterion is given vehicles::EligeUnidad for vehicles. The chosen code comes back through
// the reference.
bool lookUpInsurer(std::string& code) { return people::EligeCompania(2, code); }

// Listed as the first base of Filtro so that LOC is built before FilterWindow, whose constructor
// argument declaration(kind, LOC) binds controls to its fields.
struct Locals {
  LocRecord LOC;
};

class Filtro : private Locals, public shell::FilterWindow {
 public:
  explicit Filtro(const Kind& kind)
      : FilterWindow(kind.name, declaration(kind, LOC), kind.option), kind_(kind) {}

 protected:
  // Opens the tables, sets the defaults, registers the criteria and displays the window, in that
  // order, so that the first display already shows the default choices.
  void Setup() override {
    if (kind_.policies) {
      OpenTable(cl::relate(dict::polizas), false);
      // Needed by exportPolicies, which takes the insurer's name from companias, not from
      // Aseguradoras.
      OpenTable(cl::relate(dict::companias), false);
      OpenTable(cl::relate(dict::Aseguradoras), false);
    } else {
      OpenTable(cl::relate(&kind_ == &kSeguros ? dict::pagoSeguros : dict::pagoImpuestos), false);
    }
    UseTable(cl::access(dict::unidades));
    LOC.FECHAS = shell::kTodas;
    LOC.VENCIMIENTOS = shell::kTodos;
    LOC.UNIDADES = shell::kTodas;
    LOC.ASEGURADORAS = shell::kTodas;
    // The default must be a word of the window's own order list; "Fecha" in the policy window
    // would match no branch in Review or Report.
    LOC.ORDEN = kind_.policies ? "Vencimiento" : "Fecha";
    // The control name and the field are picked by the same test and must stay a pair: the list
    // shown in the window has to be the one whose text policyCriteria or paymentCriteria reads.
    AddDateCriterion(kind_.policies ? "?LOC:VENCIMIENTOS" : "?LOC:FECHAS",
                     kind_.policies ? LOC.VENCIMIENTOS : LOC.FECHAS, frame::dateGroups(),
                     LOC.FECHAINICIAL, LOC.FECHAFINAL, LOC.FECHAESPECIFICA);
    // Besides the fields it passes two functions, one that tells whether a code exists and one
    // that lets the user choose it.
    AddCodeCriterion("?LOC:UNIDADES", LOC.UNIDADES, frame::vehicleGroups(), LOC.UNIDADINICIAL,
                     LOC.UNIDADFINAL, LOC.UNIDADESPECIFICA, vehicles::UnidadExiste,
                     vehicles::EligeUnidad);
    if (kind_.policies)
      AddCodeCriterion("?LOC:ASEGURADORAS", LOC.ASEGURADORAS, insurerGroups(), LOC.CIAINICIAL,
                       LOC.CIAFINAL, LOC.CIAESPECIFICA, people::CompaniaExiste, lookUpInsurer);
    shell::WhiteEntries(window());
    window().display();
  }

  // The order decides the shape of the query: by date a flat list, by vehicle or insurer a
  // two-level one that also needs a master filter. Policies ordered by "Unidad" open
  // consultaPolizasUnidad with the policy filter and the vehicle filter. An order that matches no
  // word opens nothing.
  void Review() override {
    if (kind_.policies) {
      const PolizasCriteria c = policyCriteria();
      const std::string f = polizasFilter(c);
      // The order goes along because the policy browse can sort by several columns; the payment
      // queries by date take just the filter.
      if (chosen(c.orden, "Vencimiento"))
        BrowseConsultaPolizas(c.orden, f);
      else if (chosen(c.orden, "Unidad"))
        consultaPolizasUnidad(f, vehicleMasterFilter(c.unidades));
      else if (chosen(c.orden, "Aseguradora"))
        consultaPolizasAseguradora(f, insurerMasterFilter(c.aseguradoras));
      return;
    }
    const PagosCriteria c = paymentCriteria();
    const bool seguros = &kind_ == &kSeguros;
    const std::string f = seguros ? pagoSegurosFilter(c) : pagoImpuestosFilter(c);
    // The conditional picks the function and the call follows, so both functions must keep the
    // same signature.
    if (chosen(c.orden, "Fecha"))
      (seguros ? consultaPagoSeguroFecha : consultaPagosImpustosFecha)(f);
    else if (chosen(c.orden, "Unidad"))
      (seguros ? consultaPagoSeguroUnidad : consultaPagosImpuestosUnidad)(
          f, vehicleMasterFilter(c.unidades));
  }

  // Chooses by kind and order as Review does, but passes just the filter over the payments or
  // policies, with no master filter.
  void Report() override {
    if (kind_.policies) {
      const PolizasCriteria c = policyCriteria();
      const std::string f = polizasFilter(c);
      if (chosen(c.orden, "Vencimiento"))
        ReportePolizasVencimiento(f);
      else if (chosen(c.orden, "Unidad"))
        ReportePolizasUnidades(f);
      else if (chosen(c.orden, "Aseguradora"))
        ReportePolizasAseguradora(f);
      return;
    }
    const PagosCriteria c = paymentCriteria();
    const bool seguros = &kind_ == &kSeguros;
    const std::string f = seguros ? pagoSegurosFilter(c) : pagoImpuestosFilter(c);
    if (chosen(c.orden, "Fecha"))
      (seguros ? reportePagosSegurosFecha : reportePagosImpuestosFecha)(f);
    else if (chosen(c.orden, "Unidad"))
      (seguros ? reportePagosSegurosUnidad : reportePagosImpuestosUnidad)(f);
  }

  // Here the kind alone picks the export; the order becomes the sort field inside it.
  void Export() override {
    if (kind_.policies)
      exportPolicies();
    else if (&kind_ == &kSeguros)
      exportInsurancePayments();
    else
      exportTaxPayments();
  }

 private:
  // Takes a copy of the choices, so the filter and the order of one action come from the same
  // state of the window.
  PagosCriteria paymentCriteria() const {
    PagosCriteria c;
    c.fechas = {LOC.FECHAS.get(), LOC.FECHAINICIAL, LOC.FECHAFINAL, LOC.FECHAESPECIFICA};
    c.unidades = units();
    c.orden = LOC.ORDEN.get();
    return c;
  }
  PolizasCriteria policyCriteria() const {
    PolizasCriteria c;
    // Reads the policy window's own list text, but the same three date fields that paymentCriteria
    // uses.
    c.vencimientos = {LOC.VENCIMIENTOS.get(), LOC.FECHAINICIAL, LOC.FECHAFINAL,
                      LOC.FECHAESPECIFICA};
    c.unidades = units();
    c.aseguradoras = {LOC.ASEGURADORAS.get(), LOC.CIAINICIAL.get(), LOC.CIAFINAL.get(),
                      LOC.CIAESPECIFICA.get()};
    c.orden = LOC.ORDEN.get();
    return c;
  }
  CodeChoice units() const {
    return {LOC.UNIDADES.get(), LOC.UNIDADINICIAL.get(), LOC.UNIDADFINAL.get(),
            LOC.UNIDADESPECIFICA.get()};
  }

  // Writes one row per payment, with the vehicle's description found through the join on
  // PSE.UNIDAD. The columns and the cells are matched by position, so the five of each must stay
  // in the same order.
  void exportInsurancePayments() {
    using XW = shell::XlsWriter;
    using SC = shell::SheetCell;
    const PagosCriteria c = paymentCriteria();
    shell::SheetLayout layout;
    layout.fileName = "pagoSeguros.xls";
    layout.title = "Pago de seguros";
    layout.columns = {{"Fecha", XW::AlignRight, XW::AlignRight},
                      {"Unidad", XW::AlignLeft, XW::AlignLeft},
                      {"Póliza", XW::AlignLeft, XW::AlignLeft},
                      {"Tipo", XW::AlignLeft, XW::AlignLeft},
                      {"Importe", XW::AlignRight, XW::AlignRight}};
    // The order of the calls matters: the first sets columns 1 to 5 to 15, then the second widens
    // column 2, the vehicle description, to 50.
    layout.widths = [](XW& x) {
      x.SetColumnWidth(1, 5, 15);
      x.SetColumnWidth(2, 2, 50);
    };
    // The chosen order is translated into a field to sort by: "Unidad" becomes pse:unidad, the
    // code, although the sheet shows the description.
    shell::ExportView(
        {cl::access(dict::pagoSeguros),
         {{&cl::access(dict::unidades), &UNI.KeyCodigo, &PSE.UNIDAD}},
         nullptr,
         shell::orderField(c.orden, {{"Unidad", "pse:unidad"}, {"Fecha", "pse:fecha"}}),
         pagoSegurosFilter(c)},
        layout, [](std::vector<SC>& cells) {
          const rt::Decimal& amount = PSE.IMPORTE;
          cells = {SC::ofDate(PSE.FECHA), SC::ofText(UNI.DESCRIPCION.get()),
                   SC::ofText(PSE.POLIZA.get()), SC::ofText(PSE.TIPO.get()),
                   SC::ofNumber(amount.toDouble())};
        });
  }

  // Same scheme as the insurance payments with four columns, as there is no policy number. A
  // column added to the layout needs its cell at the same position in the row function.
  void exportTaxPayments() {
    using XW = shell::XlsWriter;
    using SC = shell::SheetCell;
    const PagosCriteria c = paymentCriteria();
    shell::SheetLayout layout;
    layout.fileName = "pagoImpuestos.xls";
    layout.title = "Pago de impuestos";
    layout.columns = {{"Fecha", XW::AlignRight, XW::AlignRight},
                      {"Unidad", XW::AlignLeft, XW::AlignLeft},
                      {"Tipo", XW::AlignLeft, XW::AlignLeft},
                      {"Importe", XW::AlignRight, XW::AlignRight}};
    // Widens columns 2 and 3, the vehicle description and the type; the date and the amount are
    // given no width.
    layout.widths = [](XW& x) { x.SetColumnWidth(2, 3, 50); };
    shell::ExportView(
        {cl::access(dict::pagoImpuestos),
         {{&cl::access(dict::unidades), &UNI.KeyCodigo, &PIM.UNIDAD}},
         nullptr,
         shell::orderField(c.orden, {{"Unidad", "pim:unidad"}, {"Fecha", "pim:fecha"}}),
         pagoImpuestosFilter(c)},
        layout, [](std::vector<SC>& cells) {
          const rt::Decimal& amount = PIM.IMPORTE;
          cells = {SC::ofDate(PIM.FECHA), SC::ofText(UNI.DESCRIPCION.get()),
                   SC::ofText(PIM.TIPO.get()), SC::ofNumber(amount.toDouble())};
        });
  }

  // Joins two tables to each policy: unidades for the vehicle's description and companias for the
  // insurer's name, found by POL.ASEGURADORA. Seven columns and seven cells are matched by
  // position.
  void exportPolicies() {
    using XW = shell::XlsWriter;
    using SC = shell::SheetCell;
    const PolizasCriteria c = policyCriteria();
    shell::SheetLayout layout;
    layout.fileName = "polizas.xls";
    layout.title = "Pólizas";
    // Set for this sheet alone; the two payment sheets keep the layout's default.
    layout.headerRow = 4;
    layout.columns = {
        {"Unidad", XW::AlignLeft, XW::AlignLeft},   {"Aseguradora", XW::AlignLeft, XW::AlignLeft},
        {"Número", XW::AlignLeft, XW::AlignLeft},   {"Inicia", XW::AlignRight, XW::AlignRight},
        {"Vence", XW::AlignRight, XW::AlignRight},  {"Pago", XW::AlignLeft, XW::AlignLeft},
        {"Importe", XW::AlignRight, XW::AlignRight}};
    layout.widths = [](XW& x) { x.SetColumnWidth(1, 11, 25); };
    shell::ExportView({cl::access(dict::polizas),
                       {{&cl::access(dict::unidades), &UNI.KeyCodigo, &POL.UNIDAD},
                        {&cl::access(dict::companias), &COM.KeyCodigo, &POL.ASEGURADORA}},
                       nullptr,
                       shell::orderField(c.orden, {{"Vencimiento", "POL:Vence"},
                                                   {"Unidad", "POL:Unidad"},
                                                   {"Aseguradora", "POL:Aseguradora"}}),
                       polizasFilter(c)},
                      layout, [](std::vector<SC>& cells) {
                        const rt::Decimal& amount = POL.IMPORTE;
                        cells = {SC::ofText(UNI.DESCRIPCION.get()),
                                 SC::ofText(COM.NOMBRE.get()),
                                 SC::ofText(POL.NUMERO.get()),
                                 SC::ofDate(POL.INICIA),
                                 SC::ofDate(POL.VENCE),
                                 SC::ofText(POL.FORMAPAGO.get()),
                                 SC::ofNumber(amount.toDouble())};
                      });
  }

  // Must stay a reference: the comparisons with &kSeguros depend on the address of the constant
  // itself.
  const Kind& kind_;
};

// Runs the window until it is closed and hands its result on in cl::ResponseCode. The kind must be
// one of the constants above, since Filtro keeps a reference to it.
void run(const Kind& kind) {
  Filtro w(kind);
  cl::ResponseCode = w.Run();
}

}  // namespace

void filtroPagoSeguros() { run(kSeguros); }
void filtroPagoImpuestos() { run(kImpuestos); }
void filtroPolizas() { run(kPolizas); }

}  // namespace insurance
