// The spare-parts catalogue: the form with its code lists and picture, and
// the list as a catalogue and as the part picker.

#include <gtest/gtest.h>

#include "dictionary/catalogues.h"
#include "dictionary/purchasing.h"
#include "people/refacciones.h"
#include "people_fixture.h"
#include "runtime/uiscript.h"
#include "testutil/files.h"

namespace {

using dict::REF;
using rt::Decimal;

// Runs the spare-parts form for insert, change and view, and the catalogue both as a list and as a
// picker, and compares the results with the stored records. SetUp fills the code lists the form's
// drop lists draw on. storePart writes a part, loadPart brings one into REF, the form works on
// that shared buffer, and a second loadPart reads back what was saved. Without that second fetch a
// check would only see what the form left in REF.
class RefaccionesTest : public peopletest::PeopleTest {
 protected:
  // The base SetUp has to run first, since the entries are added through the fixture it prepares.
  // The number says which list an entry belongs to: the form offers 1400 for the unit of measure,
  // 1300 for the category, 1200 for the brand and 1350 for the location.
  void SetUp() override {
    PeopleTest::SetUp();
    addEntry(1400, "PIEZA");
    addEntry(1400, "LITRO");
    addEntry(1300, "FRENOS");
    addEntry(1200, "BOSCH");
    addEntry(1350, "ANAQUEL 1");
    addEntry(2515, "CELULAR");  // another list
  }

  // An empty image means a part without a picture. The part stays in REF after the store, so a
  // test that sets its own starting code clears the buffer first.
  void storePart(const char* code, const char* description, const std::string& image = {}) {
    add(dict::refacciones, [&] {
      REF.CODIGO = code;
      REF.DESCRIPCION = description;
      REF.IMAGEN = image;
    });
  }
  // A failed ASSERT leaves only this helper. The test is marked as failed but goes on with
  // whatever REF holds.
  void loadPart(const char* code) {
    REF.CODIGO = code;
    ASSERT_TRUE(fetch(dict::refacciones, REF.KeyCodigo)) << code;
  }
  long long parts() const { return rows("mq000054.tps", "refacciones"); }
};

// "PI" is completed to the one unit that starts so. "ACME" is in no list, and it also wipes the
// "BOSCH" entered before it, which is why the brand is set again before saving.
TEST_F(RefaccionesTest, NewPartTakesItsCodeListsAndStartsWithNoStock) {
  rt::TestDriver d;
  d.wait("UpdatexRefacciones")
      .expect("caption", "Altas")
      .set("?REF:CODIGO", "F-100")
      .set("?REF:DESCRIPCION", "Balata delantera")
      .set("?REF:UNIDAD_DE_MEDIDA", "PI")
      .expect("value", "?REF:UNIDAD_DE_MEDIDA", "PIEZA")
      .set("?REF:CATEGORIA", "FRENOS")
      .set("?REF:MARCA", "BOSCH")
      .set("?REF:UBICACION", "ANAQUEL 1")
      // A text that is no entry of its list is not kept.
      .set("?REF:MARCA", "ACME")
      .expect("value", "?REF:MARCA", "")
      .expect("focus", "?REF:MARCA")
      .set("?REF:MARCA", "BOSCH")
      .set("?REF:COSTO", "125.50")
      .set("?REF:MINIMO", "2")
      .set("?REF:ACEITE", "1")
      .check([](rt::Window& w) {
        // The drop lists offer only their own list, by text.
        EXPECT_EQ(w.listRows(w.control("?REF:UNIDAD_DE_MEDIDA")).size(), 2u);
        // The entries sort by text: LITRO comes before PIEZA although it was added after it.
        // CELULAR, from list 2515, must not appear.
        EXPECT_EQ(w.listRows(w.control("?REF:UNIDAD_DE_MEDIDA"))[0][0].text, "LITRO");
        EXPECT_EQ(w.listRows(w.control("?REF:CATEGORIA")).size(), 1u);
      })
      .press("?OK");
  ASSERT_TRUE(d.run(call(people::UpdatexRefacciones, cl::InsertRecord))) << d.error() << "\n"
                                                                         << d.transcriptText();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);
  loadPart("F-100");
  EXPECT_EQ(REF.UNIDAD_DE_MEDIDA.get(), "PIEZA");
  EXPECT_EQ(REF.CATEGORIA.get(), "FRENOS");
  EXPECT_EQ(REF.MARCA.get(), "BOSCH");
  EXPECT_EQ(REF.UBICACION.get(), "ANAQUEL 1");
  EXPECT_EQ(REF.COSTO.get(), *Decimal::parse("125.50"));
  EXPECT_EQ(REF.MINIMO.get(), Decimal(2));
  EXPECT_EQ(REF.ACEITE.get(), 1);
  // The form was given none of these quantities, so a new part must have them all at zero. Going
  // through pointers lets a failure name the field.
  for (const rt::DecimalField* q : {&REF.INICIAL, &REF.ENTRADAS, &REF.SALIDAS, &REF.EXISTENCIA,
                                    &REF.EXISTENCIAFISICA, &REF.PEDIDO, &REF.DISPONIBLE})
    EXPECT_TRUE(q->get().isZero()) << q->name();
}

