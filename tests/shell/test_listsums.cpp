// A list's sums: worked out over the whole view once when the list opens
// and once on every return from its form.

#include <gtest/gtest.h>

#include <string>

#include "dictionary/people.h"
#include "runtime/testdriver.h"
#include "shell/listwindow.h"
#include "shell/session.h"
#include "testutil/formtest.h"

namespace {

using dict::PERS;

// The sum's source, worked out for each row (the number a person's name
// ends in), and its total.
struct Sums : rt::Record {
  Sums() : rt::Record("LOC") {}
  rt::DecimalField VALOR{this, "VALOR", 9, 2};
  rt::DecimalField TOTAL{this, "TOTAL", 11, 2};
};
Sums LOC;
int rowsWorked = 0;

rt::WindowDecl declaration() {
  rt::WindowDecl d;
  d.procedure = "browseSumas";
  d.caption = "Personas";
  d.dialog = false;
  d.controls = {rt::list("?Browse:1").immediate(), rt::button("?Change", "&Cambiar"),
                rt::entry("?LOC:TOTAL", "Total:", "@n-14.2", LOC.TOTAL).readOnly(),
                rt::button("?Close", "Cerrar")};
  return d;
}

class Lista : public shell::ListWindow {
 public:
  Lista() : ListWindow("browseSumas", declaration(), cl::relate(dict::personas), settings()) {}

 private:
  static shell::ListSettings settings() {
    shell::ListSettings s;
    s.sheet = "";
    s.pageRows = 5;
    s.changeButton = "?Change";
    // The form renames the person: "Persona 1" becomes "Persona 101".
    s.form = [] {
      PERS.NOMBRE = "Persona " + std::to_string(PERS.ID.get() + 100);
      cl::ResponseCode = cl::access(dict::personas).Update() == cl::LevelBenign
                             ? cl::RequestCompleted
                             : cl::RequestCancelled;
    };
    s.computeRow = [] {
      ++rowsWorked;
      LOC.VALOR = rt::Decimal(std::stoll(PERS.NOMBRE.get().substr(8)));
    };
    s.sums = {{&LOC.VALOR, &LOC.TOTAL, true}};
    return s;
  }
  void SetupBrowse() override {
    shell::ListBrowse& b = browse();
    b.AddSortOrder(nullptr, &PERS.KeyId);
    b.AddField(PERS.NOMBRE, {"Nombre", 120, "@s40", 'L', 2});
    b.AddField(LOC.VALOR, {"Valor", 50, "@n-14.2", 'R', 2});
    b.AddField(PERS.ID);
  }
};

class ListSumsTest : public testutil::FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    shell::ResetSession();
    shell::IsAdministrator = 1;
    for (int i = 1; i <= kPeople; ++i)
      add(dict::personas, [i] { PERS.NOMBRE = "Persona " + std::to_string(i); });
  }
  static constexpr int kPeople = 20;
};

TEST_F(ListSumsTest, AReturnFromTheFormWorksTheSumsOutOnce) {
  int before = 0;
  rt::TestDriver d;
  d.wait("browseSumas")
      .check([](rt::Window& w) {
        EXPECT_EQ(w.screenText(w.control("?LOC:TOTAL")), "210.00");  // 1 + ... + 20
      })
      .check([&](rt::Window&) { before = rowsWorked; })
      .press("?Change")
      .check([&](rt::Window& w) {
        EXPECT_EQ(w.screenText(w.control("?LOC:TOTAL")), "310.00") << "the sum before the form";
        // One walk over the whole view, and the page filled again.
        const int worked = rowsWorked - before;
        EXPECT_GE(worked, kPeople);
        EXPECT_LT(worked, 2 * kPeople) << "the sums were worked out more than once";
      })
      .press("?Close");
  ASSERT_TRUE(d.run([] {
    Lista w;
    cl::ResponseCode = w.Run();
  })) << d.error();
}

}  // namespace
