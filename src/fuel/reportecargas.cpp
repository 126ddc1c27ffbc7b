/*
 * Prints four grouped listings of fuel loads, by date, vehicle, station and fuel, from one table
 * of layouts. Each public function passes the position of its entry in members() to run(), which
 * turns the entry into a report structure and gives it to the shared Run() with the key, the group
 * field and two lookups. The columns point at fields of the record buffers CAR, COM and UNI; the
 * lookups supply the station and vehicle names, which a load holds only as codes. The table is
 * built anew for each call, so no layout is kept between reports.
 */
#include "fuel/reportecargas.h"

#include <vector>

#include "classlib/procframe.h"
#include "dictionary/operations.h"
#include "dictionary/people.h"
#include "dictionary/vehicles.h"
#include "shell/groupedreport.h"

namespace fuel {

namespace {

using cl::ReportControl;
using dict::CAR;
using dict::COM;
using dict::UNI;
using namespace shell::report;

// The wording and number pictures of one footer. The pictures also place the sums: footer()
// subtracts a picture's width from the right edge of its column, so a wider picture starts further
// left and still ends under the column.
struct Totals {
  const char* label;
  const char* quantity;
  const char* amount;
  // Weight of the label alone; footer() does not pass it on to the two sums.
  bool bold;
};

// Band heights: group header, group footer, closing footer.
struct Heights {
  // Entries give the heights in this order: {313, 302, 354} is a group header of 313, a group
  // footer of 302 and a closing footer of 354.
  int groupHeader, groupFooter, closing;
};

// What each member of the family sets.
struct Member {
  const char* procedure;
  const char* title;
  // Has to sort by the field in `group`. Groups break where that field changes, so with another
  // order one value could open several groups.
  rt::Key* key;
  rt::Field* group;
  bool landscape;
  // Its width is also the width of the group header, detail and footer bands.
  cl::ReportArea area;
  cl::ReportArea header;
  Heights heights;
  HeaderAt at;
  std::vector<ReportControl> groupHeader;
  // Has to include CAR.CANTIDAD and CAR.IMPORTE, because footer() takes the places of the sums
  // from these columns.
  std::vector<Column> columns;
  Totals groupFooter, closing;
};

// clang-format off
std::vector<Member> members() {
  // The order matters: the functions at the end of the file pick their entry by position, 0 to 3.
  // The group's own field stands in the group header and is not repeated as a column.
  return {
      {"ReporteCargasFecha", "Cargas de combustible por fecha", &CAR.KeyFecha, &CAR.FECHA,
       true, {240, 1000, 10646, 7500}, {250, 156, 10646, 833}, {313, 302, 354},
       {2844, 4969, 9500, 9948, 9500, 10135, 604, 781, 0, false},
       {labelAt(104, 73, "Fecha"), valueAt(521, 73, "@d6", CAR.FECHA)},
       {{"Unidad", &CAR.UNIDAD, "@s10", 42, 0},
        {"Descripción", &UNI.DESCRIPCION, "@s40", 771, 2542},
        {"Estación", &COM.NOMBRE, "@s60", 3333, 2467},
        {"Rendimiento", &CAR.RENDIMIENTO, "@n14.2", 5835, 0},
        {"Combustible", &CAR.COMBUSTIBLE, "@s40", 6771, 1430},
        {"Cantidad", &CAR.CANTIDAD, "@n12.2", 8258, 0},
        {"Precio Unit", &CAR.PRECIO_UNITARIO, "@n12.2", 9058, 0},
        {"Importe", &CAR.IMPORTE, "@n12.2", 9858, 0}},
       {"Sumas por fecha:", "@n10.2", "@n11.2", false},
       {"Sumas totales:", "@n9.2", "@n12.2", false}},
      {"ReporteCargasUnidad", "Cargas de combustible por unidad", &CAR.KeyUnidad, &CAR.UNIDAD,
       false, {250, 990, 7740, 9510}, {250, 156, 7760, 833}, {333, 271, 302},
       {1396, 4969, 6281, 6760, 6281, 6948, 625, 792, 0, false},
       {labelAt(115, 83, "Unidad:"), valueAt(521, 83, "@s10", CAR.UNIDAD),
         valueAt(1229, 83, "@s40", UNI.DESCRIPCION).width(2531)},
       {{"Fecha", &CAR.FECHA, "@d6", 73, 0},
        {"Estacion", &COM.NOMBRE, "@s60", 781, 2531},
        {"Rendimiento", &CAR.RENDIMIENTO, "@n14.2", 3735, 0},
        {"Combustible", &CAR.COMBUSTIBLE, "@s40", 4650, 900},
        {"Cantidad", &CAR.CANTIDAD, "@n12.2", 5507, 0},
        {"Precio Unit", &CAR.PRECIO_UNITARIO, "@n12.2", 6216, 0},
        {"Importe", &CAR.IMPORTE, "@n12.2", 6998, 0}},
       {"Sumas por unidad:", "@n10.2", "@n11.2", true},
       {"Sumas totales:", "@n10.2", "@n12.2", true}},
      {"ReporteCargasEstacion", "Cargas de combustible por estación", &CAR.KeyEstacion,
       &CAR.ESTACION, false, {250, 990, 7667, 9510}, {250, 156, 7688, 833},
       {385, 313, 323}, {1365, 4969, 6490, 6969, 6490, 7156, 615, 792, 0, false},
       {labelAt(94, 109, "Estación:"), valueAt(583, 109, "@s10", CAR.ESTACION),
         valueAt(1292, 109, "@s60", COM.NOMBRE).width(2521)},
       {{"Fecha", &CAR.FECHA, "@d6", 73, 0},
        {"Unidad", &UNI.DESCRIPCION, "@s40", 771, 2542},
        {"Rendimiento", &CAR.RENDIMIENTO, "@n14.2", 3735, 0},
        {"Combustible", &CAR.COMBUSTIBLE, "@s40", 4650, 900},
        {"Cantidad", &CAR.CANTIDAD, "@n12.2", 5507, 0},
        {"Precio Unit", &CAR.PRECIO_UNITARIO, "@n12.2", 6216, 0},
        {"Importe", &CAR.IMPORTE, "@n12.2", 6925, 0}},
       {"Sumas por estación:", "@n10.2", "@n11.2", true},
       {"Sumas totales:", "@n10.2", "@n12.2", true}},
      {"ReporteCargasCombustible", "Cargas por tipo de combustible", &CAR.KeyCombustible,
       &CAR.COMBUSTIBLE, false, {0, 1042, 6542, 9479}, {0, 156, 6542, 833},
       {344, 250, 365}, {1219, 4100, 5354, 5833, 5354, 6021, 625, 802, 0, false},
       {labelAt(135, 88, "Combustible:"),
         valueAt(823, 88, "@s40", CAR.COMBUSTIBLE).width(2500)},
       {{"Fecha", &CAR.FECHA, "@d6", 73, 0},
        {"Unidad", &CAR.UNIDAD, "@s10", 781, 0},
        {nullptr, &UNI.DESCRIPCION, "@s40", 1542, 2050},
        {"Rendimiento", &CAR.RENDIMIENTO, "@n14.2", 3550, 0},
        {"Cantidad", &CAR.CANTIDAD, "@n12.2", 4382, 0},
        {"P Unit", &CAR.PRECIO_UNITARIO, "@n12.2", 5091, 0},
        {"Importe", &CAR.IMPORTE, "@n12.2", 5800, 0}},
       {"Sumas por combustible:", "@n10.2", "@n11.2", true},
       {"Sumas totales:", "@n10.2", "@n11.2", true}},
  };
}
// clang-format on

// A footer: the label left of the sums, each sum under its column, one rule
// (two in the closing footer) over the two sum columns.
cl::ReportBand footer(const Member& m, const char* id, int height, const Totals& t, int rules,
                      const char* group) {
  int qtyRight = rightEdge(m.columns, CAR.CANTIDAD), amtRight = rightEdge(m.columns, CAR.IMPORTE);
  int qtyX = qtyRight - numberWidth(t.quantity), amtX = amtRight - numberWidth(t.amount);
  // A single span runs from the start of the quantity sum to the end of the amount, so the rules
  // also cross the gap between them. The label's box starts 2600 left of the quantity and is 2500
  // wide, leaving 100 before the sum: with qtyX at 8000 it covers 5400 to 7900.
  return totalsBand(
      id, m.area.width, height, rules, {{qtyX, amtRight - qtyX}},
      {cl::rtext(qtyX - 2600, 0, t.label).width(2500).right().bold(t.bold),
       sumAt(qtyX, t.quantity, CAR.CANTIDAD, group), sumAt(amtX, t.amount, CAR.IMPORTE, group)});
}

cl::ReportStructure structure(const Member& m) {
  cl::ReportStructure s;
  s.jobName = "Cargas Report";
  s.title = m.title;
  s.landscape = m.landscape;
  s.area = m.area;
  s.pageHeader = pageHeader(m.header, m.at, m.title, m.columns);
  // The sums in this footer name "?Group" as their group, so the two texts must stay equal.
  cl::ReportGroup inner{
      "?Group", cl::valueOf(*m.group),
      groupHeader(m.groupHeader, m.area.width, m.heights.groupHeader),
      footer(m, "?GroupFooter", m.heights.groupFooter, m.groupFooter, 1, "?Group")};
  // The closing group comes first because it is the outer one: it encloses all the inner groups,
  // and its footer follows the last of them.
  s.groups = {closingGroup(footer(m, "?TotalFooter", m.heights.closing, m.closing, 2, "?Total")),
              inner};
  s.details = {detailBand(m.columns, m.area.width, 167)};
  return s;
}

void run(int index, std::string filter) {
  // Must live until Run() returns, since `m` refers to an element of it.
  const std::vector<Member> all = members();
  const Member& m = all[static_cast<std::size_t>(index)];
  // Traced before the filter is moved into Run() below; after the move its text could not be
  // relied on.
  cl::TraceCall(m.procedure, filter);
  const cl::ReportStructure s = structure(m);
  Run({m.procedure,
       &dict::cargas,
       m.key,
       {},
       m.group,
       {{&dict::companias, &COM.KeyCodigo, &CAR.ESTACION},
        {&dict::unidades, &UNI.KeyCodigo, &CAR.UNIDAD}},
       "marvesta",
       {}},
      s, std::move(filter));
}

}  // namespace

// These numbers are positions in members(); moving an entry there means changing them here.
void ReporteCargasFecha(std::string filter) { run(0, std::move(filter)); }
void ReporteCargasUnidad(std::string filter) { run(1, std::move(filter)); }
void ReporteCargasEstacion(std::string filter) { run(2, std::move(filter)); }
void ReporteCargasCombustible(std::string filter) { run(3, std::move(filter)); }

}  // namespace fuel
