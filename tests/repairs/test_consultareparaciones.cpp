// The repairs-done query by date and the four two-level repair queries.

#include <gtest/gtest.h>

#include "repairs/consultareparaciones.h"
#include "repairs_fixture.h"
#include "runtime/testdriver.h"

namespace {

using dict::REP;
using repairtest::day;
using repairtest::dec;

class ConsultaReparacionesTest : public repairtest::RepairTest {
 protected:
  // The parameter d is the day in March 2014; folios follow the order of the calls.
  void store(int d, const char* unit, const char* workshop, const char* type, const char* status,
             const char* total) {
    add(dict::reparaciones, [=] {
      REP.FECHA = day(2014, 3, d);
      REP.UNIDAD = unit;
      REP.EMPRESA = workshop;
      REP.TIPO = type;
      REP.ESTATUS = status;
      REP.DESCRIPCION = "Frenos";
      REP.TOTAL = dec(total);
    });
  }

  // Folios 1 to 4: U1 twice by the workshop, U2 by a person, one of a
  // vehicle no longer stored.
  void sample() {
    // The totals add up to 100.00 + 250.50 - 0.50 + 10.00 = 360.00. The negative one shows that
    // sums are signed, and folios 2 and 4 share a date so that the order within one day is tested
    // too.
    store(5, "U1", "T01", "PREVENTIVA", "ABIERTA", "100.00");
    store(2, "U2", "", "CORRECTIVA", "ABIERTA", "250.50");
    store(9, "U1", "T01", "CORRECTIVA", "TERMINADA", "-0.50");
    store(2, "GONE", "", "", "", "10.00");
  }

  // The filter is captured by value because the returned function runs later, inside the driver,
  // when the argument of this call no longer exists.
  static std::function<void()> flat(std::string filter) {
    return [filter] { repairs::BrowseConsultaReparaciones("Fecha", filter); };
  }
};

// By date the folios come as 2, 4, 1, 3. Folio 4 keeps its row and its 10.00 in the sum although
// its vehicle is gone; just the vehicle name is blank.
TEST_F(ConsultaReparacionesTest, ByDateListsTheFilteredRepairsWithTheSumOfAllOfThem) {
  sample();
  rt::TestDriver d;
  d.wait("BrowseConsultaReparaciones")
      .expect("caption", "Reparaciones realizadas")
      .expect("rows", "?Browse:1", "4")
      .expect("row", "?Browse:1",
              "1: 02/03/2014 | 2 | 0 | U2 | Camión U2 |  |  | CORRECTIVA | ABIERTA | 250.50")
      .expect("row", "?Browse:1", "2: 02/03/2014 | 4 | 0 | GONE |  |  |  |  |  | 10.00")
      .expect(
          "row", "?Browse:1",
          "3: 05/03/2014 | 1 | 0 | U1 | Camión U1 | T01 | Taller Norte | PREVENTIVA | ABIERTA | "
          "100.00")
      .expect("value", "?LOC:TOTAL", "360.00")
      .expect("enabled", "?Insert:4")
      .press("?Close");
  ASSERT_TRUE(d.run(flat(""))) << d.error() << "\n" << d.transcriptText();

  // A filter that matches nothing must give a total of 0.00, not the sum of the run before.
  rt::TestDriver none;
  none.wait("BrowseConsultaReparaciones")
      .expect("rows", "?Browse:1", "0")
      .expect("value", "?LOC:TOTAL", "0.00")
      .press("?Close");
  ASSERT_TRUE(none.run(flat(" REP:unidad = 'U9'"))) << none.error();
}

// Viewing repairs is not changing them: without the rights of the repairs
// option the query only shows them.
TEST_F(ConsultaReparacionesTest, OnlyTheViewRightOfTheRepairsOptionOffersViewOnly) {
  sample();
  // The administrator flag is cleared so that the single view right decides what the window
  // offers.
  shell::IsAdministrator = 0;
  shell::CanView[12] = 1;
  rt::TestDriver d;
  // The Insert key is pressed as well as the button being checked: if the key still opened the
  // form, the next step would not find the list. The count of 4 at the end confirms that nothing
  // was added.
  d.wait("BrowseConsultaReparaciones")
      .expect("disabled", "?Insert:4")
      .expect("disabled", "?Change:4")
      .expect("disabled", "?Delete:4")
      .expect("enabled", "?View:3")
      .key(rt::KeyInsert)
      .press("?View:3")
      .wait("UpdateReparaciones")
      .expect("caption", "Consulta")
      .press("?OK")
      .wait("BrowseConsultaReparaciones")
      .press("?Close");
  ASSERT_TRUE(d.run(flat(""))) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(count(dict::reparaciones), 4);
}

// U1 is selected on opening and sums folios 1 and 3, 100.00 - 0.50 = 99.50. Picking U2 must reload
// both the lower list and the total. Folio 4 appears under neither, as its vehicle has no row in
// the upper list.
TEST_F(ConsultaReparacionesTest, TheVehicleQueryFollowsTheSelectedVehicle) {
  sample();
  rt::TestDriver d;
  d.wait("consultaReparacionesUnidad")
      .expect("caption", "Reparaciones")
      .expect("rows", "?Upper", "2")
      .expect("rows", "?Lower", "2")
      .expect("value", "?LOC:TOTAL", "99.50")
      .pick("?Upper", 2)
      .expect("rows", "?Lower", "1")
      .expect("value", "?LOC:TOTAL", "250.50")
      .press("?Close");
  ASSERT_TRUE(d.run([] { repairs::consultaReparacionesUnidad("", ""); })) << d.error() << "\n"
                                                                          << d.transcriptText();
  // Leaving with the close button reports a cancelled request to the caller.
  EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);

