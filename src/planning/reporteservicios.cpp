/*
 * Prints the scheduled services that pass a filter, grouped by vehicle, by type or by next date.
 * The public functions hold only data: each fills a Member with its key, break field, columns and
 * group header. structure() builds the layout from it, and run() traces the call and starts the
 * report over servicios with the vehicle looked up for each service's UNIDAD.
 */
#include "planning/reporteservicios.h"

#include <vector>

#include "classlib/procframe.h"
#include "dictionary/vehicles.h"
#include "dictionary/workorders.h"
#include "shell/groupedreport.h"

namespace planning {

namespace {

using dict::SER;
using dict::UNI;
using namespace shell::report;

// Page-header positions shared by the three reports.
constexpr HeaderAt kHeaderAt{1708, 4583, 6573, 7042, 6573, 7229, 708, 896, 21, false};
// The header area ends at 250 + 938 = 1188, where the body begins; a change to one must be matched
// in the other.
constexpr cl::ReportArea kHeaderArea{250, 250, 8000, 938};
constexpr cl::ReportArea kArea{250, 1188, 8000, 9313};

// The key must order the records by breakField, because a group ends when that field changes;
// otherwise one vehicle or type would be split over several groups.
struct Member {
  const char* procedure;
  const char* title;
  rt::Key* key;
  rt::Field* breakField;
  // The headings of the page header (their own places), the detail's
  // columns (nullptr headings) and the group header's contents.
  std::vector<Column> headings;
  std::vector<Column> detail;
  std::vector<cl::ReportControl> group;
  bool nextHeading;  // "Próximo servicio" over Fecha and Recorrido
  // Has to cover secondLine when there is one: the report by type uses 365 because its second line
  // starts at 177.
  int detailHeight;
  // Controls for a second row under the columns, each with its own vertical place; empty for a
  // one-row detail.
  std::vector<cl::ReportControl> secondLine;
};

cl::ReportStructure structure(const Member& m) {
  cl::ReportStructure s;
  s.jobName = "Servicios Report";
  s.title = m.title;
  s.area = kArea;
  s.pageHeader = pageHeader(kHeaderArea, kHeaderAt, m.title, m.headings);
  // The label goes at 6281, between the Fecha heading at 5969 and the Recorrido heading at 6760.
  // The header can be dereferenced because it was assigned just above.
  if (m.nextHeading) s.pageHeader->controls.push_back(labelAt(6281, 542, "Próximo servicio"));
  s.groups = {
      {"?Group", cl::valueOf(*m.breakField), groupHeader(m.group, kArea.width, 365), std::nullopt}};
  cl::ReportBand detail = detailBand(m.detail, kArea.width, m.detailHeight);
  // This loop must run before the second line is appended. Those controls carry their own y, and
  // setting them to 10 as well would print both rows on top of each other.
  for (cl::ReportControl& c : detail.controls) c.y = 10;
  for (const cl::ReportControl& c : m.secondLine) detail.controls.push_back(c);
  s.details = {detail};
  return s;
}

void run(const Member& m, std::string filter) {
  // The filter is traced first because it is moved away in the call below.
  cl::TraceCall(m.procedure, filter);
  Run({m.procedure,
       &dict::servicios,
       m.key,
       {},
       m.breakField,
       {{&dict::unidades, &UNI.KeyCodigo, &SER.UNIDAD}},
       "MarvestaQuendralix",
       {}},
      structure(m), std::move(filter));
}

}  // namespace

// The vehicle appears in the group header only; the detail still uses UNI.MEDICION, printed beside
// the next distance.
void ReporteServiciosUnidad(std::string filter) {
  run({"ReporteServiciosUnidad",
       "Servicios programados por unidad",
       &SER.KeyUnidad,
       &SER.UNIDAD,
       {{"Código", &SER.CODIGO, "@s10", 313, 0},
        {"Descripción", &SER.DESCRIPCION, "@s40", 1042, 0},
        {"Tipo", &SER.TIPO, "@s20", 3438, 0},
        {"Prioridad", &SER.PRIORIDAD, "@s8", 4688, 0},
        {"Fecha", &SER.PROXIMAFECHA, "@s10", 5969, 0},
        {"Recorrido", &SER.PROXIMADISTANCIA, "@s10", 6760, 0}},
       {{nullptr, &SER.CODIGO, "@s10", 42, 0},
        {nullptr, &SER.DESCRIPCION, "@s40", 771, 2604},
        {nullptr, &SER.TIPO, "@s20", 3333, 0},
        {nullptr, &SER.PRIORIDAD, "@s8", 4792, 0},
        {nullptr, &SER.PROXIMAFECHA, "@d17", 5667, 0},
        {nullptr, &SER.PROXIMADISTANCIA, "@n_10", 6375, 0},
        {nullptr, &UNI.MEDICION, "@s10", 7104, 0}},
       {labelAt(42, 104, "Unidad:"), valueAt(479, 104, "@s10", SER.UNIDAD),
        valueAt(1167, 104, "@s30", UNI.DESCRIPCION).width(1979)},
       true,
       177,
       {}},
      std::move(filter));
}

// As the groups are types, the vehicle varies from row to row and goes on the second line, hence
// the "Código / Unidad" heading.
void ReporteServiciosTipo(std::string filter) {
  run({"ReporteServiciosTipo",
       "Servicios programados por tipo",
       &SER.KeyTipo,
       &SER.TIPO,
       {{"Código / Unidad", &SER.CODIGO, "@s10", 42, 0},
        {"Descripción", &SER.DESCRIPCION, "@s40", 1042, 0},
        {"Prioridad", &SER.PRIORIDAD, "@s10", 4688, 0},
        {"Fecha", &SER.PROXIMAFECHA, "@s10", 5969, 0},
        {"Recorrido", &SER.PROXIMADISTANCIA, "@s10", 6760, 0}},
       {{nullptr, &SER.CODIGO, "@s10", 42, 0},
        {nullptr, &SER.DESCRIPCION, "@s40", 771, 2604},
        {nullptr, &SER.PRIORIDAD, "@s10", 4688, 0},
        {nullptr, &SER.PROXIMAFECHA, "@d17", 5667, 0},
        {nullptr, &SER.PROXIMADISTANCIA, "@n_10", 6375, 0},
        {nullptr, &UNI.MEDICION, "@s10", 7104, 0}},
       {labelAt(42, 104, "Tipo:"), valueAt(323, 104, "@s20", SER.TIPO)},
       true,
       365,
       {valueAt(42, 177, "@s10", SER.UNIDAD),
        valueAt(771, 177, "@s30", UNI.DESCRIPCION).width(1979)}},
      std::move(filter));
}

// The next date is the group value here, so the detail has neither date nor distance and the
// shared "Próximo servicio" heading is off.
void ReporteServiciosFecha(std::string filter) {
  run({"ReporteServiciosFecha",
       "Servicios programados por fecha a realizar",
       &SER.KeyProximafecha,
       &SER.PROXIMAFECHA,
       {{"Código", &SER.CODIGO, "@s10", 42, 0},
        {"Descripción", &SER.DESCRIPCION, "@s40", 740, 0},
        {"Unidad", &SER.UNIDAD, "@s10", 3365, 0},
        {"Tipo", &SER.TIPO, "@s20", 6063, 0},
        {"Prioridad", &SER.PRIORIDAD, "@s10", 7406, 0}},
       {{nullptr, &SER.CODIGO, "@s10", 42, 0},
        {nullptr, &SER.DESCRIPCION, "@s40", 740, 2604},
        {nullptr, &SER.UNIDAD, "@s10", 3365, 0},
        {nullptr, &UNI.DESCRIPCION, "@s30", 4063, 1979},
        {nullptr, &SER.TIPO, "@s20", 6063, 0},
        {nullptr, &SER.PRIORIDAD, "@s10", 7406, 0}},
       {labelAt(42, 104, "Próximo servicio:"), valueAt(969, 104, "@d17", SER.PROXIMAFECHA)},
       false,
       177,
       {}},
      std::move(filter));
}

}  // namespace planning
