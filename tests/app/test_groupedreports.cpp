// Every grouped report prints every row its filter selects: over rows one of
// which has a blank group field, the report's text file holds each row's
// mark (an amount, a date or a text its detail prints), the blank row's
// first, under a blank group, and the report's total is the sum of all the
// rows. Reports that read through an optional key used to leave the blank
// row out.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "claims/reportesiniestros.h"
#include "classlib/inimanager.h"
#include "classlib/registry.h"
#include "dictionary/operations.h"
#include "dictionary/purchasing.h"
#include "dictionary/workorders.h"
#include "expenses/reportesgastos.h"
#include "fines/reporteinfracciones.h"
#include "fuel/reportecargas.h"
#include "fuel/reporterendimiento.h"
#include "insurance/reportes.h"
#include "logbook/reportebitacora.h"
#include "oils/reporteaceites.h"
#include "planning/reporteprogramas.h"
#include "planning/reporteservicios.h"
#include "purchasing/reportecompras.h"
#include "purchasing/reportekardex.h"
#include "purchasing/reportesoc.h"
#include "repairs/reportereparaciones.h"
#include "runtime/datetime.h"
#include "runtime/desktop.h"
#include "runtime/picture.h"
#include "runtime/testdriver.h"
#include "shell/globals.h"
#include "testutil/files.h"
#include "testutil/formtest.h"
#include "trips/reportes.h"
#include "tyres/reportellantas.h"
#include "tyres/reportemontajes.h"
#include "tyres/salidas.h"
#include "workorders/reportesot.h"

