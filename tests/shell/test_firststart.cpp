// The first start: the administrator and the settings rows are written all
// together or not at all, and only while no administrator exists.

#include <gtest/gtest.h>

#include "dictionary/codelists.h"
#include "runtime/datetime.h"
#include "shell/firststart.h"
#include "shell/users.h"
#include "shell_fixture.h"
#include "testutil/holder.h"

namespace {

class FirstStartTest : public shelltest::ShellTest {};

TEST_F(FirstStartTest, WritesTheAdministratorAndTheSettingsRows) {
  // A fixed clock makes the stored working date predictable. It is cleared straight after the
  // write, so the date read back below cannot come from it.
  rt::setTestClock(*rt::dateFromYmd(2014, 7, 17), 1);
  ASSERT_TRUE(shell::NeedsFirstStart());
  ASSERT_EQ(shell::WriteFirstStart({"Admin", "Secreta", "Transportes del Norte"}), 0);
  rt::clearTestClock();
  EXPECT_FALSE(shell::NeedsFirstStart());

  EXPECT_EQ(rows(dict::usuarios), 1);
  EXPECT_EQ(rows(dict::Lineas), 1);
  EXPECT_EQ(rows(dict::default_), 1);
  EXPECT_EQ(rows(dict::colorsis), 1);
  EXPECT_EQ(rows(dict::opciones), 34);
  EXPECT_EQ(rows(dict::mtablas), 40);
  EXPECT_EQ(rows(dict::permisos), 0);

  EXPECT_EQ(shell::ReadCompanyName(), "Transportes del Norte");
  EXPECT_EQ(shell::ReadWorkingDate(), *rt::dateFromYmd(2014, 7, 17));
  // These lines read the DEF buffer directly, so they depend on the calls above having left the
  // settings row in it.
  EXPECT_EQ(dict::DEF.ID.get().toInt(), 1);
  EXPECT_EQ(dict::DEF.UD.get(), "KILOMETROS");
  EXPECT_EQ(dict::DEF.UNIDADCARGA.get(), "Litros");

  cl::FileManager& csi = cl::access(dict::colorsis);
  ASSERT_EQ(csi.Open(), 0);
  csi.SetRecordOrder();
  ASSERT_EQ(csi.TryNext(), 0);
  EXPECT_EQ(dict::CSI.NOCOLORS, 1);
  csi.Close();

  // The login name is matched whatever its case, and an accepted check also sets IsAdministrator,
  // which the next line tests.
  EXPECT_EQ(shell::CheckUser("ADMIN", "Secreta"), shell::UserCheck::Accepted);
  EXPECT_EQ(shell::IsAdministrator, 1);
  // The password as typed must not turn up in the files, although the login above has just
  // accepted it.
  EXPECT_FALSE(anyFileHolds("Secreta"));
}

// Whether the default rows are needed is judged table by table: opciones keeps its single row
// instead of receiving the 34 defaults, while mtablas, still empty, gets its 40.
TEST_F(FirstStartTest, RowsAlreadyThereAreKept) {
  addUser("juan", "Clave1");  // a user, but no administrator
  cl::FileManager& opc = cl::access(dict::opciones);
  ASSERT_EQ(opc.Open(), 0);
  opc.record().clear();
  dict::OPC.NUMERO = 1;
  dict::OPC.DESCRIPCION = "Propia";
  ASSERT_EQ(opc.Insert(), 0);
  opc.Close();

  ASSERT_TRUE(shell::NeedsFirstStart());
  ASSERT_EQ(shell::WriteFirstStart({"Admin", "Secreta", "Empresa"}), 0);
  EXPECT_EQ(rows(dict::usuarios), 2);
  EXPECT_EQ(rows(dict::opciones), 1);
  EXPECT_EQ(rows(dict::mtablas), 40);
}

// The duplicate name makes the write fail, and the zero counts show that no settings row outlives
// it. The user already there is no administrator, so the first start is still needed afterwards.
TEST_F(FirstStartTest, AFailureWritesNothing) {
  shelltest::Messages messages;
  addUser("admin", "x");  // the name is taken (case is ignored)
  EXPECT_NE(shell::WriteFirstStart({"ADMIN", "Secreta", "Empresa"}), 0);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].caption, "Error Clave Duplicada");
  EXPECT_EQ(rows(dict::usuarios), 1);
  EXPECT_EQ(rows(dict::Lineas), 0);
  EXPECT_EQ(rows(dict::default_), 0);
  EXPECT_EQ(rows(dict::colorsis), 0);
  EXPECT_EQ(rows(dict::opciones), 0);
  EXPECT_EQ(rows(dict::mtablas), 0);
  EXPECT_TRUE(shell::NeedsFirstStart());
}

// A users' file another program holds is not read as empty: the first
// start is not offered until it is read; an administrator written by
// another station meanwhile stops the first start's rows.
TEST_F(FirstStartTest, OnlyAUsersFileReadWithoutAnAdministratorAsksForOne) {
  addUser("juan", "Clave1");
  {
    // The lock lasts only as long as this block, which is why the same check can answer Needed
    // right after it.
    testutil::Holder other(dir_ + "/mq000065.tps", "BEGIN EXCLUSIVE");
    shelltest::Messages messages;
    EXPECT_EQ(shell::CheckFirstStart(), shell::FirstStart::Held);
    EXPECT_TRUE(messages.shown.empty()) << "the caller says so";
  }
  EXPECT_EQ(shell::CheckFirstStart(), shell::FirstStart::Needed);

  // The third argument makes otro an administrator after the check has said Needed, so
  // WriteFirstStart has to look again for itself. The two users counted below are juan and otro.
  addUser("otro", "Clave2", true);
  shelltest::Messages messages;
  EXPECT_NE(shell::WriteFirstStart({"Admin", "Secreta", "Empresa"}), 0);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].caption, "Configuración inicial");
  EXPECT_EQ(rows(dict::usuarios), 2);
  EXPECT_EQ(rows(dict::Lineas), 0);
  EXPECT_EQ(rows(dict::opciones), 0);
}

TEST(FirstStartProblem, SaysWhatIsMissing) {
  struct Case {
    const char *name, *password, *repeated, *company, *problem;
  };
  // An empty problem means the answers are accepted. A name of blanks counts as missing; the
  // repeated password must match in case, but its trailing blanks are ignored, so "Secreta  "
  // agrees with "Secreta".
  const Case cases[] = {
      {"Admin", "Secreta", "Secreta", "Empresa", ""},
      {"  ", "Secreta", "Secreta", "Empresa", "Escriba el nombre del administrador."},
      {"Admin", "", "", "Empresa", "Escriba la contraseña del administrador."},
      {"Admin", "Secreta", "secreta", "Empresa",
       "Las contraseñas no coinciden. Escríbala de nuevo."},
      {"Admin", "Secreta", "Secreta  ", "Empresa", ""},
      {"Admin", "Secreta", "Secreta", "", "Escriba el nombre de la empresa."},
  };
  for (const Case& c : cases)
    EXPECT_EQ(shell::FirstStartProblem(c.name, c.password, c.repeated, c.company), c.problem)
        << c.name << "/" << c.password << "/" << c.repeated << "/" << c.company;
}

}  // namespace
