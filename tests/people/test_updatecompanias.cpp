/*
 * Drives the company form through insert, change, delete and view requests, and compares what the
 * window shows with what the tables hold afterwards. Each test queues a script on a TestDriver,
 * and the script plays while run() executes the call built by form(). The record buffer COM is
 * global and shared by the tests and the form, so a company must be loaded into it before a
 * change, delete or view. It is loaded again after a run so that assertions read the stored row
 * and not what the form left behind. Request and response codes also travel through globals.
 */
#include <gtest/gtest.h>

#include "dictionary/codelists.h"
#include "dictionary/people.h"
#include "people/updatecompanias.h"
#include "runtime/testdriver.h"
#include "runtime/text.h"
#include "testutil/formtest.h"

namespace {

using dict::COM;

class UpdateCompaniasTest : public testutil::FormTest {
 protected:
  // Company A01 and its one contact are the baseline: the counts in the tests start from one row
  // in each table.
  void SetUp() override {
    FormTest::SetUp();
    add(dict::companias, [] {
      COM.CODIGO = "A01";
      COM.NOMBRE = "Agencia Uno";
      COM.TIPO = "AGENCIA";
      COM.TELEFONOS = "555-0101";
    });
    add(dict::contactos, [] {
      dict::CNT.CIA = "A01";
      dict::CNT.NOMBRE = "Ana";
    });
    // Querétaro is stored first, so a drop list in record order cannot pass for a sorted one.
    for (const char* city : {"Querétaro", "Monterrey", "Mérida"})
      add(dict::ciudades, [city] { dict::CIU.NOMBRE = city; });
    for (const char* s : {"Frenos", "Motor"})
      add(dict::Especialidades, [s] {
        dict::ESP.TIPO = rt::Decimal(1520);
        dict::ESP.CONCEPTO = s;
      });
    // An entry of another code list, 1550, which the speciality drop list must leave out.
    add(dict::TipoCombustible, [] {
      dict::TIP2.TIPO = rt::Decimal(1550);
      dict::TIP2.CONCEPTO = "Fuera de la lista";
    });
  }

  // The request is captured by value and written to the global only when the driver runs the
  // closure, just before the form is called.
  static std::function<void()> form(int request) {
    return [request] {
      cl::RequestCode = request;
      people::UpdateCompanias();
    };
  }

  // Overwrites the whole buffer by looking up the key. A failed ASSERT returns from this helper
  // only, so the calling test goes on.
  void loadCompany(const char* code) {
    COM.CODIGO = code;
    ASSERT_TRUE(fetch(dict::companias, COM.KeyCodigo));
  }

  long long companies() const { return rows("mq000011.tps", "companias"); }
};

// Drop entries complete what is typed and ignore case: "Mon" becomes Monterrey and "motor" becomes
// Motor. The completed texts are what must be stored.
TEST_F(UpdateCompaniasTest, InsertSavesTheCompanyWithChosenDrops) {
  rt::TestDriver d;
  d.wait("UpdateCompanias")
      .expect("caption", "Altas")
      .expect("focus", "?COM:CODIGO")
      .set("?COM:CODIGO", "T01")
      .set("?COM:NOMBRE", "Taller del Norte")
      .set("?COM:CIUDAD", "Mon")
      .expect("value", "?COM:CIUDAD", "Monterrey")
      .set("?COM:TIPO", "TALLER")
      .set("?COM:ESPECIALIDAD", "motor")
      .expect("value", "?COM:ESPECIALIDAD", "Motor")
      .check([](rt::Window& w) {
        const auto& specialities = w.listRows(w.control("?COM:ESPECIALIDAD"));
        ASSERT_EQ(specialities.size(), 2u) << "only code list 1520";
        const auto& cities = w.listRows(w.control("?COM:CIUDAD"));
        ASSERT_EQ(cities.size(), 3u);
        // Not in record order: sorted as the keys sort.
        EXPECT_EQ(cities[0][0].text, "Monterrey");
        // Compares neighbours with the key comparison instead of plain string order. Accents
        // matter here: Monterrey comes ahead of Mérida, so é ranks after o.
        for (std::size_t i = 1; i < cities.size(); ++i)
          EXPECT_LE(rt::compareKeyText(cities[i - 1][0].text, cities[i][0].text), 0);
        EXPECT_EQ(cities[0][0].background, 0xE7F2D5);
        EXPECT_EQ(cities[1][0].background, -1);
      })
      .press("?OK");
  ASSERT_TRUE(d.run(form(cl::InsertRecord))) << d.error() << "\n" << d.transcriptText();
  EXPECT_TRUE(d.messages().empty());
  EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);
  // Reads the row back from the table, so the checks below do not merely see the form's own
  // buffer.
  loadCompany("T01");
  EXPECT_EQ(COM.NOMBRE.get(), "Taller del Norte");
  EXPECT_EQ(COM.CIUDAD.get(), "Monterrey");
  EXPECT_EQ(COM.ESPECIALIDAD.get(), "Motor");
  EXPECT_EQ(COM.TIPO.get(), "TALLER");
  EXPECT_EQ(companies(), 2);
}