TEST_F(RefaccionesTest, ChangingAPartKeepsTheStockOthersPosted) {
  storePart("F-100", "Balata");
  // The table keeps these quantities as hundredths: 1250 reads back as 12.50 and 1500 as 15. The
  // update goes straight to the table, and the loadPart after it is needed so that the form starts
  // from the posted stock.
  ASSERT_TRUE(exec("mq000054.tps", "UPDATE refacciones SET EXISTENCIA=1250, ENTRADAS=1500"));
  loadPart("F-100");
  rt::TestDriver d;
  d.wait("UpdatexRefacciones")
      .expect("caption", "Modificaciones")
      .expect("disabled", "?REF:CODIGO")
      .set("?REF:DESCRIPCION", "Balata trasera")
      .press("?OK");
  ASSERT_TRUE(d.run(call(people::UpdatexRefacciones, cl::ChangeRecord))) << d.error();
  loadPart("F-100");
  EXPECT_EQ(REF.DESCRIPCION.get(), "Balata trasera");
  EXPECT_EQ(REF.EXISTENCIA.get(), *Decimal::parse("12.50"));
  EXPECT_EQ(REF.ENTRADAS.get(), Decimal(15));
}

TEST_F(RefaccionesTest, PictureIsFittedAndACancelledDialogKeepsIt) {
  std::string wide = picture("ancha.png", 800, 200);
  dialogAnswers = {wide, std::nullopt};
  // Both checks share this by reference: the first stores the fitted size and the second compares
  // it after the cancelled dialog. It must therefore outlive d.run().
  std::pair<int, int> fitted;
  rt::TestDriver d;
  d.wait("UpdatexRefacciones")
      .set("?REF:CODIGO", "F-100")
      .set("?REF:DESCRIPCION", "Balata")
      .press("?LookupFile")
      .expect("value", "?REF:IMAGEN", wide)
      .check([&](rt::Window& w) {
        int c = w.control("?Image1");
        fitted = w.imageSize(c);
        // Within the box, in the picture's proportions, as large as a tenth allows.
        EXPECT_GT(fitted.first, 0);
        // The box is 271 by 116 in dialog units, and dluX and dluY turn these into pixels. The
        // extra 1 allows for rounding. With a factor of 2 the width may reach 543 and the height
        // 233. A 4 to 1 picture as wide as the box is only about 136 high, so the width is the
        // limit.
        EXPECT_LE(fitted.first, 271 * w.dluX() + 1);
        EXPECT_LE(fitted.second, 116 * w.dluY() + 1);
        EXPECT_NEAR(static_cast<double>(fitted.first) / fitted.second, 4.0, 0.1);
        // Keeps the picture from being fitted too small. With a factor of 2 the box is 542 wide,
        // and the fitted width must be more than 541 / 1.1, about 492.
        EXPECT_GT(fitted.first * 1.1, 271 * w.dluX() - 1);
        EXPECT_LE(w.prop(c, rt::Prop::Width).toInt(), 271);
        EXPECT_FALSE(w.isHidden(c));
      })
      .press("?LookupFile")  // cancelled
      .expect("value", "?REF:IMAGEN", wide)
      .check([&](rt::Window& w) { EXPECT_EQ(w.imageSize(w.control("?Image1")), fitted); })
      .press("?OK");
  ASSERT_TRUE(d.run(call(people::UpdatexRefacciones, cl::InsertRecord))) << d.error() << "\n"
                                                                         << d.transcriptText();
  EXPECT_TRUE(d.messages().empty());
  ASSERT_EQ(dialogs.size(), 2u);
  EXPECT_EQ(dialogs[0].title, "Select an Image");
  ASSERT_EQ(dialogs[0].filters.size(), 5u);
  EXPECT_EQ(dialogs[0].filters[0].name, "All Formats");
  EXPECT_EQ(dialogs[0].filters[0].pattern, "*.JPG;*.GIF;*.BMP");
  EXPECT_EQ(dialogs[0].filters[4].pattern, "*.*");
  loadPart("F-100");
  EXPECT_EQ(REF.IMAGEN.get(), wide);

  // Opened again, the stored picture shows as it is.
  rt::TestDriver e;
  // The view needs the part that loadPart has just put in REF. The size is the file's own 800 by
  // 200, so fitting happens when a picture is chosen and not when a stored one is shown.
  e.wait("UpdatexRefacciones")
      .check([](rt::Window& w) {
        EXPECT_EQ(w.imageSize(w.control("?Image1")), std::make_pair(800, 200));
      })
      .press("?OK");
  ASSERT_TRUE(e.run(call(people::UpdatexRefacciones, cl::ViewRecord))) << e.error();
}

