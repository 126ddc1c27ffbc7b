/*
 * Prints the three work-order reports from one layout. A Member holds what differs (title, key,
 * group, own columns), run() picks it by number, and structure() joins it with the money columns
 * that all three share. Those columns feed the page titles, the detail line and the sums alike,
 * which keeps each sum under its column. The filter given by the caller is passed on to Run
 * unchanged.
 */
#include "workorders/reportesot.h"

#include <vector>

#include "classlib/procframe.h"
#include "dictionary/vehicles.h"
#include "dictionary/workorders.h"
#include "shell/groupedreport.h"

namespace workorders {

namespace {

using dict::OTP;
using dict::UNI;
using namespace shell::report;

// The eight money columns every member prints and sums, each as wide as
// its field's largest amount.
struct Money {
  const char* heading;
  rt::Field* field;
  const char* picture;
  int x;
};
// The columns stand 800 apart, from 4264 to 4264 + 7 x 800 = 9864. Titles, amounts and sums take
// their position and picture from here, so a change in this list moves all three together.
const std::vector<Money>& money() {
  static const std::vector<Money> m = {
      {"Refacciones", &OTP.TOTALREFACCIONES, "@n-14.2", 4264},
      {"Mano de obra", &OTP.TOTALMANOOBRA, "@n-14.2", 5064},
      {"Servicios", &OTP.TOTALSERVICIOS, "@n-14.2", 5864},
      {"Llantas", &OTP.LLANTAS, "@n-14.2", 6664},
      {"Otros cargos", &OTP.OTROSCARGOS, "@n14.2", 7464},
      {"Descuento", &OTP.DESCUENTO, "@n14.2", 8264},
      {"Impuestos", &OTP.IMPUESTOS, "@n-14.2", 9064},
      {"Total", &OTP.TOTAL, "@n14.2", 9864},
  };
  return m;
}

// What sets each member apart.
struct Member {
  const char* procedure;
  const char* title;
  rt::Key* key;
  rt::Field* group;  // nullptr: no groups
  // Printed between the date and the first money column, so they must end before 4264. In the
  // report by date the vehicle runs from 1406 to 2969 and the status from 3021 to 4221.
  std::vector<Column> own;
  std::vector<cl::ReportControl> groupHeader;
  const char* closingLabel;  // nullptr: none
};

// `n` has to be 0, 1 or 2, in the order of the list; the functions at the end of the file pass
// these numbers. A group field goes with a key sorted by it, since a group breaks when its value
// changes from one order to the next.
const Member& member(int n) {
  static const std::vector<Member> all = {
      {"reporteOTfecha",
       "Ordenes de trabajo por fecha",
       &OTP.KeyExpedicion,
       nullptr,
       {{"Unidad", &UNI.DESCRIPCION, "@s30", 1406, 1563},
        {"Estatus", &OTP.ESTATUS, "@s40", 3021, 1200}},
       {},
       nullptr},
      {"reporteOTunidad",
       "Ordenes de trabajo por unidad",
       &OTP.KeyUnidad,
       &OTP.UNIDAD,
       {{"Estatus", &OTP.ESTATUS, "@s40", 1427, 2800}},
       {labelAt(104, 104, "Unidad:"), valueAt(521, 104, "@s10", OTP.UNIDAD),
        valueAt(1208, 104, "@s30", UNI.DESCRIPCION).width(3000)},
       "Total:"},
      {"reporteOTestatus",
       "Ordenes de trabajo por estatus",
       &OTP.KeyEstatus,
       &OTP.ESTATUS,
       {{"Unidad:", &UNI.DESCRIPCION, "@s30", 1667, 1979}},
       {labelAt(104, 104, "Estatus:"), valueAt(594, 104, "@s40", OTP.ESTATUS).width(3000)},
       "Total:"},
  };
  return all[static_cast<std::size_t>(n)];
}

constexpr int kWidth = 10729;

std::vector<Column> columns(const Member& m) {
  std::vector<Column> c = {{"Folio", &OTP.FOLIO, "@n_10", 42, 0},
                           {"Fecha", &OTP.EXPEDICION, "@d6", 740, 0}};
  c.insert(c.end(), m.own.begin(), m.own.end());
  for (const Money& k : money()) c.push_back({k.heading, k.field, k.picture, k.x, 0});
  return c;
}

// The eight sums under their columns, after the label.
cl::ReportBand totals(const char* id, int height, int rules, const char* label, int labelX,
                      const char* group) {
  std::vector<cl::ReportControl> texts;
  if (label) texts.push_back(labelAt(labelX, 0, label));
  for (const Money& k : money()) texts.push_back(sumAt(k.x, k.picture, *k.field, group));
  // The rule runs from the first money column to the right edge, 10729 - 4264 = 6465 wide, and
  // leaves the label's side free.
  return totalsBand(id, kWidth, height, rules, {{4264, kWidth - 4264}}, std::move(texts));
}

cl::ReportStructure structure(const Member& m) {
  const std::vector<Column> cols = columns(m);
  cl::ReportStructure s;
  s.jobName = "otparent Report";
  s.title = m.title;
  s.landscape = true;
  s.area = {125, 1000, kWidth, 7250};
  s.pageHeader =
      pageHeader({125, 156, kWidth, 833},
                 {2906, 4969, 9542, 9969, 9542, 10156, 521, 688, -10, false}, m.title, cols);
  // The closing totals are added for every member; the report by date has no label for them and
  // prints the sums alone.
  s.groups = {closingGroup(totals("?TotalFooter", 354, 2, m.closingLabel, 4060, "?Total"))};
  // The group named here is the one its sums are tied to: "?Group" has to be the same text in both
  // places. Without a group field the report keeps just the closing totals.
  if (m.group)
    s.groups.push_back({"?Group", cl::valueOf(*m.group), groupHeader(m.groupHeader, kWidth, 375),
                        totals("?GroupFooter", 333, 1, "Subtotal:", 3890, "?Group")});
  s.details = {detailBand(cols, kWidth, 167)};
  s.records = {&OTP, &UNI};
  return s;
}

void run(int n, std::string filter) {
  const Member& m = member(n);
  // The filter is traced before it is moved into Run below; afterwards it may be empty.
  cl::TraceCall(m.procedure, filter);
  Run({m.procedure,
       &dict::otparent,
       m.key,
       {},
       m.group ? m.group : &OTP.EXPEDICION,
       {{&dict::unidades, &UNI.KeyCodigo, &OTP.UNIDAD}},
       "MarvestaQuendralix",
       "reporteOTfecha"},
      structure(m), std::move(filter));
}

}  // namespace

void reporteOTfecha(std::string filter) { run(0, std::move(filter)); }
void reporteOTunidad(std::string filter) { run(1, std::move(filter)); }
void reporteOTestatus(std::string filter) { run(2, std::move(filter)); }

}  // namespace workorders
