// The driver form with its hiring records, phones and photos, its two line
// forms, and the driver list.

#include <gtest/gtest.h>

#include "dictionary/people.h"
#include "dictionary/vehicles.h"
#include "people/choferes.h"
#include "people_fixture.h"
#include "runtime/datetime.h"

namespace {

using dict::CHO;
using dict::FOT;
using dict::HCH;
using dict::TEC;

// Runs the driver form, its line forms and the driver list by script and compares the outcome with
// the stored rows. The record buffers CHO, TEC, HCH and FOT are shared with the forms under test,
// so the helpers that store or load records also set the stage for a run. A driver to be changed
// or viewed must be loaded last, since storing another one overwrites CHO. After a run CHO may
// still hold what was typed; it is loaded again before its fields are compared with the file.
class ChoferesTest : public peopletest::PeopleTest {
 protected:
  // The base set-up goes first, as it prepares the shipped code lists. The entries added here are
  // the values the scripts choose: 2515 for phone types, 2510 for the driver's status and 1530 for
  // the reason of leaving.
  void SetUp() override {
    PeopleTest::SetUp();
    for (const char* t : {"CELULAR", "CASA", "OFICINA"}) addEntry(2515, t);
    for (const char* t : {"ACTIVO", "BAJA"}) addEntry(2510, t);
    for (const char* t : {"RENUNCIA", "DESPIDO"}) addEntry(1530, t);
    addEntry(1400, "PIEZA");  // another list: never offered here
  }

  // A stored driver with its id.
  int storeDriver(const char* code, const char* name) {
    // The id is not set here; it is given while the record is added and read back from CHO, so
    // this has to happen before anything else is loaded into that buffer.
    add(dict::choferes, [&] {
      CHO.CODIGO = code;
      CHO.NOMBRE = name;
    });
    return CHO.ID.get();
  }
  void loadDriver(int id) {
    // Sets the key field and lets the fetch fill in the rest of CHO. A failed ASSERT leaves just
    // this helper, and the calling test goes on with the failure recorded.
    CHO.ID = id;
    ASSERT_TRUE(fetch(dict::choferes, CHO.KeyId));
  }
  // A phone is tied to its driver through CHOFER alone; the type is not set.
  void addPhone(int driver, const char* number) {
    add(dict::telefonoChofer, [&] {
      TEC.CHOFER = driver;
      TEC.NUMERO = number;
    });
  }
  void addHiring(int driver, rt::DayNumber in) {
    add(dict::HisCho, [&] {
      HCH.CHOFER = driver;
      HCH.INGRESO = in;
    });
  }
  // UNIDAD is set to 0, the value the photo form is also expected to store for a driver's photo.
  // The file is the path returned by picture.
  void addPhoto(int driver, const char* description, const std::string& file) {
    add(dict::fotos, [&] {
      FOT.CHOFER = driver;
      FOT.UNIDAD = 0;
      FOT.DESCRIPCION = description;
      FOT.ARCHIVO = file;
    });
  }

  long long drivers() const { return rows("mq000008.tps", "choferes"); }
  // The filter is built as text, so driver 4 gives CHOFER=4. A driver without phones counts as 0.
  long long phones(int driver) const {
    return rows("mq000063.tps", "telefonoChofer", "CHOFER=" + std::to_string(driver));
  }
  long long hirings(int driver) const {
    return rows("HISCHO", "HisCho", "CHOFER=" + std::to_string(driver));
  }
  long long photos(int driver) const {
    return rows("mq000025.tps", "fotos", "CHOFER=" + std::to_string(driver));
  }

