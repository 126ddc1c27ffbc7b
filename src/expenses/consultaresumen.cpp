/*
 * Lists the gralgastos rows with a total worked out per row and a sum per column, and prints the
 * same rows as a landscape report. Both sides take their amount columns from sums() and add them
 * up through rowTotal(), so screen and paper share headings and order. In the query, Rows writes
 * the total into a LOC record as a row is queued, and the column sums go to other fields of that
 * record, which the entries under the list display. The report instead hands a function to its
 * total controls, which runs while a band prints. Both read the dictionary's shared record
 * buffers, so a total belongs to whichever row is loaded at that moment.
 */
#include "expenses/consultaresumen.h"

#include "classlib/locator.h"
#include "classlib/procframe.h"
#include "classlib/registry.h"
#include "classlib/scrollstep.h"
#include "classlib/sortheader.h"
#include "dictionary/purchasing.h"
#include "dictionary/vehicles.h"
#include "shell/groupedreport.h"
#include "shell/listwindow.h"

namespace expenses {

namespace {

using dict::GRA;
using dict::UNI;

// TOTAL is the total of the row in hand, ZTOTAL the sum of those totals, and the other nine fields
// hold the column sums. The names matter at run time: they form the control names in
// declaration(), and the find descriptor refers to loc:total.
struct LocRecord : rt::Record {
  LocRecord() : rt::Record("LOC") {}
  rt::DecimalField TOTAL{this, "TOTAL", 15, 2};
  rt::DecimalField TREP{this, "TREP", 15, 2};
  rt::DecimalField TCAR{this, "TCAR", 15, 2};
  rt::DecimalField TACE{this, "TACE", 15, 2};
  rt::DecimalField TMON{this, "TMON", 15, 2};
  rt::DecimalField TINF{this, "TINF", 15, 2};
  rt::DecimalField TSIN{this, "TSIN", 15, 2};
  rt::DecimalField TIMP{this, "TIMP", 15, 2};
  rt::DecimalField TSEG{this, "TSEG", 15, 2};
  rt::DecimalField TDIV{this, "TDIV", 15, 2};
  rt::DecimalField ZTOTAL{this, "ZTOTAL", 15, 2};
};

// The nine sums of a summary row, in the table's order, with their
// headings.
struct Sum {
  rt::DecimalField* field;
  const char* heading;
  int width;
};
// Built on the first call and kept for the rest of the run. The entries point at the live GRA
// fields and hold no amounts, so reading through them gives the values of the current row. Adding,
// removing or moving an entry also means changing the target list in Query::Init.
const std::vector<Sum>& sums() {
  static const std::vector<Sum> s = {
      {&GRA.REPARACIONES, "Reparaciones", 55}, {&GRA.COMBUSTIBLES, "Combustibles", 55},
      {&GRA.ACEITES, "Aceites", 55},           {&GRA.MONTAJES, "Montajes", 56},
      {&GRA.INFRACCIONES, "Infracciones", 55}, {&GRA.SINIESTROS, "Siniestros", 55},
      {&GRA.IMPUESTOS, "Impuestos", 55},       {&GRA.SEGUROS, "Seguros", 55},
      {&GRA.DIVERSOS, "Diversos", 55}};
  return s;
}

// The row's total, exact to the cent.
rt::Decimal rowTotal() {
  // Adds in decimal, so cents don't drift as they would in binary floating point: 100.10 and 20.05
  // with seven zero areas give exactly 120.15.
  rt::Decimal t;
  for (const Sum& s : sums()) t = t + s.field->get();
  return t;
}

// --- The query -----------------------------------------------------------------------

struct Locals {
  LocRecord LOC;
};

// The entries are bound to the fields of the LOC passed in, so that record must outlive the window
// made from this declaration.
rt::WindowDecl declaration(LocRecord& LOC) {
  rt::WindowDecl d;
  d.procedure = "consultaGeneralGastos";
  d.caption = "Resumen de gastos";
  d.dialog = false;
  d.layout.listOnTabs = "?Browse:1";
  d.layout.sheet = "?CurrentTab";
  std::vector<rt::ControlDecl>& c = d.controls;
  c.push_back(rt::list("?Browse:1").immediate().withTip("Resumen de gastos"));
  c.push_back(rt::staticText("?String1", "Control - F: Buscar"));
  c.push_back(rt::sheet("?CurrentTab"));
  c.push_back(rt::tab("?Tab:1", "Por unidad").in("?CurrentTab"));
  c.push_back(rt::prompt("?Sumas", "Sumas:"));
  const std::pair<rt::DecimalField*, const char*> totals[] = {
      {&LOC.TREP, "Total gastos por reparaciones"},
      {&LOC.TCAR, "Total gastos de combustibles"},
      {&LOC.TACE, "Total gastos en aceites y otros líquidos"},
      {&LOC.TMON, "Total gastos por montaje y desmontaje de llantas"},
      {&LOC.TINF, "Total gastos por infracciones"},
      {&LOC.TSIN, "Total gastos por siniestros"},
      {&LOC.TIMP, "Total pago de impuestos"},
      {&LOC.TSEG, "Total pago de pólizas de seguro"},
      {&LOC.TDIV, "Total gastos diversos"},
      {&LOC.ZTOTAL, "Total general"}};
  // The control name comes from the field's own name: TREP gives "?LOC:TREP". The entries are
  // read-only because the browse fills them.
  for (const auto& [field, tip] : totals)
    c.push_back(rt::entry("?LOC:" + field->name(), "", "@n-17.2", *field)
                    .beside()
                    .readOnly()
                    .skip()
                    .withTip(tip));
  c.push_back(rt::button("?Close", "Cerrar").withTip("Cierra la ventana"));
  return d;
}

// Each row shows the sum of its nine areas.
class Rows : public shell::ListBrowse {
 public:
  Rows(cl::FileManager& primary, LocRecord& loc) : ListBrowse(primary), LOC(loc) {}
  bool RowsComputed() const override { return true; }
  void SetQueueRecord() override {
    // The total must be set before the base call; otherwise the row would be queued with the total
    // of the row handled before it.
    LOC.TOTAL = rowTotal();
    ListBrowse::SetQueueRecord();
  }

