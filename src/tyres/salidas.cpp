/*
 * Lists the tyre exits in salLantas by date on screen, on paper or in a spreadsheet. The filter
 * window keeps the chosen dates in a record of its own, and its output methods turn them into one
 * condition through exitFilter. The query and the report take that text as a parameter, while the
 * spreadsheet is written from inside the window. The three outputs join personas through
 * SLA.AUTORIZA, so that a person's name stands beside the exit, and read their rows through the
 * shared SLA and PERS buffers.
 */
#include "tyres/salidas.h"

#include <vector>

#include "classlib/locator.h"
#include "classlib/procframe.h"
#include "classlib/registry.h"
#include "classlib/scrollstep.h"
#include "classlib/viewmanager.h"
#include "dictionary/operations.h"
#include "dictionary/people.h"
#include "dictionary/shelltables.h"
#include "shell/filterwindow.h"
#include "shell/flatquery.h"
#include "shell/groupedreport.h"

namespace tyres {

namespace {

using dict::PERS;
using dict::SLA;

constexpr int kOption = 32;

}  // namespace

// Fixes the field to sla:Fecha and leaves the choice to shell::dateCondition. A caller can pass
// its three dates at any time, because the text in fechas decides which of them count: for a range
// one plays no part, for a single date first and last play none.
std::string exitFilter(const std::string& fechas, rt::DayNumber first, rt::DayNumber last,
                       rt::DayNumber one) {
  return shell::dateCondition("sla:Fecha", fechas, first, last, one);
}

namespace {

// --- The query ------------------------------------------------------------------

rt::WindowDecl queryDeclaration() {
  rt::WindowDecl d;
  d.procedure = "consultaSalLlantas";
  d.id = "P97$QUICKWINDOW";
  d.caption = "Salidas de llantas del invntario";
  d.dialog = false;
  d.controls = {
      rt::list("?BROWSE:1").immediate().withTip("Salida de llantas"),
      rt::staticText("?STRING1", "Control - F: Buscar"),
      rt::sheet("?CURRENTTAB"),
      rt::tab("?TAB:2", "Por fecha").in("?CURRENTTAB"),
      rt::button("?CLOSE", "Cerrar").withTip("Cierra la ventana"),
  };
  return d;
}

// The control names here must be the ids declared in queryDeclaration, since the query finds its
// list, sheet and close button by these texts.
shell::FlatQuerySettings querySettings() {
  shell::FlatQuerySettings s;
  s.list = "?BROWSE:1";
  s.sheet = "?CURRENTTAB";
  s.closeButton = "?CLOSE";
  // Groups of three, title, picture and field, in the order of the columns added in SetupBrowse.
  // The last group names pers:Nombre, a field of the joined table, so it depends on the join made
  // there.
  s.findDescriptor =
      "Fecha|@d6|sla:Fecha|Serie|@n_10|sla:Serie|Marca|@s40|sla:Marca|Medida|@s40|sla:Medida|Tipo|"
      "@s40|sla:Tipo|Motivo|@s40|sla:Motivo|Autoriza|@s40|pers:Nombre|";
  s.forceOpen = false;
  return s;
}

class Consulta : public shell::FlatQuery {
 public:
  explicit Consulta(std::string filter)
      : FlatQuery("consultaSalLlantas", queryDeclaration(), cl::relate(dict::salLantas),
                  querySettings(), std::move(filter)) {}

 protected:
  // personas is opened besides the query's own table because the join in SetupBrowse reads it.
  int OpenTables() override { return UseTable(cl::access(dict::personas)); }

  void SetupBrowse() override {
    shell::ListBrowse& b = browse();
    // Finds the person whose ID equals SLA.AUTORIZA; without this join the Autoriza column would
    // have no row to take its name from.
    b.AddJoin(cl::access(dict::personas), PERS.KeyId, SLA.AUTORIZA);
    // The step and the locator are handed over by address, so they are members that live as long
    // as the window, and both are initialised before the browse receives them. Sort order and
    // locator work on the date alike.
    step_.Init();
    b.AddSortOrder(&step_, &SLA.KeyFecha);
    locator_.Init(0, SLA.FECHA);
    b.AddLocator(&locator_);
    b.AddField(SLA.FECHA, {"Fecha", 47, "@d6", 'R', 2});
    b.AddField(SLA.SERIE, {"Serie", 47, "@n_10", 'R', 2});
    b.AddField(SLA.MARCA, {"Marca", 80, "@s40", 'L', 2});
    b.AddField(SLA.MEDIDA, {"Medida", 80, "@s40", 'R', 2, true, {}, 'L'});
    b.AddField(SLA.TIPO, {"Tipo", 80, "@s40", 'L', 2});
    b.AddField(SLA.MOTIVO, {"Motivo", 165, "@s40", 'L', 2});
    b.AddField(PERS.NOMBRE, {"Autoriza", 160, "@s40", 'L', 2});
    // Read along with the row but given no column, so the list does not show it.
    b.AddField(PERS.ID);
  }

