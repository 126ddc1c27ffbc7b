// shell::SetAmount, which the fuel, oil and repair line forms use for
// quantity x price: a product that does not fit its field says so and
// gives the focus back to the entry whose value made it.

#include <gtest/gtest.h>

#include <vector>

#include "runtime/testdriver.h"
#include "runtime/window.h"
#include "shell/amounts.h"
#include "testutil/qtapp.h"

namespace {

struct Q : rt::Record {
  Q() : rt::Record("Q") {}
  rt::DecimalField CANTIDAD{this, "CANTIDAD", 9, 2};
  rt::DecimalField PRECIO{this, "PRECIO", 9, 2};
  rt::DecimalField IMPORTE{this, "IMPORTE", 5, 2};
};

// 100 x 10 does not fit a (5,2) amount: the message, the focus back on the
// price, and the amount left holding the overflow (no record may be
// written with it); 100 x 5 fits and is shown.
TEST(SetAmount, AProductThatDoesNotFitTakesTheFocusBackToItsEntry) {
  testutil::app();
  Q q;
  rt::WindowDecl d;
  d.procedure = "Importe";
  d.controls = {rt::entry("?Q:CANTIDAD", "&Cantidad:", "@n10.2", q.CANTIDAD),
                rt::entry("?Q:PRECIO", "&Precio:", "@n10.2", q.PRECIO),
                rt::entry("?Q:IMPORTE", "Importe:", "@n7.2", q.IMPORTE).readOnly().skip(),
                rt::entry("?Q:NOTA", "&Nota:", "@s10"), rt::button("?OK", "Aceptar")};
  rt::Window w(d);
  std::vector<bool> fits;
  w.setHandler([&](rt::Window& win, const rt::Event& e) {
    if (e.event == rt::EventAccepted &&
        (e.control == win.control("?Q:CANTIDAD") || e.control == win.control("?Q:PRECIO")))
      fits.push_back(
          shell::SetAmount(win, e.control, q.IMPORTE, q.CANTIDAD.get() * q.PRECIO.get()));
    if (e.event == rt::EventAccepted && e.control == win.control("?OK")) win.close();
    return false;
  });
  rt::TestDriver drv;
  drv.wait("Importe")
      .type("100")
      .key(rt::KeyTab)
      .type("10")
      .key(rt::KeyTab)
      .answer("Aceptar", shell::kAmountTooLarge, "Importe")
      .expect("focus", "?Q:PRECIO")
      .check([&](rt::Window&) {
        EXPECT_EQ(fits, (std::vector<bool>{true, false}));
        EXPECT_TRUE(q.IMPORTE.isOverflow());
      })
      .type("5")
      .key(rt::KeyTab)
      .expect("focus", "?Q:NOTA")
      .expect("value", "?Q:IMPORTE", "500.00")
      .press("?OK");
  ASSERT_TRUE(drv.run([&] { w.run(); })) << drv.error() << "\n" << drv.transcriptText();
  EXPECT_EQ(fits, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(q.IMPORTE.get().toString(), "500.00");
}

}  // namespace