namespace {

using namespace dict;

// Drives grouped reports end to end, from stored rows to the text file they print, with one Member
// as the parameter of each test. The members table ties a report to the table it reads, the field
// it groups by and the field whose printed text proves a row is there. GroupedReports sets up the
// settings and the file dialog, fills three rows, scripts the print preview and searches the file
// it wrote. GroupedTotals reuses that fixture for the members with a total, storing two large rows
// to test the width of the sum. In both, the rows must be stored and the preview steps queued
// before the report runs.
struct Member {
  // Becomes the last part of the test's name, so it must be unique in the table and hold only
  // letters, digits and underscores.
  const char* name;
  // Takes the filter text; a report without that parameter is wrapped in a lambda, as
  // reporteKardex is.
  std::function<void(std::string)> report;
  // This pointer and the two below refer to the dictionary's own table and record buffer, so
  // assigning through them changes the buffer the next insert writes.
  rt::TableDef* table;
  // Must differ from mark: the mark is assigned after the group and would overwrite it. That is
  // why reports grouped by date are marked by an amount or a text, never by that same date.
  rt::Field* group;
  rt::Field* mark;  // printed in the detail: a number with two places, a date or a text
  bool total;       // the closing band sums the mark
};

// GoogleTest finds this by argument-dependent lookup, so a failing case shows the report's name
// and not a dump of the struct's bytes.
void PrintTo(const Member& m, std::ostream* os) { *os << m.name; }

using R = void (*)(std::string);

// clang-format off
const std::vector<Member>& members() {
  // A function-local static is built on the first call and then shared, so both suites draw on the
  // same list. The R cast fixes the signature of each report before it is stored in the
  // std::function. A new report needs only a line here, with total set to true only if its closing
  // band sums the mark, since that flag also enters it in GroupedTotals.
  static const std::vector<Member> m{
      {"ReporteCargasFecha", R(fuel::ReporteCargasFecha), &cargas, &CAR.FECHA, &CAR.IMPORTE, true},
      {"ReporteCargasUnidad", R(fuel::ReporteCargasUnidad), &cargas, &CAR.UNIDAD, &CAR.IMPORTE, true},
      {"ReporteCargasEstacion", R(fuel::ReporteCargasEstacion), &cargas, &CAR.ESTACION, &CAR.IMPORTE, true},
      {"ReporteCargasCombustible", R(fuel::ReporteCargasCombustible), &cargas, &CAR.COMBUSTIBLE, &CAR.IMPORTE, true},
      {"ReporteRendimientoFecha", R(fuel::ReporteRendimientoFecha), &cargas, &CAR.FECHA, &CAR.IMPORTE, true},
      {"ReporteRendimientoUnidad", R(fuel::ReporteRendimientoUnidad), &cargas, &CAR.UNIDAD, &CAR.IMPORTE, true},
      {"ReporteRendimientoEstacion", R(fuel::ReporteRendimientoEstacion), &cargas, &CAR.ESTACION, &CAR.IMPORTE, true},
      {"ReporteRendimientoCombustible", R(fuel::ReporteRendimientoCombustible), &cargas, &CAR.COMBUSTIBLE, &CAR.IMPORTE, true},
      {"ReporteGastosUnidad", R(expenses::ReporteGastosUnidad), &gasdiv, &GDI.UNIDAD, &GDI.IMPORTE, true},
      {"ReporteGastosTipo", R(expenses::ReporteGastosTipo), &gasdiv, &GDI.TIPO, &GDI.IMPORTE, true},
      {"ReporteGastosFecha", R(expenses::ReporteGastosFecha), &gasdiv, &GDI.FECHA, &GDI.IMPORTE, true},
      {"ReporteGastosAcreedor", R(expenses::ReporteGastosAcreedor), &gasdiv, &GDI.ACREEDOR, &GDI.IMPORTE, true},
      {"ReporteReparacionesFecha", R(repairs::ReporteReparacionesFecha), &reparaciones, &REP.FECHA, &REP.TOTAL, true},
      {"ReporteReparacionesUnidad", R(repairs::ReporteReparacionesUnidad), &reparaciones, &REP.UNIDAD, &REP.TOTAL, true},
      {"ReporteReparacionesTaller", R(repairs::ReporteReparacionesTaller), &reparaciones, &REP.EMPRESA, &REP.TOTAL, true},
      {"ReporteReparacionesTipo", R(repairs::ReporteReparacionesTipo), &reparaciones, &REP.TIPO, &REP.TOTAL, true},
      {"ReporteReparacionesEstatus", R(repairs::ReporteReparacionesEstatus), &reparaciones, &REP.ESTATUS, &REP.TOTAL, true},
      {"reporteAYLfecha", R(oils::reporteAYLfecha), &aceites, &ACE.FECHA, &ACE.IMPORTE, true},
      {"reporteAYLunidad", R(oils::reporteAYLunidad), &aceites, &ACE.UNIDAD, &ACE.IMPORTE, true},
      {"reporteAYLaceite", R(oils::reporteAYLaceite), &aceites, &ACE.CODIGO, &ACE.IMPORTE, true},
      {"reporteMDfecha", R(tyres::reporteMDfecha), &montajes, &MON.FECHA, &MON.MANOOBRA, true},
      {"reporteMDunidad", R(tyres::reporteMDunidad), &montajes, &MON.UNIDAD, &MON.MANOOBRA, true},
      {"reporteMDtipo", R(tyres::reporteMDtipo), &montajes, &MON.TIPO, &MON.MANOOBRA, true},
      {"ReporteInvLlantasSerie", R(tyres::ReporteInvLlantasSerie), &llantas, &LLA.SERIE, &LLA.COSTO, true},
      {"ReporteInvLlantasMedidas", R(tyres::ReporteInvLlantasMedidas), &llantas, &LLA.MEDIDA, &LLA.COSTO, true},
      {"ReporteInvLlantasMarcas", R(tyres::ReporteInvLlantasMarcas), &llantas, &LLA.MARCA, &LLA.COSTO, true},
      {"ReporteInvLlantasUnidad", R(tyres::ReporteInvLlantasUnidad), &llantas, &LLA.UNIDAD, &LLA.COSTO, true},
      {"ReporteInvLlantasUbica", R(tyres::ReporteInvLlantasUbica), &llantas, &LLA.UBICACION, &LLA.COSTO, true},
      {"ReporteInvLlantasTipos", R(tyres::ReporteInvLlantasTipos), &llantas, &LLA.TIPO, &LLA.COSTO, true},
      {"reporteLlantasModelo", R(tyres::reporteLlantasModelo), &llantas, &LLA.MODELO, &LLA.COSTO, true},
      {"reporteLlantasEstatus", R(tyres::reporteLlantasEstatus), &llantas, &LLA.ESTATUS, &LLA.COSTO, true},
      {"reporteSalLlantas", R(tyres::reporteSalLlantas), &salLantas, &SLA.FECHA, &SLA.MOTIVO, false},
      {"ReporteInfraccionesFecha", R(fines::ReporteInfraccionesFecha), &infracciones, &INF.FECHA, &INF.IMPORTE, true},
      {"ReporteInfraccionesChofer", R(fines::ReporteInfraccionesChofer), &infracciones, &INF.CHOFER, &INF.IMPORTE, true},
      {"ReporteInfraccionesUnidad", R(fines::ReporteInfraccionesUnidad), &infracciones, &INF.UNIDAD, &INF.IMPORTE, true},
      {"ReporteInfraccionesPagadas", R(fines::ReporteInfraccionesPagadas), &infracciones, &INF.PAGADA, &INF.IMPORTE, true},
      {"ReporteInfraccionesMotivo", R(fines::ReporteInfraccionesMotivo), &infracciones, &INF.MOTIVO, &INF.IMPORTE, true},
      {"ReporteSiniestrosUnidad", R(claims::ReporteSiniestrosUnidad), &siniestros, &SIN.UNIDAD, &SIN.MONTODANOS, true},
      {"ReporteSiniestrosTipo", R(claims::ReporteSiniestrosTipo), &siniestros, &SIN.TIPO, &SIN.MONTODANOS, true},
      {"ReporteSiniestrosFecha", R(claims::ReporteSiniestrosFecha), &siniestros, &SIN.FECHA, &SIN.MONTODANOS, true},
      {"ReporteSiniestrosChofer", R(claims::ReporteSiniestrosChofer), &siniestros, &SIN.CHOFER, &SIN.MONTODANOS, true},
      {"ReporteBitacoraFecha", R(logbook::ReporteBitacoraFecha), &bitacora, &BIT.FECHA, &BIT.UNIDAD, false},
      {"ReporteBitacoraChofer", R(logbook::ReporteBitacoraChofer), &bitacora, &BIT.CHOFER, &BIT.FECHA, false},
      {"ReporteBitacoraUnidad", R(logbook::ReporteBitacoraUnidad), &bitacora, &BIT.UNIDAD, &BIT.FECHA, false},
      {"reporteOTfecha", R(workorders::reporteOTfecha), &otparent, &OTP.EXPEDICION, &OTP.TOTAL, true},
      {"reporteOTunidad", R(workorders::reporteOTunidad), &otparent, &OTP.UNIDAD, &OTP.TOTAL, true},
      {"reporteOTestatus", R(workorders::reporteOTestatus), &otparent, &OTP.ESTATUS, &OTP.TOTAL, true},
      {"ReporteComprasFecha", R(purchasing::ReporteComprasFecha), &compras, &COMP.FECHA, &COMP.TOTAL, true},
      {"ReporteComprasOrden", R(purchasing::ReporteComprasOrden), &compras, &COMP.ORDENCOMPRA, &COMP.TOTAL, true},
      {"ReporteComprasAcreedor", R(purchasing::ReporteComprasAcreedor), &compras, &COMP.ACREEDOR, &COMP.TOTAL, true},
      {"ReporteOCFecha", R(purchasing::ReporteOCFecha), &ordComParent, &OCO.FECHA, &OCO.TOTAL, true},
      {"ReporteOCAcreedor", R(purchasing::ReporteOCAcreedor), &ordComParent, &OCO.ACREEDOR, &OCO.TOTAL, true},
      {"ReporteOCestatus", R(purchasing::ReporteOCestatus), &ordComParent, &OCO.ESTATUS, &OCO.TOTAL, true},
      {"reporteKardex", [](std::string) { purchasing::reporteKardex(); }, &kardex, &KAR.REFACCION, &KAR.IMPORTE, false},
      {"reportePagosSegurosUnidad", R(insurance::reportePagosSegurosUnidad), &pagoSeguros, &PSE.UNIDAD, &PSE.IMPORTE, true},
      {"reportePagosSegurosFecha", R(insurance::reportePagosSegurosFecha), &pagoSeguros, &PSE.FECHA, &PSE.IMPORTE, true},
      {"reportePagosImpuestosUnidad", R(insurance::reportePagosImpuestosUnidad), &pagoImpuestos, &PIM.UNIDAD, &PIM.IMPORTE, true},
      {"reportePagosImpuestosFecha", R(insurance::reportePagosImpuestosFecha), &pagoImpuestos, &PIM.FECHA, &PIM.IMPORTE, true},
      {"ReportePolizasAseguradora", R(insurance::ReportePolizasAseguradora), &polizas, &POL.ASEGURADORA, &POL.IMPORTE, false},
      {"ReportePolizasVencimiento", R(insurance::ReportePolizasVencimiento), &polizas, &POL.VENCE, &POL.IMPORTE, false},
      {"ReportePolizasUnidades", R(insurance::ReportePolizasUnidades), &polizas, &POL.UNIDAD, &POL.IMPORTE, false},
      {"ReporteVpFecha", R(trips::ReporteVpFecha), &calviajes, &CVI.FECHA, &CVI.DISTANCIA, false},
      {"ReporteVpUnidad", R(trips::ReporteVpUnidad), &calviajes, &CVI.UNIDAD, &CVI.DISTANCIA, false},
      {"ReporteVpOrigen", R(trips::ReporteVpOrigen), &calviajes, &CVI.ORIGEN, &CVI.DISTANCIA, false},
      {"ReporteVpChofer", R(trips::ReporteVpChofer), &calviajes, &CVI.CHOFER, &CVI.DISTANCIA, false},
      {"ReporteViajesFecha", R(trips::ReporteViajesFecha), &viajes, &VIA.INICIO, &VIA.RECORRIDO, false},
      {"ReporteViajesUnidad", R(trips::ReporteViajesUnidad), &viajes, &VIA.UNIDAD, &VIA.RECORRIDO, false},
      {"ReporteViajesOrigen", R(trips::ReporteViajesOrigen), &viajes, &VIA.ORIGEN, &VIA.RECORRIDO, false},
      {"ReporteViajesChofer", R(trips::ReporteViajesChofer), &viajes, &VIA.CHOFER, &VIA.RECORRIDO, false},
      {"ReporteServiciosUnidad", R(planning::ReporteServiciosUnidad), &servicios, &SER.UNIDAD, &SER.DESCRIPCION, false},
      {"ReporteServiciosTipo", R(planning::ReporteServiciosTipo), &servicios, &SER.TIPO, &SER.DESCRIPCION, false},
      {"ReporteServiciosFecha", R(planning::ReporteServiciosFecha), &servicios, &SER.PROXIMAFECHA, &SER.DESCRIPCION, false},
      {"reporteRPunidad", R(planning::reporteRPunidad), &prorep, &PRE.UNIDAD, &PRE.FECHA, false},
      {"reporteRPsolicita", R(planning::reporteRPsolicita), &prorep, &PRE.SOLICITA, &PRE.FECHA, false},
      {"reporteRPfecha", R(planning::reporteRPfecha), &prorep, &PRE.FECHA, &PRE.UNIDAD, false},
  };
  return m;
}
// clang-format on

rt::DayNumber day(int d) { return *rt::dateFromYmd(2023, 1, d); }

// The mark of row i as the report prints it, and its value.
std::string markText(const rt::Field& f, int i) {
  // Every subset of these has a different sum: all three give 777.77, while the two rows with a
  // filled group alone give 333.33. A total that leaves out a row can therefore not pass for the
  // full one.
  static const char* const amounts[] = {"111.11", "222.22", "444.44"};
  // Must stay in step with setMark, which stores day 5 + i: row 2 is 7 January, printed
  // 07/01/2023. The group dates (20 and 21 January) and the program date (31 January) lie
  // elsewhere, so a search for a mark cannot hit one of them.
  static const char* const dates[] = {"05/01/2023", "06/01/2023", "07/01/2023"};
  static const char* const texts[] = {"MarcaUno", "MarcaDos", "MarcaTres"};
  // Text is tested first and dates second; whatever remains is treated as a number with two
  // places.
  if (f.isText()) return texts[i];
  if (f.type() == rt::FieldType::Date) return dates[i];
  return amounts[i];
}

// Numbers and texts are stored from the very string the test later searches for, so the two cannot
// drift apart. A date is stored as a day number instead, computed to match its printed form.
void setMark(rt::Field& f, int i) {
  const std::string t = markText(f, i);
  if (f.isText())
    f.assign(rt::Value(t));
  else if (f.type() == rt::FieldType::Date)
    f.assign(rt::Value(static_cast<long long>(day(5 + i))));
  else
    f.assign(rt::Value(*rt::Decimal::parse(t)));
}

// Rows 0 and 1 in groups of their own, row 2 (the last written) blank.
void setGroup(rt::Field& f, int i) {
  // The blank row is the last one stored, so finding it first in the report shows that the report
  // ordered the rows and did not just print them as they were added.
  if (i == 2) {
    f.clear();
  } else if (f.isText()) {
    // Both texts sort after a blank one, which the test of the printing order relies on.
    f.assign(rt::Value(i == 0 ? "GA" : "GB"));
  } else if (f.type() == rt::FieldType::Date) {
    // Rows 0 and 1 fall on 20 and 21 January, clear of the days used as marks.
    f.assign(rt::Value(static_cast<long long>(day(20 + i))));
  } else {
    // Gives 1 and 2, so that neither filled group is stored as 0.
    f.assign(rt::Value(static_cast<long long>(i + 1)));
  }
}

// The parameter is one report, so each report runs as a test of its own with a fresh fixture.
class GroupedReports : public testutil::FormTest, public ::testing::WithParamInterface<Member> {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    // Paired with Kill in TearDown.
    cl::iniManager().Init(path("DemoMarvesta.INI"));
    shell::GLO.EMPRESA = "Transportes del Norte";
    // A fixed date keeps the run independent of the clock.
    shell::GLO.FECHA = day(31);
    // Any file dialog opened during the run is answered with r.txt, which the tests read back. The
    // lambda captures this fixture, so it must be taken out again before the fixture is destroyed.
    oldDialog_ = pf::setFileDialogResponder(
        [this](const pf::FileDialogRequest&) { return std::optional<std::string>(path("r.txt")); });
  }
  void TearDown() override {
    // Undone in the reverse order of SetUp, with the base class last.
    pf::setFileDialogResponder(oldDialog_);
    cl::iniManager().Kill();
    FormTest::TearDown();
  }