  // The result is dereferenced without a check, so pass real dates only.
  static rt::DayNumber day(int y, int m, int d) { return *rt::dateFromYmd(y, m, d); }
};

// Adds a phone through the phone list of the driver form.
void addPhoneStep(rt::TestDriver& d, const char* number, const char* type) {
  // Queues steps without running them. The driver form must be the next window to appear, and the
  // script stops after OK in the phone form, so the caller goes on by waiting for UpdateChoferes
  // again.
  d.wait("UpdateChoferes")
      .press("?InsertTelefono")
      .wait("UpdateTelefonosChofer")
      .expect("caption", "Altas")
      .set("?TEC:NUMERO", number)
      .set("?TEC:TIPO", type)
      .press("?OK");
}

TEST_F(ChoferesTest, NewDriverIsSavedWithItsHiringRecordsAndPhones) {
  rt::TestDriver d;
  // Typing ACT must be completed to the list entry ACTIVO, and it is the full text that gets
  // stored.
  d.wait("UpdateChoferes")
      .expect("caption", "Altas")
      .set("?CHO:CODIGO", "CH01")
      .set("?CHO:NOMBRE", "Juan Pérez")
      .set("?CHO:ESTATUS", "ACT")
      .expect("value", "?CHO:ESTATUS", "ACTIVO");
  // The lines are entered while the driver itself is not yet saved, so the form has to tie them to
  // a record that is still being made.
  addPhoneStep(d, "555-1000", "CELULAR");
  addPhoneStep(d, "555-2000", "CASA");
  addPhoneStep(d, "555-3000", "OFICINA");
  // The second hiring record has neither a leaving date nor a reason, as for a driver still
  // employed.
  d.wait("UpdateChoferes")
      .expect("rows", "?ListTelefonos", "3")
      .press("?InsertContratacion")
      .wait("UpdateContrataciones")
      .set("?HCH:INGRESO", "01/02/2020")
      .set("?HCH:EGRESO", "31/12/2021")
      .set("?HCH:MOTIVOEGRESO", "RENUNCIA")
      .press("?OK")
      .wait("UpdateChoferes")
      .press("?InsertContratacion")
      .wait("UpdateContrataciones")
      .set("?HCH:INGRESO", "15/03/2022")
      .press("?OK")
      .wait("UpdateChoferes")
      .expect("rows", "?ListContrataciones", "2")
      .check([](rt::Window& w) {
        // Columns count from 0, so column 1 of the phones is the type and column 2 of the hirings
        // is the reason. "RENUNCIA," stands for two rows, the second with an empty cell. The comma
        // is added once there is text before it, so an empty first cell would not show.
        EXPECT_EQ(column(w, "?ListTelefonos"), "555-1000,555-2000,555-3000");
        EXPECT_EQ(column(w, "?ListTelefonos", 1), "CELULAR,CASA,OFICINA");
        EXPECT_EQ(column(w, "?ListContrataciones"), "01/02/2020,15/03/2022");
        EXPECT_EQ(column(w, "?ListContrataciones", 2), "RENUNCIA,");
        // The family's buttons.
        EXPECT_EQ(w.prop(w.control("?ChangeTelefono"), rt::Prop::Text).toText(), "Editar");
        EXPECT_EQ(w.prop(w.control("?DeleteContratacion"), rt::Prop::Text).toText(), "Borrar");
        EXPECT_EQ(w.prop(w.control("?OK"), rt::Prop::Text).toText(), "Aceptar");
        EXPECT_EQ(w.prop(w.control("?CANCEL"), rt::Prop::Text).toText(), "Ignorar");
      })
      // The name typed before the lines is what is saved.
      .press("?OK");
  ASSERT_TRUE(d.run(call(people::UpdateChoferes, cl::InsertRecord))) << d.error() << "\n"
                                                                     << d.transcriptText();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);
  EXPECT_TRUE(d.messages().empty());
  ASSERT_EQ(drivers(), 1);
  // The working folder held no drivers, so the first one gets id 1. Loading it makes the checks
  // below look at the file and not at what the form left in CHO.
  loadDriver(1);
  EXPECT_EQ(CHO.CODIGO.get(), "CH01");
  EXPECT_EQ(CHO.NOMBRE.get(), "Juan Pérez");
  EXPECT_EQ(CHO.ESTATUS.get(), "ACTIVO");
  EXPECT_EQ(phones(1), 3);
  EXPECT_EQ(hirings(1), 2);
  EXPECT_EQ(rows("HISCHO", "HisCho", "MOTIVOEGRESO='RENUNCIA'"), 1);
}

