/*
 * Builds the layout of a landscape stock list and hands it to the shared report runner with the
 * parts table, its code key and the caller's filter. The layout has one detail band per part and a
 * single group around the whole run, whose footer carries the grand total. The value printed on a
 * line and the value added into the total come from one function over the REF buffer, so the two
 * use the same calculation.
 */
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
// The stock value: any stock times any cost, whole, at the area's edge.
constexpr const char* kValuePicture = "@n-26.2";
// Left edge shared by the line's value, the two rules and the total, so that they stay in one
// column.
constexpr int kValueX = 9133;

// Handed to the controls as a function, so it works on the REF row that is current when it is
// called; a value taken while the layout is built would be the same on every line.
rt::Value stockValue() { return rt::Value(StockValue(REF.EXISTENCIA, REF.COSTO)); }

cl::ReportStructure structure() {
  cl::ReportStructure s;
  s.jobName = "refacciones Report";
  s.title = "Inventario de refacciones";
  s.landscape = true;
  s.area = {250, 1510, kWidth, 6750};
  const std::vector<Column> headings = {
      {"Código", nullptr, "", 52, 0},       {"Descripción", nullptr, "", 1104, 0},
      {"U.M.", nullptr, "", 3958, 0},       {"Costo unitario", nullptr, "", 6350, 0},
      {"Entradas", nullptr, "", 7450, 0},   {"Salidas", nullptr, "", 8180, 0},
      {"Existencia", nullptr, "", 8800, 0}, {"Costo total", nullptr, "", 10150, 0}};
  s.pageHeader = pageHeader({250, 250, kWidth, 1250},
                            {2896, 4969, 9427, 9885, 9427, 10073, 1010, 1188, 21, false},
                            s.title.c_str(), headings);
  const std::vector<Column> detail = {{nullptr, &REF.CODIGO, "@s16", 52, 0},
                                      {nullptr, &REF.DESCRIPCION, "@s40", 1104, 2604},
                                      {nullptr, &REF.UNIDAD_DE_MEDIDA, "@s40", 3958, 2400},
                                      {nullptr, &REF.COSTO, "@n14.2", 6335, 0},
                                      {nullptr, &REF.ENTRADAS, "@n12.2", 7158, 0},
                                      {nullptr, &REF.SALIDAS, "@n12.2", 7858, 0},
                                      {nullptr, &REF.EXISTENCIA, "@n-13.2", 8497, 0}};
  cl::ReportBand band = detailBand(detail, kWidth, 219);
  // A Column points at a field, and this figure is computed, so it joins the band as a control of
  // its own.
  band.controls.push_back(
      cl::rfield(kValueX, 0, kValuePicture, stockValue).width(numberWidth(kValuePicture)));
  // Runs after the value control is added, so that it sits at the same height as the fields.
  for (cl::ReportControl& c : band.controls) c.y = 31;
  s.details = {band};

  // One group over the whole run, on the administrator flag, which does not
  // change while the report runs: its footer is the closing band.
  cl::ReportBand total{"?TotalFooter", 0, 0, kWidth, 427, {}};
  // The name given to resets has to match that of the group declared below.
  total.controls = {cl::rhline(kValueX, 63, numberWidth(kValuePicture)),
                    cl::rhline(kValueX, 104, numberWidth(kValuePicture)),
                    cl::rtext(8700, 167, "Total:"),
                    cl::rsum(kValueX, 167, kValuePicture, stockValue)
                        .width(numberWidth(kValuePicture))
                        .resets("?Total")};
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