 private:
  LocRecord& LOC;
};

// Locals is the first base on purpose. Bases are built in the order they are listed, so LOC
// already exists when declaration(LOC) binds controls to it and when rows_ takes its reference. As
// an ordinary member it would be built after the window base, too late for both.
class Query : private Locals, public cl::ProcedureWindow {
 public:
  Query()
      : ProcedureWindow("consultaGeneralGastos", declaration(LOC)),
        rows_(cl::access(dict::gralgastos), LOC) {}

  int Init() override {
    // A level other than benign from the base stops the setup here and is passed on unchanged,
    // before a table is opened. A table that fails to open below ends it with LevelFatal.
    int rc = ProcedureWindow::Init();
    if (rc != cl::LevelBenign) return rc;
    enterAsTab = false;
    const int close = control("?Close");
    AddResponseButton(close, cl::RequestCancelled);
    if (OpenTable(cl::relate(dict::gralgastos), false) != cl::LevelBenign) return cl::LevelFatal;
    if (UseTable(cl::access(dict::unidades)) != cl::LevelBenign) return cl::LevelFatal;
    AddItem(header_);
    rows_.Init(*this, control("?Browse:1"), &cl::relate(dict::gralgastos));
    rows_.closeButton = close;
    rows_.sheetControl = control("?CurrentTab");
    // The text runs in groups of three: heading, picture and field. "Total|@n-17.2|loc:total"
    // names a field outside the tables, which is why LOC is bound to the view further down.
    rows_.findDescriptor =
        "Código|@s10|gra:Unidad|Descripción|@s30|UNI:Descripcion|Reparaciones|@n-14.2|"
        "gra:Reparaciones|Combustibles|@n-14.2|gra:Combustibles|Aceites|@n-14.2|gra:Aceites|"
        "Montajes|@n-14.2|gra:Montajes|Infracciones|@n-14.2|gra:Infracciones|Siniestros|@n-14.2|"
        "gra:Siniestros|Impuestos|@n-14.2|gra:Impuestos|Seguros|@n-14.2|gra:Seguros|Diversos|"
        "@n-14.2|gra:Diversos|Total|@n-17.2|loc:total|";
    // Paired with sums() by position: entry 0 sends REPARACIONES to TREP and entry 8 sends
    // DIVERSOS to TDIV. The loop runs to the size of sums(), so this array needs at least as many
    // entries, in the same order.
    rt::DecimalField* totals[] = {&LOC.TREP, &LOC.TCAR, &LOC.TACE, &LOC.TMON, &LOC.TINF,
                                  &LOC.TSIN, &LOC.TIMP, &LOC.TSEG, &LOC.TDIV};
    for (std::size_t i = 0; i < sums().size(); ++i) rows_.AddSum({sums()[i].field, totals[i]});
    // The general total is the sum of the row totals. It therefore depends on Rows::SetQueueRecord
    // having filled LOC.TOTAL for the row being added.
    rows_.AddSum({&LOC.TOTAL, &LOC.ZTOTAL, true});
    firstField = rows_.listControl();
    OpenWindow();
    ApplyColours();
    rt::Window& w = window();
    w.setProp(rows_.listControl(), rt::Prop::Color, rt::Value(static_cast<long long>(cl::kWhite)));
    w.setProp(rows_.listControl(), "VCR", rt::Value(1));
    AlertEnter();
    // Looks up the vehicle by the row's code, which supplies the description shown in the second
    // column.
    rows_.AddJoin(cl::access(dict::unidades), UNI.KeyCodigo, GRA.UNIDAD);
    step_.Init();
    rows_.AddSortOrder(&step_, &GRA.KeyUnidad);
    locator_.Init(0, GRA.UNIDAD);
    rows_.AddLocator(&locator_);
    rows_.AddField(GRA.UNIDAD, {"Código", 44, "@s10", 'L', 2, true, "Unidad"});
    rows_.AddField(UNI.DESCRIPCION, {"Descripción", 125, "@s30", 'L', 2, true, "Unidad"});
    for (const Sum& s : sums()) rows_.AddField(*s.field, {s.heading, s.width, "@n-14.2", 'R', 2});
    rows_.AddField(LOC.TOTAL, {"Total", 55, "@n-17.2", 'R', 2});
    // Given without heading, width or picture, unlike the displayed columns above.
    rows_.AddField(UNI.CODIGO);
    // The row total sorts by the sum of the row's areas.
    std::vector<const rt::Field*> areas;
    for (const Sum& s : sums()) areas.push_back(s.field);
    // The total is not stored in gralgastos, so its order is described by the nine stored fields
    // that make it up.
    rows_.AddSumOrder(LOC.TOTAL, std::move(areas));
    // The find also searches the row total.
    rows_.view().bindings().bindRecord(LOC);
    InitResizer();
    SetAlerts();
    // The header is attached last, once the columns and the sort orders it works on are in place.
    header_.Init(rows_);
    return cl::LevelBenign;
  }

