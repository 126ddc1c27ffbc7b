// Every window of staff, drivers, catalogues, code lists and cities opens
// by its registered name for an administrator, with its captions.

#include <gtest/gtest.h>

#include "people/registerpeople.h"
#include "people_fixture.h"
#include "shell/session.h"

namespace {

// The row's closer decides more than which button is pressed: "?Close" rows are expected to show
// "Volver" on it, and the others "Ignorar".
struct Opening {
  const char* procedure;
  int request;
  const char* caption;
  const char* tab;     // the first tab's text
  const char* closer;  // the button that closes it
};

class RegisteredTest : public peopletest::PeopleTest,
                       public ::testing::WithParamInterface<Opening> {
 protected:
  // The administrator flag is a process-wide global, so its old value is saved before being
  // overwritten. Procedures are registered here because the test reaches them by name alone.
  void SetUp() override {
    PeopleTest::SetUp();
    people::RegisterPeopleProcedures();
    wasAdministrator_ = shell::IsAdministrator;
    shell::IsAdministrator = 1;
  }
  // Puts the flag back even after a failed test, so that later tests in the process do not inherit
  // administrator rights.
  void TearDown() override {
    shell::IsAdministrator = wasAdministrator_;
    PeopleTest::TearDown();
  }

 private:
  std::uint8_t wasAdministrator_ = 0;
};

// The script is queued first and plays while CallProcedure runs inside d.run. Leaving untouched
// must answer RequestCancelled, for lists as well as forms, raise no message and leave no
// procedure on the open list.
TEST_P(RegisteredTest, OpensByNameWithItsCaptions) {
  const Opening& o = GetParam();
  rt::TestDriver d;
  d.wait(o.procedure)
      .expect("caption", o.caption)
      .check([&](rt::Window& w) {
        // UpdateTablas expects an empty text here, because it is opened without a chosen list;
        // opened from BrowseTablas, the same tab carries the list's name.
        EXPECT_EQ(w.prop(w.control("?Tab:1"), rt::Prop::Text).toText(), o.tab);
        int close = w.control(o.closer);
        // A failed ASSERT leaves only this lambda, which keeps the text of a control that was not
        // found from being read.
        ASSERT_NE(close, 0);
        EXPECT_EQ(w.prop(close, rt::Prop::Text).toText(),
                  std::string(o.closer) == "?Close" ? "Volver" : "Ignorar");
      })
      .press(o.closer);
  int response = -1;
  ASSERT_TRUE(d.run([&] { response = cl::CallProcedure(o.procedure, o.request); }))
      << d.error() << "\n"
      << d.transcriptText();
  EXPECT_EQ(response, cl::RequestCancelled);
  EXPECT_TRUE(d.messages().empty());
  EXPECT_TRUE(cl::OpenProcedures().entries().empty());
}

// The last argument turns the procedure name into the test's name, as in
// Windows/RegisteredTest.OpensByNameWithItsCaptions/BrowseChoferes. Names must therefore stay
// unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Windows, RegisteredTest,
    ::testing::Values(Opening{"BrowseChoferes", 0, "Catálogo de choferes", "Por código", "?Close"},
                      Opening{"UpdateChoferes", 1, "Altas", "Datos", "?CANCEL"},
                      Opening{"UpdateContrataciones", 1, "Altas", "Datos", "?CANCEL"},
                      Opening{"UpdateTelefonosChofer", 1, "Altas", "Datos", "?CANCEL"},
                      Opening{"BrowsePersonas", 0, "Personal de la empresa", "Por Id", "?Close"},
                      Opening{"UpdatePersonas", 1, "Altas", "Datos", "?CANCEL"},
                      Opening{"BrowseCatalogoRefacciones", 0, "Catálogo de refacciones",
                              "Por código", "?Close"},
                      Opening{"UpdatexRefacciones", 1, "Altas", "Datos", "?CANCEL"},
                      Opening{"browseCatalogoServicios", 0, "Catálogo de servicios preventivos",
                              "Por código", "?Close"},
                      Opening{"UpdateserviciosPreventivo", 1, "Nuevo servicio", "Datos", "?CANCEL"},
                      Opening{"BrowsePartes", 0, "Partes automotrices", "Por código", "?Close"},
                      Opening{"UpdatePartes", 1, "Altas", "Datos", "?CANCEL"},
                      Opening{"BrowseTablas", 0, "Tablas del sistema", "Por tipo", "?Close"},
                      Opening{"UpdateTablas", 1, "Altas", "", "?CANCEL"},
                      Opening{"BrowseCiudades", 0, "Ciudades", "Por nombre", "?Close"},
                      Opening{"UpdateCiudades", 1, "Altas", "Datos", "?CANCEL"}),
    [](const auto& info) { return std::string(info.param.procedure); });

}  // namespace