// A stored picture whose file is missing opens the form with an empty
// picture and no message (before, every opening said the file was not
// found); a file just chosen that is no picture is still reported.
TEST_F(RefaccionesTest, AMissingStoredPictureShowsNothingSilentlyAndAChosenOneIsReported) {
  // Only the path is made up here and no file is created, so the stored picture is missing when
  // the form opens.
  std::string gone = path("borrada.jpg");
  storePart("F-100", "Balata", gone);
  std::string notPicture = path("notas.txt");
  ASSERT_TRUE(exec("mq000054.tps", "SELECT 1"));  // the folder exists
  FILE* f = std::fopen(notPicture.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fputs("texto", f);
  std::fclose(f);
  dialogAnswers = {notPicture};
  loadPart("F-100");
  rt::TestDriver d;
  d.wait("UpdatexRefacciones")
      .expect("image", "?Image1", "none")
      .press("?LookupFile")
      .answer("Aceptar", notPicture)
      .wait("UpdatexRefacciones")
      .press("?OK");
  ASSERT_TRUE(d.run(call(people::UpdatexRefacciones, cl::ChangeRecord))) << d.error() << "\n"
                                                                         << d.transcriptText();
  // The single message comes from the file just chosen. A second one would mean that opening the
  // form had also reported the missing picture.
  ASSERT_EQ(d.messages().size(), 1u);
  EXPECT_EQ(d.messages()[0].request.caption, "Foto de la refacción");
  loadPart("F-100");
  // The report does not undo the choice: the path stays in the field and is saved with the part,
  // which gives the second session below a stored file that is no picture.
  EXPECT_EQ(REF.IMAGEN.get(), notPicture);
  // Opened again (to view): the stored file is no picture; nothing is said.
  rt::TestDriver e;
  e.wait("UpdatexRefacciones").expect("image", "?Image1", "none").press("?OK");
  ASSERT_TRUE(e.run(call(people::UpdatexRefacciones, cl::ViewRecord))) << e.error();
  EXPECT_TRUE(e.messages().empty());
}

// A stored picture path that names a pipe is a picture that cannot be
// shown: the form opens with an empty picture, as for a missing file, and
// never waits on it.
TEST_F(RefaccionesTest, APicturePathNamingAPipeShowsNoPictureAndNeverWaits) {
  // Opening a pipe for reading normally blocks until someone opens it for writing, and nobody does
  // here, so a form that tried would hang the test. The pipe is made before the driver and lasts
  // until waited() is asked at the end.
  testutil::Fifo pipe(path("tubo.jpg"));
  ASSERT_TRUE(pipe.made());
  storePart("F-100", "Balata", pipe.path());
  loadPart("F-100");
  rt::TestDriver d;
  // A size of 0 by 0 is how an empty picture shows itself. The view then closes with OK as usual.
  d.wait("UpdatexRefacciones")
      .check(
          [](rt::Window& w) { EXPECT_EQ(w.imageSize(w.control("?Image1")), std::make_pair(0, 0)); })
      .press("?OK");
  ASSERT_TRUE(d.run(call(people::UpdatexRefacciones, cl::ViewRecord))) << d.error() << "\n"
                                                                       << d.transcriptText();
  EXPECT_TRUE(d.messages().empty());
  EXPECT_FALSE(pipe.waited()) << "the form waited on the pipe";
}

TEST_F(RefaccionesTest, CodeDifferingOnlyInCaseIsADuplicate) {
  storePart("abc-1", "Primera");
  rt::TestDriver d;
  d.wait("UpdatexRefacciones")
      .set("?REF:CODIGO", "ABC-1")
      .set("?REF:DESCRIPCION", "Segunda")
      .press("?OK")
      .answer("Aceptar", "clave duplicada")
      .wait("UpdatexRefacciones")
      .press("?CANCEL")
      .answer("Sí", "¿Desea Ud.cancelar?");
  ASSERT_TRUE(d.run(call(people::UpdatexRefacciones, cl::InsertRecord))) << d.error() << "\n"
                                                                         << d.transcriptText();
  // Message 0 is the refusal of the duplicate, and the question about cancelling comes after it.
  // The text names KeyCodigo, the key that "ABC-1" shares with "abc-1".
  EXPECT_EQ(d.messages()[0].request.caption, "Error Clave Duplicada");
  EXPECT_NE(d.messages()[0].request.text.find("KeyCodigo"), std::string::npos);
  EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);
  EXPECT_EQ(parts(), 1);
}