TEST_F(ChoferesTest, AbandonedNewDriverTakesItsLinesWithIt) {
  rt::TestDriver d;
  // A phone and a hiring record are completed with OK in their own forms before the driver is
  // given up, so both have to be undone by the answer No.
  d.wait("UpdateChoferes").set("?CHO:NOMBRE", "Nadie");
  addPhoneStep(d, "555-1000", "CELULAR");
  d.wait("UpdateChoferes")
      .press("?InsertContratacion")
      .wait("UpdateContrataciones")
      .set("?HCH:INGRESO", "01/02/2020")
      .press("?OK")
      .wait("UpdateChoferes")
      .press("?CANCEL")
      .answer("No", "¿ Desea guardar los cambios?");
  ASSERT_TRUE(d.run(call(people::UpdateChoferes, cl::InsertRecord))) << d.error() << "\n"
                                                                     << d.transcriptText();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);
  EXPECT_EQ(drivers(), 0);
  // Counted without a driver filter, so lines left under another driver number would be found as
  // well.
  EXPECT_EQ(rows("mq000063.tps", "telefonoChofer"), 0);
  EXPECT_EQ(rows("HISCHO", "HisCho"), 0);
}

// One answer to the question about saving, the response code the form must end with and the name
// then expected in the file.
struct CloseCase {
  const char* answer;
  int response;
  const char* stored;
};

// Adds the parameter to the driver fixture, so the code lists and helpers are there for every
// case.
class ChoferesCloseTest : public ChoferesTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(ChoferesCloseTest, ClosingAChangedDriverAsksToSave) {
  const CloseCase& c = GetParam();
  // The driver is stored as Antes and loaded into CHO, because the form called for a change works
  // on the record found there.
  int id = storeDriver("CH01", "Antes");
  loadDriver(id);
  rt::TestDriver d;
  d.wait("UpdateChoferes")
      .expect("caption", "Modificaciones")
      .expect("disabled", "?CHO:CODIGO")
      .set("?CHO:NOMBRE", "Después")
      .close()
      .answer(c.answer, "¿ Desea guardar los cambios?");
  // Sí and No end the form, so a further wait would never be met. Cancelar returns to it, and OK
  // is needed to finish.
  if (std::string(c.answer) == "Cancelar")  // back in the form
    d.wait("UpdateChoferes").press("?OK");
  ASSERT_TRUE(d.run(call(people::UpdateChoferes, cl::ChangeRecord))) << d.error() << "\n"
                                                                     << d.transcriptText();
  EXPECT_EQ(cl::ResponseCode, c.response);
  // Exactly one question in each case: after Cancelar, OK saves without asking again.
  ASSERT_EQ(d.messages().size(), 1u);
  EXPECT_EQ(d.messages()[0].request.caption, "Guardar Registro");
  // Loaded anew because CHO may still hold the typed Después, which would hide the Antes expected
  // after No.
  loadDriver(id);
  EXPECT_EQ(CHO.NOMBRE.get(), c.stored);
}

// Sí stores Después, No keeps Antes, and Cancelar ends like Sí because the typed name survives the
// return to the form and is then saved with OK.
INSTANTIATE_TEST_SUITE_P(Answers, ChoferesCloseTest,
                         ::testing::Values(CloseCase{"Sí", cl::RequestCompleted, "Después"},
                                           CloseCase{"No", cl::RequestCancelled, "Antes"},
                                           CloseCase{"Cancelar", cl::RequestCompleted, "Después"}));