  // Three rows; the unique keys' fields take values of their own.
  void fill(const Member& m) {
    for (int i = 0; i < 3; ++i)
      add(*m.table, [&] {
        // Rows sharing a value in a unique key would be refused as duplicates, so such a field
        // gets K1, K2, K3 or 90000, 90001, 90002. Autonumbered keys are left to the numbering, and
        // a key on the group field is skipped because setGroup already gives each row a different
        // value.
        for (const rt::Key* k : m.table->record->keys())
          if (k->unique() && !k->autoNumber() && &k->component() != m.group) {
            rt::Field& f = k->component();
            f.assign(f.isText() ? rt::Value("K" + std::to_string(i + 1))
                                : rt::Value(static_cast<long long>(90000 + i)));
          }
        // The group and the mark come after the key values, so when a unique key is built on the
        // mark field the mark wins; it differs from row to row as well, and the key stays unique.
        setGroup(*m.group, i);
        setMark(*m.mark, i);
      });
  }

  // The responder that was in place before SetUp, kept so that TearDown can put it back.
  pf::FileDialogResponder oldDialog_;
};

TEST_P(GroupedReports, PrintEveryRowTheBlankGroupFirstAndTheirTotal) {
  const Member& m = GetParam();
  fill(m);
  rt::TestDriver d;
  // These steps are only queued here; they are played while d.run has the report open. They choose
  // the text output and print, which brings up the file dialog the fixture answers.
  d.wait("PrintPreview").set("?Output", "Texto").press("?Print");
  // An assertion that ends the test, since without a finished run there is no output worth
  // searching.
  ASSERT_TRUE(d.run([&] { m.report(""); })) << m.name << ": " << d.error();
  const std::string text = testutil::slurp(path("r.txt"));
  std::size_t blank = text.find(markText(*m.mark, 2));
  EXPECT_NE(blank, std::string::npos) << m.name << ": the blank group's row is missing\n" << text;
  for (int i = 0; i < 2; ++i) {
    std::size_t at = text.find(markText(*m.mark, i));
    EXPECT_NE(at, std::string::npos) << m.name << ": row " << i << "\n" << text;
    // Positions are compared only when both were found. npos is the largest value, so a missing
    // blank row would add a second, misleading failure, and a missing row i would let the
    // comparison pass for nothing.
    if (blank != std::string::npos && at != std::string::npos) {
      EXPECT_LT(blank, at) << m.name << ": the blank group prints first\n" << text;
    }
  }
  if (m.total) {
    // The sum 111.11 + 222.22 + 444.44. Each group holds a single row, so no group's own sum can
    // equal it.
    EXPECT_NE(text.find("777.77"), std::string::npos) << m.name << "\n" << text;
  }
}

