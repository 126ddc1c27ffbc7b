// The mounting list with the real mounting form and its printout, and the
// vehicle form's axle list after a mounting.

#include <gtest/gtest.h>

#include "testutil/files.h"
#include "tyres/browsemontajellantas.h"
#include "tyres_fixture.h"
#include "vehicles/updateunidades.h"

namespace {

using testutil::occurrences;
using tyrestest::day;

constexpr const char* kList = "?Browse:1";

class BrowseMontajesTest : public tyrestest::TyreReportTest {
 protected:
  // The three serials cover three cases: 5001 is in store and free to mount, 5002 is on U02, and
  // 4999, named only by the removal, is not added to the stock.
  void SetUp() override {
    TyreReportTest::SetUp();
    addTyre({5001, "BODEGA", "", "MICHELIN", "295/80R22.5"});
    addTyre({5002, "UNIDAD", "U02", "BRIDGESTONE", "11R22.5"});
    // By vehicle code: U02's workshop mounting, then U01's by the staff.
    addMounting({day(2024, 3, 1), "Montaje", "U02", 5002, "Taller", "TAL01", 0, "150", 2, "I"});
    // Work by the staff has no workshop code and costs 0, so its list row ends in two blank
    // columns and 0.00.
    addMounting({day(2024, 3, 5), "Desmontaje", "U01", 4999, "Empresa", "", 1, "0", 1, "D"});
  }
};

TEST_F(BrowseMontajesTest, MountingsByVehicleWithWorkshopsAndVehicles) {
  rt::TestDriver d;
  // U02's mounting was stored first and has the earlier date, so only an order by vehicle puts U01
  // in row 1. The list hides its change button; a mounting is opened from here with the view
  // button, and the form must find the workshop's name from the code TAL01.
  d.wait("BrowseMontajeLlantas")
      .expect("caption", "Montaje y desmontaje de llantas")
      .expect("row", kList,
              "1: Desmontaje | U01 | Camión de reparto | 05/03/2024 | 10,000 | KILOMETROS | 1 | D "
              "| Empresa |  |  | 0.00")
      .expect("row", kList,
              "2: Montaje | U02 | Camioneta | 01/03/2024 | 10,000 | KILOMETROS | 2 | I | Taller | "
              "TAL01 | Taller Rodríguez | 150.00")
      .expect("hidden", "?Change:3")
      .pick(kList, 2)
      .press("?View:2")
      .wait("UpdateMontajes")
      .expect("caption", "Consulta del montaje")
      .expect("value", "?COM:NOMBRE", "Taller Rodríguez")
      .press("?OK")
      .wait("BrowseMontajeLlantas")
      .expect("rows", kList, "2")
      .press("?Close");
  ASSERT_TRUE(d.run(tyres::BrowseMontajeLlantas)) << d.error() << "\n" << d.transcriptText();
}

// A mounting added from the list is listed in vehicle order and selected;
// the vehicle form's axle list then shows the axle's new count.
TEST_F(BrowseMontajesTest, AgregarMountsAndTheVehicleFormShowsTheAxleCount) {
  rt::TestDriver d;
  // The type and who does the work keep the values the form proposes. The new mounting of U01
  // lands after that vehicle's removal and before U02's row, so it is row 2 of 3.
  d.wait("BrowseMontajeLlantas")
      .press("?Insert:3")
      .wait("UpdateMontajes")
      .expect("value", "?MON:TIPO", "Montaje")
      .expect("value", "?MON:E_T", "Taller")
      .set("?MON:UNIDAD", "U01")
      .set("?MON:LLANTA", "5001")
      .set("?MON:EJE", "2")
      .set("?MON:LADO", "D")
      .press("?OK")
      .wait("BrowseMontajeLlantas")
      .expect("rows", kList, "3")
      .expect("selected", kList, "2")
      .press("?Close");
  ASSERT_TRUE(d.run(tyres::BrowseMontajeLlantas)) << d.error() << "\n" << d.transcriptText();
  // The counts of axles 1 and 2, which the vehicle form must repeat below: 2 in its first row and
  // 4 in its second.
  EXPECT_EQ(mounted(1), (std::vector<int>{2, 4}));

  // The vehicle form shows the record in the UNI buffer, so U01 is fetched by its code before the
  // form is opened.
  dict::UNI.CODIGO = "U01";
  ASSERT_TRUE(fetch(dict::unidades, dict::UNI.KeyCodigo));
  rt::TestDriver v;
  // The size is expected as ten characters, "295/80R22.", without the final 5 that tyre 5001's
  // size has.
  v.wait("UpdateUnidades")
      .set("?CurrentTab", "3")
      .expect("row", "?ListLlantas", "1: 1 | 2 | 295/80R22. | 100 PSI | 2")
      .expect("row", "?ListLlantas", "2: 2 | 4 | 295/80R22. | 100 PSI | 4")
      .press("?OK");
  ASSERT_TRUE(v.run([] {
    cl::RequestCode = cl::ViewRecord;
    vehicles::UpdateUnidades();
  })) << v.error()
      << "\n"
      << v.transcriptText();
}

// "Imprimir" prints the selected mounting only; one by the staff names the
// person after "Realiza:", and a tyre gone from the stock prints its serial
// with no brand or size.
TEST_F(BrowseMontajesTest, ImprimirPrintsTheSelectedMountingWithWhoDidIt) {
  // Row 1 is U01's removal of tyre 4999. Choosing "Texto" in the preview gives a text file that
  // the checks below can search.
  rt::TestDriver d;
  d.wait("BrowseMontajeLlantas")
      .pick(kList, 1)
      .press("?Print")
      .wait("PrintPreview")
      .set("?Output", "Texto")
      .press("?Print")
      .wait("BrowseMontajeLlantas")
      .press("?Close");
  ASSERT_TRUE(d.run(tyres::BrowseMontajeLlantas)) << d.error() << "\n" << d.transcriptText();
  std::string t = testutil::slurp(path("salida.txt"));
  for (const char* s : {"Montaje de llantas", "Transportes del Norte", "Desmontaje",
                        "Camión de reparto", "4999", "05/03/2024", "10,000.00  KILOMETROS"})
    EXPECT_NE(t.find(s), std::string::npos) << s << "\n" << t;
  const std::size_t realiza = t.find("Realiza:");
  // This must stop the test: with npos, realiza + 8 would wrap round to 7 and the next search
  // would start near the top of the text.
  ASSERT_NE(realiza, std::string::npos) << t;
  // "Realiza:" is 8 characters long, so the search starts just after the colon. The name has to be
  // the first text that follows, and must not appear earlier in the printout.
  EXPECT_EQ(t.find("Juan Pérez"), t.find_first_not_of(' ', realiza + 8)) << t;
  EXPECT_EQ(t.find("MICHELIN"), std::string::npos) << t;
  EXPECT_EQ(t.find("Taller Rodríguez"), std::string::npos) << "one mounting only\n" << t;

  // The opposite case: a tyre that is in stock, mounted by a workshop, so brand, size, workshop
  // and cost must all print.
  rt::TestDriver e;
  e.wait("BrowseMontajeLlantas")
      .pick(kList, 2)
      .press("?Print")
      .wait("PrintPreview")
      .set("?Output", "Texto")
      .press("?Print")
      .wait("BrowseMontajeLlantas")
      .press("?Close");
  ASSERT_TRUE(e.run(tyres::BrowseMontajeLlantas)) << e.error() << "\n" << e.transcriptText();
  t = testutil::slurp(path("salida.txt"));
  EXPECT_NE(t.find("BRIDGESTONE"), std::string::npos) << t;
  EXPECT_NE(t.find("11R22.5"), std::string::npos) << t;
  EXPECT_NE(t.find("Taller Rodríguez"), std::string::npos) << t;
  EXPECT_NE(t.find("150.00"), std::string::npos) << t;
  // The file has the same name as in the first run. Were this printout added to the earlier one,
  // "Realiza:" would be found twice.
  EXPECT_EQ(occurrences(t, "Realiza:"), 1) << t;
}

}  // namespace
