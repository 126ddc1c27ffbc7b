/*
 * Drives the repairs list window, the filling of the print table and the lookup of the name of who
 * did a repair. The window tests store repairs through the fixture, queue the expected steps on a
 * TestDriver and then run the window against them. The print test stores repair lines of five
 * kinds, calls LlenaDatosRp and reads the result back through printLines. The name cases work on
 * the REP buffer alone and store no repair.
 */
#include <gtest/gtest.h>

#include "repairs/browsereparaciones.h"
#include "repairs_fixture.h"
#include "runtime/testdriver.h"

namespace {

using dict::DRP;
using dict::REP;
using repairtest::day;
using repairtest::dec;

class BrowseReparacionesTest : public repairtest::RepairTest {
 protected:
  // A repair of U1 with its total; its folio.
  int storeRepair(int person, const char* workshop, const char* total) {
    add(dict::reparaciones, [&] {
      REP.FECHA = day(2014, 3, 1);
      REP.UNIDAD = "U1";
      REP.ASIGNADO = person;
      REP.EMPRESA = workshop;
      REP.ESTATUS = "ABIERTA";
      REP.TOTAL = dec(total);
    });
    // The lambda sets no folio; the number is given during add, so it is read from the buffer
    // afterwards: 1 for the first repair of a test, 2 for the second.
    return REP.FOLIO.get();
  }

