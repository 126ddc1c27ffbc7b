/*
 * Prints the oil loads in three arrangements through one path. Each public procedure fills a
 * Member with its title, its reading key and its grouping; run passes the table, that key and the
 * lookups of oil and vehicle to the shell's Run, together with the layout that structure builds
 * from the same Member. The layout refers to fields of the ACE, REF and UNI buffers, so a column
 * of REF or UNI depends on the lookups listed in run.
 */
#include "oils/reporteaceites.h"

#include <vector>

#include "classlib/procframe.h"
#include "dictionary/catalogues.h"
#include "dictionary/operations.h"
#include "dictionary/vehicles.h"
#include "shell/groupedreport.h"

namespace oils {

namespace {

using dict::ACE;
using dict::REF;
using dict::UNI;
using namespace shell::report;

enum class Grouping { None, Vehicle, Oil };

// The choices that tell one report from another. The key has to bring the loads of a group
// together: the groups break on ACE.UNIDAD or ACE.CODIGO, so a grouped report read by date would
// split one vehicle into several groups.
struct Member {
  const char* procedure;
  const char* title;
  rt::Key* key;
  rt::Field* step;
  Grouping grouping;
};

// The columns, left to right; the oil's type prints under its description
// where the description is a column.
std::vector<Column> columns(Grouping g) {
  std::vector<Column> c = {{"Fecha", &ACE.FECHA, "@d6", 21, 0}};
  switch (g) {
    case Grouping::None:
      c.push_back({"Unidad", &UNI.DESCRIPCION, "@s30", 729, 1950});
      c.push_back({"Aceite", &REF.DESCRIPCION, "@s40", 2708, 2250});
      break;
    case Grouping::Vehicle:
      c.push_back({"Concepto", &ACE.CONCEPTO, "@s30", 719, 1950});
      c.push_back({"Aceite", &REF.DESCRIPCION, "@s40", 2708, 2250});
      break;
    case Grouping::Oil:
      c.push_back({"Unidad:", &UNI.DESCRIPCION, "@s30", 729, 1950});
      c.push_back({"Concepto", &ACE.CONCEPTO, "@s30", 2719, 2250});
      break;
  }
  c.push_back({"Recorrido", &ACE.KILOMETRAJE, "@n17.2", 4985, 0});
  // The unit of the odometer reading belongs to the vehicle, not the load, and stands after
  // Recorrido without a heading.
  c.push_back({nullptr, &UNI.MEDICION, "@s10", 6250, 700});
  c.push_back({"Cantidad", &ACE.CANTIDAD, "@n-10.2", 6979, 0});
  c.push_back({"U.M.", &ACE.UM, "@s20", 7708, 1300});
  c.push_back({"Precio", &ACE.PRECIOUNITARIO, "@n-14.2", 9042, 0});
  c.push_back({"Importe", &ACE.IMPORTE, "@n-14.2", 9875, 0});
  return c;
}

cl::ReportStructure structure(const Member& m) {
  const std::vector<Column> cols = columns(m.grouping);
  const bool grouped = m.grouping != Grouping::None;
  cl::ReportStructure s;
  s.jobName = "aceites Report";
  s.title = m.title;
  s.landscape = true;
  // The page header below starts at 250 and is 740 high, so it ends at 990, where this area
  // begins; change them together.
  s.area = {250, 990, 10740, 7385};
  const HeaderAt at{0, 10740, 9500, 9958, 9500, 10198, 490, grouped ? 677 : 688, 0, false};
  s.pageHeader = pageHeader({250, 250, 10740, 740}, at, m.title, cols);

  s.groups = {closingGroup(
      totalsBand("?TotalFooter", s.area.width, 375, 2, {{9698, 1042}},
                 {labelAt(9417, 0, "Total:"), sumAt(9875, "@n-14.2", ACE.IMPORTE, "?Total")}))};
  if (m.grouping == Grouping::Vehicle)
    s.groups.push_back(
        {"?Group",
         cl::valueOf(ACE.UNIDAD),
         groupHeader({labelAt(104, 145, "Unidad:"), valueAt(531, 145, "@s30", UNI.DESCRIPCION)},
                     s.area.width, 406),
         {}});
  else if (m.grouping == Grouping::Oil)
    s.groups.push_back({"?Group",
                        cl::valueOf(ACE.CODIGO),
                        groupHeader({valueAt(115, 135, "@s40", REF.DESCRIPCION),
                                     valueAt(115, 292, "@s40", ACE.TIPO)},
                                    s.area.width, 594),
                        {}});
  // back() is the group just added; ungrouped, it would be the closing group, and this would
  // overwrite the total. Loads of 100 and 50 for one vehicle and 30 for another give subtotals of
  // 150 and 30 and a total of 180.
  if (grouped)
    s.groups.back().footer =
        totalsBand("?GroupFooter", s.area.width, 281, 1, {{9688, 1042}},
                   {labelAt(9250, 0, "Subtotal:"), sumAt(9875, "@n-14.2", ACE.IMPORTE, "?Group")});

  cl::ReportBand detail = detailBand(cols, s.area.width, 323);
  // Grouped by oil, the type is already in the group header and this place lies under Concepto.
  if (m.grouping != Grouping::Oil) detail.controls.push_back(valueAt(2708, 156, "@s40", ACE.TIPO));
  s.details = {detail};
  return s;
}

void run(const Member& m, std::string filter) {
  // Traced here, before the call below moves the filter away.
  cl::TraceCall(m.procedure, filter);
  Run({m.procedure,
       &dict::aceites,
       m.key,
       {},
       m.step,
       {{&dict::refacciones, &REF.KeyCodigo, &ACE.CODIGO},
        {&dict::unidades, &UNI.KeyCodigo, &ACE.UNIDAD}},
       "MarvestaQuendralix",
       {}},
      structure(m), std::move(filter));
}

}  // namespace

void reporteAYLfecha(std::string filter) {
  run({"reporteAYLfecha", "Aceites y otros líquidos por fecha", &ACE.KeyFecha, &ACE.FECHA,
       Grouping::None},
      std::move(filter));
}

void reporteAYLunidad(std::string filter) {
  run({"reporteAYLunidad", "Aceites y otros líquidos por unidad", &ACE.KeyUnidad, &ACE.UNIDAD,
       Grouping::Vehicle},
      std::move(filter));
}

void reporteAYLaceite(std::string filter) {
  run({"reporteAYLaceite", "Aceites y otros líquidos", &ACE.keyAceite, &ACE.CODIGO, Grouping::Oil},
      std::move(filter));
}

}  // namespace oils
