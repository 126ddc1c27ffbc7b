/*
 * Prints the insurance and tax reports from one shared layout. Each public function fills a Member
 * with its table, key, columns, joins and sums and hands it to run() with the caller's filter.
 * run() has structure() turn the Member into page header, groups and detail band, then passes both
 * to the shared report runner. What differs between reports is therefore data in the Member, while
 * a change in structure() reaches all of them.
 */
#include "insurance/reportes.h"

#include <vector>

#include "classlib/procframe.h"
#include "dictionary/people.h"
#include "dictionary/purchasing.h"
#include "dictionary/vehicles.h"
#include "shell/groupedreport.h"

namespace insurance {

namespace {

using dict::ASE;
using dict::PIM;
using dict::POL;
using dict::PSE;
using dict::UNI;
using namespace shell::report;

// Shared by the report area, the page header and the bands, so that they stay equally wide.
constexpr int kWidth = 8000;

// The sums of a member: none (the policies), the closing total, or also a
// subtotal per group.
enum class Sums { None, Total, Subtotals };

// One report as data, filled by position in the functions below: a new field shifts the values
// after it. amount and sumPicture belong together and may be null only when sums is None, because
// the total dereferences them.
struct Member {
  const char* procedure;
  const char* jobName;
  const char* title;
  // Also picks the layout: dict::polizas gets the policy measures, another table those of the
  // payments.
  rt::TableDef* table;
  rt::Key* key;
  rt::Field* group;  // none: no inner group
  std::vector<cl::ReportControl> groupControls;
  std::vector<Column> columns;
  std::vector<cl::ReportControl> secondLine;  // under the first column
  // Has to be one of the columns too, since the sums take their right edge from that column.
  rt::Field* amount;
  const char* sumPicture;
  Sums sums;
  // In dependency order: a join that reads a field of another joined table comes after that table.
  std::vector<Join> joins;
};

// Compares table addresses, so the Member needs no separate flag for its kind.
bool policies(const Member& m) { return m.table == &dict::polizas; }

// Builds the layout from the Member alone and reads no records. Fields go in as references to the
// dictionary's fields, whose values change as the report advances.
cl::ReportStructure structure(const Member& m) {
  const bool policy = policies(m);
  cl::ReportStructure s;
  s.jobName = m.jobName;
  s.title = m.title;
  // Both variants end at the same height: 1021 + 9479 and 979 + 9521 are each 10500. A change to
  // the top needs the opposite change to the height.
  s.area =
      policy ? cl::ReportArea{250, 1021, kWidth, 9479} : cl::ReportArea{250, 979, kWidth, 9521};
  const HeaderAt at{0, kWidth, 6300, 6750, 6300, 6900, 520, 740, 0, false};
  s.pageHeader = pageHeader({250, 250, kWidth, policy ? 770 : 790}, at, m.title, m.columns);

  // The sums are placed from the right edge of the amount column leftwards by the width of their
  // own picture. A sum picture wider than the column's, such as "@n14.2" over "@n10.2", thus
  // starts further left but still ends under the amounts. Without an amount both values are 0 and
  // go unused.
  const int right = m.amount ? rightEdge(m.columns, *m.amount) : 0;
  const int sumX = m.amount ? right - numberWidth(m.sumPicture) : 0;
  // Goes in ahead of the member's own group, so that the total encloses it and closes the whole
  // report.
  if (m.sums != Sums::None)
    s.groups.push_back(closingGroup(totalsBand(
        "?TotalFooter", kWidth, 438, 2, {{sumX, right - sumX}},
        {labelAt(sumX - 700, 0, "Total:"), sumAt(sumX, m.sumPicture, *m.amount, "?Total")})));
  // A subtotal is the footer of this group, so Sums::Subtotals has no effect on a Member without
  // one.
  if (m.group) {
    cl::ReportGroup g{
        "?Group", cl::valueOf(*m.group), groupHeader(m.groupControls, kWidth, 406), {}};
    // The label starts 900 before the sum, against 700 for the total, because "Subtotal:" is the
    // longer word.
    if (m.sums == Sums::Subtotals)
      g.footer = totalsBand(
          "?GroupFooter", kWidth, 438, 1, {{sumX, right - sumX}},
          {labelAt(sumX - 900, 0, "Subtotal:"), sumAt(sumX, m.sumPicture, *m.amount, "?Group")});
    s.groups.push_back(g);
  }
  // The insurer's line stands at 180, so a policy row that carries it needs 375 where a single
  // line takes 208. Payments use 250.
  const int height = policy ? (m.secondLine.empty() ? 208 : 375) : 250;
  cl::ReportBand detail = detailBand(m.columns, kWidth, height);
  for (const cl::ReportControl& c : m.secondLine) detail.controls.push_back(c);
  s.details = {detail};
  return s;
}

// Traces the filter before it is moved into the runner. A report without a group passes its key's
// component instead: reportePagosSegurosFecha, for example, passes that of PSE.keyFecha.
void run(const Member& m, std::string filter) {
  cl::TraceCall(m.procedure, filter);
  Run({m.procedure,
       m.table,
       m.key,
       {},
       m.group ? m.group
       : m.key ? &m.key->component()
               : nullptr,
       m.joins,
       "MarvestaQuendralix",
       {}},
      structure(m), std::move(filter));
}

// The code comes as a parameter because payments and policies each have their own UNIDAD field.
// The description is read from unidades, so a report using this header must also join that table.
std::vector<cl::ReportControl> vehicleHeader(rt::Field& code) {
  return {labelAt(104, 120, "Unidad:"), valueAt(700, 120, "@s10", code),
          valueAt(1500, 120, "@s30", UNI.DESCRIPCION).width(2500)};
}

// Both joins start from fields of the policy itself, so neither depends on the other.
const std::vector<Join> kPolicyJoins = {{&dict::Aseguradoras, &ASE.KeyCodigo, &POL.ASEGURADORA},
                                        {&dict::unidades, &UNI.KeyCodigo, &POL.UNIDAD}};

// The insurer under the first column of a policy's detail.
std::vector<cl::ReportControl> insurerLine() {
  // Meant for Member::secondLine, which also raises the detail's height. The name needs the
  // insurer join of kPolicyJoins.
  return {valueAt(50, 180, "@s10", POL.ASEGURADORA),
          valueAt(750, 180, "@s60", ASE.NOMBRE).width(3000)};
}

}  // namespace

// The insurer is reached through the policy: PSE.POLIZA finds the policy, whose ASEGURADORA then
// finds the insurer, hence the order of the joins. The vehicle stands in the group header and has
// no column. Payments are grouped but not subtotalled.
void reportePagosSegurosUnidad(std::string filter) {
  run({"reportePagosSegurosUnidad",
       "pagoSeguros Report",
       "Pagos de seguros por unidad",
       &dict::pagoSeguros,
       &PSE.keyUnidad,
       &PSE.UNIDAD,
       vehicleHeader(PSE.UNIDAD),
       {{"Fecha", &PSE.FECHA, "@d6", 50, 0},
        {"Aseguradora", &ASE.NOMBRE, "@s60", 900, 3750},
        {"Póliza", &PSE.POLIZA, "@s20", 4750, 1400},
        {"Tipo", &PSE.TIPO, "@s10", 6200, 700},
        {"Importe", &PSE.IMPORTE, "@n-14.2", 6950, 0}},
       {},
       &PSE.IMPORTE,
       "@n-14.2",
       Sums::Total,
       {{&dict::polizas, &POL.keyPoliza, &PSE.POLIZA},
        {&dict::Aseguradoras, &ASE.KeyCodigo, &POL.ASEGURADORA},
        {&dict::unidades, &UNI.KeyCodigo, &PSE.UNIDAD}}},
      std::move(filter));
}

// Has no group, so the vehicle moves from a header into the row; its description has a null
// heading and stands beside the code headed "Unidad".
void reportePagosSegurosFecha(std::string filter) {
  run({"reportePagosSegurosFecha",
       "pagoSeguros Report",
       "Pagos de seguros por fecha",
       &dict::pagoSeguros,
       &PSE.keyFecha,
       nullptr,
       {},
       {{"Fecha", &PSE.FECHA, "@d6", 50, 0},
        {"Unidad", &PSE.UNIDAD, "@s10", 800, 0},
        {nullptr, &UNI.DESCRIPCION, "@s30", 1500, 2000},
        {"Póliza", &PSE.POLIZA, "@s20", 3600, 1400},
        {"Tipo", &PSE.TIPO, "@s10", 5100, 800},
        {"Importe", &PSE.IMPORTE, "@n-14.2", 6950, 0}},
       {},
       &PSE.IMPORTE,
       "@n-14.2",
       Sums::Total,
       {{&dict::unidades, &UNI.KeyCodigo, &PSE.UNIDAD}}},
      std::move(filter));
}

// The one report with Sums::Subtotals: a sum after each vehicle and a total at the end, both in a
// wider picture than the single amounts.
void reportePagosImpuestosUnidad(std::string filter) {
  run({"reportePagosImpuestosUnidad",
       "pagoImpuestos Report",
       "Pagos de impuestos por unidad",
       &dict::pagoImpuestos,
       &PIM.keyUnidad,
       &PIM.UNIDAD,
       vehicleHeader(PIM.UNIDAD),
       {{"Fecha", &PIM.FECHA, "@d6", 50, 0},
        {"Tipo", &PIM.TIPO, "@s40", 800, 2900},
        {"Notas", &PIM.NOTAS, "@s255", 3750, 2900, true},
        {"Importe", &PIM.IMPORTE, "@n10.2", 6900, 0}},
       {},
       &PIM.IMPORTE,
       "@n14.2",
       Sums::Subtotals,
       {{&dict::unidades, &UNI.KeyCodigo, &PIM.UNIDAD}}},
      std::move(filter));
}

void reportePagosImpuestosFecha(std::string filter) {
  run({"reportePagosImpuestosFecha",
       "pagoImpuestos Report",
       "Pagos de impuestos por fecha",
       &dict::pagoImpuestos,
       &PIM.keyFecha,
       nullptr,
       {},
       {{"Fecha", &PIM.FECHA, "@d6", 50, 0},
        {"Unidad", &PIM.UNIDAD, "@s10", 800, 0},
        {nullptr, &UNI.DESCRIPCION, "@s30", 1500, 2000},
        {"Tipo", &PIM.TIPO, "@s40", 3600, 2700},
        {"Importe", &PIM.IMPORTE, "@n10.2", 6900, 0}},
       {},
       &PIM.IMPORTE,
       "@n14.2",
       Sums::Total,
       {{&dict::unidades, &UNI.KeyCodigo, &PIM.UNIDAD}}},
      std::move(filter));
}

// The insurer is in the group header, so the rows need no second line and keep the height of 208.
// The amount is printed as a column, but the null amount field means that nothing is summed.
void ReportePolizasAseguradora(std::string filter) {
  run({"ReportePolizasAseguradora",
       "Polizas Report",
       "Pólizas de seguro por aseguradora",
       &dict::polizas,
       &POL.keyAseguradora,
       &POL.ASEGURADORA,
       {labelAt(104, 120, "Aseguradora:"), valueAt(1000, 120, "@s10", POL.ASEGURADORA),
        valueAt(1800, 120, "@s60", ASE.NOMBRE).width(4000)},
       {{"Unidad", &POL.UNIDAD, "@s10", 50, 0},
        {nullptr, &UNI.DESCRIPCION, "@s30", 750, 1900},
        {"Número", &POL.NUMERO, "@s20", 2700, 1400},
        {"Inicio", &POL.INICIA, "@d6", 4150, 0},
        {"Vencimiento:", &POL.VENCE, "@d6", 4950, 0},
        {"Forma de pago", &POL.FORMAPAGO, "@s19", 5800, 1300},
        {"Importe", &POL.IMPORTE, "@n13.2", 7150, 0}},
       {},
       nullptr,
       nullptr,
       Sums::None,
       kPolicyJoins},
      std::move(filter));
}

// The expiry date is both the group and its header, so it is left out of the columns. The first
// heading names two things because insurerLine() prints the insurer below the vehicle.
void ReportePolizasVencimiento(std::string filter) {
  run({"ReportePolizasVencimiento",
       "Polizas Report",
       "Pólizas de seguro por vencimiento",
       &dict::polizas,
       &POL.keyVencimiento,
       &POL.VENCE,
       {labelAt(104, 120, "Vencimiento:"), valueAt(1000, 120, "@d6", POL.VENCE)},
       {{"Unidad / Aseguradora", &POL.UNIDAD, "@s10", 50, 0},
        {nullptr, &UNI.DESCRIPCION, "@s30", 750, 2200},
        {"Número", &POL.NUMERO, "@s20", 3050, 1400},
        {"Inicio", &POL.INICIA, "@d6", 4500, 0},
        {"Forma de pago", &POL.FORMAPAGO, "@s19", 5400, 1500},
        {"Importe", &POL.IMPORTE, "@n13.2", 7150, 0}},
       insurerLine(),
       nullptr,
       nullptr,
       Sums::None,
       kPolicyJoins},
      std::move(filter));
}

// With the vehicle in the group header, the policy number becomes the first column and the insurer
// goes under it.
void ReportePolizasUnidades(std::string filter) {
  run({"ReportePolizasUnidades",
       "Polizas Report",
       "Pólizas de seguro por unidad automotriz",
       &dict::polizas,
       &POL.keyUnidad,
       &POL.UNIDAD,
       vehicleHeader(POL.UNIDAD),
       {{"Número / Aseguradora", &POL.NUMERO, "@s20", 50, 1500},
        {"Inicio", &POL.INICIA, "@d6", 3900, 0},
        {"Vencimiento:", &POL.VENCE, "@d6", 4700, 0},
        {"Forma de pago", &POL.FORMAPAGO, "@s19", 5600, 1400},
        {"Importe", &POL.IMPORTE, "@n13.2", 7150, 0}},
       insurerLine(),
       nullptr,
       nullptr,
       Sums::None,
       kPolicyJoins},
      std::move(filter));
}

}  // namespace insurance
