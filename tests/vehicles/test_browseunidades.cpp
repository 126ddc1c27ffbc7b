/*
 * Drives the vehicle browse with scripted steps and checks its buttons, its way into the update
 * form and its rows. Each test stores vehicles, queues steps on a TestDriver and then runs the
 * browse, so the checks inside lambdas happen during d.run and not where they are written. Rights
 * live in the global session, which is why the tests that depend on them set the user before the
 * run.
 */
#include <gtest/gtest.h>

#include "runtime/testdriver.h"
#include "vehicles/browseunidades.h"
#include "vehicles_fixture.h"

namespace {

using dict::UNI;

class BrowseUnidadesTest : public vehiclestest::VehiclesTest {
 protected:
  // A user who is not an administrator, with every right on the vehicles
  // but the ones named.
  static void user(bool add, bool change, bool del, bool view) {
    shell::IsAdministrator = 0;
    const int o = vehicles::kOptionUnidades;
    shell::OptionAllowed[o] = 1;
    shell::CanAdd[o] = add;
    shell::CanChange[o] = change;
    shell::CanDelete[o] = del;
    shell::CanView[o] = view;
  }
};

TEST_F(BrowseUnidadesTest, ButtonsFollowTheRightsOfTheVehiclesOption) {
  vehicle("A01");
  struct Button {
    const char* id;
    const char* declared;  // kept, with no icon, when the button is not wired
    const char* dressed;
  };
  const Button buttons[] = {{"?Insert", "&Agregar", "Agregar"},
                            {"?Change", "&Cambiar", "Editar"},
                            {"?Delete", "&Eliminar", "Borrar"},
                            {"?View", "&Ver", "Ver"}};
  struct Case {
    const char* name;
    bool admin;
    bool rights[4];  // add, change, delete, view
  };
  // The administrator case has all rights false, which shows that the flag alone is enough. In "no
  // change" just index 1 is false, so ?Change is disabled, reads "&Cambiar" and has no icon, while
  // the other three buttons are dressed.
  const Case cases[] = {
      {"administrator", true, {false, false, false, false}},
      {"every right", false, {true, true, true, true}},
      {"no add", false, {false, true, true, true}},
      {"no change", false, {true, false, true, true}},
      {"no delete", false, {true, true, false, true}},
      {"no view", false, {true, true, true, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    shell::ResetSession();
    if (c.admin)
      shell::IsAdministrator = 1;
    else
      user(c.rights[0], c.rights[1], c.rights[2], c.rights[3]);
    rt::TestDriver d;
    d.wait("BrowseUnidades");
    for (int i = 0; i < 4; ++i) {
      const bool wired = c.admin || c.rights[i];
      const Button& b = buttons[i];
      // wired is copied because the lambda runs later, in d.run, when this loop's local is gone; b
      // may stay a reference because buttons outlives the run.
      d.expect(wired ? "enabled" : "disabled", b.id).check([&b, wired](rt::Window& w) {
        const int id = w.control(b.id);
        EXPECT_EQ(w.prop(id, rt::Prop::Text).toText(), wired ? b.dressed : b.declared) << b.id;
        EXPECT_EQ(w.prop(id, rt::Prop::Icon).toText().empty(), !wired) << b.id;
      });
    }
    d.press("?Close");
    ASSERT_TRUE(d.run(call(vehicles::BrowseUnidades, 0))) << d.error();
  }
}

TEST_F(BrowseUnidadesTest, ChangeRightDecidesWhetherTheFormOpens) {
  vehicle("A01", "Pickup");
  for (bool right : {false, true}) {
    SCOPED_TRACE(right ? "with the change right" : "without it");
    user(true, right, true, true);
    rt::TestDriver d;
    d.wait("BrowseUnidades")
        .expect("rows", "?Browse:1", "1")
        .expect(right ? "enabled" : "disabled", "?Change")
        .activate("?Browse:1", 1);
    if (right) {
      d.wait("UpdateUnidades")
          .expect("caption", "Modificaciones")
          .expect("value", "?UNI:DESCRIPCION", "Pickup")
          .press("?CANCEL")
          .wait("BrowseUnidades");
    } else {
      // Ctrl+Enter is tried as a second way into the form; the browse must still be the active
      // window afterwards.
      d.key(rt::KeyCtrlEnter).check([](rt::Window& w) { EXPECT_EQ(rt::Window::active(), &w); });
    }
    d.press("?Close");
    ASSERT_TRUE(d.run(call(vehicles::BrowseUnidades, 0))) << d.error();
    // Checked both ways: the transcript must name the form with the right and lack it without,
    // which also catches a form that opened and closed again.
    EXPECT_EQ(d.transcriptText().find("open UpdateUnidades") != std::string::npos, right);
  }
}

TEST_F(BrowseUnidadesTest, NewVehicleBecomesTheSelectedRowAndBlankCodesStayOut) {
  vehicle("B01");
  vehicle("D01");
  vehicle("");
  rt::TestDriver d;
  d.wait("BrowseUnidades")
      .expect("rows", "?Browse:1", "2")
      .press("?Insert")
      .wait("UpdateUnidades")
      .set("?UNI:CODIGO", "C01")
      .press("?OK")
      .wait("BrowseUnidades")
      .check([this](rt::Window& w) {
        EXPECT_EQ(column(w, "?Browse:1", 1), "B01,C01,D01");
        // Rows count from 1 here but from 0 in the vector below, so C01 is row 2 and also rows[1].
        EXPECT_EQ(w.selectedRow(w.control("?Browse:1")), 2);
        const auto& rows = w.listRows(w.control("?Browse:1"));
        // Guards the indexing below; a failure leaves just this lambda, not the whole test.
        ASSERT_EQ(rows.size(), 3u);
        EXPECT_EQ(rows[0][0].background, cl::kStripeColour);
        EXPECT_EQ(rows[1][0].background, cl::kWhite);
        EXPECT_EQ(rows[2][0].background, cl::kStripeColour);
      })
      .press("?Close");
  ASSERT_TRUE(d.run(call(vehicles::BrowseUnidades, 0))) << d.error();
  // Three stored vehicles plus C01: the one with the blank code stays in the table and is missing
  // from the list alone.
  EXPECT_EQ(count(vehiclestest::kUnidades, "unidades"), 4);
}

}  // namespace
