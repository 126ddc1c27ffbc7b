// The administration: its own login, users with their rights, and what the
// next login finds.

#include <gtest/gtest.h>

#include "shell/session.h"
#include "shell/users.h"
#include "window_fixture.h"

namespace {

// Drives the administrator's windows through scripted sessions, then checks what they left in the
// user and rights tables. Each test builds its steps on a driver, beginning with enter(), and
// nothing opens until run() is given the callable from admin(). The tests count on SetUp() leaving
// one stored user, admin with the password Secreta, so row counts start at 1 and a user added by a
// test is row 2 of the list. Results are read after run() returns, through rows(), CheckUser() or
// the captions of the messages shown.
class AdminTest : public shelltest::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    installed();
  }
  static std::function<void()> admin() {
    return [] { shell::LoginAdminstrador(); };
  }
  static rt::TestDriver& enter(rt::TestDriver& d, const char* name, const char* password) {
    return d.wait("LoginAdminstrador")
        .expect("caption", "Acceso")
        .set("?LOC:NOMBRE", name)
        .set("?LOC:PASSWORD", password)
        .press("?OK");
  }
};

TEST_F(AdminTest, AdministratorCreatesAUserWithRights) {
  rt::TestDriver d;
  enter(d, "admin", "Secreta")
      .wait("BrowseUsuarios")
      .expect("caption", "Usuarios del sistema")
      .expect("rows", "?Browse:1", "1")
      .press("?Insert")
      .wait("Updateusuarios")
      .expect("caption", "Altas")
      .set("?USU:NOMBRE", "juan")
      .set("?LOC:PASSWORD", "Clave1")
      .press("?InsertPermiso")
      .wait("UpdatePermisos")
      .expect("caption", "Altas")
      .set("?PER:OPCION", "19")
      .expect("value", "?OPC:DESCRIPCION", "Cargas de combustible")
      .set("?PER:CONSULTAR", "1")
      .set("?PER:GRAFICAR", "1")
      .press("?OK")
      .wait("Updateusuarios")
      .expect("rows", "?ListPermisos", "1")
      .press("?OK")
      .wait("BrowseUsuarios")
      .expect("rows", "?Browse:1", "2")
      .press("?Close");
  ASSERT_TRUE(d.run(admin())) << d.error() << "\n" << d.transcriptText();
  EXPECT_TRUE(d.messages().empty());
  // Searches the raw bytes of the files in the working folder, so the typed password must not have
  // been written to any of them as plain text.
  EXPECT_FALSE(anyFileHolds("Clave1"));
  // This login has to come before the checks below, which read the session's rights arrays by
  // option number; 19 is the option given in the rights form.
  ASSERT_EQ(shell::CheckUser("juan", "Clave1"), shell::UserCheck::Accepted);
  EXPECT_EQ(shell::OptionAllowed[19], 1);
  EXPECT_EQ(shell::CanView[19], 1);
  EXPECT_EQ(shell::CanChart[19], 1);
  // A box left unticked in the rights form must come back as 0, not as a default right.
  EXPECT_EQ(shell::CanAdd[19], 0);
  EXPECT_EQ(rows(dict::permisos), 1);
}

TEST_F(AdminTest, RefusedAccessShowsNothingAndOpensNothing) {
  addUser("juan", "Clave1");
  struct Case {
    const char *name, *password;
  };
  // In order: the right name with the password in the wrong case, a correct login that is no
  // administrator, an unknown name, and blank entries.
  for (Case c :
       {Case{"admin", "secreta"}, Case{"juan", "Clave1"}, Case{"nadie", ""}, Case{"", ""}}) {
    SCOPED_TRACE(std::string(c.name) + "/" + c.password);
    rt::TestDriver d;
    enter(d, c.name, c.password);
    ASSERT_TRUE(d.run(admin())) << d.error() << "\n" << d.transcriptText();
    EXPECT_TRUE(d.messages().empty());
    EXPECT_EQ(d.transcriptText().find("BrowseUsuarios"), std::string::npos);
  }
}

