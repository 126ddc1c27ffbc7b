// The repair reports and the printout of one repair, read back from the
// text file their preview writes.

#include <gtest/gtest.h>

#include "repairs/browsereparaciones.h"
#include "repairs/reporteformarp.h"
#include "repairs/reportereparaciones.h"
#include "repairs_fixture.h"
#include "testutil/nopreview.h"

namespace {

using dict::REP;
using repairtest::day;
using repairtest::dec;
using testutil::occurrences;

// One row of sample data. An empty workshop or a person of 0 stands for "not assigned", so a row
// names one of the two.
struct Repair {
  int day;
  const char* unit;
  int person;
  const char* workshop;
  const char* type;
  const char* status;
  const char* total;
};

class ReporteReparacionesTest : public repairtest::RepairTest {
 protected:
  // Writes the repair straight to the table, past the form, so its total is taken as given and
  // needs no lines behind it.
  void store(const Repair& r) {
    add(dict::reparaciones, [&] {
      REP.FECHA = day(2014, 3, r.day);
      REP.UNIDAD = r.unit;
      REP.ASIGNADO = r.person;
      REP.EMPRESA = r.workshop;
      REP.TIPO = r.type;
      REP.ESTATUS = r.status;
      REP.DESCRIPCION = std::string("Reparación ") + r.unit;
      REP.TOTAL = dec(r.total);
    });
  }

