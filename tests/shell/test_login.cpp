// The first start, the login and its splash, as the user goes through them.

#include <gtest/gtest.h>

#include "classlib/calendar.h"
#include "runtime/datetime.h"
#include "shell/session.h"
#include "shell/startup.h"
#include "shell/users.h"
#include "testutil/holder.h"
#include "window_fixture.h"

namespace {

// Drives the program's start through scripted windows, by ProgramMain() or directly by Inicio(),
// and then checks the session's globals, the stored rows and the driver's transcript. Each script
// is complete before d.run() starts the program, so what it needs, such as users, rights, stubs
// and the calendar's answer, is prepared beforehand. The last test opens no window and calls
// CheckUser() directly. The session is global state, so tests that start it more than once reset
// it in between.
class LoginTest : public shelltest::WindowTest {
 protected:
  // Takes day, month, year and turns them round for dateFromYmd(); the result is dereferenced at
  // once, so the date must exist in the calendar.
  rt::DayNumber day(int d, int m, int y) { return *rt::dateFromYmd(y, m, d); }
};

// The first OK meets two different passwords, so the form stays open with the focus on the
// repeated one, and only the second OK goes on to the logo. The login then types "admin" for the
// stored "Admin": the case of the name does not matter.
TEST_F(LoginTest, EmptyFolderAsksForTheAdministratorThenLogsIn) {
  rt::TestDriver d;
  d.wait("ConfiguracionInicial")
      .expect("caption", "Configuración inicial")
      .set("?LOC:NOMBRE", "Admin")
      .set("?LOC:PASSWORD", "Secreta")
      .set("?LOC:REPETIDA", "Otra")
      .set("?LOC:EMPRESA", "Transportes del Norte")
      .press("?OK")
      .answer("Aceptar", "Las contraseñas no coinciden")
      .expect("focus", "?LOC:REPETIDA")
      .set("?LOC:REPETIDA", "Secreta")
      .press("?OK")
      .wait("logo")
      .close()
      .wait("Login")
      .expect("caption", "Acceso al sistema")
      .expect("value", "?LOC:USUARIO", "")
      .set("?LOC:USUARIO", "admin")
      .set("?LOC:PASSWORD", "Secreta")
      .press("?OK")
      .wait("Inicio")
      .expect("enabled", "?Menu:LoginAdminstrador")
      .expect("disabled", "?Menu:Manual")
      .press("?Menu:Salir");
  // Starts at -1 so that the 0 expected below can only come from ProgramMain().
  int rc = -1;
  ASSERT_TRUE(d.run([&] { rc = shell::ProgramMain(); })) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(rc, 0);
  EXPECT_TRUE(shell::IsAdministrator);
  EXPECT_EQ(shell::GLO.EMPRESA.get(), "Transportes del Norte");
  EXPECT_EQ(shell::GLO.FECHA.get(), rt::today());
  EXPECT_FALSE(shell::NeedsFirstStart());
  // The password was typed in both windows, yet must not be found as typed in the files.
  EXPECT_FALSE(anyFileHolds("Secreta"));
  EXPECT_TRUE(cl::OpenProcedures().entries().empty());
}

// Cancelling is an ordinary end, with return code 0. Both tables stay empty, so the next start
// would ask for the administrator again.
TEST_F(LoginTest, CancelledFirstStartWritesNothingAndEnds) {
  rt::TestDriver d;
  d.wait("ConfiguracionInicial").set("?LOC:NOMBRE", "Admin").press("?CANCEL");
  int rc = -1;
  ASSERT_TRUE(d.run([&] { rc = shell::ProgramMain(); })) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(d.transcriptText().find("open Login"), std::string::npos);
  EXPECT_EQ(rows(dict::usuarios), 0);
  EXPECT_EQ(rows(dict::opciones), 0);
  EXPECT_TRUE(shell::NeedsFirstStart());
}

// Another program holds the users' file at start-up: nothing opens over a
// folder in use. The user is asked, the table named, to try again (waited
// for again) or to end; nothing is written.
TEST_F(LoginTest, AHeldUsersFileAtStartUpAsksToRetryOrEnd) {
  installed();
  // The folder is set up before the hold begins, so the start-up meets a complete installation
  // whose users' file is merely held.
  testutil::Holder other(dir_ + "/mq000065.tps", "BEGIN EXCLUSIVE");
  // The count is taken as a difference: the first attempt and the one after "Reintentar" each wait
  // once, which makes 2 waits and 2 messages.
  const std::uint64_t waits = rt::lockWaits();
  rt::TestDriver d;
  d.answer("Reintentar", "tabla usuarios", "Registro NO leido")
      .answer("Cancelar", "tabla usuarios", "Registro NO leido");
  int rc = -1;
  ASSERT_TRUE(d.run([&] { rc = shell::ProgramMain(); })) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(d.messages().size(), 2u);
  EXPECT_EQ(rt::lockWaits() - waits, 2u);
  EXPECT_EQ(d.transcriptText().find("open "), std::string::npos) << d.transcriptText();
  // The hold has to end before the rows are read back, since the test reads the same file.
  other.release();
  EXPECT_EQ(rows(dict::usuarios), 1);
  EXPECT_EQ(shell::ReadCompanyName(), "Transportes del Norte");
}

TEST_F(LoginTest, WrongPasswordEndsTheProgramBeforeTheMainWindowOpens) {
  installed();
  int juan = addUser("juan", "Clave1");
  // juan is given rights on option 19 so that the 0 expected for it below shows that the refused
  // login loaded none, not that there were none to load.
  addRights(juan, 19, "0001010");
  rt::TestDriver d;
  // "clave1" differs from the stored "Clave1" only in its first letter's case: passwords, unlike
  // user names, are compared exactly.
  d.wait("logo")
      .close()
      .wait("Login")
      .set("?LOC:USUARIO", "juan")
      .set("?LOC:PASSWORD", "clave1")
      .press("?OK")
      .answer("Aceptar", "Acceso no autorizado");
  int rc = -1;
  ASSERT_TRUE(d.run([&] { rc = shell::ProgramMain(); })) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(rc, 0);
  ASSERT_EQ(d.messages().size(), 1u);
  EXPECT_EQ(d.messages()[0].request.caption, "");
  EXPECT_TRUE(shell::HaltRequested);
  EXPECT_FALSE(shell::LoggedIn);
  EXPECT_EQ(shell::OptionAllowed[19], 0);
  EXPECT_EQ(d.transcriptText().find("window Inicio"), std::string::npos);
  EXPECT_TRUE(cl::OpenProcedures().entries().empty());
}

TEST_F(LoginTest, UserGetsTheRightsOfTheRowsAndKeepsTheChosenDate) {
  installed();
  int juan = addUser("juan", "Clave1");
  // The flags are read by position: in "0001010" the fourth gives viewing and the sixth the chart,
  // so CanView[19] and CanChart[19] become 1 while CanAdd[19] stays 0.
  addRights(juan, 19, "0001010");
  // The responder stands in for the user picking a date. It is global and captures this test
  // object, so it is cleared after the run.
  cl::setCalendarResponder([this](const std::string& title, rt::DayNumber) {
    EXPECT_EQ(title, "Elija una fecha");
    return std::optional<rt::DayNumber>(day(17, 7, 2014));
  });
  rt::TestDriver d;
  d.wait("logo")
      .close()
      .wait("Login")
      .set("?LOC:USUARIO", "JUAN")
      .set("?LOC:PASSWORD", "Clave1")
      .press("?Calendario")
      .expect("value", "?GLO:FECHA", "17/07/2014")
      .press("?OK")
      .wait("Inicio")
      .expect("enabled", "?Menu:BrowseCargasGasolina")
      .expect("enabled", "?Menu:graficoAnualCargas")
      .expect("disabled", "?Menu:BrowseBitacora")
      .expect("disabled", "?Menu:GraficoInfraccionesAnual")
      .expect("disabled", "?Menu:LoginAdminstrador")
      .press("?Menu:Salir");
  // All four procedures are stubbed, including the two expected disabled, so that a lacking
  // procedure cannot be why their menu entries are off.
  for (const char* p :
       {"BrowseCargasGasolina", "graficoAnualCargas", "BrowseBitacora", "GraficoInfraccionesAnual"})
    stub(p);
  ASSERT_TRUE(d.run([&] { shell::Inicio(); })) << d.error() << "\n" << d.transcriptText();
  cl::setCalendarResponder(nullptr);
  EXPECT_TRUE(shell::LoggedIn);
  EXPECT_EQ(dict::USU.NOMBRE.get(), "juan");
  EXPECT_EQ(shell::OptionAllowed[19], 1);
  EXPECT_EQ(shell::CanView[19], 1);
  EXPECT_EQ(shell::CanChart[19], 1);
  EXPECT_EQ(shell::CanAdd[19], 0);
  EXPECT_EQ(shell::ReadWorkingDate(), day(17, 7, 2014)) << "kept after the login";
}

// The working date is required at the login, whether it came up blank
// (another program held the defaults row's file) or the user blanked it;
// the date then typed is the session's, and is written back only into a
// row the window read.
TEST_F(LoginTest, TheWorkingDateIsRequiredAndAnUnreadDefaultsRowIsNotWritten) {
  installed();
  const rt::DayNumber stored = shell::ReadWorkingDate();
  // A blank stored date could not be told from the blank one shown in the held pass, so the
  // comparison at the end needs a real one.
  ASSERT_NE(stored, 0);
  // The held pass must come first: it expects the stored date unchanged, while the blanked pass
  // replaces it with 17/07/2014.
  for (bool held : {true, false}) {
    SCOPED_TRACE(held ? "held" : "blanked");
    shell::ResetSession();
    std::unique_ptr<testutil::Holder> other;
    rt::TestDriver d;
    d.wait("logo");
    if (held)
      d.check([&](rt::Window&) {
         // The file is taken only while the logo is showing, so the start-up is already past and
         // the login window is the one that fails to read the defaults row. It is let go once that
         // window is open, before OK is pressed.
         other = std::make_unique<testutil::Holder>(dir_ + "/mq000019.tps", "BEGIN EXCLUSIVE");
       })
          .close()
          .answer("Aceptar", "tabla default", "Registro NO leido")
          .wait("Login")
          .expect("value", "?GLO:FECHA", "")
          .check([&](rt::Window&) { other.reset(); });
    else
      d.close().wait("Login").set("?GLO:FECHA", "");
    d.set("?LOC:USUARIO", "admin")
        .set("?LOC:PASSWORD", "Secreta")
        .press("?OK")
        .answer("Aceptar", "Escriba la fecha de hoy.", "Acceso al sistema")
        .expect("focus", "?GLO:FECHA")
        .set("?GLO:FECHA", "17/07/2014")
        .press("?OK")
        .wait("Inicio")
        .press("?Menu:Salir");
    ASSERT_TRUE(d.run([&] { shell::Inicio(); })) << d.error() << "\n" << d.transcriptText();
    EXPECT_TRUE(shell::LoggedIn);
    EXPECT_EQ(shell::GLO.FECHA.get(), day(17, 7, 2014));
    // The session's date is 17/07/2014 in both passes, but the stored one changes only in the
    // blanked pass, where the row had been read.
    EXPECT_EQ(shell::ReadWorkingDate(), held ? stored : day(17, 7, 2014));
  }
}

// Both ways pick 1/1/2015 in the calendar first, so an unchanged stored date shows that only an
// accepted login writes it. Unlike a wrong password for a known user, an unknown name brings no
// message and does not end the program: the main window opens with the entries that need rights
// disabled.
TEST_F(LoginTest, CancelledOrUnknownLoginKeepsTheStoredDateAndOpensWithoutRights) {
  installed();
  rt::DayNumber stored = shell::ReadWorkingDate();
  for (const char* how : {"cancel", "unknown"}) {
    SCOPED_TRACE(how);
    shell::ResetSession();
    cl::setCalendarResponder(
        [this](const std::string&, rt::DayNumber) { return std::optional(day(1, 1, 2015)); });
    rt::TestDriver d;
    d.wait("logo").close().wait("Login").press("?Calendario");
    if (std::string(how) == "cancel") {
      d.press("?CANCEL");
    } else {
      d.set("?LOC:USUARIO", "nadie").set("?LOC:PASSWORD", "x").press("?OK");
    }
    d.wait("Inicio")
        .expect("disabled", "?Menu:BrowseUnidades")
        .expect("disabled", "?Menu:UpdateDefaul")
        .expect("enabled", "?Menu:soporte")
        .expect("disabled", "?InsertLicencia")
        .expect("disabled", "?ViewLicencia")
        .press("?Menu:Salir");
    stub("BrowseUnidades");
    ASSERT_TRUE(d.run([&] { shell::Inicio(); })) << d.error() << "\n" << d.transcriptText();
    cl::setCalendarResponder(nullptr);
    EXPECT_TRUE(d.messages().empty());
    EXPECT_FALSE(shell::LoggedIn);
    EXPECT_EQ(shell::ReadWorkingDate(), stored);
  }
}

// A session ends whole: the next user to log in is an administrator only if
// that user is one, and has only the rights of their own rows.
TEST_F(LoginTest, TheNextUserGetsNeitherTheAdministratorsFlagNorItsRights) {
  addUser("admin", "Clave0", true);
  const int ana = addUser("ana", "Clave1");
  addRights(ana, 19, "0001000");
  ASSERT_EQ(shell::CheckUser("admin", "Clave0"), shell::UserCheck::Accepted);
  EXPECT_TRUE(shell::IsAdministrator);
  // No rights row was added for admin, so this right comes from the administrator flag alone.
  EXPECT_TRUE(shell::hasRight(shell::Right::Export, 20));
  shell::ResetSession();
  EXPECT_FALSE(shell::IsAdministrator);
  EXPECT_FALSE(shell::hasRight(shell::Right::View, 19));
  ASSERT_EQ(shell::CheckUser("ana", "Clave1"), shell::UserCheck::Accepted);
  EXPECT_FALSE(shell::IsAdministrator);
  EXPECT_TRUE(shell::hasRight(shell::Right::View, 19));
  EXPECT_FALSE(shell::hasRight(shell::Right::Print, 19));
  EXPECT_FALSE(shell::hasRight(shell::Right::Export, 20));
  // ana has a row for option 19 only; if option 20 were allowed here, it would be left over from
  // the administrator's session.
  EXPECT_FALSE(shell::optionAllowed(20));
}

}  // namespace