 private:
  Rows rows_;
  cl::SortHeader header_;
  cl::StringScrollStep step_;
  cl::StepLocator locator_;
};

// --- The report ----------------------------------------------------------------------

cl::ValueFn totalOfRow() {
  // Captures nothing and adds the areas when it is called, so one function serves whichever row is
  // loaded at that time.
  return [] { return rt::Value(rowTotal()); };
}

// The columns keep pointers to their fields, so the placeholder record for the total is static:
// the structure is used after this function has returned. Its TOTAL is never filled; it gives the
// column a field to stand on.
cl::ReportStructure reportStructure() {
  using namespace shell::report;
  constexpr int kWidth = 10440;
  constexpr const char* kPicture = "@n-14.2";
  cl::ReportStructure s;
  s.jobName = "gralgastos Report";
  s.title = "Resumen de gastos";
  s.landscape = true;
  s.area = {250, 1050, kWidth, 7200};
  // The total's column stands on the row-total variable; its value is the
  // row's sum, worked out when the band prints.
  static LocRecord heading;
  std::vector<Column> cols = {{"Unidad", &UNI.DESCRIPCION, "@s30", 50, 2100}};
  // The nine amount columns start 800 apart: the first at 2120, the last at 2120 + 8 * 800 = 8520.
  int x = 2120;
  for (const Sum& sum : sums()) {
    cols.push_back({sum.heading, sum.field, kPicture, x, 0});
    x += 800;
  }
  // A row's total adds nine amounts: its column shows what they can reach,
  // at the right edge.
  cols.push_back({"Total", &heading.TOTAL, "@n-17.2", kWidth - numberWidth("@n-17.2"), 0});
  const HeaderAt at{0, kWidth, 8700, 9150, 8700, 9300, 520, 740, 0, false};
  s.pageHeader = pageHeader({250, 250, kWidth, 800}, at, s.title.c_str(), cols);
  std::vector<Span> spans;
  std::vector<cl::ReportControl> texts = {labelAt(1400, 0, "Total:")};
  // Starts at 1 because column 0 is the vehicle's description, which has nothing to add. The ten
  // columns left get a rule and a sum each.
  for (std::size_t i = 1; i < cols.size(); ++i) {
    const int left = cols[i].x;
    const int width = numberWidth(cols[i].picture);
    spans.push_back({left, width});
    cl::ReportControl t = sumAt(left, cols[i].picture, *cols[i].field, "?Total");
    // The last column would otherwise sum the unfilled placeholder field, so its value is replaced
    // by the computed row total.
    if (i + 1 == cols.size()) t.value = totalOfRow();
    texts.push_back(t);
  }
  s.groups.push_back(closingGroup(totalsBand("?TotalFooter", kWidth, 438, 2, spans, texts)));
  cl::ReportBand detail = detailBand(cols, kWidth, 208);
  // Relies on detailBand placing the controls in the order of cols, with the total's control at
  // the end.
  detail.controls.back().value = totalOfRow();
  s.details = {detail};
  return s;
}

}  // namespace

// The outcome of the window is left in the global ResponseCode, not returned.
void consultaGeneralGastos() {
  Query w;
  cl::ResponseCode = w.Run();
}

// Reads the rows by KeyUnidad and joins the vehicle to each, since the first column prints
// UNI.DESCRIPCION, which is not a field of gralgastos.
void reporteGeneralGastos() {
  shell::report::Run({"reporteGeneralGastos",
                      &dict::gralgastos,
                      &GRA.KeyUnidad,
                      {},
                      &GRA.UNIDAD,
                      {{&dict::unidades, &UNI.KeyCodigo, &GRA.UNIDAD}},
                      "MarvestaQuendralix",
                      {}},
                     reportStructure(), {});
}

}  // namespace expenses