// A01 is already taken, so OK fails, but the form must stay open with the typed values. Leaving
// then asks for confirmation, because something was typed, and must also remove the row the insert
// had reserved, which brings the count back to one.
TEST_F(UpdateCompaniasTest, DuplicateCodeKeepsTheFormOpenWithTheValues) {
  rt::TestDriver d;
  d.wait("UpdateCompanias")
      .set("?COM:CODIGO", "A01")
      .set("?COM:NOMBRE", "Otra agencia")
      .press("?OK")
      .answer("Aceptar", "Agregar este registro crea una clave duplicada para la clave")
      .expect("value", "?COM:CODIGO", "A01")
      .expect("value", "?COM:NOMBRE", "Otra agencia")
      .press("?CANCEL")
      .answer("Sí", "¿Desea Ud.cancelar?");
  ASSERT_TRUE(d.run(form(cl::InsertRecord))) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(captions(d),
            (std::vector<std::string>{"Error Clave Duplicada", "Cambios no seran Realizados!"}));
  EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);
  EXPECT_EQ(companies(), 1) << "the reserved row is gone";
}

// Every case ends in a cancel, so A01 stays as SetUp stored it and the four passes can share one
// fixture.
TEST_F(UpdateCompaniasTest, CancelAsksOnlyWhenSomethingChanged) {
  struct Case {
    const char* name;
    int request;
    const char* typed;  // nullptr: nothing typed
  };
  for (Case c : {Case{"untouched insert", cl::InsertRecord, nullptr},
                 Case{"changed insert", cl::InsertRecord, "Nueva"},
                 Case{"untouched change", cl::ChangeRecord, nullptr},
                 Case{"changed change", cl::ChangeRecord, "Agencia Dos"}}) {
    SCOPED_TRACE(c.name);
    // A change needs its record in the buffer before the form opens; an insert does not.
    if (c.request == cl::ChangeRecord) loadCompany("A01");
    rt::TestDriver d;
    d.wait("UpdateCompanias");
    if (c.typed) {
      // Answering "No" returns to the first entry that can take the focus: the code on an insert,
      // the name on a change, where the code is locked. Closing the window is a second way out and
      // must ask again, hence two messages for the typed cases.
      d.set("?COM:NOMBRE", c.typed)
          .press("?CANCEL")
          .answer("No", "¿Desea Ud.cancelar?")
          .expect("focus", c.request == cl::ChangeRecord ? "?COM:NOMBRE" : "?COM:CODIGO")
          .close()
          .answer("Sí", "¿Desea Ud.cancelar?");
    } else {
      d.press("?CANCEL");
    }
    ASSERT_TRUE(d.run(form(c.request))) << d.error() << "\n" << d.transcriptText();
    EXPECT_EQ(d.messages().size(), c.typed ? 2u : 0u);
    EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);
    loadCompany("A01");
    EXPECT_EQ(COM.NOMBRE.get(), "Agencia Uno");
    EXPECT_EQ(companies(), 1);
  }
}