  // The print lines, "concept qty um price amount" each.
  std::vector<std::string> printLines() {
    std::vector<std::string> out;
    cl::FileManager& drp = cl::access(dict::datosrp);
    drp.Open();
    // The key fixes the order of the returned texts, and the caller compares the whole vector,
    // order included.
    drp.SetOrder(DRP.KeyId);
    // Each text begins with FP, the folio, and a blank UM leaves two spaces in a row, as in "1
    // GONE 2.00  10.50 21.00".
    while (drp.TryNext() == cl::LevelBenign)
      out.push_back(std::to_string(DRP.FP.get()) + " " + DRP.CONCEPTO.get() + " " +
                    DRP.CANTIDAD.get().toString(2) + " " + DRP.UM.get() + " " +
                    DRP.PRECIO.get().toString(2) + " " + DRP.IMPORTE.get().toString(2));
    drp.Close();
    return out;
  }
};

// The refusal must bring the user back to an unchanged list, so the rows are counted in the window
// and again in the table.
TEST_F(BrowseReparacionesTest, ListsTheRepairsByFolioAndRefusesToDeleteThem) {
  storeRepair(0, "T01", "58.00");
  storeRepair(1, "", "116.00");
  rt::TestDriver d;
  d.wait("BrowseReparaciones")
      .expect("caption", "Reparaciones")
      .expect("rows", "?Browse:1", "2")
      .expect("row", "?Browse:1",
              "2: 2 | 0 | 01/03/2014 | U1 | Camión U1 | 0.00 | 0.00 | 0.00 | 0.00 | 0.00 | 0.00 | "
              "116.00 | ABIERTA")
      .check([](rt::Window& w) {
        const auto rows = w.listRows(w.control("?Browse:1"));
        EXPECT_EQ(rows[0][0].background, 0xE7F2D5);
        EXPECT_EQ(rows[1][0].background, -1);
      })
      .press("?Delete:3")
      .answer("Aceptar", "Esta Ficha no puede ser usada para Borrar un registro")
      .wait("BrowseReparaciones")
      .expect("rows", "?Browse:1", "2")
      .press("?Close");
  ASSERT_TRUE(d.run(repairs::BrowseReparaciones)) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(count(dict::reparaciones), 2);
}

TEST_F(BrowseReparacionesTest, AListOpenedToViewOffersViewOnlyAndAnEmptyListNoPrint) {
  rt::TestDriver d;
  d.wait("BrowseReparaciones")
      .expect("rows", "?Browse:1", "0")
      .expect("disabled", "?Print")
      .expect("disabled", "?View:2")
      .press("?Close");
  ASSERT_TRUE(d.run(with(cl::ViewRecord, repairs::BrowseReparaciones))) << d.error();
}

// Every stored line prints, in the order of its kind; a line whose
// catalogue row is gone prints its stored code with its amounts.
TEST_F(BrowseReparacionesTest, PrintLinesHoldEveryLineOfTheRepairOnly) {
  const int folio = storeRepair(1, "", "0");
  // A row of folio 99 is already in the print table before the fill; the expected texts lack it,
  // so LlenaDatosRp has to drop what an earlier printout left.
  add(dict::datosrp, [] {
    DRP.FP = 99;
    DRP.CONCEPTO = "de otra reparación";
  });
  // The kinds are stored in the reverse of the order they print in, so the expected order cannot
  // come from the order of storing.
  add(dict::moRepara, [folio] {
    dict::MOR.REPARACION = folio;
    dict::MOR.DESCRIPCION = "Ajuste";
    dict::MOR.IMPORTE = dec("150.00");
  });
  add(dict::llantasRepara, [folio] {
    dict::LLR.REPARACION = folio;
    dict::LLR.SERIE = 555;  // no such tyre
    dict::LLR.DESCRIPCION = "Vulcanizado";
    // A tyre line has no quantity of its own: its PRECIO prints as the amount, with quantity and
    // price 0.00.
    dict::LLR.PRECIO = dec("40.00");
  });
  add(dict::spRepara, [folio] {
    dict::SPR.REPARACION = folio;
    dict::SPR.SERVICIO = "S1";
    dict::SPR.IMPORTE = dec("300.00");
  });
  add(dict::parRepara, [folio] {
    dict::PARE.REPARACION = folio;
    dict::PARE.CODIGO = 7;
    dict::PARE.CANTIDAD = dec("4.00");
    dict::PARE.PRECIO = dec("2.50");
  });
  // Both lines amount to 2.00 x 10.50 = 21.00; "GONE" has no catalogue row, so its code stands in
  // for the description and the unit stays blank.
  for (const char* code : {"A", "GONE"})
    add(dict::refRepara, [folio, code] {
      dict::RERE.REPARACION = folio;
      dict::RERE.CODIGO = code;
      dict::RERE.CANTIDAD = dec("2.00");
      dict::RERE.PRECIO = dec("10.50");
    });
  add(dict::refRepara, [] {
    dict::RERE.REPARACION = 2;  // another repair's line
    dict::RERE.CODIGO = "B";
  });

  repairs::LlenaDatosRp(folio);
  const std::string f = std::to_string(folio);
  EXPECT_EQ(printLines(), (std::vector<std::string>{
                              f + " Filtro de aceite 2.00 PZA 10.50 21.00",
                              f + " GONE 2.00  10.50 21.00",
                              f + " Balatas delanteras 4.00 JUEGO 2.50 10.00",
                              f + " Afinación mayor 0.00  0.00 300.00",
                              f + " Vulcanizado 0.00  0.00 40.00",
                              f + " Ajuste 0.00  0.00 150.00",
                          }));
}

struct WhoCase {
  // 0 stands for nobody assigned and 9 for a person who is not stored.
  int person;
  const char* workshop;
  const char* name;
};

class NombreRealiza : public BrowseReparacionesTest,
                      public ::testing::WithParamInterface<WhoCase> {};

// Never the name of an earlier printout: a repair of nobody, or of someone
// no longer stored, prints no name.
TEST_P(NombreRealiza, IsThePersonElseTheWorkshopElseBlank) {
  const WhoCase& c = GetParam();
  REP.clear();
  // Person 2 is looked up first so that a name is left over from an earlier call; the second call
  // must not return it when its own repair has none.
  REP.ASIGNADO = 2;
  ASSERT_EQ(repairs::NombreRealiza(), "Ana López");
  REP.clear();
  REP.ASIGNADO = c.person;
  REP.EMPRESA = c.workshop;
  EXPECT_EQ(repairs::NombreRealiza(), c.name);
}

INSTANTIATE_TEST_SUITE_P(Cases, NombreRealiza,
                         ::testing::Values(WhoCase{1, "", "Juan Pérez"},
                                           WhoCase{0, "T01", "Taller Norte"}, WhoCase{0, "", ""},
                                           WhoCase{9, "", ""}, WhoCase{0, "X99", ""}));

}  // namespace
