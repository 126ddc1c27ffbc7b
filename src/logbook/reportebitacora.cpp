/*
 * Prints the logbook grouped by date, driver or vehicle. members() holds one description for each
 * report, and the public functions pick theirs by position. run() has structure() build the layout
 * from it and starts the shared report runner with the same table and joins for all three. The
 * entry's note is printed under each row, whatever the grouping.
 */
#include "logbook/reportebitacora.h"

#include <vector>

#include "classlib/procframe.h"
#include "dictionary/operations.h"
#include "dictionary/people.h"
#include "dictionary/vehicles.h"
#include "shell/groupedreport.h"

namespace logbook {

namespace {

using cl::ReportControl;
using dict::BIT;
using dict::CHO;
using dict::UNI;
using namespace shell::report;

// Headings are kept apart from the columns, whose own heading is null here, because the two do not
// line up: "Hora" stands at 115 over a column that starts at 21.
struct Heading {
  const char* text;
  int x;
};

// What sets the three reports apart. By driver and by vehicle the rows are
// read in the code's order without the code's key, which leaves the entries
// without a driver or vehicle out: those print first, under a blank code.
struct Member {
  const char* procedure;
  const char* title;
  rt::Key* key;  // nullptr: read in `order` alone
  // Empty when a key gives the order.
  const char* order;
  // Must agree with the key or order; otherwise equal values would be scattered over several
  // groups.
  rt::Field* group;
  cl::ReportArea area;
  int headerHeight;
  HeaderAt at;
  std::vector<Heading> headings;
  std::vector<ReportControl> groupHeader;
  int groupHeaderHeight;
  bool groupFooter;  // a small gap after each group
  std::vector<Column> columns;
  int detailHeight;
};

// clang-format off
std::vector<Member> members() {
  // The positions matter: 0 is by date, 1 by driver, 2 by vehicle, as the functions at the end
  // expect. The grouped value is in the group header and so is missing from that report's columns.
  return {
      {"ReporteBitacoraFecha", "Registro de bitácora por fecha", &BIT.keyFecha, "", &BIT.FECHA,
       {250, 1000, 8000, 9500}, 760,
       {1521, 4969, 6781, 7198, 6781, 7385, 531, 698, 0, false},
       {{"Hora", 115}, {"Unidad", 469}, {"Chofer", 3854}},
       {labelAt(104, 104, "Fecha:"), valueAt(490, 104, "@d6", BIT.FECHA)}, 344,
       false,
       {{nullptr, &BIT.HORA, "@t1", 21, 400},
        {nullptr, &BIT.UNIDAD, "@s10", 469, 700},
        {nullptr, &UNI.DESCRIPCION, "@s40", 1250, 2500},
        {nullptr, &BIT.CHOFER, "@s10", 3854, 700},
        {nullptr, &CHO.NOMBRE, "@s40", 4573, 2500}},
       823},
      {"ReporteBitacoraChofer", "Registro de bitácora por chofer", nullptr, "bit:chofer", &BIT.CHOFER,
       {250, 1031, 8000, 9469}, 760,
       {1510, 4969, 6875, 7281, 6875, 7469, 542, 708, 21, false},
       {{"Fecha", 406}, {"Hora", 927}, {"Unidad", 1250}},
       {labelAt(104, 104, "Chofer:"), valueAt(521, 104, "@s10", BIT.CHOFER).size(677, 208),
         valueAt(1208, 104, "@s40", CHO.NOMBRE).size(2500, 208)}, 406,
       true,
       {{nullptr, &BIT.FECHA, "@d6", 104, 656},
        {nullptr, &BIT.HORA, "@t1", 833, 400},
        {nullptr, &BIT.UNIDAD, "@s10", 1250, 700},
        {nullptr, &UNI.DESCRIPCION, "@s40", 1958, 2500}},
       802},
      {"ReporteBitacoraUnidad", "Registro de bitácora por unidad", nullptr, "bit:unidad", &BIT.UNIDAD,
       {250, 1000, 8000, 9500}, 750,
       {1510, 4969, 6708, 7146, 6708, 7333, 552, 708, 0, false},
       {{"Fecha", 406}, {"Hora", 927}, {"Chofer", 1250}},
       {labelAt(104, 83, "Unidad:"), valueAt(542, 94, "@s40", UNI.DESCRIPCION).size(2500, 208)}, 354,
       true,
       {{nullptr, &BIT.FECHA, "@d6", 104, 656},
        {nullptr, &BIT.HORA, "@t1", 833, 400},
        {nullptr, &CHO.NOMBRE, "@s40", 1250, 2500}},
       802},
  };
}
// clang-format on

cl::ReportStructure structure(const Member& m) {
  cl::ReportStructure s;
  s.jobName = "Bitacora Report";
  s.title = m.title;
  s.area = m.area;
  s.pageHeader = pageHeader({250, 250, 8000, m.headerHeight}, m.at, m.title, m.columns);
  // Placed on the line that the report's HeaderAt gives for headings.
  for (const Heading& h : m.headings)
    s.pageHeader->controls.push_back(labelAt(h.x, m.at.headingsY, h.text));
  cl::ReportGroup group{"?Group",
                        cl::valueOf(*m.group),
                        groupHeader(m.groupHeader, s.area.width, m.groupHeaderHeight),
                        {}};
  // An empty band, 52 high, that serves as spacing. Without the flag the footer stays unset.
  if (m.groupFooter) group.footer = cl::ReportBand{"?GroupFooter", 0, 0, s.area.width, 52, {}};
  s.groups = {group};
  cl::ReportBand detail = detailBand(m.columns, s.area.width, m.detailHeight);
  // Dates and times stand right-aligned in their columns.
  for (ReportControl& c : detail.controls)
    if (c.picture == "@d6" || c.picture == "@t1") c.right();
  // The note starts at 208, below the row's fields, and ends at 208 + 521 = 729, inside the
  // smallest detail height of 802. A taller note block needs higher details.
  detail.controls.push_back(cl::rblock(1250, 208, 5104, 521, cl::valueOf(BIT.NOTA)));
  s.details = {detail};
  return s;
}

// Joins drivers and vehicles for all three reports, since each shows at least one of them. The
// filter is traced before it is moved.
void run(const Member& m, std::string filter) {
  cl::TraceCall(m.procedure, filter);
  Run({m.procedure,
       &dict::bitacora,
       m.key,
       m.order,
       m.group,
       {{&dict::choferes, &CHO.KeyCodigo, &BIT.CHOFER},
        {&dict::unidades, &UNI.KeyCodigo, &BIT.UNIDAD}},
       "DemoMarvesta",
       "ReporteBitacoraFecha"},
      structure(m), std::move(filter));
}

}  // namespace

// The vector is a temporary, but it lives until run() returns, so the reference to its element
// stays valid.
void ReporteBitacoraFecha(std::string filter) { run(members()[0], std::move(filter)); }

void ReporteBitacoraChofer(std::string filter) { run(members()[1], std::move(filter)); }

void ReporteBitacoraUnidad(std::string filter) { run(members()[2], std::move(filter)); }

}  // namespace logbook
