// The tyre stock list with the real tyre form, and the tyre lookup.

#include <gtest/gtest.h>

#include "tyres/browseinventariollantas.h"
#include "tyres/elijallanta.h"
#include "tyres_fixture.h"

namespace {

using dict::LLA;

constexpr const char* kList = "?Browse:1";

// Gives the list tests one tyre for each case of the vehicle columns: on a known vehicle, in
// store, and on a code that no vehicle has. The lookup tests don't call addTyres but store their
// own tyres, because they count what the filter leaves.
class InventarioTest : public tyrestest::TyresTest {
 protected:
  void addTyres() {
    // These are not in serial order, so a list that followed the order of storing would show 3000
    // in row 1 and fail the row checks.
    addTyre({3000, "UNIDAD", "U01", "MICHELIN", "295/80R22.5"});
    addTyre({1000, "BODEGA", "", "BRIDGESTONE", "11R22.5"});
    addTyre({2000, "UNIDAD", "U77", "MICHELIN", "11R22.5"});
  }
};

// By serial; a tyre in store shows no vehicle, one whose vehicle is gone
// shows its code alone.
TEST_F(InventarioTest, TyresBySerialWithTheirVehicles) {
  addTyres();
  rt::TestDriver d;
  // addTyres gives five values for each tyre; RADIAL, XZE and NUEVA come from addTyre itself. A
  // tyre typed into the form, as in the Agregar test, therefore shows those columns blank.
  d.wait("browseInventarioLlantas")
      .expect("caption", "Inventario de llantas")
      .expect("row", kList, "1: 1000 | BODEGA |  |  | BRIDGESTONE | 11R22.5 | RADIAL | XZE | NUEVA")
      .expect("row", kList, "2: 2000 | UNIDAD | U77 |  | MICHELIN | 11R22.5 | RADIAL | XZE | NUEVA")
      .expect("row", kList,
              "3: 3000 | UNIDAD | U01 | Camión de reparto | MICHELIN | 295/80R22.5 | RADIAL | XZE "
              "| NUEVA")
      .press("?Close");
  ASSERT_TRUE(d.run(tyres::browseInventarioLlantas)) << d.error() << "\n" << d.transcriptText();
}

// "Borrar", by its button and by the Delete key, reaches the form, which
// refuses it: every tyre stays.
TEST_F(InventarioTest, BorrarIsRefusedAndTheRowStays) {
  addTyres();
  rt::TestDriver d;
  // The steps are only queued here and play when d.run opens the list. Row 2 must still be
  // selected after both refusals.
  d.wait("browseInventarioLlantas")
      .pick(kList, 2)
      .press("?Delete:3")
      .answer("Aceptar", "Esta Ficha no puede ser usada para Borrar un registro")
      .key(rt::KeyDelete)
      .answer("Aceptar", "Esta Ficha no puede ser usada para Borrar un registro")
      .expect("rows", kList, "3")
      .expect("selected", kList, "2")
      .press("?Close");
  ASSERT_TRUE(d.run(tyres::browseInventarioLlantas)) << d.error() << "\n" << d.transcriptText();
  // One caption for each way of deleting: a refusal that is missing, or one message too many,
  // changes this list.
  EXPECT_EQ(captions(d), (std::vector<std::string>{"Pedido Inválido", "Pedido Inválido"}));
  EXPECT_EQ(tyres(), 3);
}

TEST_F(InventarioTest, AgregarAddsAnEmptyTyreAndSelectsItInSerialOrder) {
  addTyres();
  rt::TestDriver d;
  // The form must start from a cleared record, with serial 0 and no location. Serial 1500 sorts
  // between 1000 and 2000, so the new tyre becomes row 2 of 4; appended at the end it would be row
  // 4.
  d.wait("browseInventarioLlantas")
      .press("?Insert:3")
      .wait("UpdateLlantas")
      .expect("value", "?LLA:SERIE", "0")
      .expect("value", "?LLA:UBICACION", "")
      .set("?LLA:SERIE", "1500")
      .set("?LLA:UBICACION", "BODEGA")
      .press("?OK")
      .wait("browseInventarioLlantas")
      .expect("rows", kList, "4")
      .expect("selected", kList, "2")
      .expect("row", kList, "2: 1500 | BODEGA |  |  |  |  |  |  | ")
      .press("?Close");
  ASSERT_TRUE(d.run(tyres::browseInventarioLlantas)) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(tyres(), 4);
}

TEST_F(InventarioTest, FindByDescriptionSearchesTheJoinedVehicle) {
  addTyres();
  rt::TestDriver d;
  // "camión" in lower case must find "Camión de reparto", a text held by the vehicle and not by
  // the tyre. Only tyre 3000 is on U01, so the search stops at row 3 and F3, which repeats it,
  // finds nothing more.
  d.wait("browseInventarioLlantas")
      .key(rt::KeyCtrlF)
      .wait("vsFind")
      .set("?Columna", "Descripción")
      .set("?Dato", "camión")
      .press("?Encontrar")
      .wait("browseInventarioLlantas")
      .expect("selected", kList, "3")
      .key(rt::KeyF3)
      .answer("Aceptar", "No hay más coincidencias.")
      .press("?Close");
  ASSERT_TRUE(d.run(tyres::browseInventarioLlantas)) << d.error() << "\n" << d.transcriptText();
}

TEST_F(InventarioTest, OpenedToViewItsButtonsRunNothing) {
  addTyres();
  rt::TestDriver d;
  d.wait("browseInventarioLlantas")
      .expect("rows", kList, "3")
      .press("?Insert:3")
      .press("?Delete:3")
      .key(rt::KeyDelete)
      .expect("rows", kList, "3")
      .press("?Close");
  ASSERT_TRUE(d.run([] {
    // The procedure takes no argument: the request reaches it through this global, which has to be
    // set before the call.
    cl::RequestCode = cl::ViewRecord;
    tyres::browseInventarioLlantas();
  })) << d.error()
      << "\n"
      << d.transcriptText();
  // The row count alone would not prove it, since a delete refused by the form also leaves three
  // rows. No message at all shows that the form was never asked.
  EXPECT_TRUE(d.messages().empty());
}

// The lookup leaves out the tyres on a vehicle, "Unidad" in any case
// (trailing blanks ignored): the mounting form marks them "UNIDAD", which
// the filter's text comparison no longer tells from "Unidad" (before, texts
// compared case and all, and "UNIDAD" tyres were offered).
TEST_F(InventarioTest, LookupLeavesOutUnidadInAnyCase) {
  // Four spellings of the same location and one tyre in store: a filter that missed any of the
  // spellings would list more than one row.
  addTyre({1, "Unidad", "U01", "MICHELIN", "11R22.5"});
  addTyre({2, "UNIDAD", "U01", "MICHELIN", "11R22.5"});
  addTyre({3, "unidad", "U02", "MICHELIN", "11R22.5"});
  addTyre({4, "Unidad ", "U02", "MICHELIN", "11R22.5"});
  addTyre({5, "BODEGA", "", "BRIDGESTONE", "295/80R22.5"});
  rt::TestDriver d;
  d.wait("ElijaLlanta")
      .expect("caption", "Elija una llanta")
      .expect("rows", kList, "1")
      .expect("row", kList, "1: 5 | BODEGA |  | BRIDGESTONE | 295/80R22.5 | RADIAL")
      .pick(kList, 1)
      .press("?Select:2");
  ASSERT_TRUE(d.run([] {
    cl::RequestCode = cl::SelectRecord;
    tyres::ElijaLlanta();
  })) << d.error()
      << "\n"
      << d.transcriptText();
  // The lookup hands its choice back in two parts: the response says that a tyre was chosen, and
  // the LLA buffer holds its record.
  EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);
  EXPECT_EQ(LLA.SERIE.get(), 5);
  EXPECT_EQ(LLA.MARCA.get(), "BRIDGESTONE");
}

TEST_F(InventarioTest, LookupOfAnEmptyChoiceOffersNoElegir) {
  // The only tyre is on a vehicle, so the filter leaves an empty list.
  addTyre({1, "Unidad", "U01", "MICHELIN", "11R22.5"});
  rt::TestDriver d;
  d.wait("ElijaLlanta").expect("rows", kList, "0").expect("disabled", "?Select:2").press("?Close");
  ASSERT_TRUE(d.run([] {
    cl::RequestCode = cl::SelectRecord;
    tyres::ElijaLlanta();
  })) << d.error()
      << "\n"
      << d.transcriptText();
  // The caller learns from this response that no tyre was chosen.
  EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);
}

}  // namespace
