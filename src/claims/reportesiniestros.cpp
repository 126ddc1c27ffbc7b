/*
 * Prints claims in groups, with sums of three amounts per group and for the whole report, in four
 * variants that share one layout. Each variant is a constant Member naming its reading order,
 * group field, header and line positions; run() turns it into a report structure and passes that
 * on with the caller's filter. The reading order must keep equal values of the group field
 * together, because a change of value closes the group and prints its sums.
 */
#include "claims/reportesiniestros.h"

#include <vector>

#include "classlib/procframe.h"
#include "dictionary/operations.h"
#include "dictionary/people.h"
#include "dictionary/vehicles.h"
#include "shell/globals.h"
#include "shell/groupedreport.h"

namespace claims {

namespace {

using cl::ReportControl;
using dict::CHO;
using dict::COM;
using dict::SIN;
using dict::UNI;
using namespace shell::report;

// One picture for the amounts and for their sums, so that both take the same width.
constexpr const char* kAmount = "@n13.2";

// The lines of a claim's block, by what the report shows.
enum Line { Vehicle, Driver, Place, Type, Insurer, Description, Amounts };

// What sets the four reports apart.
struct Member {
  // The four variants fill these fields by position, so a field inserted in the middle means
  // changing every initializer.
  const char* procedure;
  const char* title;
  int titleX;
  rt::Key* key;  // nullptr: read in `order` alone
  // Empty where the key alone gives the sequence.
  const char* order;
  // Must be what the key or `order` sorts by first; otherwise one value could turn up in several
  // groups, each with part of the sums.
  rt::Field* group;
  const char* footerLabel;
  int footerLabelX;
  std::vector<ReportControl> header;  // none: no group header
  // Each line with its y inside the block. A variant whose group header shows the vehicle, type or
  // driver leaves that line out; the date report has no header and prints all seven.
  std::vector<std::pair<Line, int>> lines;
  // Must reach below the last line: with the amounts at 1646, a height of 1885 leaves 239 for
  // them.
  int detailHeight;
};

// The width comes from the picture and the text is set to the right, so the decimals of successive
// claims line up.
ReportControl amount(int x, int y, rt::Field& f) {
  return cl::rfield(x, y, kAmount, cl::valueOf(f)).width(numberWidth(kAmount)).right();
}

// The claim's block: its date and time, then its lines at their heights.
cl::ReportBand block(const Member& m, int width) {
  cl::ReportBand b{"?Detail", 0, 0, width, m.detailHeight, {}};
  auto& c = b.controls;
  c.push_back(labelAt(188, 104, "Fecha:"));
  c.push_back(valueAt(938, 104, "@d6", SIN.FECHA).width(625).right());
  c.push_back(valueAt(1708, 104, "@t1", SIN.HORA).right());
  // The lines print where the variant puts them, so a new kind of line needs an enum value, a case
  // here and a y in the variants that show it.
  for (auto [line, y] : m.lines) {
    switch (line) {
      case Vehicle:
        c.push_back(labelAt(188, y, "Unidad:"));
        c.push_back(valueAt(938, y, "@s10", SIN.UNIDAD));
        c.push_back(valueAt(1667, y, "@s40", UNI.DESCRIPCION).width(3229));
        break;
      case Driver:
        c.push_back(labelAt(188, y, "Chofer:"));
        c.push_back(valueAt(938, y, "@s10", SIN.CHOFER));
        c.push_back(valueAt(1667, y, "@s40", CHO.NOMBRE).width(3229));
        break;
      case Place:
        c.push_back(labelAt(188, y, "Lugar:"));
        c.push_back(valueAt(938, y, "@s60", SIN.LUGAR).width(3854));
        break;
      case Type:
        c.push_back(labelAt(188, y, "Tipo:"));
        c.push_back(valueAt(938, y, "@s40", SIN.TIPO).width(3229));
        break;
      case Insurer:
        c.push_back(labelAt(188, y, "Aseguradora:"));
        c.push_back(valueAt(938, y, "@s10", SIN.ASEGURADORA));
        c.push_back(valueAt(1667, y, "@s60", COM.NOMBRE).width(3854));
        break;
      case Description:
        // The text takes 521 in height, so the next line has to start below that: from 1063 it
        // ends at 1584, and the amounts follow at 1646.
        c.push_back(cl::rblock(938, y, 4583, 521, cl::valueOf(SIN.DESCRIPCION)));
        break;
      case Amounts:
        c.push_back(labelAt(958, y, "Daños:"));
        c.push_back(amount(1396, y, SIN.MONTODANOS));
        c.push_back(labelAt(2281, y, "Cobertura:"));
        c.push_back(amount(2875, y, SIN.MONTOCUBIERTO));
        c.push_back(labelAt(3760, y, "Deducible:"));
        c.push_back(amount(4375, y, SIN.MONTODEDUCIBLE));
        break;
    }
  }
  return b;
}

// The three sums of a footer, reset with `group`.
std::vector<ReportControl> sums(const char* label, int labelX, const char* group) {
  // Each sum is placed 10 to the right of the claims' amount above it, 1406 against 1396 for the
  // first, so move the two together. The group's name decides where a sum starts again from zero.
  return {labelAt(labelX, 0, label), sumAt(1406, kAmount, SIN.MONTODANOS, group),
          sumAt(2885, kAmount, SIN.MONTOCUBIERTO, group),
          sumAt(4385, kAmount, SIN.MONTODEDUCIBLE, group)};
}

cl::ReportStructure structure(const Member& m) {
  using shell::GLO;
  cl::ReportStructure s;
  s.jobName = "Siniestr Report";
  s.title = m.title;
  s.area = {250, 865, 7740, 9635};
  s.pageHeader =
      cl::ReportBand{"?Header",
                     250,
                     240,
                     7750,
                     625,
                     {cl::rfield(1688, 0, "@s60", cl::valueOf(GLO.EMPRESA)).width(4375).centred(),
                      labelAt(6635, 0, "Fecha:"), valueAt(7073, 0, "@d6", GLO.FECHA),
                      labelAt(6635, 156, "Página:"), cl::rpage(7260, 156, "@N3").left(),
                      labelAt(m.titleX, 156, m.title)}};
  // The name has to be the "?Group" that the footer's sums are given, as they are reset by it.
  cl::ReportGroup group{"?Group", cl::valueOf(*m.group), {}, {}};
  if (!m.header.empty()) group.header = groupHeader(m.header, s.area.width, 375);
  group.footer = totalsBand("?GroupFooter", s.area.width, 375, 1, {{1469, 3854}},
                            sums(m.footerLabel, m.footerLabelX, "?Group"));
  // Groups run from the outermost inwards: the one for the whole report encloses the one that
  // breaks on the variant's field.
  s.groups = {closingGroup(totalsBand("?TotalFooter", s.area.width, 375, 2, {{1469, 3854}},
                                      sums("Sumas:", 938, "?Total"))),
              group};
  s.details = {block(m, 8000)};
  return s;
}

// clang-format off
const Member& byVehicle() {
  // Built at the first call and kept from then on, so it does not depend on the dictionary's
  // records being set up earlier at program start. The header carries the vehicle's code and
  // description, so the lines begin with the driver.
  static const Member m{
      "ReporteSiniestrosUnidad", "Reporte de siniestros por unidad", 3063, &SIN.keyUnidad, "",
      &SIN.UNIDAD, "Sumas por unidad:", 375,
      {labelAt(198, 104, "Unidad:"), valueAt(625, 104, "@s10", SIN.UNIDAD),
       valueAt(1354, 104, "@s40", UNI.DESCRIPCION).width(3229)},
      {{Driver, 292}, {Place, 479}, {Type, 667}, {Insurer, 865}, {Description, 1063},
       {Amounts, 1646}},
      1885};
  return m;
}

// The claims without a type are not left out: they print first, under a
// blank type.
const Member& byType() {
  // With no key, the sort text alone brings the claims of one type together.
  static const Member m{
      "ReporteSiniestrosTipo", "Reporte de siniestros por tipo", 3135, nullptr, "sin:tipo",
      &SIN.TIPO, "Sumas por tipo:", 531,
      {labelAt(198, 94, "Tipo:"), valueAt(479, 104, "@s40", SIN.TIPO).width(3229)},
      {{Driver, 292}, {Place, 479}, {Vehicle, 667}, {Insurer, 865}, {Description, 1063},
       {Amounts, 1646}},
      1885};
  return m;
}

const Member& byDate() {
  // The block already prints the date, so there is no group header. The additional line makes the
  // block 2073 high, 188 more than in the other reports.
  static const Member m{
      "ReporteSiniestrosFecha", "Reporte de siniestros por fecha", 3083, &SIN.keyFecha, "",
      &SIN.FECHA, "Sumas por fecha:", 417,
      {},
      {{Vehicle, 292}, {Driver, 479}, {Place, 667}, {Type, 854}, {Insurer, 1052},
       {Description, 1250}, {Amounts, 1833}},
      2073};
  return m;
}

const Member& byDriver() {
  static const Member m{
      "ReporteSiniestrosChofer", "Reporte de siniestros por chofer", 3063, &SIN.keyChofer, "",
      &SIN.CHOFER, "Sumas por chofer:", 417,
      {labelAt(208, 104, "Chofer:"), valueAt(646, 104, "@s10", SIN.CHOFER),
       valueAt(1375, 104, "@s40", CHO.NOMBRE).width(3229)},
      {{Vehicle, 281}, {Place, 479}, {Type, 667}, {Insurer, 865}, {Description, 1063},
       {Amounts, 1646}},
      1885};
  return m;
}
// clang-format on

void run(const Member& m, std::string filter) {
  // Traced first, because the filter is moved into Run below and can't be relied on afterwards.
  cl::TraceCall(m.procedure, filter);
  Run({m.procedure,
       &dict::siniestros,
       m.key,
       m.order,
       m.group,
       {{&dict::companias, &COM.KeyCodigo, &SIN.ASEGURADORA},
        {&dict::choferes, &CHO.KeyCodigo, &SIN.CHOFER},
        {&dict::unidades, &UNI.KeyCodigo, &SIN.UNIDAD}},
       "DemoMarvesta",
       "ReporteSiniestrosFecha"},
      structure(m), std::move(filter));
}

}  // namespace

void ReporteSiniestrosUnidad(std::string filter) { run(byVehicle(), std::move(filter)); }

void ReporteSiniestrosTipo(std::string filter) { run(byType(), std::move(filter)); }

void ReporteSiniestrosFecha(std::string filter) { run(byDate(), std::move(filter)); }

void ReporteSiniestrosChofer(std::string filter) { run(byDriver(), std::move(filter)); }

}  // namespace claims
