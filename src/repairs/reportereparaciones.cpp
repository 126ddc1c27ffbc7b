/*
 * Builds and runs five reports over the repairs table from one list of their differences. A report
 * function passes its place in members() to run(), which picks that entry, turns it into a layout
 * with structure() and starts the report with the caller's filter. columns(), detail() and sums()
 * produce what the five share: the headings, the two printed lines of a repair and the totals. The
 * entries of members() and the numbers in the functions at the end must keep the same order.
 */
#include "repairs/reportereparaciones.h"

#include <vector>

#include "classlib/procframe.h"
#include "dictionary/people.h"
#include "dictionary/vehicles.h"
#include "dictionary/workorders.h"
#include "shell/groupedreport.h"

namespace repairs {

namespace {

using cl::ReportControl;
using dict::COM;
using dict::REP;
using dict::UNI;
using namespace shell::report;

// Where the columns stand, in thousandths of an inch across the 8000 of the
// page, and the second line of a repair's two.
constexpr int kFourthX = 2150;
// The widest texts of the fourth column end at 2150 + 3150 = 5300, 50 before this one starts. The
// texts here are 1650 wide and end at 7000.
constexpr int kFifthX = 5350;
constexpr int kSecondLine = 167;
constexpr int kDetailHeight = 354;

// One printed text of a column: a field in its picture, at x, this wide
// (0: its natural width).
struct Text {
  rt::Field* field;
  const char* picture;
  int x;
  int width;
};

// What each report sets.
struct Member {
  const char* procedure;
  const char* title;
  // Key and group belong together: the rows have to come in the order of the group field, or one
  // group would print in several pieces.
  rt::Key* key;
  rt::Field* group;  // nullptr: no groups
  const char* fourth;
  const char* fifth;
  std::vector<Text> firstLine;   // the fourth and fifth columns' first line
  std::vector<Text> secondLine;  // and their second
  std::vector<ReportControl> groupHeader;
  const char* groupLabel;
};

const Text kUnidad{&REP.UNIDAD, "@s10", kFourthX, 700};
const Text kUnidadDescripcion{&UNI.DESCRIPCION, "@s30", kFourthX + 750, 2400};
const Text kTipo{&REP.TIPO, "@s40", kFifthX, 1650};
const Text kEstatus{&REP.ESTATUS, "@s40", kFifthX, 1650};
const Text kDescripcion{&REP.DESCRIPCION, "@s60", kFourthX, 3150};
const Text kTaller{&COM.NOMBRE, "@s60", kFourthX, 3150};

std::vector<Member> members() {
  return {
      {"ReporteReparacionesFecha",
       "Reporte de reparaciones por fecha",
       &REP.KeyFecha,
       nullptr,
       "Unidad / Taller",
       "Tipo / Estatus",
       {kUnidad, kUnidadDescripcion, kTipo},
       {kTaller, kEstatus},
       {},
       nullptr},
      {"ReporteReparacionesUnidad",
       "Reporte de reparaciones por unidad",
       &REP.KeyUnidad,
       &REP.UNIDAD,
       "Descripción / Taller",
       "Tipo / Estatus",
       {kDescripcion, kTipo},
       {kTaller, kEstatus},
       {labelAt(104, 73, "Unidad:"), valueAt(700, 73, "@s10", REP.UNIDAD),
        valueAt(1450, 73, "@s30", UNI.DESCRIPCION).width(2400)},
       "Suma por unidad:"},
      {"ReporteReparacionesTaller",
       "Reporte de reparaciones por taller",
       &REP.KeyEmpresa,
       &REP.EMPRESA,
       "Unidad / Descripción",
       "Tipo / Estatus",
       {kUnidad, kUnidadDescripcion, kTipo},
       {kDescripcion, kEstatus},
       {labelAt(104, 73, "Taller:"), valueAt(700, 73, "@s10", REP.EMPRESA),
        valueAt(1450, 73, "@s60", COM.NOMBRE).width(4000)},
       "Suma por taller:"},
      {"ReporteReparacionesTipo",
       "Reporte de reparaciones por tipo",
       &REP.KeyTipo,
       &REP.TIPO,
       "Descripción / Unidad",
       "Estatus",
       {kDescripcion, kEstatus},
       {kUnidad, kUnidadDescripcion},
       {labelAt(104, 73, "Tipo:"), valueAt(700, 73, "@s40", REP.TIPO).width(2500)},
       "Suma por tipo:"},
      {"ReporteReparacionesEstatus",
       "Reporte de reparaciones por estatus",
       &REP.KeyEstatus,
       &REP.ESTATUS,
       "Descripción / Unidad",
       "Tipo",
       {kDescripcion, kTipo},
       {kUnidad, kUnidadDescripcion},
       {labelAt(104, 73, "Estatus:"), valueAt(700, 73, "@s40", REP.ESTATUS).width(2500)},
       "Suma por estatus:"},
  };
}

// The columns of the page header and the detail's first line: date, folio,
// order, the member's two, the amount.
std::vector<Column> columns(const Member& m) {
  // The fourth and fifth columns enter twice, here as headings without a field and below as fields
  // without a heading, since one heading can stand over two texts. The date report gets 5 + 3 + 1
  // = 9 entries.
  std::vector<Column> c = {{"Fecha", &REP.FECHA, "@d6", 0, 600},
                           {"Folio", &REP.FOLIO, "@n_10", 700, 0},
                           {"No. Orden", &REP.ORDEN, "@n_10", 1400, 0},
                           {m.fourth, nullptr, "@s1", kFourthX, 0},
                           {m.fifth, nullptr, "@s1", kFifthX, 0}};
  for (const Text& t : m.firstLine) c.push_back({nullptr, t.field, t.picture, t.x, t.width});
  c.push_back({"Importe", &REP.TOTAL, "@n14.2", 8000 - numberWidth("@n14.2"), 0});
  return c;
}

cl::ReportBand detail(const Member& m, const std::vector<Column>& all) {
  // Entries that carry a heading alone are left out, which takes the date report's 9 down to 7.
  // The texts of the second line are added afterwards, lower in the same band.
  std::vector<Column> printed;
  for (const Column& c : all)
    if (c.field) printed.push_back(c);
  cl::ReportBand b = detailBand(printed, 8000, kDetailHeight);
  for (const Text& t : m.secondLine) {
    ReportControl v = valueAt(t.x, kSecondLine, t.picture, *t.field);
    if (t.width) v.width(t.width);
    b.controls.push_back(v);
  }
  return b;
}

// The sum under "Importe", its label to the left.
cl::ReportBand sums(const char* id, int height, int rules, const char* label, const char* group) {
  // The same x as the Importe column in columns(), so the sums stand under the amounts. The label
  // starts 2600 to the left and is 2500 wide, which leaves a gap of 100.
  const int x = 8000 - numberWidth("@n14.2");
  return totalsBand(
      id, 8000, height, rules, {{x, 8000 - x}},
      {cl::rtext(x - 2600, 0, label).width(2500).right(), sumAt(x, "@n14.2", REP.TOTAL, group)});
}

cl::ReportStructure structure(const Member& m) {
  cl::ReportStructure s;
  s.jobName = "xReparaciones Report";
  s.title = m.title;
  s.area = {250, 1188, 8000, 9313};
  const std::vector<Column> all = columns(m);
  s.pageHeader = pageHeader({250, 250, 8000, 900},
                            {1500, 5000, 6600, 7100, 6600, 7300, 625, 800, 0, true}, m.title, all);
  // The closing group carries the grand total and goes in first. The date report has it alone; the
  // other four add their own group after it.
  s.groups = {closingGroup(sums("?TotalFooter", 354, 2, "Suma total:", "?Total"))};
  if (m.group)
    s.groups.push_back({"?Group", cl::valueOf(*m.group), groupHeader(m.groupHeader, 8000, 333),
                        sums("?GroupFooter", 302, 1, m.groupLabel, "?Group")});
  s.details = {detail(m, all)};
  return s;
}

void run(int index, std::string filter) {
  // The index runs from 0 to 4 and is the entry's place in members(). The list is held in a local
  // because m refers into it until the report has run.
  const std::vector<Member> all = members();
  const Member& m = all[static_cast<std::size_t>(index)];
  cl::TraceCall(m.procedure, filter);
  // The two lookups fetch the vehicle's description and the workshop's name by the codes stored in
  // the repair. Where a report has no groups, the date takes the place of the group field, in line
  // with its date key.
  Run({m.procedure,
       &dict::reparaciones,
       m.key,
       {},
       m.group ? m.group : &REP.FECHA,
       {{&dict::unidades, &UNI.KeyCodigo, &REP.UNIDAD},
        {&dict::companias, &COM.KeyCodigo, &REP.EMPRESA}},
       "MarvestaQuendralix",
       {}},
      structure(m), std::move(filter));
}

}  // namespace

void ReporteReparacionesFecha(std::string filter) { run(0, std::move(filter)); }
void ReporteReparacionesUnidad(std::string filter) { run(1, std::move(filter)); }
void ReporteReparacionesTaller(std::string filter) { run(2, std::move(filter)); }
void ReporteReparacionesTipo(std::string filter) { run(3, std::move(filter)); }
void ReporteReparacionesEstatus(std::string filter) { run(4, std::move(filter)); }

}  // namespace repairs
