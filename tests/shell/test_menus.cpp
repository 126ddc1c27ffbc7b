// Which main-menu items and sub-menu buttons a user finds enabled.

#include <gtest/gtest.h>

#include <set>

#include "runtime/testdriver.h"
#include "shell/menus.h"
#include "shell/session.h"

namespace {

// Rights live in session globals and itemEnabled also looks at whether a procedure is registered,
// so each test starts from a reset session with a stub behind the menu entries. Rights are then
// the only thing a test has to vary.
class MenusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    shell::ResetSession();
    for (const shell::MenuItem& i : shell::mainMenuItems()) registerStub(i.procedure);
    for (const shell::SubMenu& m : shell::subMenus())
      for (const shell::MenuItem& b : m.buttons) registerStub(b.procedure);
  }
  void TearDown() override {
    // registered_ holds just the names this fixture added, so the stubs are taken out again before
    // the next test.
    for (const std::string& n : registered_) rt::registerProcedure(n, nullptr);
    shell::ResetSession();
  }
  void registerStub(const std::string& name) {
    // Entries without a procedure are skipped, and insert gives false in second for a name already
    // seen, so entries sharing a procedure register it once.
    if (name.empty() || !registered_.insert(name).second) return;
    rt::registerProcedure(name, [](int) {});
  }
  std::set<std::string> registered_;
};

TEST_F(MenusTest, AdministratorHasEverythingButTheManual) {
  shell::IsAdministrator = 1;
  for (const shell::MenuItem& i : shell::mainMenuItems())
    EXPECT_EQ(shell::itemEnabled(i), i.text != "Manual del usuario") << i.menu << " " << i.text;
  for (const shell::SubMenu& m : shell::subMenus())
    for (const shell::MenuItem& b : m.buttons)
      EXPECT_TRUE(shell::itemEnabled(b)) << m.procedure << " " << b.text;
}

TEST_F(MenusTest, UserWithoutRightsKeepsOnlyTheUntestedItems) {
  for (const shell::MenuItem& i : shell::mainMenuItems()) {
    // The expected state comes from the item's own test field, which alone would accept a table
    // that marks too many or too few items as untested. The literal names below pin down which
    // ones must be None.
    bool untested = i.test == shell::ItemTest::None;
    EXPECT_EQ(shell::itemEnabled(i), untested) << i.menu << " " << i.text;
    if (i.menu == "Consultas y reportes" || i.text == "Salir" || i.text == "Soporte técnico") {
      EXPECT_TRUE(untested) << i.text;
    }
  }
  for (const shell::SubMenu& m : shell::subMenus()) {
    bool testsNothing = m.procedure == "menuReportes" || m.procedure == "menuAyuda";
    for (const shell::MenuItem& b : m.buttons)
      EXPECT_EQ(shell::itemEnabled(b), testsNothing) << m.procedure << " " << b.text;
  }
}

TEST_F(MenusTest, OptionAndChartRightsAreTestedApart) {
  // Option 19 stands behind two items of the same text: the right to the option enables the one
  // under "Captura de información", while the one under "Gráficos" stays disabled until
  // CanChart[19] is set below.
  shell::OptionAllowed[19] = 1;
  shell::OptionAllowed[28] = 1;
  struct Case {
    const char *menu, *text;
    bool enabled;
  };
  const Case cases[] = {
      {"Captura de información", "Cargas de combustible", true},
      {"Gráficos", "Cargas de combustible", false},
      {"Inventarios|Refacciones", "Existencia", true},
      {"Inventarios|Refacciones", "Otras entradas y salidas ", false},
      {"Operaciones especiales", "Usuarios", false},
  };
  for (const Case& c : cases) {
    const shell::MenuItem* i = shell::findMainMenuItem(c.menu, c.text);
    ASSERT_NE(i, nullptr) << c.text;
    EXPECT_EQ(shell::itemEnabled(*i), c.enabled) << c.menu << " " << c.text;
  }
  shell::CanChart[19] = 1;
  EXPECT_TRUE(shell::itemEnabled(*shell::findMainMenuItem("Gráficos", "Cargas de combustible")));
}

TEST_F(MenusTest, AnItemWhoseProcedureIsNotBuiltIsDisabled) {
  shell::IsAdministrator = 1;
  const shell::MenuItem* i = shell::findMainMenuItem("Archivos", "Choferes");
  ASSERT_NE(i, nullptr);
  EXPECT_TRUE(shell::itemEnabled(*i));
  ASSERT_FALSE(shell::procedureAvailable("NoExiste"));
  // The table entry is const, so a copy takes the unknown name. The original was enabled just
  // above, which leaves the procedure as the sole difference.
  shell::MenuItem copy = *i;
  copy.procedure = "NoExiste";
  EXPECT_FALSE(shell::itemEnabled(copy));
  EXPECT_TRUE(shell::itemEnabled(*shell::findMainMenuItem("Archivos", "Salir")));
}

TEST(MenuTables, IdsAreUniqueAndTheTablesHoldWhatTheMenusShow) {
  // One set serves both loops, so a toolbar button that repeats a menu item's id fails as well.
  std::set<std::string> ids;
  for (const shell::MenuItem& i : shell::mainMenuItems())
    EXPECT_TRUE(ids.insert(i.id()).second) << i.id();
  for (const shell::ToolbarButton& b : shell::toolbarButtons())
    EXPECT_TRUE(ids.insert(b.id()).second) << b.id();
  EXPECT_EQ(shell::toolbarButtons().size(), 8u);
  EXPECT_EQ(shell::findSubMenu("menuReportes")->buttons.size(), 22u);
  EXPECT_EQ(shell::findSubMenu("menuViajes")->caption, "Captura de inforamación");
  EXPECT_EQ(shell::findSubMenu("menuInventarios")->buttons[1].option, 28);
  EXPECT_EQ(shell::findSubMenu("menuGraficos"), nullptr);  // the charts' own
}

}  // namespace