TEST_F(RefaccionesTest, PickerStartsOnTheCallersCodeAndReturnsTheChoice) {
  // The code serves as the description too. Sorted, the rows are A-1, F-200, Z-9, and "F-150"
  // falls between the first two, so the picker opens on row 2.
  for (const char* c : {"A-1", "F-200", "Z-9"}) storePart(c, c);
  // storePart leaves Z-9 in REF. Clearing it makes the code set next the only thing that decides
  // where the picker opens.
  REF.clear();
  REF.CODIGO = "F-150";  // no such part: the next one
  REF.NOTAS = "del llamador";
  rt::TestDriver d;
  d.wait("BrowseCatalogoRefacciones")
      .expect("selected", "?Browse:1", "2")
      .expect("visible", "?Select:2")
      .expect("enabled", "?Select:2")
      .check([](rt::Window& w) {
        EXPECT_TRUE(w.prop(w.control("?Select:2"), rt::Prop::Default).truthy());
        EXPECT_EQ(w.prop(w.control("?Select:2"), rt::Prop::Text).toText(), "Elegir");
      })
      .press("?Select:2");
  ASSERT_TRUE(d.run(call(people::BrowseCatalogoRefacciones, cl::SelectRecord)))
      << d.error() << "\n"
      << d.transcriptText();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);
  EXPECT_EQ(REF.CODIGO.get(), "F-200");
}