TEST_F(UpdateCompaniasTest, DeleteAsksWithoutShowingTheWindow) {
  // The order matters: "No" leaves A01 in place for the "Sí" pass, which deletes it.
  for (const char* answer : {"No", "Sí"}) {
    SCOPED_TRACE(answer);
    loadCompany("A01");
    rt::TestDriver d;
    d.answer(answer, "¿ Está seguro que desea eliminar el registro seleccionado?");
    ASSERT_TRUE(d.run(form(cl::DeleteRecord))) << d.error() << "\n" << d.transcriptText();
    EXPECT_EQ(captions(d), std::vector<std::string>{"Confirmar Borrado"});
    // The transcript records each window that opens, so the missing text shows that the question
    // came without the form.
    EXPECT_EQ(d.transcriptText().find("open UpdateCompanias"), std::string::npos);
    bool yes = std::string(answer) == "Sí";
    EXPECT_EQ(cl::ResponseCode, yes ? cl::RequestCompleted : cl::RequestCancelled);
    EXPECT_EQ(companies(), yes ? 0 : 1);
    EXPECT_EQ(rows("mq000014.tps", "contactos"), yes ? 0 : 1) << "contacts go with the company";
  }
}

// The code identifies the company, so a change shows it locked and the focus starts on the name
// instead.
TEST_F(UpdateCompaniasTest, ChangeLocksTheCodeAndWritesTheChange) {
  loadCompany("A01");
  rt::TestDriver d;
  d.wait("UpdateCompanias")
      .expect("caption", "Modificaciones")
      .expect("focus", "?COM:NOMBRE")
      .expect("readonly", "?COM:CODIGO")
      .expect("disabled", "?COM:CODIGO")
      .set("?COM:TELEFONOS", "555-0199")
      .press("?OK");
  ASSERT_TRUE(d.run(form(cl::ChangeRecord))) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);
  loadCompany("A01");
  EXPECT_EQ(COM.TELEFONOS.get(), "555-0199");
}

// The row is altered directly in the table while the form is open, after the telephone was typed.
// On OK the form finds that the stored row differs from the one it loaded, refuses to save and
// shows the stored values: the new name, and 555-0101 in place of the typed 555-0199. Cancel then
// asks nothing, as no edit is left.
TEST_F(UpdateCompaniasTest, AnotherStationsChangeIsShownAndNotOverwritten) {
  loadCompany("A01");
  rt::TestDriver d;
  d.wait("UpdateCompanias")
      .set("?COM:TELEFONOS", "555-0199")
      .check([this](rt::Window&) {
        ASSERT_TRUE(exec("mq000011.tps", "UPDATE companias SET NOMBRE = 'Agencia Renombrada'"));
      })
      .press("?OK")
      .answer("Aceptar", "Este registro fue modificado por otra estación")
      .expect("value", "?COM:NOMBRE", "Agencia Renombrada")
      .expect("value", "?COM:TELEFONOS", "555-0101")
      .press("?CANCEL");
  ASSERT_TRUE(d.run(form(cl::ChangeRecord))) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(captions(d), std::vector<std::string>{"Registro no Actualizado"});
  loadCompany("A01");
  EXPECT_EQ(COM.NOMBRE.get(), "Agencia Renombrada");
  EXPECT_EQ(COM.TELEFONOS.get(), "555-0101");
}

// OK only closes the window here. Nothing was written, so the answer is RequestCancelled and not
// RequestCompleted.
TEST_F(UpdateCompaniasTest, ViewLocksEverythingAndOkAnswers2) {
  loadCompany("A01");
  rt::TestDriver d;
  d.wait("UpdateCompanias")
      .expect("caption", "Consulta")
      .expect("readonly", "?COM:NOMBRE")
      .expect("readonly", "?COM:NOTAS")
      .expect("disabled", "?COM:CIUDAD")
      .expect("disabled", "?COM:TIPO")
      .expect("value", "?COM:NOMBRE", "Agencia Uno")
      .press("?OK");
  ASSERT_TRUE(d.run(form(cl::ViewRecord))) << d.error() << "\n" << d.transcriptText();
  EXPECT_TRUE(d.messages().empty());
  EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);
}