 private:
  cl::LongScrollStep step_;
  cl::StepLocator locator_;
};

// --- The report -----------------------------------------------------------------

cl::ReportStructure reportStructure() {
  using namespace shell::report;
  // One table of columns feeds both the page header and the detail band, so a heading cannot drift
  // away from its values. A column that is moved or widened must still fit the band: the last one
  // starts at 7885 and is 2550 wide, which ends at 10435, inside the band's 10458.
  const std::vector<Column> columns = {
      {"Fecha", &SLA.FECHA, "@d6", 10, 0},           {"Serie", &SLA.SERIE, "@n_10", 677, 0},
      {"Marca", &SLA.MARCA, "@s40", 1406, 1250},     {"Medida", &SLA.MEDIDA, "@s40", 2708, 1250},
      {"Tipo", &SLA.TIPO, "@s40", 4010, 1250},       {"Motivo", &SLA.MOTIVO, "@s40", 5313, 2500},
      {"Autoriza", &PERS.NOMBRE, "@s40", 7885, 2550}};
  cl::ReportStructure s;
  s.jobName = "salLantas Report";
  s.title = "Salidas de llantas del inventario";
  s.landscape = true;
  s.area = {250, 990, 10479, 7260};
  s.pageHeader =
      pageHeader({250, 250, 10479, 760}, {0, 10479, 9438, 9875, 9438, 10063, 542, 729, 0, false},
                 s.title.c_str(), columns);
  s.details = {detailBand(columns, 10458, 177)};
  return s;
}

// --- The filter window --------------------------------------------------------------

struct LocRecord : rt::Record {
  LocRecord() : rt::Record("LOC") {}
  rt::StringField FECHAS{this, "FECHAS", 20};
  rt::DateField FECHAINICIAL{this, "FECHAINICIAL"};
  rt::DateField FECHAFINAL{this, "FECHAFINAL"};
  rt::DateField FECHAESPECIFICA{this, "FECHAESPECIFICA"};
};

// The controls are bound to the fields of the LOC passed in, so that record has to outlive the
// window built from this declaration.
rt::WindowDecl filterDeclaration(LocRecord& LOC) {
  rt::WindowDecl d;
  d.procedure = "filtroSalLlantas";
  d.id = "P82$QUICKWINDOW";
  d.caption = "Consulta de salidas de llantas";
  d.controls = {
      rt::sheet("?SHEET1"),
      rt::tab("?TAB1", "Filtro").in("?SHEET1"),
      rt::combo("?LOC:FECHAS", "&Fechas:", "@s10", LOC.FECHAS)
          .in("?TAB1")
          .withFrom(shell::kCriterionValues)
          .withTip("Fechas a consultar"),
  };
  shell::add(d.controls, shell::criterionGroups(shell::dateGroups("?TAB1"), LOC.FECHAINICIAL,
                                                LOC.FECHAFINAL, LOC.FECHAESPECIFICA));
  shell::add(d.controls,
             {
                 rt::button("?VER", "Consulta").withTip("Generar la consulta"),
                 rt::button("?REPORTE", "Reporte").beside().withTip("Impresión de reportes"),
                 rt::button("?EXCEL", "Excel").beside().withTip("Convertir datos a Excel"),
                 rt::button("?CANCEL", "&Volver").beside().withTip("Cancela la operación"),
             });
  return d;
}

// Held in a base class rather than as a member of Filtro, because bases are constructed before
// members and in the order they are listed. LOC therefore exists, with its first choice set, when
// filterDeclaration(LOC) runs for the FilterWindow base. Listing FilterWindow first, or making LOC
// a member, would bind the controls to a record not yet constructed.
struct Locals {
  Locals() { LOC.FECHAS = shell::kTodas; }
  LocRecord LOC;
};

class Filtro : private Locals, public shell::FilterWindow {
 public:
  Filtro() : FilterWindow("filtroSalLlantas", filterDeclaration(LOC), kOption) {}