TEST_F(RefaccionesTest, CatalogueTakesNoActionKeysAndDeletesStockMovements) {
  storePart("F-100", "Balata");
  // Two movements belong to the part that is deleted and the one added after them to another code.
  // One row left at the end shows that only the movements of F-100 went with it.
  for (int i = 0; i < 2; ++i) add(dict::kardex, [] { dict::KAR.REFACCION = "F-100"; });
  add(dict::kardex, [] { dict::KAR.REFACCION = "OTRA"; });
  rt::TestDriver d;
  d.wait("BrowseCatalogoRefacciones")
      .expect("caption", "Catálogo de refacciones")
      .expect("hidden", "?Select:2")
      .select("?Browse:1")
      .key(rt::KeyInsert)
      .key(rt::KeyDelete)
      .key(rt::KeyCtrlEnter)
      .expect("rows", "?Browse:1", "1")
      .press("?Delete:3")
      .answer("Sí", "¿ Está seguro que desea eliminar el registro seleccionado?")
      .wait("BrowseCatalogoRefacciones")
      .expect("rows", "?Browse:1", "0")
      .expect("disabled", "?Change:3")
      .expect("enabled", "?Insert:3")
      .press("?Close");
  ASSERT_TRUE(d.run([] { people::BrowseCatalogoRefacciones(); })) << d.error() << "\n"
                                                                  << d.transcriptText();
  // The transcript names each window that opens, so its absence shows that neither Insert nor
  // Ctrl+Enter brought up the form. The Delete key likewise asked nothing, as no answer is queued
  // for it and the row count stays at 1.
  EXPECT_EQ(d.transcriptText().find("UpdatexRefacciones"), std::string::npos);
  EXPECT_EQ(parts(), 0);
  EXPECT_EQ(rows("mq000030.tps", "kardex"), 1);
}

// A part's cost and stock levels typed at the keyboard, each after Enter,
// are stored as typed.
TEST_F(RefaccionesTest, CostAndStockLevelsTypedAfterEnterAreStored) {
  std::vector<rt::DriverStep> steps;
  std::string error;
  // Each line of the raw text is one step. Setting the location last leaves the focus there, so
  // the first Enter goes to the cost, and the next ones to minimum, maximum and reorder level. The
  // focus is checked before each number is typed, since digits go to whichever field has it.
  ASSERT_TRUE(rt::parseUiScript(R"(wait UpdatexRefacciones
set ?REF:CODIGO F-101
set ?REF:DESCRIPCION Filtro de aire
set ?REF:UNIDAD_DE_MEDIDA PIEZA
set ?REF:UBICACION ANAQUEL 1
key Enter
expect focus ?REF:COSTO
type 80
key Enter
expect focus ?REF:MINIMO
type 2
key Enter
expect focus ?REF:MAXIMO
type 10
key Enter
expect focus ?REF:REORDEN
type 4
press ?OK
)",
                                &steps, &error))
      << error;
  rt::TestDriver d;
  // The parsed steps are moved into the driver, so the vector must not be used again after this
  // loop.
  for (rt::DriverStep& s : steps) d.add(std::move(s));
  ASSERT_TRUE(d.run(call(people::UpdatexRefacciones, cl::InsertRecord))) << d.error() << "\n"
                                                                         << d.transcriptText();
  loadPart("F-101");
  EXPECT_EQ(REF.COSTO.get(), Decimal(80));
  EXPECT_EQ(REF.MINIMO.get(), Decimal(2));
  EXPECT_EQ(REF.MAXIMO.get(), Decimal(10));
  EXPECT_EQ(REF.REORDEN.get(), Decimal(4));
}

}  // namespace
