/*
 * Prints the tyre stock in two layouts, each driven by a small table of settings. The counted
 * layout lists the tyres by serial or grouped by one attribute, with a count and a cost per group;
 * the grouped one is landscape, adds the vehicle's description and gives cost subtotals. Each
 * public function fills in a member and passes it with the caller's filter to runCounted() or
 * runGrouped(), which builds the report structure and starts the run. Grouping relies on the sort
 * order, so a member's key or order field must agree with its group field.
 */
#include "tyres/reportellantas.h"

#include <vector>

#include "classlib/procframe.h"
#include "dictionary/operations.h"
#include "dictionary/vehicles.h"
#include "shell/groupedreport.h"

namespace tyres {

namespace {

using dict::LLA;
using dict::UNI;
using namespace shell::report;

constexpr const char* kCreator = "MarvestaQuendralix";

// --- Stock by serial and by one attribute, with counts ---------------------------

// A report whose key is optional orders by its field instead (`key`
// nullptr), so that the tyres with a blank field print too, first.
struct CountedMember {
  const char* procedure;
  const char* title;
  // Either this or orderBy sets the order: the members below give a key with an empty orderBy, or
  // nullptr with a field name.
  rt::Key* key;
  const char* orderBy;
  rt::Field* group;  // nullptr: by serial, no groups
  // Only the grouped layout reads the two texts and labelX, so the report by serial passes empty
  // texts.
  const char* countText;
  const char* costText;
  int labelX;  // of the count texts
};

// A count of the detail lines printed since `group` started.
cl::ReportControl countAt(int x, const char* picture, const char* group) {
  return cl::rcount(x, 0, picture).width(numberWidth(picture)).resets(group);
}

// Builds the portrait layout. Counts and sums name the group at which they restart, so "?Total"
// runs through the whole report while "?Group" starts again with each new value; those names must
// stay the same as the groups'.
cl::ReportStructure countedStructure(const CountedMember& m) {
  const std::vector<Column> columns = {
      {"Serie", &LLA.SERIE, "@s20", 104, 1200},   {"Ubicación", &LLA.UBICACION, "@s10", 1396, 650},
      {"Unidad", &LLA.UNIDAD, "@s10", 2083, 700}, {"Marca", &LLA.MARCA, "@s20", 2813, 1300},
      {"Medida", &LLA.MEDIDA, "@s10", 4167, 700}, {"Tipo", &LLA.TIPO, "@s20", 4896, 1300},
      {"Costo", &LLA.COSTO, "@n14.2", 6826, 0}};
  cl::ReportStructure s;
  s.jobName = "Llantas Report";
  s.title = m.title;
  s.area = {250, 979, 8000, 9521};
  s.pageHeader =
      pageHeader({250, 240, 8000, 750}, {1521, 4969, 6667, 7188, 6667, 7375, 542, 708, 0, false},
                 m.title, columns);
  // Each pair is a start and a width. The first rule spans 1219 to 2019, over the counts placed at
  // 1281, 1323 or 1385; the second spans 6826 to 7691, over the cost.
  const std::vector<Span> rules = {{1219, 800}, {6826, 865}};
  if (!m.group) {
    s.groups = {closingGroup(totalsBand(
        "?TotalFooter", s.area.width, 365, 2, rules,
        {labelAt(417, 0, "Total de llantas:"), countAt(1281, "@n10.2", "?Total"),
         labelAt(6250, 0, "Costo total:"), sumAt(6826, "@n14.2", LLA.COSTO, "?Total")}))};
  } else {
    // The report total comes first as the outer group and the attribute second as the inner one. A
    // new group starts when the attribute's value changes, so rows out of order would split one
    // brand into several groups, each with its own partial count.
    s.groups = {
        closingGroup(totalsBand(
            "?TotalFooter", s.area.width, 323, 2, rules,
            {labelAt(m.labelX, 0, "Total de llantas:"), countAt(1385, "@N9.2", "?Total"),
             labelAt(5650, 0, "Costo total:"), sumAt(6826, "@n14.2", LLA.COSTO, "?Total")})),
        {"?Group", cl::valueOf(*m.group), std::nullopt,
         totalsBand("?GroupFooter", s.area.width, 396, 1, rules,
                    {labelAt(m.labelX, 0, m.countText), countAt(1323, "@n10.2", "?Group"),
                     labelAt(5650, 0, m.costText), sumAt(6826, "@n14.2", LLA.COSTO, "?Group")})}};
  }
  s.details = {detailBand(columns, s.area.width, 188)};
  return s;
}

// The filter is traced before it is moved into Run(); after the move its text can no longer be
// relied on. No table is joined, as the columns and totals all come from llantas.
void runCounted(const CountedMember& m, std::string filter) {
  cl::TraceCall(m.procedure, filter);
  // Follows the field the report is sorted by: the group's, or the serial when there are no
  // groups.
  rt::Field* step = m.group ? m.group : &LLA.SERIE;
  Run({m.procedure, &dict::llantas, m.key, m.orderBy, step, {}, kCreator, {}}, countedStructure(m),
      std::move(filter));
}

// --- By model and by status, with the vehicle's description ---------------------

// Ordered by the field, its key being optional.

struct GroupedMember {
  const char* procedure;
  const char* title;
  const char* orderBy;
  // Must not be nullptr: unlike the counted layout, this one always groups and dereferences it
  // without a test.
  rt::Field* group;
  const char* groupLabel;
  // The column that varies, since the grouped attribute is already in the group's heading: by
  // model it shows the status, by status the model. It is the sixth heading, the vehicle's
  // description having none of its own.
  Column sixth;
};

// The varying column has to fit between its neighbours: the size ends at 7150 + 1200 = 8350, and a
// column at 8400 with width 1400 ends at 9800, just before the cost at 9850.
cl::ReportStructure groupedStructure(const GroupedMember& m) {
  const std::vector<Column> columns = {{"Serie", &LLA.SERIE, "@n_10", 52, 0},
                                       {"Ubicación", &LLA.UBICACION, "@s40", 800, 2000},
                                       {"Unidad", &LLA.UNIDAD, "@s10", 2850, 650},
                                       {nullptr, &UNI.DESCRIPCION, "@s30", 3550, 1900},
                                       {"Marca", &LLA.MARCA, "@s40", 5500, 1600},
                                       {"Medida", &LLA.MEDIDA, "@s40", 7150, 1200},
                                       m.sixth,
                                       {"Costo", &LLA.COSTO, "@n-14.2", 9850, 0}};
  cl::ReportStructure s;
  s.jobName = "llantas Report";
  s.title = m.title;
  s.landscape = true;
  s.area = {250, 990, 10740, 7365};
  s.pageHeader =
      pageHeader({250, 250, 10740, 740}, {0, 10740, 9500, 9958, 9500, 10198, 490, 688, 0, false},
                 m.title, columns);
  s.groups = {
      closingGroup(
          totalsBand("?TotalFooter", s.area.width, 323, 1, {{9750, 1000}},
                     {labelAt(9300, 0, "Total:"), sumAt(9850, "@n-14.2", LLA.COSTO, "?Total")})),
      {"?Group", cl::valueOf(*m.group),
       groupHeader(
           {labelAt(104, 135, m.groupLabel), valueAt(800, 135, "@s40", *m.group).width(2500)},
           s.area.width, 406),
       totalsBand("?GroupFooter", s.area.width, 281, 1, {{9750, 1000}},
                  {labelAt(9150, 0, "Subtotal:"), sumAt(9850, "@n-14.2", LLA.COSTO, "?Group")})}};
  s.details = {detailBand(columns, s.area.width, 177)};
  return s;
}

// Joins unidades through the tyre's vehicle code, which the description column needs. The key is
// nullptr for both members, so orderBy alone keeps the rows of a group together.
void runGrouped(const GroupedMember& m, std::string filter) {
  cl::TraceCall(m.procedure, filter);
  Run({m.procedure,
       &dict::llantas,
       nullptr,
       m.orderBy,
       m.group,
       {{&dict::unidades, &UNI.KeyCodigo, &LLA.UNIDAD}},
       kCreator,
       {}},
      groupedStructure(m), std::move(filter));
}

}  // namespace

// The one member without a group: it takes the branch with a single closing total, counting and
// summing the whole selection.
void ReporteInvLlantasSerie(std::string filter) {
  runCounted({"ReporteInvLlantasSerie", "Inventario de llantas", nullptr, "lla:Serie", nullptr, "",
              "", 417},
             std::move(filter));
}

void ReporteInvLlantasMedidas(std::string filter) {
  runCounted({"ReporteInvLlantasMedidas", "Inventario de llantas por medida", &LLA.keyMedida, "",
              &LLA.MEDIDA, "Llantas por medida:", "Costo por medida:", 208},
             std::move(filter));
}

void ReporteInvLlantasMarcas(std::string filter) {
  runCounted({"ReporteInvLlantasMarcas", "Inventario de llantas por marca", &LLA.keyMarca, "",
              &LLA.MARCA, "Llantas por marca:", "Costo por marca:", 208},
             std::move(filter));
}

// Sorted by the field, so tyres with a blank vehicle code come first and form a group with its own
// count and cost.
void ReporteInvLlantasUnidad(std::string filter) {
  runCounted({"ReporteInvLlantasUnidad", "Inventario de llantas por unidad", nullptr, "lla:Unidad",
              &LLA.UNIDAD, "Llantas por unidad:", "Costo total por unidad:", 208},
             std::move(filter));
}

// The key sorts by location, so orderBy stays empty; the reports by size, brand and type work the
// same way.
void ReporteInvLlantasUbica(std::string filter) {
  runCounted({"ReporteInvLlantasUbica", "Inventario de llantas por ubicación", &LLA.keyUbicacion,
              "", &LLA.UBICACION, "Llantas por ubicación:", "Costo por ubicación:", 125},
             std::move(filter));
}

void ReporteInvLlantasTipos(std::string filter) {
  runCounted({"ReporteInvLlantasTipos", "Inventario de llantas por tipo", &LLA.keyTipo, "",
              &LLA.TIPO, "Llantas por tipo:", "Costo por tipo:", 125},
             std::move(filter));
}

// A model left blank sorts first and gets its own heading and subtotal, like any other value.
void reporteLlantasModelo(std::string filter) {
  runGrouped({"reporteLlantasModelo",
              "Inventario de llantas por modelo",
              "lla:Modelo",
              &LLA.MODELO,
              "Modelo:",
              {"Estatus", &LLA.ESTATUS, "@s40", 8400, 1400}},
             std::move(filter));
}

// The mirror of the report by model: the group and the varying column change places.
void reporteLlantasEstatus(std::string filter) {
  runGrouped({"reporteLlantasEstatus",
              "Inventario de llantas por estatus",
              "lla:Estatus",
              &LLA.ESTATUS,
              "Estatus:",
              {"Modelo", &LLA.MODELO, "@s40", 8400, 1400}},
             std::move(filter));
}

}  // namespace tyres