 protected:
  void Setup() override {
    OpenTable(cl::relate(dict::default_), false);
    OpenTable(cl::relate(dict::personas), false);
    OpenTable(cl::relate(dict::salLantas), false);
    AddDateCriterion("?LOC:FECHAS", LOC.FECHAS, shell::dateGroups("?TAB1"), LOC.FECHAINICIAL,
                     LOC.FECHAFINAL, LOC.FECHAESPECIFICA);
    for (const char* id :
         {"?LOC:FECHAS", "?LOC:FECHAINICIAL", "?LOC:FECHAFINAL", "?LOC:FECHAESPECIFICA"})
      window().setProp(control(id), rt::Prop::Color, rt::Value(static_cast<long long>(cl::kWhite)));
    firstField = control("?LOC:FECHAS");
    window().display();
  }

  void Review() override { consultaSalLlantas(filter()); }
  void Report() override { reporteSalLlantas(filter()); }

  // The exits by date, one row each from row 5 under the headings of row 4.
  void Export() override {
    shell::SheetView source{cl::access(dict::salLantas),
                            {{&cl::access(dict::personas), &PERS.KeyId, &SLA.AUTORIZA}}};
    // The order is given as text here, whereas the query and the report name SLA.KeyFecha; the
    // three have to agree for the exits to come out by date everywhere.
    source.order = "sla:fecha";
    source.filter = filter();
    using XW = shell::XlsWriter;
    shell::SheetLayout layout;
    layout.fileName = "salidasllantas.xls";
    layout.title = "Salidas de llantas";
    layout.headerRow = 4;
    layout.columns = {
        {"Fecha", XW::AlignRight, XW::AlignRight}, {"Serie", XW::AlignLeft, XW::AlignLeft},
        {"Marca", XW::AlignLeft, XW::AlignLeft},   {"Medida", XW::AlignLeft, XW::AlignLeft},
        {"Tipo", XW::AlignLeft, XW::AlignLeft},    {"Motivo", XW::AlignLeft, XW::AlignLeft},
        {"Autoriza", XW::AlignLeft, XW::AlignLeft}};
    layout.widths = [](XW& x) { x.SetColumnWidth(1, 10, 25); };
    // Fills one sheet row from the SLA and PERS buffers. The cells must keep the number and order
    // of layout.columns, seven in both, or values land under the wrong heading. The serial goes
    // out as text, so 12345 is passed as the digits "12345" and not as a number.
    shell::ExportView(source, layout, [](std::vector<shell::SheetCell>& cells) {
      using SC = shell::SheetCell;
      cells = {SC::ofDate(SLA.FECHA),        SC::ofText(std::to_string(SLA.SERIE.get())),
               SC::ofText(SLA.MARCA.get()),  SC::ofText(SLA.MEDIDA.get()),
               SC::ofText(SLA.TIPO.get()),   SC::ofText(SLA.MOTIVO.get()),
               SC::ofText(PERS.NOMBRE.get())};
    });
  }

 private:
  // Built from LOC at the moment of the call, so the query, the report and the sheet follow the
  // dates as they stand then.
  std::string filter() const {
    return exitFilter(LOC.FECHAS.get(), LOC.FECHAINICIAL, LOC.FECHAFINAL, LOC.FECHAESPECIFICA);
  }
};

}  // namespace

void filtroSalLlantas() {
  Filtro w;
  cl::ResponseCode = w.Run();
}

void consultaSalLlantas(std::string filter) {
  // Traced before the next line moves the filter away; afterwards the string can no longer be
  // relied on. The report below keeps the same order.
  cl::TraceCall("consultaSalLlantas", filter);
  Consulta w(std::move(filter));
  cl::ResponseCode = w.Run();
}

void reporteSalLlantas(std::string filter) {
  cl::TraceCall("reporteSalLlantas", filter);
  // The report walks salLantas by its date key and joins personas by the same pair of fields as
  // the query, which lets reportStructure print PERS.NOMBRE.
  shell::report::Run({"reporteSalLlantas",
                      &dict::salLantas,
                      &SLA.KeyFecha,
                      {},
                      &SLA.FECHA,
                      {{&dict::personas, &PERS.KeyId, &SLA.AUTORIZA}},
                      "Quendralix",
                      {}},
                     reportStructure(), std::move(filter));
}

}  // namespace tyres