// OK moves the focus to the blank required entry and says nothing. The name is tried first and
// then the code, so each is seen to stop the save by itself. The only message is the cancel
// question.
TEST_F(UpdateCompaniasTest, BlankRequiredEntryStopsOkWithoutAMessage) {
  rt::TestDriver d;
  d.wait("UpdateCompanias")
      .set("?COM:CODIGO", "B01")
      .press("?OK")
      .expect("focus", "?COM:NOMBRE")
      .set("?COM:NOMBRE", "Bodega")
      .set("?COM:CODIGO", "")
      .press("?OK")
      .expect("focus", "?COM:CODIGO")
      .press("?CANCEL")
      .answer("Sí", "¿Desea Ud.cancelar?");
  ASSERT_TRUE(d.run(form(cl::InsertRecord))) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(d.messages().size(), 1u);
  EXPECT_EQ(companies(), 1);
}

// Atlantis matches none of the three cities, so the entry is emptied on the screen and in the
// buffer. With the buffer blank again, cancelling counts as unchanged and asks nothing.
TEST_F(UpdateCompaniasTest, UnlistedCityIsEmptiedAndTheFocusReturns) {
  rt::TestDriver d;
  d.wait("UpdateCompanias")
      .set("?COM:CIUDAD", "Atlantis")
      .expect("value", "?COM:CIUDAD", "")
      .expect("focus", "?COM:CIUDAD")
      .check([](rt::Window&) { EXPECT_EQ(COM.CIUDAD.get(), ""); })
      .press("?CANCEL");
  ASSERT_TRUE(d.run(form(cl::InsertRecord))) << d.error() << "\n" << d.transcriptText();
  EXPECT_TRUE(d.messages().empty());
}

// Enter depends on the control: it leaves the one-line name, adds a line break within the address
// and presses the button when ?CANCEL has the focus.
TEST_F(UpdateCompaniasTest, EnterMovesOnBreaksLinesAndPressesIgnorar) {
  rt::TestDriver d;
  d.wait("UpdateCompanias")
      .select("?COM:NOMBRE")
      .key(rt::KeyEnter)
      .expect("focus", "?COM:DIRECCION")
      .type("Calle 1")
      .key(rt::KeyEnter)
      .type("Centro")
      .expect("focus", "?COM:DIRECCION")
      .check([](rt::Window& w) {
        EXPECT_EQ(w.screenText(w.control("?COM:DIRECCION")), "Calle 1\nCentro");
      })
      .select("?CANCEL")
      .key(rt::KeyEnter)
      .answer("Sí", "¿Desea Ud.cancelar?");
  ASSERT_TRUE(d.run(form(cl::InsertRecord))) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);
}

// The first run must save, since saving is what fills the values Ctrl+H recalls. They outlast that
// window: the later insert gets 555-0222 for the telephone, and an empty text for the notes, which
// A01 never had. The recalled telephone counts as a change, so closing asks.
TEST_F(UpdateCompaniasTest, CtrlHPutsBackTheFieldOfTheLastCompanySaved) {
  loadCompany("A01");
  rt::TestDriver change;
  change.wait("UpdateCompanias").set("?COM:TELEFONOS", "555-0222").press("?OK");
  ASSERT_TRUE(change.run(form(cl::ChangeRecord))) << change.error();
  rt::TestDriver d;
  d.wait("UpdateCompanias")
      .select("?COM:TELEFONOS")
      .key(rt::KeyCtrlH)
      .expect("value", "?COM:TELEFONOS", "555-0222")
      .select("?COM:NOTAS")
      .key(rt::KeyCtrlH)
      .expect("value", "?COM:NOTAS", "")
      .close()
      .answer("Sí", "¿Desea Ud.cancelar?");
  ASSERT_TRUE(d.run(form(cl::InsertRecord))) << d.error() << "\n" << d.transcriptText();
}

}  // namespace
