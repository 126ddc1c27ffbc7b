// Staff, preventive services and vehicle parts: their lists and forms.

#include <gtest/gtest.h>

#include "dictionary/catalogues.h"
#include "dictionary/people.h"
#include "people/partes.h"
#include "people/personas.h"
#include "people/servicios.h"
#include "people_fixture.h"

namespace {

using dict::PERS;
using dict::PTS;
using dict::SEP;

// Plays scripted user sessions against the staff, service and part lists and their forms, then
// checks what reached the files. A script is queued on a TestDriver first; its steps are played
// when run calls the procedure, and a step that fails comes back through error and the transcript.
// Code-list entries have to be stored before run, because the forms fill their combos from them.
// After the run, row counts look at the files, while SEP is a shared record buffer that must be
// fetched again before its fields say anything about the stored record.
class CataloguesTest : public peopletest::PeopleTest {
 protected:
  long long staff() const { return rows("mq000051.tps", "personas"); }
  long long services() const { return rows("mq000059.tps", "serviciosPreventivo"); }
};

// --- Staff ------------------------------------------------------------------------

TEST_F(CataloguesTest, StaffNumbersAreReservedAndGivenBackWhenCancelled) {
  rt::TestDriver d;
  // Follows the numbers through three inserts: Ana is saved as 1, Luis is shown 2 and cancelled,
  // and the next form is shown 2 again, so a cancelled insert must not use up its number. The
  // second Ana is accepted, which shows that names may repeat.
  d.wait("BrowsePersonas")
      .expect("caption", "Personal de la empresa")
      .expect("hidden", "?Select:2")
      .press("?Insert:3")
      .wait("UpdatePersonas")
      .expect("caption", "Altas")
      .expect("value", "?PERS:ID", "1")
      .set("?PERS:NOMBRE", "Ana")
      .press("?OK")
      .wait("BrowsePersonas")
      .press("?Insert:3")
      .wait("UpdatePersonas")
      .expect("value", "?PERS:ID", "2")
      .set("?PERS:NOMBRE", "Luis")
      .press("?CANCEL")
      .answer("Sí", "¿Desea Ud.cancelar?")
      .wait("BrowsePersonas")
      .expect("rows", "?Browse:1", "1")
      .press("?Insert:3")
      .wait("UpdatePersonas")
      .expect("value", "?PERS:ID", "2")
      .set("?PERS:NOMBRE", "Ana")  // the same name again
      .press("?OK")
      .wait("BrowsePersonas")
      .expect("rows", "?Browse:1", "2")
      .expect("row", "?Browse:1", "2:   2 | Ana")
      .press("?View:3")
      .wait("UpdatePersonas")
      .expect("caption", "Consulta")
      .expect("readonly", "?PERS:NOMBRE")
      .press("?OK")
      .wait("BrowsePersonas")
      .press("?Close");
  ASSERT_TRUE(d.run([] { people::BrowsePersonas(); })) << d.error() << "\n" << d.transcriptText();
  // The two rows are both Ana, numbers 1 and 2; a row left behind by the cancelled Luis would make
  // this 3.
  EXPECT_EQ(staff(), 2);
  EXPECT_EQ(rows("mq000051.tps", "personas", "NOMBRE='Ana'"), 2);
}

// --- Preventive services ---------------------------------------------------------------

TEST_F(CataloguesTest, ServiceTypesComeFromTheirListAndCodesAreUnique) {
  // MOTOR is stored before AFINACION so that the sorted order checked in the combo cannot come
  // from the order of entry. PIEZA is in another list and must not turn up there.
  addEntry(1700, "MOTOR");
  addEntry(1700, "AFINACION");
  addEntry(1400, "PIEZA");
  // The code is stored in small letters, so the ACEI typed later collides only if the key ignores
  // case.
  add(dict::serviciosPreventivo, [] {
    SEP.CODIGO = "acei";
    SEP.DESCRIPCION = "Cambio de aceite";
  });
  rt::TestDriver d;
  // The form stays open after the refused code, so the description typed before it is kept and
  // just the code and type are entered anew. Back in the list the new row is selected, and the
  // Change step relies on that to open AFI1.
  d.wait("browseCatalogoServicios")
      .expect("caption", "Catálogo de servicios preventivos")
      .press("?Insert:3")
      .wait("UpdateserviciosPreventivo")
      .expect("caption", "Nuevo servicio")
      .check([](rt::Window& w) {
        const auto& rows = w.listRows(w.control("?SEP:TIPO"));
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0][0].text, "AFINACION");
        EXPECT_EQ(rows[1][0].text, "MOTOR");
      })
      .set("?SEP:CODIGO", "ACEI")
      .set("?SEP:DESCRIPCION", "Otro")
      .press("?OK")
      .answer("Aceptar", "clave duplicada")
      .wait("UpdateserviciosPreventivo")
      .set("?SEP:CODIGO", "AFI1")
      .set("?SEP:TIPO", "AFINACION")
      .press("?OK")
      .wait("browseCatalogoServicios")
      .expect("rows", "?Browse:1", "2")
      .expect("selected", "?Browse:1", "2")
      .press("?Change:3")
      .wait("UpdateserviciosPreventivo")
      .expect("caption", "Modificaciones")
      .expect("disabled", "?SEP:CODIGO")
      .set("?SEP:DESCRIPCION", "Afinación mayor")
      .press("?OK")
      .wait("browseCatalogoServicios")
      .press("?Close");
  ASSERT_TRUE(d.run([] { people::browseCatalogoServicios(); })) << d.error() << "\n"
                                                                << d.transcriptText();
  // One message in the whole run: the refused duplicate. Its text has to name the key.
  ASSERT_EQ(d.messages().size(), 1u);
  EXPECT_NE(d.messages()[0].request.text.find("keyCodigo"), std::string::npos);
  EXPECT_EQ(services(), 2);
  // The key field is filled first and fetch then loads the stored record over whatever the form
  // left in SEP. TIPO dates from the insert and DESCRIPCION from the later change, so both saves
  // are covered.
  SEP.CODIGO = "AFI1";
  ASSERT_TRUE(fetch(dict::serviciosPreventivo, SEP.keyCodigo));
  EXPECT_EQ(SEP.TIPO.get(), "AFINACION");
  EXPECT_EQ(SEP.DESCRIPCION.get(), "Afinación mayor");
}