TEST_F(ChoferesTest, DuplicateCodeInOtherCaseKeepsTheFormOpen) {
  // ab1 and the AB1 typed below differ in case alone, so the save is refused only if the key
  // ignores case. The typed name must survive the refusal, and changing the code to AB2 is then
  // enough.
  storeDriver("ab1", "Primero");
  rt::TestDriver d;
  d.wait("UpdateChoferes")
      .set("?CHO:CODIGO", "AB1")
      .set("?CHO:NOMBRE", "Segundo")
      .press("?OK")
      .answer("Aceptar", "clave duplicada")
      .wait("UpdateChoferes")
      .expect("value", "?CHO:NOMBRE", "Segundo")
      .set("?CHO:CODIGO", "AB2")
      .press("?OK");
  ASSERT_TRUE(d.run(call(people::UpdateChoferes, cl::InsertRecord))) << d.error() << "\n"
                                                                     << d.transcriptText();
  // Stops here if no message came, as the next lines read the first one.
  ASSERT_FALSE(d.messages().empty());
  EXPECT_EQ(d.messages()[0].request.caption, "Error Clave Duplicada");
  EXPECT_NE(d.messages()[0].request.text.find("KeyCodigo"), std::string::npos);
  EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);
  EXPECT_EQ(drivers(), 2);
}

TEST_F(ChoferesTest, DittoKeyRestoresTheLastSavedDriversEntries) {
  // The first run exists to save a driver whose entries the form must remember for the next
  // insert, so both runs have to stay in this order within one test.
  rt::TestDriver d;
  d.wait("UpdateChoferes")
      .set("?CHO:CODIGO", "CH01")
      .set("?CHO:NOMBRE", "Juan")
      .set("?CHO:RFC", "JUAP800101")
      .set("?CHO:DIRECCION", "Calle 1")
      .press("?OK");
  ASSERT_TRUE(d.run(call(people::UpdateChoferes, cl::InsertRecord))) << d.error();
  // In the second insert Ctrl+H leaves the RFC empty and Ctrl+quote brings back JUAP800101. The
  // same key in the address leaves it empty although the first driver had Calle 1, so not every
  // field is restored.
  rt::TestDriver e;
  e.wait("UpdateChoferes")
      .select("?CHO:RFC")
      .key(rt::KeyCtrlH)  // not this form's key
      .expect("value", "?CHO:RFC", "")
      .key(rt::KeyCtrlQuote)
      .expect("value", "?CHO:RFC", "JUAP800101")
      .select("?CHO:DIRECCION")
      .key(rt::KeyCtrlQuote)
      .expect("value", "?CHO:DIRECCION", "")
      .set("?CHO:CODIGO", "CH02")
      .set("?CHO:NOMBRE", "Pedro")
      .press("?OK");
  ASSERT_TRUE(e.run(call(people::UpdateChoferes, cl::InsertRecord))) << e.error() << "\n"
                                                                     << e.transcriptText();
  // One row has the RFC as typed and the other as restored, which shows that the restored value is
  // saved too.
  EXPECT_EQ(rows("mq000008.tps", "choferes", "RFC='JUAP800101'"), 2);
}

TEST_F(ChoferesTest, RequiredEntriesStopTheSave) {
  rt::TestDriver d;
  // Covers two levels. The driver form stays open for its missing name, and its hiring form can
  // still be opened from there; that one in turn refuses a leaving date without an entry date.
  // Since something was typed in it, CANCEL asks first.
  d.wait("UpdateChoferes")
      .set("?CHO:CODIGO", "CH09")
      .press("?OK")
      .expect("focus", "?CHO:NOMBRE")
      .press("?InsertContratacion")
      .wait("UpdateContrataciones")
      .set("?HCH:EGRESO", "01/01/2021")
      .press("?OK")
      .expect("focus", "?HCH:INGRESO")
      .press("?CANCEL")
      .answer("Sí", "¿Desea Ud.cancelar?")
      .wait("UpdateChoferes")
      .expect("rows", "?ListContrataciones", "0")
      .set("?CHO:NOMBRE", "Ana")
      .press("?OK");
  ASSERT_TRUE(d.run(call(people::UpdateChoferes, cl::InsertRecord))) << d.error() << "\n"
                                                                     << d.transcriptText();
  EXPECT_EQ(drivers(), 1);
  EXPECT_EQ(rows("HISCHO", "HisCho"), 0);
}

