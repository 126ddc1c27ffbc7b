/*
 * Tests the entry windows for the lines of a repair: spare parts, tyres, labour and vehicle parts.
 * The fixture puts folio 31 in the REP buffer, and new lines take their repair from there, so that
 * buffer must be set before a window runs. Each test sets the kind of request through with, runs
 * the window under a TestDriver and then checks the response code, the stored row or both.
 */
#include <gtest/gtest.h>

#include "repairs/lineasreparacion.h"
#include "repairs_fixture.h"
#include "runtime/testdriver.h"

namespace {

using dict::LLR;
using dict::REP;
using dict::RERE;
using repairtest::dec;

class LineasReparacionTest : public repairtest::RepairTest {
 protected:
  void SetUp() override {
    RepairTest::SetUp();
    // The repair being entered.
    REP.clear();
    // The folio is set in the buffer alone; no repair 31 is stored, and the windows here do not
    // need one.
    REP.FOLIO = 31;
  }
};

TEST_F(LineasReparacionTest, ASparePartLineShowsItsAmountAndItsCatalogueRow) {
  rt::TestDriver d;
  // The amount is quantity times price and follows each change: 2 x 10.50 = 21.00, then 3 x 10.50
  // = 31.50.
  d.wait("UpdateRefaccionReparacion")
      .expect("caption", "Altas")
      .set("?RERE:CODIGO", "A")
      .expect("value", "?REF:DESCRIPCION", "Filtro de aceite")
      .expect("value", "?REF:UNIDAD_DE_MEDIDA", "PZA")
      .set("?RERE:CANTIDAD", "2")
      .set("?RERE:PRECIO", "10.50")
      .expect("value", "?LOC:IMPORTE", "21.00")
      .set("?RERE:CANTIDAD", "3")
      .expect("value", "?LOC:IMPORTE", "31.50")
      .press("?OK");
  ASSERT_TRUE(d.run(with(cl::InsertRecord, repairs::UpdateRefaccionReparacion)))
      << d.error() << "\n"
      << d.transcriptText();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);
  ASSERT_EQ(count(dict::refRepara, "REPARACION = 31 AND CODIGO = 'A'"), 1);
  // The repair's buffer is left as it was.
  EXPECT_EQ(REP.FOLIO.get(), 31);

  // The history key gives the cost of the line completed last; a code that
  // is no longer in the catalogue shows no description.
  rt::TestDriver h;
  // The price 10.50 can only come from the line completed in the first run, as this window has not
  // been given one. Cancelling an entry in progress raises a question, and after "Sí" the count
  // stays at 1.
  h.wait("UpdateRefaccionReparacion")
      .set("?RERE:CODIGO", "Z9")
      .expect("value", "?REF:DESCRIPCION", "")
      .select("?RERE:PRECIO")
      .key(rt::KeyCtrlH)
      .expect("value", "?RERE:PRECIO", "10.50")
      .press("?CANCEL")
      .answer("Sí");
  ASSERT_TRUE(h.run(with(cl::InsertRecord, repairs::UpdateRefaccionReparacion)))
      << h.error() << "\n"
      << h.transcriptText();
  EXPECT_EQ(count(dict::refRepara), 1);
}

TEST_F(LineasReparacionTest, ATyreLineKeepsOnlyItsSerialDescriptionAndPrice) {
  rt::TestDriver d;
  // Brand, size and type are shown from the row of tyre 100; the line itself stores the serial
  // that leads to them.
  d.wait("UpdateLlantasReparacion")
      .set("?LLR:SERIE", "100")
      .expect("value", "?LLA:MARCA", "Firestone")
      .expect("value", "?LLA:MEDIDA", "11R22.5")
      .expect("value", "?LLA:TIPO", "RADIAL")
      .set("?LLR:DESCRIPCION", "Vulcanizado")
      .set("?LLR:PRECIO", "45.00")
      .press("?OK");
  ASSERT_TRUE(d.run(with(cl::InsertRecord, repairs::UpdateLlantasReparacion)))
      << d.error() << "\n"
      << d.transcriptText();
  // Clearing the buffer before the fetch makes sure that the values compared come from the stored
  // row and not from the window's last entry.
  LLR.clear();
  LLR.ID = 1;
  ASSERT_TRUE(fetch(dict::llantasRepara, LLR.KeyId));
  EXPECT_EQ(LLR.REPARACION.get(), 31);
  EXPECT_EQ(LLR.SERIE.get(), 100);
  EXPECT_EQ(LLR.DESCRIPCION.get(), "Vulcanizado");
  EXPECT_EQ(LLR.PRECIO.get(), dec("45.00"));
}

// A delete opens no window: the question comes at once.
TEST_F(LineasReparacionTest, DeletingALineAsksAndRemovesIt) {
  add(dict::moRepara, [] {
    dict::MOR.REPARACION = 31;
    dict::MOR.DESCRIPCION = "Ajuste";
    dict::MOR.IMPORTE = dec("10.00");
  });
  dict::MOR.ID = 1;
  // A delete works on the row in the buffer, so the line is read into it first.
  ASSERT_TRUE(fetch(dict::moRepara, dict::MOR.KeyId));
  rt::TestDriver no;
  no.answer("No", "¿ Está seguro que desea eliminar el registro seleccionado?");
  ASSERT_TRUE(no.run(with(cl::DeleteRecord, repairs::UpdateManoObraReparacion))) << no.error();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);
  EXPECT_EQ(count(dict::moRepara), 1);

  // The row is not fetched again here, so after the refusal the buffer must still hold the line to
  // delete.
  rt::TestDriver yes;
  yes.answer("Sí", "¿ Está seguro que desea eliminar el registro seleccionado?");
  ASSERT_TRUE(yes.run(with(cl::DeleteRecord, repairs::UpdateManoObraReparacion))) << yes.error();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);
  EXPECT_EQ(count(dict::moRepara), 0);
}

TEST_F(LineasReparacionTest, AVehiclePartOpenedForChangeShowsItsPartAndAmount) {
  add(dict::parRepara, [] {
    dict::PARE.REPARACION = 31;
    dict::PARE.CODIGO = 7;
    dict::PARE.CANTIDAD = dec("4.00");
    dict::PARE.PRECIO = dec("2.50");
  });
  dict::PARE.ID = 1;
  ASSERT_TRUE(fetch(dict::parRepara, dict::PARE.KeyId));
  rt::TestDriver d;
  // A change opens with the related values already filled in: the part's description and unit, and
  // 4.00 x 2.50 = 10.00. The new price makes it 12.00 before anything is saved.
  d.wait("UpdateParteAutoReparacion")
      .expect("caption", "Modificaciones")
      .expect("value", "?PTS:DESCRIPCION", "Balatas delanteras")
      .expect("value", "?PTS:UM", "JUEGO")
      .expect("value", "?LOC:IMPORTE", "10.00")
      .set("?PARE:PRECIO", "3.00")
      .expect("value", "?LOC:IMPORTE", "12.00")
      .press("?OK");
  ASSERT_TRUE(d.run(with(cl::ChangeRecord, repairs::UpdateParteAutoReparacion)))
      << d.error() << "\n"
      << d.transcriptText();
  // Reading the row back shows the new price on disk and that the line still belongs to repair 31.
  ASSERT_TRUE(fetch(dict::parRepara, dict::PARE.KeyId));
  EXPECT_EQ(dict::PARE.PRECIO.get(), dec("3.00"));
  EXPECT_EQ(dict::PARE.REPARACION.get(), 31);
}

}  // namespace
