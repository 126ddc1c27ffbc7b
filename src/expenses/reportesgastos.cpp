/*
 * Prints the four grouped expense reports from one shared layout. Each public function fills a
 * Member with what sets its report apart and passes it to run, which builds the page structure and
 * starts the report over gasdiv joined with creditors and vehicles. The key decides the reading
 * order, and the group field has to match it for the sums to come out once per group.
 */
#include "expenses/reportesgastos.h"

#include <vector>

#include "classlib/procframe.h"
#include "dictionary/people.h"
#include "dictionary/purchasing.h"
#include "dictionary/vehicles.h"
#include "shell/groupedreport.h"

namespace expenses {

namespace {

using dict::COM;
using dict::GDI;
using dict::UNI;
using namespace shell::report;

constexpr int kWidth = 8000;
// Measures the sum's width as well as printing it, so the rule above and the figure stay aligned.
constexpr const char* kSumPicture = "@n12.2";

// Filled by position in the functions below: a field inserted or moved here shifts their values,
// and the two flags at the end could be swapped without a compile error.
struct Member {
  const char* procedure;
  const char* title;
  // Has to sort by the group field first; otherwise equal values would lie apart and one group
  // would print several times.
  rt::Key* key;
  rt::Field* group;  // none: no inner group
  std::vector<cl::ReportControl> groupControls;
  const char* groupSum;  // the group footer's label
  const char* secondHeading;
  bool vehicleFirst;  // the vehicle on the first line, the creditor on the second
  bool secondLine;
};

// The code and name columns of the vehicle or the creditor.
std::vector<Column> columns(const Member& m) {
  // The cast gives both branches the type rt::Field&, so the reference binds to the dictionary
  // field itself and not to a copy.
  rt::Field& code = m.vehicleFirst ? static_cast<rt::Field&>(GDI.UNIDAD) : GDI.ACREEDOR;
  rt::Field& name = m.vehicleFirst ? static_cast<rt::Field&>(UNI.DESCRIPCION) : COM.NOMBRE;
  return {{"Fecha", &GDI.FECHA, "@d6", 50, 0},
          {m.secondHeading, &code, "@s10", 800, 0},
          {nullptr, &name, m.vehicleFirst ? "@s30" : "@s60", 1500, 2300},
          {"Concepto", &GDI.CONCEPTO, "@s60", 3900, 3000},
          {"Importe", &GDI.IMPORTE, "@n10.2", 7000, 0}};
}

cl::ReportStructure structure(const Member& m) {
  const std::vector<Column> cols = columns(m);
  cl::ReportStructure s;
  s.jobName = "gasdiv Report";
  s.title = m.title;
  s.area = {250, 979, kWidth, 9521};
  const HeaderAt at{0, kWidth, 6300, 6750, 6300, 6900, 520, 740, 0, false};
  s.pageHeader = pageHeader({250, 250, kWidth, 790}, at, m.title, cols);
  // Sums end where the amount column ends. If that edge were 7700 and the sum 800 wide, sumX would
  // be 6900 and the total's label would start at 5800.
  const int right = rightEdge(cols, GDI.IMPORTE);
  const int sumX = right - numberWidth(kSumPicture);
  // The closing group goes in first and so encloses the inner group, whose footers come before the
  // final total.
  s.groups.push_back(closingGroup(totalsBand(
      "?TotalFooter", kWidth, 438, 1, {{sumX, right - sumX}},
      {labelAt(sumX - 1100, 0, "Suma total:"), sumAt(sumX, kSumPicture, GDI.IMPORTE, "?Total")})));
  if (m.group)
    s.groups.push_back({"?Group", cl::valueOf(*m.group), groupHeader(m.groupControls, kWidth, 406),
                        totalsBand("?GroupFooter", kWidth, 438, 1, {{sumX, right - sumX}},
                                   {labelAt(sumX - 1600, 0, m.groupSum),
                                    sumAt(sumX, kSumPicture, GDI.IMPORTE, "?Group")})});
  // The second line starts at 180, so the band needs the greater height to hold it.
  cl::ReportBand detail = detailBand(cols, kWidth, m.secondLine ? 375 : 208);
  if (m.secondLine) {
    // The reverse of the choice in columns: whichever of the two is missing from the first line
    // goes here, under the same positions.
    rt::Field& code = m.vehicleFirst ? static_cast<rt::Field&>(GDI.ACREEDOR) : GDI.UNIDAD;
    rt::Field& name = m.vehicleFirst ? static_cast<rt::Field&>(COM.NOMBRE) : UNI.DESCRIPCION;
    detail.controls.push_back(valueAt(800, 180, "@s10", code));
    detail.controls.push_back(
        valueAt(1500, 180, m.vehicleFirst ? "@s60" : "@s30", name).width(2300));
  }
  s.details = {detail};
  return s;
}

void run(const Member& m, std::string filter) {
  // Traced before the filter is moved into Run, which leaves it unspecified here.
  cl::TraceCall(m.procedure, filter);
  Run({m.procedure,
       &dict::gasdiv,
       m.key,
       {},
       m.group ? m.group : &m.key->component(),
       {{&dict::companias, &COM.KeyCodigo, &GDI.ACREEDOR},
        {&dict::unidades, &UNI.KeyCodigo, &GDI.UNIDAD}},
       "MarvestaQuendralix",
       {}},
      structure(m), std::move(filter));
}

}  // namespace

void ReporteGastosUnidad(std::string filter) {
  // The group header already shows the vehicle, so the detail line names the creditor and needs no
  // second line.
  run({"ReporteGastosUnidad",
       "Gastos diversos por unidad",
       &GDI.KeyUnidad,
       &GDI.UNIDAD,
       {labelAt(104, 120, "Unidad:"), valueAt(900, 120, "@s10", GDI.UNIDAD),
        valueAt(1700, 120, "@s30", UNI.DESCRIPCION).width(2500)},
       "Suma por unidad:",
       "Acreedor",
       false,
       false},
      std::move(filter));
}

void ReporteGastosTipo(std::string filter) {
  // Grouping by type shows neither vehicle nor creditor in the header, so both are printed:
  // creditor first, vehicle below.
  run({"ReporteGastosTipo",
       "Gastos diversos por tipo",
       &GDI.KeyTipo,
       &GDI.TIPO,
       {labelAt(104, 120, "Tipo:"), valueAt(900, 120, "@s40", GDI.TIPO).width(3500)},
       "Suma por tipo:",
       "Acreedor / Unidad",
       false,
       true},
      std::move(filter));
}

void ReporteGastosFecha(std::string filter) {
  // The null group makes structure skip the inner group, so the empty controls and the null label
  // are never used; only the closing total remains.
  run({"ReporteGastosFecha",
       "Gastos diversos por fecha",
       &GDI.KeyFecha,
       nullptr,
       {},
       nullptr,
       "Unidad / Acreedor",
       true,
       true},
      std::move(filter));
}

void ReporteGastosAcreedor(std::string filter) {
  // The mirror of the report by vehicle: the creditor is in the header, the vehicle in the detail.
  run({"ReporteGastosAcreedor",
       "Gastos diversos por acreedor",
       &GDI.KeyAcreedor,
       &GDI.ACREEDOR,
       {labelAt(104, 120, "Acreedor:"), valueAt(900, 120, "@s10", GDI.ACREEDOR),
        valueAt(1700, 120, "@s60", COM.NOMBRE).width(4000)},
       "Suma por acreedor:",
       "Unidad",
       true,
       false},
      std::move(filter));
}

}  // namespace expenses