TEST_F(ChoferesTest, ViewSavesNothingAndOpensNoLineForm) {
  // The driver gets one phone and one photo so that the lists have rows to show; the phone count
  // is compared again at the end.
  int id = storeDriver("CH01", "Juan");
  addPhone(id, "555-1000");
  std::string pic = picture("a.png", 40, 30);
  addPhoto(id, "Frente", pic);
  loadDriver(id);
  rt::TestDriver d;
  d.wait("UpdateChoferes")
      .expect("caption", "View Record")
      .expect("rows", "?ListTelefonos", "1")
      .press("?InsertTelefono")  // not attached: nothing opens
      .press("?ViewFoto")
      .set("?CHO:NOMBRE", "Cambiado")
      .press("?OK");
  ASSERT_TRUE(d.run(call(people::UpdateChoferes, cl::ViewRecord))) << d.error() << "\n"
                                                                   << d.transcriptText();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);
  // A window that must not open cannot be waited for, so its name is looked for in the transcript
  // instead.
  EXPECT_EQ(d.transcriptText().find("UpdateTelefonosChofer"), std::string::npos);
  // The name was set to Cambiado in the form; the stored one must still be Juan.
  loadDriver(id);
  EXPECT_EQ(CHO.NOMBRE.get(), "Juan");
  EXPECT_EQ(phones(id), 1);
}

TEST_F(ChoferesTest, PreviewShowsTheSelectedPhoto) {
  int id = storeDriver("CH01", "Juan");
  // The two pictures have swapped sizes, 40 by 30 and 30 by 40, so the size alone tells which one
  // is loaded.
  std::string first = picture("uno.png", 40, 30);
  std::string second = picture("dos.png", 30, 40);
  addPhoto(id, "Uno", first);
  addPhoto(id, "Dos", second);
  // Storing the second driver overwrites CHO, hence the load of the first one before the run.
  int other = storeDriver("CH02", "Sin fotos");
  loadDriver(id);
  auto image = [](rt::Window& w) { return w.prop(w.control("?Image1"), rt::Prop::Text).toText(); };
  rt::TestDriver d;
  d.wait("UpdateChoferes")
      .expect("rows", "?ListFotos", "2")
      .check([&](rt::Window& w) {
        // No row has been picked yet: opening the form must already show the first photo.
        EXPECT_EQ(image(w), first);
        // The photo list is not striped.
        EXPECT_EQ(w.listRows(w.control("?ListFotos"))[0][0].background, -1);
        EXPECT_EQ(w.listRows(w.control("?ListTelefonos")).size(), 0u);
      })
      .pick("?ListFotos", 2)
      .check([&](rt::Window& w) {
        EXPECT_EQ(image(w), second);
        EXPECT_EQ(w.imageSize(w.control("?Image1")), std::make_pair(30, 40));
      })
      .press("?OK");
  ASSERT_TRUE(d.run(call(people::UpdateChoferes, cl::ChangeRecord))) << d.error() << "\n"
                                                                     << d.transcriptText();

  // A driver without photos must show an empty preview, not the picture left from the run before.
  loadDriver(other);
  rt::TestDriver e;
  e.wait("UpdateChoferes").check([&](rt::Window& w) { EXPECT_EQ(image(w), ""); }).press("?OK");
  ASSERT_TRUE(e.run(call(people::UpdateChoferes, cl::ChangeRecord))) << e.error();
}