  // Stored out of order on purpose: the dates run 3, 1, 2 and the types are not alphabetical, so a
  // report in the right order must have sorted them. The totals make 149.50 for U1 and 250.50 for
  // U2, 400.00 together.
  void sample() {
    store({3, "U1", 0, "T01", "PREVENTIVA", "ABIERTA", "100.00"});
    store({1, "U2", 1, "", "CORRECTIVA", "ABIERTA", "250.50"});
    store({2, "U1", 0, "T01", "GARANTIA", "TERMINADA", "49.50"});
  }
};

TEST_F(ReporteReparacionesTest, GroupsCarryTheirSumsAndTheReportItsTotal) {
  sample();
  struct Case {
    std::function<void(std::string)> report;
    const char* title;
    const char* label;
    // How often the label must appear, once for each distinct value in the sample: two units,
    // three types, two statuses.
    int groups;
  } cases[] = {
      {repairs::ReporteReparacionesUnidad, "Reporte de reparaciones por unidad",
       "Suma por unidad:", 2},
      {repairs::ReporteReparacionesTipo, "Reporte de reparaciones por tipo", "Suma por tipo:", 3},
      {repairs::ReporteReparacionesEstatus, "Reporte de reparaciones por estatus",
       "Suma por estatus:", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    std::string error;
    const std::string text = printText([&] { c.report(""); }, &error);
    // An empty text means that nothing was printed; stopping here shows the preview's error
    // instead of a row of failed searches.
    ASSERT_FALSE(text.empty()) << error;
    // No sample repair is dated 15/03/2014, so finding that date proves that the report prints its
    // own.
    for (const char* s : {"Transportes del Norte", "Fecha:", "15/03/2014", "Página:", c.title})
      EXPECT_NE(text.find(s), std::string::npos) << s << "\n" << text;
    EXPECT_EQ(occurrences(text, c.label), c.groups) << text;
    EXPECT_EQ(occurrences(text, "Suma total:"), 1) << text;
    // 100.00 + 250.50 + 49.50, whatever the grouping.
    EXPECT_NE(text.find("400.00"), std::string::npos) << text;
  }
  // By vehicle: U1's two repairs, then U2's one.
  const std::string text = printText([] { repairs::ReporteReparacionesUnidad(""); });
  // U1's sum, 100.00 + 49.50, must be printed before U2's group begins. A missing sum fails as
  // well, since npos is less than no position.
  EXPECT_LT(text.find("149.50"), text.find("Camión U2")) << text;
  // By type, in the order of its text.
  const std::string types = printText([] { repairs::ReporteReparacionesTipo(""); });
  EXPECT_LT(types.find("CORRECTIVA"), types.find("GARANTIA")) << types;
  EXPECT_LT(types.find("GARANTIA"), types.find("PREVENTIVA")) << types;
}

TEST_F(ReporteReparacionesTest, ByDateHasNoGroupsAndAFilterForOneVehicleOneGroup) {
  sample();
  const std::string text = printText([] { repairs::ReporteReparacionesFecha(""); });
  EXPECT_EQ(occurrences(text, "Suma por"), 0) << text;
  EXPECT_EQ(occurrences(text, "Suma total:"), 1) << text;
  // The repair of the 1st was stored second and that of the 2nd last, so this order comes from the
  // date and not from the folio.
  EXPECT_LT(text.find("01/03/2014"), text.find("02/03/2014")) << text;
  // The repairs hold just the code T01; the report has to look up the workshop's name.
  EXPECT_NE(text.find("Taller Norte"), std::string::npos) << text;

  // The filter is an expression on the record's fields, handed to the report as text. One repair
  // passes it, so one group is left and U1's 100.00 must be gone.
  const std::string one =
      printText([] { repairs::ReporteReparacionesUnidad(" REP:unidad = 'U2'"); });
  EXPECT_EQ(occurrences(one, "Suma por unidad:"), 1) << one;
  EXPECT_NE(one.find("250.50"), std::string::npos) << one;
  EXPECT_EQ(one.find("100.00"), std::string::npos) << one;
}

TEST_F(ReporteReparacionesTest, NoRepairPassingTheFilterOpensNoPreview) {
  sample();
  testutil::expectNoPreview([] { repairs::ReporteReparacionesTaller(" REP:unidad = 'NONE'"); });
  // With nothing to print the report ends as a cancelled request, which lets a caller tell it from
  // a finished one.
  EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);
}

// --- The printout of one repair --------------------------------------------------------

// The note prints line by line in its box (before, as one plain item).
TEST_F(ReporteReparacionesTest, TheRepairPrintsItsLinesWhoDidItItsNoteLineByLineAndItsTotals) {
  // The totals are set by hand but agree with the lines added below: 21.00 + 50.00 + 300.00 =
  // 371.00, less 1.00 is 370.00, 16% of that is 59.20, and the total is 429.20.
  add(dict::reparaciones, [] {
    REP.FECHA = day(2014, 3, 10);
    REP.UNIDAD = "U1";
    REP.ASIGNADO = 2;
    REP.DESCRIPCION = "Servicio general";
    REP.ESTATUS = "TERMINADA";
    REP.SUBTOTAL = dec("371.00");
    REP.DESCUENTO = dec("1.00");
    REP.IMPUESTOS = dec("59.20");
    REP.TOTAL = dec("429.20");
    REP.NOTAS = "Cambio de balatas\nRevisar en 30 días";
  });
  add(dict::moRepara, [] {
    dict::MOR.REPARACION = 1;
    dict::MOR.DESCRIPCION = "Ajuste de frenos";
    dict::MOR.IMPORTE = dec("50.00");
  });
  add(dict::spRepara, [] {
    dict::SPR.REPARACION = 1;
    dict::SPR.SERVICIO = "S1";
    dict::SPR.IMPORTE = dec("300.00");
  });
  // No amount is stored for this line: 2.00 by 10.50 is worked out when printing, and 21.00 is
  // looked for below.
  add(dict::refRepara, [] {
    dict::RERE.REPARACION = 1;
    dict::RERE.CODIGO = "A";
    dict::RERE.CANTIDAD = dec("2.00");
    dict::RERE.PRECIO = dec("10.50");
  });
  // The adds above left other records behind, so the repair is read back into REP first. Then
  // LlenaDatosRp gathers the data for its folio, and last the report runs with the name
  // NombreRealiza gives.
  REP.FOLIO = 1;
  ASSERT_TRUE(fetch(dict::reparaciones, REP.KeyFolio));
  repairs::LlenaDatosRp(1);
  std::string error;
  const std::string text =
      printText([] { repairs::reporteFormaRp(repairs::NombreRealiza()); }, &error);
  ASSERT_FALSE(text.empty()) << error;
  for (const char* s : {"Reparación realizada", "Realiza:", "Ana López", "Camión U1",
                        "Servicio general", "TERMINADA", "10/03/2014", "Subtotal:", "371.00",
                        "Descuento:", "Impuestos:", "59.20", "429.20"})
    EXPECT_NE(text.find(s), std::string::npos) << s << "\n" << text;
  // Spare parts, services, labour, in that order.
  EXPECT_LT(text.find("Filtro de aceite"), text.find("Afinación mayor")) << text;
  EXPECT_LT(text.find("Afinación mayor"), text.find("Ajuste de frenos")) << text;
  EXPECT_NE(text.find("21.00"), std::string::npos) << text;
  // The search minds upper and lower case, so "Subtotal:" does not count and the single match is
  // the grand total.
  EXPECT_EQ(occurrences(text, "Total:"), 1) << text;
  const std::size_t note = text.find("Cambio de balatas");
  ASSERT_NE(note, std::string::npos) << text;
  // The second line of the note must be the first thing after the blanks on the very next printed
  // line. Were the note printed as one item, or with text in between, the two positions would
  // differ.
  const std::size_t next = text.find('\n', note);
  EXPECT_EQ(text.find("Revisar en 30 días"), text.find_first_not_of(' ', next + 1)) << text;
}

}  // namespace