// A report's total shows a billion whole: two rows of 500,000,000.00 (of
// the most their field holds where that is less), in groups of their own,
// under sums whose pictures were too narrow for their total (they printed
// "#").
class GroupedTotals : public GroupedReports {};

TEST_P(GroupedTotals, ATotalOfABillionShowsWhole) {
  const Member& m = GetParam();
  const int rows = 2;
  rt::Decimal each = *rt::Decimal::parse("500000000");
  // The assignment doubles as a probe of the field's size: where it is refused, the amount becomes
  // the field's largest. With 9 digits and 2 places that is 7 nines, a point and 2 nines,
  // 9999999.99, for a total of 19999999.98.
  if (!m.mark->assign(rt::Value(each)))
    each = *rt::Decimal::parse(std::string(m.mark->digits() - m.mark->places(), '9') + "." +
                               std::string(m.mark->places(), '9'));
  // Added as decimals and formatted twenty wide, so the expected text is not cut by the width of
  // the field itself.
  const std::string total = rt::format(rt::Value(each + each), "@n20.2");
  cl::FileManager& fm = cl::access(*m.table);
  ASSERT_EQ(fm.Open(), cl::LevelBenign);
  for (int i = 0; i < rows; ++i) {
    // Comes before the assignments below, so that what it primes cannot overwrite them.
    ASSERT_EQ(fm.PrimeRecord(), cl::LevelBenign);
    // The same rule for unique keys as in fill.
    for (const rt::Key* k : m.table->record->keys())
      if (k->unique() && !k->autoNumber() && &k->component() != m.group) {
        rt::Field& f = k->component();
        f.assign(f.isText() ? rt::Value("K" + std::to_string(i + 1))
                            : rt::Value(static_cast<long long>(90000 + i)));
      }
    // The remainder is 0 or 1 and never 2, so no row here has a blank group, and the two rows fall
    // into different groups.
    setGroup(*m.group, i % 2);
    // The amount must be taken in full, or the expected total would not match the stored rows.
    ASSERT_TRUE(m.mark->assign(rt::Value(each))) << m.name;
    ASSERT_EQ(fm.Insert(), cl::LevelBenign) << m.name;
  }
  // Balances the Open above before the report uses the table.
  fm.Close();
  rt::TestDriver d;
  d.wait("PrintPreview").set("?Output", "Texto").press("?Print");
  ASSERT_TRUE(d.run([&] { m.report(""); })) << m.name << ": " << d.error();
  const std::string text = testutil::slurp(path("r.txt"));
  // The padding is stripped because the report's picture may be narrower or wider than twenty;
  // only the digits and separators have to appear unbroken.
  EXPECT_NE(text.find(total.substr(total.find_first_not_of(' '))), std::string::npos)
      << m.name << "\n" << text;
}

// The generator names each case after its report, so a single one can be picked with a test
// filter.
INSTANTIATE_TEST_SUITE_P(Every, GroupedReports, ::testing::ValuesIn(members()),
                         [](const auto& info) { return std::string(info.param.name); });

// The members whose closing band sums their mark.
std::vector<Member> totalled() {
  std::vector<Member> out;
  for (const Member& m : members())
    if (m.total) out.push_back(m);
  return out;
}

// A separate instantiation is needed because GroupedTotals is a suite of its own: deriving from
// GroupedReports brings its fixture, but neither its tests nor its parameters.
INSTANTIATE_TEST_SUITE_P(Every, GroupedTotals, ::testing::ValuesIn(totalled()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