TEST_F(ChoferesTest, PhotoAddedThroughThePhotoFormBelongsToTheDriver) {
  int id = storeDriver("CH01", "Juan");
  loadDriver(id);
  std::string pic = picture("frente.png", 60, 40);
  // The file dialog is answered from this list, one entry for each request and removed once used.
  // The form asks once; with the list empty the dialog would count as cancelled.
  dialogAnswers = {pic};
  rt::TestDriver d;
  d.wait("UpdateChoferes")
      .press("?InsertFoto")
      .wait("UpdateFotos")
      .press("?LOOKUPFILE")
      .set("?FOT:DESCRIPCION", "Frente")
      .press("?OK")
      .wait("UpdateChoferes")
      .expect("rows", "?ListFotos", "1")
      .expect("row", "?ListFotos", "1: Frente | ")
      .check([&](rt::Window& w) {
        // The preview has to follow the new photo on return from its form, without a row being
        // picked.
        EXPECT_EQ(w.prop(w.control("?Image1"), rt::Prop::Text).toText(), pic);
      })
      .press("?OK");
  ASSERT_TRUE(d.run(call(people::UpdateChoferes, cl::ChangeRecord))) << d.error() << "\n"
                                                                     << d.transcriptText();
  EXPECT_EQ(photos(id), 1);
  // The photo form was never told the unit or the driver by the script, so both values come from
  // the driver form's context.
  EXPECT_EQ(rows("mq000025.tps", "fotos", "UNIDAD=0 AND DESCRIPCION='Frente'"), 1);
}

TEST_F(ChoferesTest, LineFormsByRequest) {
  int id = storeDriver("CH01", "Juan");
  addPhone(id, "555-1000");
  loadDriver(id);
  // Here the line forms are called without the driver form, so the test itself has to read the
  // phone into TEC. Next must succeed, or there is no record to show. The file stays open through
  // the view and the delete, which both work on that record, and is closed afterwards.
  TEC.CHOFER = id;
  cl::FileManager& tec = cl::access(dict::telefonoChofer);
  tec.Open();
  tec.SetOrder(TEC.KeyChofer);
  ASSERT_EQ(tec.Next(), cl::LevelBenign);
  rt::TestDriver d;
  d.wait("UpdateTelefonosChofer")
      .expect("caption", "Consulta")
      .expect("readonly", "?TEC:NUMERO")
      .expect("readonly", "?TEC:TIPO")
      .press("?OK");
  ASSERT_TRUE(d.run(call(people::UpdateTelefonosChofer, cl::ViewRecord))) << d.error();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);

  // A delete shows no form, just the question, so the script has no wait step.
  rt::TestDriver del;
  del.answer("Sí", "¿ Está seguro que desea eliminar el registro seleccionado?");
  ASSERT_TRUE(del.run(call(people::UpdateTelefonosChofer, cl::DeleteRecord))) << del.error();
  tec.Close();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);
  EXPECT_EQ(phones(id), 0);

  // Called on its own, a new hiring record still belongs to the driver.
  calendarAnswers = {day(2020, 5, 4)};
  // The calendar button is answered with 4 May 2020, which the field shows day first as
  // 04/05/2020.
  rt::TestDriver hire;
  hire.wait("UpdateContrataciones")
      .press("?CalendarIngreso")
      .expect("value", "?HCH:INGRESO", "04/05/2020")
      .press("?OK");
  ASSERT_TRUE(hire.run(call(people::UpdateContrataciones, cl::InsertRecord))) << hire.error();
  // The test does not set HCH.CHOFER, so finding the record under this driver shows that the form
  // filled it in.
  EXPECT_EQ(hirings(id), 1);
}

}  // namespace

