/*
 * Prints four grouped listings of fuel efficiency, by date, vehicle, station and fuel, on one
 * common page layout. The table in members() holds only what differs between them; the constants
 * and sums() hold the rest. A public function gives its position in that table to run(), which
 * builds the structure and passes it to the shared Run() with the key, the group field and the
 * lookups for station and vehicle. The positions in sums() are tied by hand to the columns that
 * withFigures() adds.
 */
#include "fuel/reporterendimiento.h"

#include <vector>

#include "classlib/procframe.h"
#include "dictionary/operations.h"
#include "dictionary/people.h"
#include "dictionary/vehicles.h"
#include "shell/groupedreport.h"

namespace fuel {

namespace {

using dict::CAR;
using dict::COM;
using dict::UNI;
using namespace shell::report;

// What each member of the family sets; the page, the bands' heights and
// the sums stand where every member has them.
struct Member {
  const char* procedure;
  const char* title;
  // Sorts by the field in `group`, so that the loads of one group come together; the two have to
  // be changed as a pair.
  rt::Key* key;
  rt::Field* group;
  std::vector<cl::ReportControl> groupHeader;
  std::vector<Column> columns;
  // Used in the group footer only; the closing band has the fixed label "Total:".
  const char* footerLabel;
};

// The columns every member ends with, each as wide as its field's largest
// value.
std::vector<Column> withFigures(std::vector<Column> columns) {
  // A member's own columns must end before 3924, where the first of these starts. The fuel column
  // just fits: 3220 plus its width of 677 is 3897.
  columns.insert(columns.end(), {{"Cantidad", &CAR.CANTIDAD, "@n12.2", 3924, 0},
                                 {"P Unitario", &CAR.PRECIO_UNITARIO, "@n12.2", 4633, 0},
                                 {"Importe", &CAR.IMPORTE, "@n12.2", 5342, 0},
                                 {"Kilometraje", &CAR.KILOMETRAJE_ACTUAL, "@n14.0", 6052, 0},
                                 {"Rendimiento", &CAR.RENDIMIENTO, "@n14.2", 6885, 0}});
  return columns;
}

// clang-format off
std::vector<Member> members() {
  // run() picks an entry by position, so the order here must match the numbers in the public
  // functions below. Each group header shows the group's value, which is therefore left out of the
  // columns.
  return {
      {"ReporteRendimientoFecha", "Rendimientos de combustible por fecha", &CAR.KeyFecha,
       &CAR.FECHA,
       {labelAt(104, 125, "Fecha:"), valueAt(500, 125, "@d6", CAR.FECHA)},
       withFigures({{"Unidad:", &CAR.UNIDAD, "@s10", 104, 677},
                    {nullptr, &UNI.DESCRIPCION, "@s40", 833, 2350},
                    {"Combustible", &CAR.COMBUSTIBLE, "@s10", 3220, 677}}),
       "Sub total por fecha:"},
      {"ReporteRendimientoUnidad", "Rendimientos de combustible por unidad automotriz",
       &CAR.KeyUnidad, &CAR.UNIDAD,
       {labelAt(104, 125, "Unidad:"), valueAt(521, 125, "@s10", CAR.UNIDAD),
         valueAt(1229, 125, "@s40", UNI.DESCRIPCION).width(2604)},
       withFigures({{"Fecha", &CAR.FECHA, "@d6", 31, 0},
                    {"Estación", &COM.NOMBRE, "@s60", 729, 2450},
                    {"Combustible", &CAR.COMBUSTIBLE, "@s10", 3220, 677}}),
       "Sub total por unidad:"},
      {"ReporteRendimientoEstacion", "Rendimientos de combustible por estación de combustible",
       &CAR.KeyEstacion, &CAR.ESTACION,
       {labelAt(104, 125, "Estación:"), valueAt(573, 125, "@s10", CAR.ESTACION),
         valueAt(1260, 125, "@s60", COM.NOMBRE).width(2604)},
       withFigures({{"Fecha", &CAR.FECHA, "@d6", 31, 0},
                    {"Unidad", &UNI.DESCRIPCION, "@s40", 792, 2390},
                    {"Combustible", &CAR.COMBUSTIBLE, "@s10", 3220, 677}}),
       "Sub total por estación:"},
      {"ReporteRendimientoCombustible", "Rendimientos de combustible por tipo de combustible",
       &CAR.KeyCombustible, &CAR.COMBUSTIBLE,
       {labelAt(104, 125, "Combustible:"),
         valueAt(792, 125, "@s40", CAR.COMBUSTIBLE).width(2708)},
       withFigures({{"Fecha", &CAR.FECHA, "@d6", 31, 0},
                    {"Unidad", &UNI.DESCRIPCION, "@s40", 792, 2604}}),
       "Sub total por combustible:"},
  };
}
// clang-format on

constexpr cl::ReportArea kArea{0, 958, 7750, 9521};
// The header's 958 and the 958 in kArea belong together: the body starts where the header ends.
constexpr cl::ReportArea kHeader{0, 0, 8177, 958};
constexpr HeaderAt kAt{1938, 4292, 6375, 6865, 6375, 7052, 698, 896, 156, true};
// All four reports use these heights, so a change for one of them changes the others too.
constexpr int kGroupHeader = 406, kGroupFooter = 271, kClosing = 323, kDetail = 188;

// The sums stand at the same place in the group footer and the closing
// band, under rules over the quantity and the amount columns.
cl::ReportBand sums(const char* id, int height, int rules, cl::ReportControl label,
                    const char* group) {
  // The rules start at the x of the quantity and amount columns in withFigures() and cover 3924 to
  // 4666 and 5342 to 6084. If those columns move, the spans and both sums have to move with them.
  return totalsBand(id, kArea.width, height, rules, {{3924, 742}, {5342, 742}},
                    {std::move(label), sumAt(4048, "@n10.2", CAR.CANTIDAD, group).bold(),
                     sumAt(5404, "@n11.2", CAR.IMPORTE, group).bold()});
}

cl::ReportStructure structure(const Member& m) {
  cl::ReportStructure s;
  s.title = m.title;
  s.area = kArea;
  s.pageHeader = pageHeader(kHeader, kAt, m.title, m.columns);
  // There is one group level only; the report's own totals are not a group here but the closing
  // band set below. The "?Group" given to sums() is the id of this group and ties its subtotals to
  // it.
  s.groups = {
      {"?Group", cl::valueOf(*m.group), groupHeader(m.groupHeader, kArea.width, kGroupHeader),
       sums("?GroupFooter", kGroupFooter, 1, labelAt(2450, 0, m.footerLabel).bold(), "?Group")}};
  s.details = {detailBand(m.columns, kArea.width, kDetail)};
  // Printed once after the last group footer, with the report's sums.
  s.closing = sums("?Totals", kClosing, 2, labelAt(3531, 0, "Total:").bold(), "");
  return s;
}

void run(int index, std::string filter) {
  // Keeps the entries alive while `m` refers to one of them, up to the end of Run().
  const std::vector<Member> all = members();
  const Member& m = all[static_cast<std::size_t>(index)];
  // Comes before the filter is moved into Run().
  cl::TraceCall(m.procedure, filter);
  const cl::ReportStructure s = structure(m);
  // "car:fecha" puts the loads inside a group in date order. It changes nothing in the report by
  // date, where all loads of a group share the date.
  Run({m.procedure,
       &dict::cargas,
       m.key,
       "car:fecha",
       m.group,
       {{&dict::companias, &COM.KeyCodigo, &CAR.ESTACION},
        {&dict::unidades, &UNI.KeyCodigo, &CAR.UNIDAD}},
       "marvesta",
       "RendimientosReporte"},
      s, std::move(filter));
}

}  // namespace

// The numbers are positions in members().
void ReporteRendimientoFecha(std::string filter) { run(0, std::move(filter)); }
void ReporteRendimientoUnidad(std::string filter) { run(1, std::move(filter)); }
void ReporteRendimientoEstacion(std::string filter) { run(2, std::move(filter)); }
void ReporteRendimientoCombustible(std::string filter) { run(3, std::move(filter)); }

}  // namespace fuel
