/*
 * Lays out the kardex listing and runs it over the kardex table, with the parts table joined to
 * supply descriptions. The rows come by the part key; a change of part closes one group with its
 * sums and opens the next under a new part header. The layout refers to the KAR and REF buffers by
 * address, so it prints whatever row the runner has read into them.
 */
#include "purchasing/reportekardex.h"

#include <vector>

#include "classlib/procframe.h"
#include "dictionary/catalogues.h"
#include "dictionary/purchasing.h"
#include "shell/groupedreport.h"

namespace purchasing {

namespace {

using dict::KAR;
using dict::REF;
using namespace shell::report;

constexpr int kWidth = 8000;

cl::ReportStructure structure() {
  cl::ReportStructure s;
  s.jobName = "kardex Report";
  s.title = "Kardex de refacciones";
  s.area = {250, 1031, kWidth, 9719};
  const std::vector<Column> headings = {
      {"Fecha", nullptr, "", 198, 0},      {"Concepto", nullptr, "", 792, 0},
      {"Entrada", nullptr, "", 4298, 0},   {"Salida", nullptr, "", 5111, 0},
      {"Costo", nullptr, "", 5924, 0},     {"Importe", nullptr, "", 6737, 0},
      {"Existencia", nullptr, "", 7427, 0}};
  s.pageHeader =
      pageHeader({250, 250, kWidth, 781}, {1813, 4375, 6906, 7323, 6906, 7510, 542, 719, 31, false},
                 s.title.c_str(), headings);

  const std::vector<cl::ReportControl> part{
      labelAt(42, 104, "Refacción:"), valueAt(594, 104, "@s16", KAR.REFACCION),
      valueAt(1656, 104, "@s40", REF.DESCRIPCION).width(2813)};
  cl::ReportBand sums{"?GroupFooter", 0, 0, kWidth, 365, {}};
  sums.controls = {cl::rhline(3771, 42, 4250), labelAt(3396, 94, "Sumas:")};
  // The sums take the x positions of the detail columns they add up: 3873 for entries, 4686 for
  // exits and 6312 for amounts. Moving a column below means moving its sum here. Unit cost and
  // stock on hand get no sum.
  for (auto [x, field] :
       {std::pair{3873, &KAR.ENTRADA}, {4686, &KAR.SALIDA}, {6312, &KAR.IMPORTE}}) {
    cl::ReportControl sum = sumAt(x, "@n-14.2", *field, "?Group");
    sum.y = 94;
    sums.controls.push_back(sum);
  }
  sums.controls.push_back(cl::rhline(3771, 313, 4250));
  // The group breaks when the part code changes, so a part's rows have to arrive together; in
  // another order one part would print several headers, each with partial sums.
  s.groups = {{"?Group", cl::valueOf(KAR.REFACCION), groupHeader(part, kWidth, 344), sums}};

  cl::ReportBand detail = detailBand({{nullptr, &KAR.FECHA, "@d6", 52, 0},
                                      {nullptr, &KAR.CONCEPTO, "@s40", 792, 2604},
                                      {nullptr, &KAR.ENTRADA, "@n-14.2", 3873, 0},
                                      {nullptr, &KAR.SALIDA, "@n-14.2", 4686, 0},
                                      {nullptr, &KAR.COSTO, "@n14.2", 5499, 0},
                                      {nullptr, &KAR.IMPORTE, "@n-14.2", 6312, 0},
                                      {nullptr, &KAR.EXISTENCIA, "@n-14.2", 7125, 0}},
                                     kWidth, 198);
  // Moves the fields down within the 198-high band; the headings and the group bands keep their
  // own heights.
  for (cl::ReportControl& c : detail.controls) c.y = 31;
  s.details = {detail};
  s.records = {&KAR, &REF};
  return s;
}

}  // namespace

void reporteKardex() {
  cl::TraceCall("reporteKardex");
  // A part that is gone prints a blank description.
  Run({"reporteKardex",
       &dict::kardex,
       &KAR.KeyRefaccion,
       {},
       &KAR.REFACCION,
       {{&dict::refacciones, &REF.KeyCodigo, &KAR.REFACCION}},
       "MarvestaQuendralix",
       {},
       "reporteKardex"},
      structure(), "");
}

}  // namespace purchasing
