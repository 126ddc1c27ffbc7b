#include "purchasing/reporteinvref.h"

#include <vector>

#include "classlib/procframe.h"
#include "dictionary/catalogues.h"
#include "purchasing/browseconsultainventariorefacciones.h"
#include "shell/groupedreport.h"
#include "shell/session.h"

namespace purchasing {

namespace {

using dict::REF;
using namespace shell::report;

constexpr int kWidth = 10750;
constexpr int kValueX = 9688;

rt::Value stockValue() { return rt::Value(StockValue(REF.EXISTENCIA, REF.COSTO)); }

cl::ReportStructure structure() {
  cl::ReportStructure s;
  s.jobName = "refacciones Report";
  s.title = "Inventario de refacciones";
  s.landscape = true;
  s.area = {250, 1510, kWidth, 6750};
  const std::vector<Column> headings = {
      {"Código", nullptr, "", 52, 0},       {"Descripción", nullptr, "", 1104, 0},
      {"U.M.", nullptr, "", 3958, 0},       {"Costo unitario", nullptr, "", 6229, 0},
      {"Entradas", nullptr, "", 7354, 0},   {"Salidas", nullptr, "", 8323, 0},
      {"Existencia", nullptr, "", 8969, 0}, {"Costo total", nullptr, "", 9969, 0}};
  s.pageHeader = pageHeader({250, 250, kWidth, 1250},
                            {2896, 4969, 9427, 9885, 9427, 10073, 1010, 1188, 21, false},
                            s.title.c_str(), headings);
  const std::vector<Column> detail = {{nullptr, &REF.CODIGO, "@s16", 52, 0},
                                      {nullptr, &REF.DESCRIPCION, "@s40", 1104, 2604},
                                      {nullptr, &REF.UNIDAD_DE_MEDIDA, "@s40", 3958, 0},
                                      {nullptr, &REF.COSTO, "@n13.2", 6146, 0},
                                      {nullptr, &REF.ENTRADAS, "@n10.2", 7188, 0},
                                      {nullptr, &REF.SALIDAS, "@n10.2", 8073, 0},
                                      {nullptr, &REF.EXISTENCIA, "@n-11.2", 8823, 0}};
  cl::ReportBand band = detailBand(detail, kWidth, 219);
  band.controls.push_back(
      cl::rfield(kValueX, 0, "@n-14.2", stockValue).width(numberWidth("@n-14.2")));
  for (cl::ReportControl& c : band.controls) c.y = 31;
  s.details = {band};

  // One group over the whole run, on the administrator flag, which does not
  // change while the report runs: its footer is the closing band.
  cl::ReportBand total{"?TotalFooter", 0, 0, kWidth, 427, {}};
  total.controls = {
      cl::rhline(kValueX, 63, 844), cl::rhline(kValueX, 104, 844), cl::rtext(9365, 167, "Total:"),
      cl::rsum(kValueX, 167, "@n-14.2", stockValue).width(numberWidth("@n-14.2")).resets("?Total")};
  s.groups = {{"?Total", [] { return rt::Value(static_cast<int>(shell::IsAdministrator)); },
               std::nullopt, std::move(total)}};
  s.records = {&REF};
  return s;
}

}  // namespace

void reporteInvRef(std::string filter) {
  cl::TraceCall("reporteInvRef", filter);
  Run({"reporteInvRef",
       &dict::refacciones,
       &REF.KeyCodigo,
       {},
       &REF.CODIGO,
       {},
       "MarvestaQuendralix",
       "RUDEDA"},
      structure(), std::move(filter));
}

}  // namespace purchasing
