// The list family dresses each of its buttons by what it does, whatever its
// declaration says: text, icon and tip; the print button keeps its own text.

#include <gtest/gtest.h>

#include <string>

#include "dictionary/people.h"
#include "runtime/testdriver.h"
#include "shell/listwindow.h"
#include "shell/session.h"
#include "testutil/formtest.h"

namespace {

using dict::PERS;

// Opens a list window through the scripted driver and compares the text, icon and tip of its
// buttons with a table of expected values. declaration() gives the controls texts of their own,
// listSettings() tells the list by control id which button does what, and Lista hands both to
// ListWindow. The ids must therefore agree between the two functions and the test's table. The
// driver's steps are written down first and carried out only when run() opens the window.
rt::WindowDecl declaration() {
  rt::WindowDecl d;
  d.procedure = "browseVestida";
  d.caption = "Personas";
  d.dialog = false;
  d.controls = {
      rt::list("?Browse:1").immediate(),          rt::button("?Select", "&Tomar"),
      rt::button("?View", "&Mirar").beside(),     rt::button("?Insert", "&Nuevo").beside(),
      rt::button("?Change", "&Cambiar").beside(), rt::button("?Delete", "&Quitar").beside(),
      rt::button("?Print", "Im&primir").beside(), rt::button("?Close", "Cerrar")};
  return d;
}

shell::ListSettings listSettings() {
  shell::ListSettings s;
  s.sheet = "";
  s.selectButton = "?Select";
  s.viewButton = "?View";
  s.insertButton = "?Insert";
  s.changeButton = "?Change";
  s.deleteButton = "?Delete";
  s.printButton = "?Print";
  // Neither callback matters to the result, since the script presses only ?Close; a form that did
  // run would report a cancelled request.
  s.form = [] { cl::ResponseCode = cl::RequestCancelled; };
  s.printout = [] {};
  return s;
}

class Lista : public shell::ListWindow {
 public:
  Lista()
      : ListWindow("browseVestida", declaration(), cl::relate(dict::personas), listSettings()) {}

 protected:
  void SetupBrowse() override {
    shell::ListBrowse& b = browse();
    b.AddSortOrder(nullptr, &PERS.KeyId);
    b.AddField(PERS.NOMBRE, {"Nombre", 120, "@s40", 'L', 2});
  }
};

class ListDressTest : public testutil::FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    shell::ResetSession();
    shell::IsAdministrator = 1;
    add(dict::personas, [] { PERS.NOMBRE = "Ana"; });
  }
  // The session is reset here as well, so the administrator flag set in SetUp() does not reach the
  // next test.
  void TearDown() override {
    shell::ResetSession();
    FormTest::TearDown();
  }
};

TEST_F(ListDressTest, EachButtonIsDressedByWhatItDoes) {
  struct Dress {
    const char* id;
    const char* text;
    const char* icon;
    const char* tip;  // nullptr: the declared one
  };
  const Dress dresses[] = {
      {"?Select", "Elegir", "select.ico", "Elegir el registro seleccionado"},
      {"?View", "Ver", "ver.ico", "Consultar el registro seleccionado"},
      {"?Insert", "Agregar", "agregar.ico", "Agregar un nuevo registro"},
      {"?Change", "Editar", "editar.ico", "Editar el registro seleccionado"},
      {"?Delete", "Borrar", "borrar.ico", "Eliminar el registro seleccionado"},
      {"?Print", "Imprimir", "print.ico", nullptr},
      {"?Close", "Volver", "volver.ico", "Volver"},
  };
  rt::TestDriver d;
  d.wait("browseVestida");
  // The loop variable must stay a reference: the tip check captures it and runs inside d.run(),
  // after the loop has ended, when a copy would be gone but the array's elements still exist.
  for (const Dress& b : dresses) {
    d.expect("value", b.id, b.text).expect("icon", b.id, b.icon);
    if (b.tip)
      d.check([&b](rt::Window& w) {
        EXPECT_EQ(w.prop(w.control(b.id), rt::Prop::Tip).toText(), b.tip) << b.id;
      });
  }
  d.press("?Close");
  ASSERT_TRUE(d.run([] {
    // The request is set before the list is built, so that it opens for selecting a record.
    cl::RequestCode = cl::SelectRecord;
    Lista w;
    cl::ResponseCode = w.Run();
  })) << d.error()
      << "\n"
      << d.transcriptText();
}

}  // namespace