TEST_F(AdminTest, CancellingANewUserTakesItsRightsAlong) {
  rt::TestDriver d;
  // The name is typed here as Admin and in the first test as admin, and both get in; only the
  // password depends on case.
  enter(d, "Admin", "Secreta")
      .wait("BrowseUsuarios")
      .press("?Insert")
      .wait("Updateusuarios")
      .set("?USU:NOMBRE", "pedro")
      .press("?InsertPermiso")
      .wait("UpdatePermisos")
      .set("?PER:OPCION", "2")
      .set("?PER:AGREGAR", "1")
      .press("?OK")
      .wait("Updateusuarios")
      .press("?CANCEL")
      .answer("Sí", "¿Desea Ud.cancelar?")
      .wait("BrowseUsuarios")
      .expect("rows", "?Browse:1", "1")
      .press("?Close");
  ASSERT_TRUE(d.run(admin())) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(rows(dict::usuarios), 1);
  EXPECT_EQ(rows(dict::permisos), 0);
}

TEST_F(AdminTest, ChangingTheNameKeepsPasswordAndRightsAndDeletingTakesThem) {
  // Row 2 of the list is juan, after admin, and the new name juana keeps that place for the
  // deletion further down.
  int juan = addUser("juan", "Clave1");
  addRights(juan, 5, "1000000");
  rt::TestDriver d;
  enter(d, "Admin", "Secreta")
      .wait("BrowseUsuarios")
      .pick("?Browse:1", 2)
      .press("?Change")
      .wait("Updateusuarios")
      .expect("caption", "Modificaciones")
      .expect("value", "?LOC:PASSWORD", "")
      .set("?USU:NOMBRE", "juana")
      .press("?OK")
      .wait("BrowseUsuarios");
  ASSERT_TRUE(d.close().run(admin())) << d.error() << "\n" << d.transcriptText();
  // The password entry opened blank and was left so, which must keep the stored hash; the changed
  // name is accepted in capitals too.
  ASSERT_EQ(shell::CheckUser("JUANA", "Clave1"), shell::UserCheck::Accepted);
  EXPECT_EQ(shell::CanAdd[5], 1);

  rt::TestDriver del;
  enter(del, "Admin", "Secreta")
      .wait("BrowseUsuarios")
      .pick("?Browse:1", 2)
      .press("?Delete")
      .answer("Sí", "¿ Está seguro que desea eliminar el registro seleccionado?")
      .wait("BrowseUsuarios")
      .expect("rows", "?Browse:1", "1")
      .close();
  ASSERT_TRUE(del.run(admin())) << del.error() << "\n" << del.transcriptText();
  EXPECT_EQ(rows(dict::usuarios), 1);
  EXPECT_EQ(rows(dict::permisos), 0);
}

TEST_F(AdminTest, ATakenNameIsRefusedWhateverItsCase) {
  rt::TestDriver d;
  enter(d, "Admin", "Secreta")
      .wait("BrowseUsuarios")
      .press("?Insert")
      .wait("Updateusuarios")
      .set("?USU:NOMBRE", "ADMIN")
      .press("?OK")
      .answer("Aceptar")
      .expect("value", "?USU:NOMBRE", "ADMIN")
      .press("?CANCEL")
      .answer("Sí")
      .wait("BrowseUsuarios")
      .press("?Close");
  ASSERT_TRUE(d.run(admin())) << d.error() << "\n" << d.transcriptText();
  // The first caption is the refusal on OK, after which the form still holds the typed name; the
  // second is the question asked on cancelling.
  EXPECT_EQ(captions(d),
            (std::vector<std::string>{"Error Clave Duplicada", "Cambios no seran Realizados!"}));
  EXPECT_EQ(rows(dict::usuarios), 1);
}

}  // namespace