  // The master filter limits the vehicles only; the detail filter their
  // repairs.
  rt::TestDriver f;
  f.wait("consultaReparacionesUnidad")
      .expect("rows", "?Upper", "1")
      .expect("row", "?Upper", "1: U1 | Camión U1")
      .expect("rows", "?Lower", "1")
      .expect("value", "?LOC:TOTAL", "-0.50")
      .press("?Close");
  ASSERT_TRUE(f.run([] {
    // The detail filter is the first argument and the master filter the second. Of the two repairs
    // of U1 just folio 3 is TERMINADA, hence one row and -0.50.
    repairs::consultaReparacionesUnidad(" REP:estatus = 'TERMINADA'", " UNI:Codigo = 'U1'");
  })) << f.error();
}

// The code-list members list the entries of their list (the filter window
// always names its number); an entry without repairs shows none and 0.00.
TEST_F(ConsultaReparacionesTest, TheTypeAndStatusQueriesListTheirCodeList) {
  sample();
  rt::TestDriver d;
  // CORRECTIVA comes first by name and holds folios 2 and 3, 250.50 - 0.50 = 250.00. PREVENTIVA
  // holds folio 1, and folio 4 with its blank type belongs to neither entry.
  d.wait("consultaReparacionesTipo")
      .expect("rows", "?Upper", "2")
      .expect("row", "?Upper", "1: CORRECTIVA")
      .expect("rows", "?Lower", "2")
      .expect("value", "?LOC:TOTAL", "250.00")
      .pick("?Upper", 2)
      .expect("rows", "?Lower", "1")
      .press("?Close");
  ASSERT_TRUE(d.run([] { repairs::consultaReparacionesTipo("", " TIP4:tipo = 1600"); }))
      << d.error() << "\n"
      << d.transcriptText();

  // The new entry sorts between ABIERTA and TERMINADA and no sample repair uses it, so row 2 is a
  // master without details.
  add(dict::chtablas, [] {
    dict::CHT.TIPO = rt::Decimal(1650);
    dict::CHT.CONCEPTO = "CANCELADA";
  });
  rt::TestDriver s;
  s.wait("consultaReparacionesEstatus")
      .expect("rows", "?Upper", "3")
      .expect("row", "?Upper", "2: CANCELADA")
      .pick("?Upper", 2)
      .expect("rows", "?Lower", "0")
      .expect("value", "?LOC:TOTAL", "0.00")
      .press("?Close");
  ASSERT_TRUE(s.run([] { repairs::consultaReparacionesEstatus("", " ese:tipo = 1650"); }))
      << s.error() << "\n"
      << s.transcriptText();
}

TEST_F(ConsultaReparacionesTest, TheWorkshopQueryListsEveryCompanyAndItsRepairsVehicles) {
  sample();
  rt::TestDriver d;
  // The list opens on G01, which has no repairs, so the lower list starts empty. T01 then brings
  // folios 1 and 3 with 99.50; folios 2 and 4 have no workshop and are reached from neither row.
  d.wait("consultaReparacionesTaller")
      .expect("rows", "?Upper", "2")
      .expect("row", "?Upper", "1: G01 | Gasolinera Centro")
      .expect("rows", "?Lower", "0")
      .pick("?Upper", 2)
      .expect("rows", "?Lower", "2")
      .expect("row", "?Lower", "1: 1 | 0 | 05/03/2014 | Camión U1 | Frenos | 100.00")
      .expect("value", "?LOC:TOTAL", "99.50")
      .press("?Close");
  ASSERT_TRUE(d.run([] { repairs::consultaReparacionesTaller("", ""); })) << d.error() << "\n"
                                                                          << d.transcriptText();
}

}  // namespace