TEST_F(CataloguesTest, ServiceViewLeavesTheTypeComboReadOnly) {
  add(dict::serviciosPreventivo, [] { SEP.CODIGO = "S1"; });
  rt::TestDriver d;
  // The combo must be read-only and still enabled: it refuses changes without being disabled.
  d.wait("UpdateserviciosPreventivo")
      .expect("caption", "Consulta")
      .expect("readonly", "?SEP:TIPO")
      .expect("enabled", "?SEP:TIPO")
      .expect("readonly", "?SEP:DESCRIPCION")
      .press("?OK");
  ASSERT_TRUE(d.run(call(people::UpdateserviciosPreventivo, cl::ViewRecord))) << d.error();
  // OK closes a view, yet the caller gets RequestCancelled.
  EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);
}

// --- Vehicle parts ------------------------------------------------------------------------

TEST_F(CataloguesTest, PartsAreNumberedAfterTheHighestStored) {
  // Two entries for list 1400 and one for 2515: a unit combo that mixed the lists would show three
  // rows instead of two.
  addEntry(1400, "PIEZA");
  addEntry(1400, "JUEGO");
  addEntry(2515, "CELULAR");
  // Queues one insert, from waiting for the list to OK in the form; nothing runs yet. The number
  // is what the form must offer before anything is typed.
  auto addPart = [](rt::TestDriver& d, const char* number, const char* description) {
    d.wait("BrowsePartes")
        .press("?Insert:3")
        .wait("UpdatePartes")
        .expect("caption", "Altas")
        .expect("value", "?PTS:CODIGO", number)
        .set("?PTS:DESCRIPCION", description)
        .set("?PTS:UM", "PIEZA")
        .press("?OK");
  };
  rt::TestDriver d;
  addPart(d, "1", "Motor");
  addPart(d, "2", "Transmisión");
  // Delete is pressed without picking a row, so it acts on the part added last, number 2. That
  // leaves 1 as the highest, and the next insert is offered 2; had Motor gone instead, it would be
  // offered 3.
  d.wait("BrowsePartes")
      .expect("caption", "Partes automotrices")
      .expect("hidden", "?Select:2")
      .expect("rows", "?Browse:1", "2")
      .check([](rt::Window& w) {
        EXPECT_EQ(w.listRows(w.control("?Browse:1"))[1][1].text, "Transmisión");
      })
      .press("?Delete:3")
      .answer("Sí", "¿ Está seguro que desea eliminar el registro seleccionado?");
  // The highest number is given again.
  addPart(d, "2", "Dirección");
  // OK on the empty form must leave it open with the focus on the description. Nothing has been
  // typed, so the script expects no question on CANCEL.
  d.wait("BrowsePartes")
      .press("?Insert:3")
      .wait("UpdatePartes")
      .press("?OK")  // the description is required
      .expect("focus", "?PTS:DESCRIPCION")
      .check([](rt::Window& w) {
        EXPECT_EQ(w.listRows(w.control("?PTS:UM")).size(), 2u);  // only list 1400
      })
      .press("?CANCEL")
      .wait("BrowsePartes")
      .press("?Close");
  ASSERT_TRUE(d.run([] { people::BrowsePartes(); })) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(rows("mq000050.tps", "partes"), 2);
  // Number 2 now belongs to Dirección, so no trace of the deleted Transmisión is left under it.
  EXPECT_EQ(rows("mq000050.tps", "partes", "CODIGO=2 AND DESCRIPCION='Dirección' AND UM='PIEZA'"),
            1);
}

}  // namespace
