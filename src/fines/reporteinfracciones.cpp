/*
 * Prints the fines chosen by a filter in one of five groupings, drawn by the same code. A table of
 * members holds what differs: key or order, group field, headings, columns and footer label. Each
 * public function picks its row and hands it to run, which traces the call, builds the page with
 * structure and passes both to the shared Run. The columns point at the fields of the
 * infracciones, choferes and unidades records, so a line is printed from what those buffers hold.
 */
#include "fines/reporteinfracciones.h"

#include <vector>

#include "classlib/procframe.h"
#include "dictionary/operations.h"
#include "dictionary/people.h"
#include "dictionary/vehicles.h"
#include "shell/groupedreport.h"

namespace fines {

namespace {

using cl::ReportControl;
using dict::CHO;
using dict::INF;
using dict::UNI;
using namespace shell::report;

constexpr const char* kSum = "@n-14.2";

// A heading has its own x, kept by hand close to that of its column: Unidad stands at 1469 over a
// column at 1448.
struct Heading {
  const char* text;
  int x;
};

// What sets the five reports apart. By vehicle the rows are read in the
// code's order without the code's key, which leaves the fines without a
// vehicle out: those print first, under a blank code.
struct Member {
  const char* procedure;
  const char* title;
  rt::Key* key;  // nullptr: read in `order` alone
  const char* order;
  rt::Field* group;
  cl::ValueFn groupValue;  // empty: the group field's value
  const char* footerLabel;
  int footerLabelX;
  std::vector<Heading> headings;      // after "Fecha" and "Documento", before "Importe"
  std::vector<Column> columns;        // after the date and the document, before the amount
  std::vector<ReportControl> header;  // none: no group header
};

Column text(rt::Field& f, const char* picture, int x) { return {nullptr, &f, picture, x, 2330}; }

// The payment state: any value but 0 is paid, so that every paid fine
// falls in one group whatever its flag holds.
rt::Value paid() { return rt::Value(static_cast<long long>(INF.PAGADA.get() != 0)); }

// clang-format off
const std::vector<Member>& members() {
  // Built on the first call and kept, so the references that run takes to its elements stay valid.
  // The public functions pick members by position, so a new one belongs at the end.
  static const std::vector<Member> m{
      {"ReporteInfraccionesFecha", "Infracciones por fecha", &INF.keyFecha, "", &INF.FECHA, {},
       "Suma por fecha:", 7917,
       {{"Unidad", 1469}, {"Chofer", 4052}, {"Motivo", 6667}},
       {text(UNI.DESCRIPCION, "@s40", 1448), text(CHO.NOMBRE, "@s40", 4052),
        text(INF.MOTIVO, "@s40", 6646)},
       {}},
      {"ReporteInfraccionesChofer", "Infracciones por chofer", &INF.keyChofer, "", &INF.CHOFER, {},
       "Suma por chofer:", 7875,
       {{"Lugar", 1469}, {"Unidad", 4052}, {"Motivo", 6667}},
       {text(INF.LUGAR, "@s60", 1448), text(UNI.DESCRIPCION, "@s40", 4031),
        text(INF.MOTIVO, "@s40", 6646)},
       {labelAt(104, 83, "Chofer:"), valueAt(625, 83, "@s10", INF.CHOFER),
        valueAt(1313, 83, "@s40", CHO.NOMBRE).width(2500)}},
      {"ReporteInfraccionesUnidad", "Infracciones por unidad", nullptr, "inf:unidad", &INF.UNIDAD, {},
       "Suma por unidad:", 7875,
       {{"Lugar", 1469}, {"Chofer", 4052}, {"Motivo", 6667}},
       {text(INF.LUGAR, "@s60", 1448), text(CHO.NOMBRE, "@s40", 4052),
        text(INF.MOTIVO, "@s40", 6646)},
       {labelAt(104, 83, "Unidad:"), valueAt(625, 83, "@s10", INF.UNIDAD),
        valueAt(1458, 83, "@s40", UNI.DESCRIPCION).width(2500)}},
      {"ReporteInfraccionesPagadas", "Infracciones por pago", &INF.keyPago, "", &INF.PAGADA, paid,
       "Suma por pago:", 7958,
       {{"Unidad:", 1469}, {"Chofer", 4052}, {"Motivo", 6667}},
       {text(UNI.DESCRIPCION, "@s40", 1448), text(CHO.NOMBRE, "@s40", 4052),
        text(INF.MOTIVO, "@s40", 6646)},
       {}},
      {"ReporteInfraccionesMotivo", "Infracciones por motivo", &INF.keyMotivo, "", &INF.MOTIVO, {},
       "Suma por motivo:", 7885,
       {{"Unidad:", 1469}, {"Chofer", 4052}, {"Lugar", 6667}},
       {text(UNI.DESCRIPCION, "@s40", 1448), text(CHO.NOMBRE, "@s40", 4052),
        text(INF.LUGAR, "@s60", 6646)},
       {labelAt(104, 83, "Motivo:"), valueAt(531, 83, "@s40", INF.MOTIVO).width(2500)}},
  };
  return m;
}
// clang-format on

// A footer: the label and the sum (reset with `group`) between two rules.
cl::ReportBand sumFooter(const char* id, int width, const char* label, int labelX,
                         const char* group) {
  // The upper rule comes from the list given to totalsBand and the lower one is added by hand with
  // the same x and length, 8760 and 1042; its y of 260 keeps it inside the band's height of 323.
  cl::ReportBand b = totalsBand(id, width, 323, 1, {{8760, 1042}},
                                {labelAt(labelX, 0, label), sumAt(8990, kSum, INF.IMPORTE, group)});
  b.controls.push_back(cl::rhline(8760, 260, 1042));
  return b;
}

cl::ReportStructure structure(const Member& m) {
  cl::ReportStructure s;
  s.jobName = "Infracci Report";
  s.title = m.title;
  s.landscape = true;
  s.area = {271, 1042, 10240, 6958};
  s.pageHeader = pageHeader({250, 240, 10240, 750},
                            {2635, 4969, 8740, 9188, 8719, 9375, 542, 719, 0, false}, m.title, {});
  // Common headings surround the member's own: by date this gives Fecha, Documento, Unidad,
  // Chofer, Motivo, Importe. The columns below are put together in the same order and must match
  // it.
  std::vector<Heading> headings{{"Fecha", 365}, {"Documento", 729}};
  headings.insert(headings.end(), m.headings.begin(), m.headings.end());
  headings.push_back({"Importe", 9458});
  for (const Heading& h : headings) s.pageHeader->controls.push_back(labelAt(h.x, 542, h.text));

  cl::ReportGroup group{"?Group", m.groupValue ? m.groupValue : cl::valueOf(*m.group), {}, {}};
  if (!m.header.empty()) group.header = groupHeader(m.header, s.area.width, 323);
  group.footer = sumFooter("?GroupFooter", s.area.width, m.footerLabel, m.footerLabelX, "?Group");
  // The outer group comes first. Its sum resets with ?Total, not ?Group, so it runs on across the
  // groups to the end of the report.
  s.groups = {closingGroup(sumFooter("?TotalFooter", s.area.width, "Suma total:", 8198, "?Total")),
              group};

  std::vector<Column> columns{{nullptr, &INF.FECHA, "@d6", 42, 625},
                              {nullptr, &INF.DOCUMENTO, "@s10", 708, 0}};
  columns.insert(columns.end(), m.columns.begin(), m.columns.end());
  columns.push_back({nullptr, &INF.IMPORTE, "@n14.2", 8941, 0});
  cl::ReportBand detail = detailBand(columns, s.area.width, 177);
  // Right-aligns the date, the first column; another column put in front would take the alignment
  // instead.
  detail.controls.front().right();
  // The paid marker, set anew for every fine.
  detail.controls.push_back(
      cl::rfield(9917, 0, "@s3", [] { return rt::Value(INF.PAGADA.get() != 0 ? "PAG" : ""); }));
  s.details = {detail};
  return s;
}

// TraceCall must see the filter before it is moved. The two lookups are the same for the five
// reports: the driver by INF.CHOFER and the vehicle by INF.UNIDAD, which give the name and the
// description that the columns print.
void run(const Member& m, std::string filter) {
  cl::TraceCall(m.procedure, filter);
  Run({m.procedure,
       &dict::infracciones,
       m.key,
       m.order,
       m.group,
       {{&dict::choferes, &CHO.KeyCodigo, &INF.CHOFER},
        {&dict::unidades, &UNI.KeyCodigo, &INF.UNIDAD}},
       "DemoMarvesta",
       "FiltroInfraccionesFecha"},
      structure(m), std::move(filter));
}

}  // namespace

// The index is the report's place in members(): 0 date, 1 driver, 2 vehicle, 3 payment, 4 reason.
// Reordering the table without these would print another report than the one called.
void ReporteInfraccionesFecha(std::string filter) { run(members()[0], std::move(filter)); }

void ReporteInfraccionesChofer(std::string filter) { run(members()[1], std::move(filter)); }

void ReporteInfraccionesUnidad(std::string filter) { run(members()[2], std::move(filter)); }

void ReporteInfraccionesPagadas(std::string filter) { run(members()[3], std::move(filter)); }

void ReporteInfraccionesMotivo(std::string filter) { run(members()[4], std::move(filter)); }

}  // namespace fines
