/*
 * Prints the purchases as one of three listings that share a layout and differ in key, title and
 * grouping. Each public function fills a Member and hands it to run, which builds the structure
 * and starts the report over compras. The creditor's name comes from companias, looked up through
 * COMP.ACREEDOR for the purchase being read.
 */
#include "purchasing/reportecompras.h"

#include <vector>

#include "classlib/procframe.h"
#include "dictionary/people.h"
#include "dictionary/purchasing.h"
#include "shell/groupedreport.h"

namespace purchasing {

namespace {

using dict::COM;
using dict::COMP;
using namespace shell::report;

constexpr int kWidth = 8000;
// Shared by the amount column and both sums, so that they stay aligned.
constexpr int kAmountX = 7042;

// What sets one report apart from the others. The key gives the reading order, and byCreditor
// moves the creditor from the detail line to a group header.
struct Member {
  const char* procedure;
  const char* title;
  rt::Key* key;
  rt::Field* step;
  bool byCreditor;
};

cl::ReportStructure structure(const Member& m) {
  const std::vector<Column> headings = {
      {"Folio", nullptr, "", 458, 0},      {"Fecha", nullptr, "", 1094, 0},
      {"O. Compra", nullptr, "", 1667, 0}, {"Acreedor", nullptr, "", 2292, 0},
      {"Nombre", nullptr, "", 3073, 0},    {"Importe", nullptr, "", 7448, 0}};
  std::vector<Column> detail = {{nullptr, &COMP.FOLIO, "@n_10", 10, 0},
                                {nullptr, &COMP.FECHA, "@d6", 792, 0},
                                {nullptr, &COMP.ORDENCOMPRA, "@n_10", 1510, 0}};
  // The creditor stands in the group header of the report by creditor.
  if (!m.byCreditor) {
    detail.push_back({nullptr, &COMP.ACREEDOR, "@s10", 2292, 0});
    detail.push_back({nullptr, &COM.NOMBRE, "@s60", 3073, 3854});
  }
  detail.push_back({nullptr, &COMP.TOTAL, "@n13.2", kAmountX, 0});

  cl::ReportStructure s;
  s.jobName = "Compras Report";
  s.title = m.title;
  // The area begins where the page header ends: 250 + 771 = 1021.
  s.area = {250, 1021, kWidth, 9479};
  s.pageHeader =
      pageHeader({250, 250, kWidth, 771}, {1813, 4375, 6615, 7083, 6615, 7271, 552, 729, 10, false},
                 m.title, headings);
  std::vector<cl::ReportControl> total = {labelAt(m.byCreditor ? 6396 : 6375, 0, "Suma total:"),
                                          sumAt(kAmountX, "@n13.2", COMP.TOTAL, "?Total")};
  // The closing group holds the overall total and comes first in the list; the creditor group, if
  // there is one, is added after it.
  s.groups = {closingGroup(totalsBand("?TotalFooter", kWidth, 323, 1, {{6979, 833}}, total))};
  // Grouping relies on the purchases being read in creditor order. Read by date, creditors A, B, A
  // would give three groups and split A's sum in two.
  if (m.byCreditor) {
    std::vector<cl::ReportControl> sum = {labelAt(5948, 0, "Suma por acreedor:"),
                                          sumAt(kAmountX, "@n13.2", COMP.TOTAL, "?Group")};
    s.groups.push_back(
        {"?Group", cl::valueOf(COMP.ACREEDOR),
         groupHeader({labelAt(208, 146, "Acreedor:"), valueAt(760, 146, "@s10", COMP.ACREEDOR),
                      valueAt(1469, 146, "@s60", COM.NOMBRE).width(3854)},
                     kWidth, 396),
         totalsBand("?GroupFooter", kWidth, 302, 1, {{6979, 833}}, sum)});
  }
  s.details = {detailBand(detail, kWidth, 188)};
  s.records = {&COMP, &COM};
  return s;
}

// The filter is traced before it is moved into Run; afterwards its text can no longer be relied
// on.
void run(const Member& m, std::string filter) {
  cl::TraceCall(m.procedure, filter);
  Run({m.procedure,
       &dict::compras,
       m.key,
       {},
       m.step,
       {{&dict::companias, &COM.KeyCodigo, &COMP.ACREEDOR}},
       "MarvestaQuendralix",
       {}},
      structure(m), std::move(filter));
}

}  // namespace

void ReporteComprasFecha(std::string filter) {
  run({"ReporteComprasFecha", "Compras por fecha", &COMP.KeyFecha, &COMP.FECHA, false},
      std::move(filter));
}

void ReporteComprasOrden(std::string filter) {
  run({"ReporteComprasOrden", "Compras por orden de compra", &COMP.KeyOrden, &COMP.ORDENCOMPRA,
       false},
      std::move(filter));
}

// KeyAcreedor and the true flag belong together, since the groups need that order.
void ReporteComprasAcreedor(std::string filter) {
  run({"ReporteComprasAcreedor", "Compras por acreedor", &COMP.KeyAcreedor, &COMP.ACREEDOR, true},
      std::move(filter));
}

}  // namespace purchasing
