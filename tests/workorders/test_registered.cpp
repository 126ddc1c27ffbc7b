// The work-order procedures by name: the main window's menus, the
// sub-menu windows and a user's rights enable them.

#include <gtest/gtest.h>

#include "shell/menus.h"
#include "shell/session.h"
#include "workorders/registerworkorders.h"
#include "workorders_fixture.h"

namespace {

// Registers the work-order procedures before each test and then checks them from both ends. The
// first test looks the entries up in the main menu and in the sub-menu windows and asks whether a
// user may use them. The second calls each procedure by its registered name alone, so a name that
// a menu holds but the registry lacks would show up between the two. Both rely on the registration
// in SetUp, which runs after the base fixture has set up.
class RegisteredTest : public wotest::WorkOrderTest {
 protected:
  void SetUp() override {
    WorkOrderTest::SetUp();
    workorders::RegisterWorkOrderProcedures();
  }

  // The loop binds each button by reference, so the pointer leads to the menu's own item and not
  // to a copy. An unknown window and a window without that procedure both give null.
  static const shell::MenuItem* subMenuButton(const char* window, const char* procedure) {
    if (const shell::SubMenu* m = shell::findSubMenu(window))
      for (const shell::MenuItem& b : m->buttons)
        if (b.procedure == procedure) return &b;
    return nullptr;
  }
};

TEST_F(RegisteredTest, MenusOfferTheListAndTheFilterWindowToUsersOfOptionTen) {
  const shell::MenuItem* list = shell::findMainMenuItem("Mecánica", "Ordenes de trabajo");
  const shell::MenuItem* filter =
      shell::findMainMenuItem("Consultas y reportes", "Ordenes de trabajo");
  const shell::MenuItem* mecanica = subMenuButton("MenuMecanica", "browseOT");
  const shell::MenuItem* reportes = subMenuButton("menuReportes", "filtroOT");
  // The four pointers are dereferenced from here on, so a missing entry has to end the test.
  ASSERT_TRUE(list && filter && mecanica && reportes);
  EXPECT_EQ(list->procedure, "browseOT");
  EXPECT_EQ(filter->procedure, "filtroOT");
  EXPECT_EQ(mecanica->text, "Órdenes de trabajo");
  EXPECT_EQ(reportes->text, "Órdenes de trabajo");

  shell::IsAdministrator = 0;
  // Without option 10 the list is refused from both menus; the same items are asked again once the
  // option is set.
  for (const shell::MenuItem* i : {list, mecanica}) EXPECT_FALSE(shell::itemEnabled(*i));
  // The filter window tests its own rights.
  for (const shell::MenuItem* i : {filter, reportes}) EXPECT_TRUE(shell::itemEnabled(*i));
  shell::OptionAllowed[10] = 1;
  for (const shell::MenuItem* i : {list, filter, mecanica, reportes})
    EXPECT_TRUE(shell::itemEnabled(*i)) << i->procedure;
}

TEST_F(RegisteredTest, EveryWindowOpensByNameWithItsCaption) {
  struct Opening {
    const char* procedure;
    int request;
    const char* caption;
    const char* closer;  // an untouched new record closes without a question
  };
  for (const Opening& o : {Opening{"browseOT", 0, "Ordenes de trabajo", "?Close"},
                           Opening{"updateOT", 1, "Altas", "?CANCEL"},
                           Opening{"updateRefaccionesOT", 1, "Nueva refacción", "?CANCEL"},
                           Opening{"UpdatePartesOT", 1, "Nueva parte automotriz", "?CANCEL"},
                           Opening{"UpdateLlantasOrden", 1, "Altas", "?CANCEL"},
                           Opening{"UpdateManoObraOrden", 1, "Altas", "?CANCEL"},
                           Opening{"UpdateServiciosOrden", 1, "Altas", "?CANCEL"},
                           Opening{"filtroOT", 0, "Consulta de órdenes de trabajo", "?CANCEL"}}) {
    // Clears the order buffer so that no window starts from values the previous one left in it.
    dict::OTP.clear();
    rt::TestDriver d;
    d.wait(o.procedure).expect("caption", o.caption).press(o.closer);
    ASSERT_TRUE(d.run([&] { cl::CallProcedure(o.procedure, o.request); }))
        << o.procedure << ": " << d.error();
    EXPECT_TRUE(d.messages().empty()) << o.procedure;
    // A procedure that returned without taking its entry off this list would otherwise count as
    // still open for the next one.
    EXPECT_TRUE(cl::OpenProcedures().entries().empty()) << o.procedure;
  }
  EXPECT_EQ(orders(), 0) << "a cancelled new order leaves no row";
}

}  // namespace
