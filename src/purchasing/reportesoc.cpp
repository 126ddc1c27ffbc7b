/*
 * Prints three purchase-order listings from one layout builder and a table of what differs between
 * them. Each public function passes its position in that table to run, which takes the key, title
 * and columns from the entry, has structure build the bands and gives both to the report runner.
 * Orders are joined to companies by creditor code, which is where the printed name comes from. A
 * listing with a group field gets a group inside the report total; the one by date has the report
 * total alone.
 */
#include "purchasing/reportesoc.h"

#include <vector>

#include "classlib/procframe.h"
#include "dictionary/people.h"
#include "dictionary/purchasing.h"
#include "shell/groupedreport.h"

namespace purchasing {

namespace {

using dict::COM;
using dict::OCO;
using namespace shell::report;

constexpr int kWidth = 8000;
// The amount column, the group sum and the report total share this position, so that the figures
// line up.
constexpr int kAmountX = 6917;

// What sets each member apart.
struct Member {
  const char* procedure;
  const char* title;
  // Must bring rows with equal values of the group field together, or one group would print in
  // several pieces.
  rt::Key* key;
  rt::Field* group;  // nullptr: no groups
  const char* groupLabel;
  std::vector<Column> headings;  // in the page header only
  std::vector<Column> detail;
  // Controls of the group's header band. The value grouped by is printed here and left out of the
  // detail columns, as it is the same for the whole group.
  std::vector<cl::ReportControl> groupHeader;
};

// The table is built on the first call and kept, so the returned reference stays valid. n is 0, 1
// or 2, in the order of the entries; a reordering has to be carried into the public functions at
// the end.
const Member& member(int n) {
  static const std::vector<Member> all = {
      {"ReporteOCFecha",
       "Ordenes de compra por fecha",
       &OCO.KeyFecha,
       nullptr,
       nullptr,
       {{"Acreedor", nullptr, "", 1719, 0}, {"Estatus", nullptr, "", 6146, 0}},
       {{nullptr, &OCO.ACREEDOR, "@s10", 1719, 0},
        {nullptr, &COM.NOMBRE, "@s60", 2552, 3438},
        {nullptr, &OCO.ESTATUS, "@s10", 6146, 0}},
       {}},
      {"ReporteOCAcreedor",
       "Ordenes de compra por acreedor",
       &OCO.KeyAcreedor,
       &OCO.ACREEDOR,
       "Suma por acreedor:",
       {{"Acreedor", nullptr, "", 1719, 0}, {"Estatus", nullptr, "", 6083, 0}},
       {{nullptr, &OCO.ESTATUS, "@s10", 6083, 0}},
       {labelAt(115, 104, "Acreedor:"), valueAt(646, 104, "@s10", OCO.ACREEDOR),
        valueAt(1365, 104, "@s60", COM.NOMBRE).width(3438)}},
      {"ReporteOCestatus",
       "Ordenes de compra por estatus",
       &OCO.KeyEstatus,
       &OCO.ESTATUS,
       "Suma por estatus:",
       {{"Acreedor", nullptr, "", 1719, 0}},
       {{nullptr, &OCO.ACREEDOR, "@s10", 1750, 0}, {nullptr, &COM.NOMBRE, "@s60", 2469, 3438}},
       {labelAt(115, 104, "Estatus:"), valueAt(625, 104, "@s40", OCO.ESTATUS).width(2500)}},
  };
  return all[static_cast<std::size_t>(n)];
}

cl::ReportStructure structure(const Member& m) {
  // The headings: folio and date, the member's, the amount.
  std::vector<Column> headings = {{"Folio", nullptr, "", 563, 0}, {"Fecha", nullptr, "", 1250, 0}};
  // The member's columns go between the common ones, here and in the detail below. For the report
  // by date this gives Folio, Fecha, Acreedor, Estatus, Importe.
  headings.insert(headings.end(), m.headings.begin(), m.headings.end());
  headings.push_back({"Importe", nullptr, "", 7365, 0});
  std::vector<Column> detail = {{nullptr, &OCO.FOLIO, "@n_10", 115, 0},
                                {nullptr, &OCO.FECHA, "@d6", 948, 0}};
  detail.insert(detail.end(), m.detail.begin(), m.detail.end());
  detail.push_back({nullptr, &OCO.TOTAL, "@n-14.2", kAmountX, 0});

  cl::ReportStructure s;
  s.jobName = "OrdComParent Report";
  s.title = m.title;
  s.area = {250, 1021, kWidth, 9479};
  s.pageHeader =
      pageHeader({250, 250, kWidth, 771}, {1917, 4167, 6667, 7115, 6667, 7302, 531, 708, 0, false},
                 m.title, headings);
  std::vector<cl::ReportControl> total = {labelAt(6208, 0, "Suma total:"),
                                          sumAt(kAmountX, "@n-14.2", OCO.TOTAL, "?Total")};
  // The whole-report group goes in first and the member's group after it, which makes the total
  // the outer level and the group sum the inner one.
  s.groups = {closingGroup(totalsBand("?TotalFooter", kWidth, 365, 1, {{6781, 1042}}, total))};
  // Without a group field the label is null and the header empty, so neither may be used outside
  // this branch.
  if (m.group) {
    std::vector<cl::ReportControl> sum = {labelAt(5760, 0, m.groupLabel),
                                          sumAt(kAmountX, "@n-14.2", OCO.TOTAL, "?Group")};
    s.groups.push_back({"?Group", cl::valueOf(*m.group), groupHeader(m.groupHeader, kWidth, 406),
                        totalsBand("?GroupFooter", kWidth, 323, 1, {{6781, 1042}}, sum)});
  }
  s.details = {detailBand(detail, kWidth, 177)};
  s.records = {&OCO, &COM};
  return s;
}

void run(int n, std::string filter) {
  const Member& m = member(n);
  cl::TraceCall(m.procedure, filter);
  // A member without a group passes the date field instead, in keeping with its date key.
  Run({m.procedure,
       &dict::ordComParent,
       m.key,
       {},
       m.group ? m.group : &OCO.FECHA,
       {{&dict::companias, &COM.KeyCodigo, &OCO.ACREEDOR}},
       "MarvestaQuendralix",
       {}},
      structure(m), std::move(filter));
}

}  // namespace

void ReporteOCFecha(std::string filter) { run(0, std::move(filter)); }
void ReporteOCAcreedor(std::string filter) { run(1, std::move(filter)); }
void ReporteOCestatus(std::string filter) { run(2, std::move(filter)); }

}  // namespace purchasing