namespace {

TEST_F(ChoferesTest, DriverListAddsLocatesAndDeletesWithTheLines) {
  // Stored as B20, a10 and C30 with ids 1, 2 and 3. The list sorts by code without regard to case,
  // so its first row is a10 with id 2.
  for (const char* code : {"B20", "a10", "C30"}) storeDriver(code, code);
  dialogAnswers = {picture("chofer.png", 30, 30)};
  rt::TestDriver d;
  d.wait("BrowseChoferes")
      .expect("caption", "Catálogo de choferes")
      .expect("rows", "?Browse:1", "3")
      .expect("row", "?Browse:1", "1: 2 | a10 | a10")
      .check([](rt::Window& w) {
        // The loop takes its element type from the first entry, so that one is written as a pair
        // and the others can be plain braces. Keep a full pair in front when changing the list.
        for (auto [id, text] : {std::pair{"?View:2", "Ver"},
                                {"?Insert:3", "Agregar"},
                                {"?Change:3", "Editar"},
                                {"?Delete:3", "Borrar"},
                                {"?Close", "Volver"}})
          EXPECT_EQ(w.prop(w.control(id), rt::Prop::Text).toText(), text) << id;
      })
      .press("?Insert:3")
      .wait("UpdateChoferes")
      .set("?CHO:CODIGO", "b10")
      .set("?CHO:NOMBRE", "Nuevo");
  addPhoneStep(d, "555-1000", "CELULAR");
  addPhoneStep(d, "555-2000", "CASA");
  addPhoneStep(d, "555-3000", "OFICINA");
  // Each pass starts and ends as addPhoneStep does, so the steps can be chained in any number.
  for (const char* in : {"01/01/2019", "01/06/2022"})
    d.wait("UpdateChoferes")
        .press("?InsertContratacion")
        .wait("UpdateContrataciones")
        .set("?HCH:INGRESO", in)
        .press("?OK");
  // The new driver gets id 4 and comes back selected as row 2, giving a10, b10, B20, C30. In the
  // locator, b2 finds row 3, and a backspace leaves b, the first match being row 2. Then bz
  // matches nothing and goes to the next code, C30 in row 4. Two backspaces empty it, and b1
  // returns to row 2, the row that Delete then removes.
  d.wait("UpdateChoferes")
      .press("?InsertFoto")
      .wait("UpdateFotos")
      .press("?LOOKUPFILE")
      .press("?OK")
      .wait("UpdateChoferes")
      .expect("rows", "?ListFotos", "1")
      .press("?OK")
      .wait("BrowseChoferes")
      .expect("rows", "?Browse:1", "4")
      .expect("selected", "?Browse:1", "2")
      .expect("row", "?Browse:1", "2: 4 | b10 | Nuevo")
      // The incremental locator.
      .pick("?Browse:1", 1)
      .select("?Browse:1")
      .type("b2")
      .expect("value", "?Locator", "b2")
      .expect("selected", "?Browse:1", "3")
      .key(rt::KeyBackspace)
      .expect("value", "?Locator", "b")
      .expect("selected", "?Browse:1", "2")
      .type("z")
      .expect("selected", "?Browse:1", "4")
      .key(rt::KeyBackspace)
      .key(rt::KeyBackspace)
      .type("b1")
      .expect("selected", "?Browse:1", "2")
      .press("?Delete:3")
      .answer("Sí", "¿ Está seguro que desea eliminar el registro seleccionado?")
      .wait("BrowseChoferes")
      .expect("rows", "?Browse:1", "3")
      .press("?Close");
  ASSERT_TRUE(d.run([] { people::BrowseChoferes(); })) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(drivers(), 3);
  // Id 4 is the deleted b10: its three phones, two hiring records and photo must go with it.
  EXPECT_EQ(phones(4), 0);
  EXPECT_EQ(hirings(4), 0);
  EXPECT_EQ(photos(4), 0);
  // No other driver here has phones, so the whole table must be empty; a phone moved to another
  // number would show up.
  EXPECT_EQ(rows("mq000063.tps", "telefonoChofer"), 0);
}

}  // namespace
