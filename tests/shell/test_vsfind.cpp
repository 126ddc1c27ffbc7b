// The find window, alone and from a list: the expression it builds, what it
// remembers, a value typed as it opens, and the list's search with Ctrl+F
// and F3.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "dictionary/vehicles.h"
#include "runtime/testdriver.h"
#include "shell/vsfind.h"
#include "testutil/formtest.h"
#include "vehicles/browseunidades.h"
#include "vehicles/selectunidad.h"

namespace {

using dict::UNI;

constexpr const char* kDescriptor =
    "Código|@s10|CHO:Codigo|Nombre|@s30|CHO:Nombre|Vence|@d6|CHO:Vencimiento|";

class VsFindTest : public testutil::FormTest {};

TEST_F(VsFindTest, BuildsTheMatchExpressionOfTheChosenColumn) {
  struct Case {
    const char* column;  // empty: the one preselected
    const char* value;   // nullptr: left untouched
    const char* button;
    const char* expression;
    int next;
  };
  const Case cases[] = {
      {"Nombre", "garcia", "?Encontrar", "MATCH(CHO:Nombre,'*garcia*',17)", 0},
      {"Nombre", "O'Brien", "?Encontrar", "MATCH(CHO:Nombre,'*O''Brien*',17)", 0},
      {"Nombre", "men??za", "?Siguiente", "MATCH(CHO:Nombre,'men??za',17)", 1},
      {"Nombre", "*mendoza", "?Encontrar", "MATCH(CHO:Nombre,'*mendoza',17)", 0},
      {"Vence", "01/02/2024", "?Encontrar", "MATCH(CHO:Vencimiento,'01/02/2024',17)", 0},
      {"", nullptr, "?Encontrar", "MATCH(CHO:Codigo,'',17)", 0},  // first column, blank value
      {"Nombre", "garcia", "?Cancelar", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " " + (c.value ? c.value : "(none)"));
    std::string column, value, result;
    int next = 0;
    rt::TestDriver d;
    d.wait("vsFind").expect("caption", "Buscar:");
    if (*c.column) d.set("?Columna", c.column);
    if (c.value) d.set("?Dato", c.value);
    d.press(c.button);
    ASSERT_TRUE(d.run([&] { result = shell::vsFind(kDescriptor, column, value, next); }))
        << d.error();
    EXPECT_EQ(result, c.expression);
    EXPECT_EQ(next, c.next);
    if (std::string(c.button) != "?Cancelar") {
      EXPECT_EQ(column, *c.column ? c.column : "Código");
      EXPECT_EQ(value, c.value ? c.value : "");
    } else {
      EXPECT_EQ(column, "");  // nothing remembered from a cancelled find
    }
  }
}

TEST_F(VsFindTest, OpensOnTheRememberedColumnAndValue) {
  std::string column = "Nombre", value = "ruiz", result;
  int next = 0;
  rt::TestDriver d;
  d.wait("vsFind")
      .expect("value", "?Columna", "Nombre")
      .expect("value", "?Dato", "ruiz")
      .expect("value", "?Expresion", "MATCH(CHO:Nombre,'*ruiz*',17)")
      .expect("focus", "?Dato")
      .set("?Columna", "Código")  // another column keeps the pattern
      .expect("value", "?Expresion", "MATCH(CHO:Codigo,'*ruiz*',17)")
      .press("?Encontrar");
  ASSERT_TRUE(d.run([&] { result = shell::vsFind(kDescriptor, column, value, next); }))
      << d.error();
  EXPECT_EQ(result, "MATCH(CHO:Codigo,'*ruiz*',17)");
  EXPECT_EQ(column, "Código");
}

// The remembered value is selected as the window opens: a value typed at
// once replaces it.
TEST_F(VsFindTest, AValueTypedAsItOpensReplacesTheRememberedOne) {
  std::string column = "Nombre", value = "ruiz", result;
  int next = 0;
  rt::TestDriver d;
  d.wait("vsFind")
      .expect("focus", "?Dato")
      .type("garcia")
      .expect("value", "?Dato", "garcia")
      .press("?Encontrar");
  ASSERT_TRUE(d.run([&] { result = shell::vsFind(kDescriptor, column, value, next); }))
      << d.error();
  EXPECT_EQ(result, "MATCH(CHO:Nombre,'*garcia*',17)");
}

TEST_F(VsFindTest, WithoutColumnsItAsksForOneAndStaysOpen) {
  std::string column, value, result = "x";
  int next = 0;
  rt::TestDriver d;
  d.wait("vsFind")
      .press("?Encontrar")
      .answer("Aceptar", "Select a field first.")
      .expect("caption", "Buscar:")
      .press("?Cancelar");
  ASSERT_TRUE(d.run([&] { result = shell::vsFind("", column, value, next); })) << d.error();
  EXPECT_EQ(result, "");
  ASSERT_EQ(captions(d), std::vector<std::string>{"Error"});
}

TEST_F(VsFindTest, EnterMovesOnAndNeverPressesAButton) {
  std::string column, value, result;
  int next = 0;
  rt::TestDriver d;
  d.wait("vsFind")
      .select("?Encontrar")
      .key(rt::KeyEnter)
      .expect("focus", "?Siguiente")
      .press("?Siguiente");
  ASSERT_TRUE(d.run([&] { result = shell::vsFind(kDescriptor, column, value, next); }))
      << d.error();
  EXPECT_EQ(next, 1);
}

// The list side, on the vehicle lookup: three vehicles, searched by their
// description.
class ListFindTest : public testutil::FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    const char* rows[][2] = {{"U1", "CAMION ROJO"}, {"U2", "AUTO"}, {"U3", "camioneta"}};
    for (auto& r : rows)
      add(dict::unidades, [&r] {
        UNI.CODIGO = r[0];
        UNI.DESCRIPCION = r[1];
      });
    UNI.clear();
  }

  static std::function<void()> lookup() {
    return [] {
      cl::RequestCode = cl::SelectRecord;
      vehicles::SelectUnidad();
    };
  }

  // Ctrl+F on the list, the column and text chosen, then the button.
  static void find(rt::TestDriver& d, const char* text, const char* button = "?Encontrar") {
    d.key(rt::KeyCtrlF)
        .wait("vsFind")
        .set("?Columna", "Descripción")
        .set("?Dato", text)
        .press(button)
        .wait("SelectUnidad");
  }
};

TEST_F(ListFindTest, CtrlFThenF3FindEachMatchAndSayWhenNoneIsLeft) {
  rt::TestDriver d;
  d.wait("SelectUnidad").expect("rows", "?BROWSE:1", "3").pick("?BROWSE:1", 2);
  find(d, "camion");  // "Encontrar" starts at the top
  d.expect("selected", "?BROWSE:1", "1")
      .expect("focus", "?BROWSE:1")
      .key(rt::KeyF3)
      .expect("selected", "?BROWSE:1", "3")
      .key(rt::KeyF3)
      .answer("Aceptar", "No hay más coincidencias.")
      .expect("selected", "?BROWSE:1", "3")
      .pick("?BROWSE:1", 1);
  find(d, "camion", "?Siguiente");  // after the selected row: the first is never the match
  d.expect("selected", "?BROWSE:1", "3");
  find(d, "a*");  // a pattern of its own: begins with "a"
  d.expect("selected", "?BROWSE:1", "2").press("?CLOSE");
  ASSERT_TRUE(d.run(lookup())) << d.error();
  ASSERT_EQ(captions(d), std::vector<std::string>{"Find"});
  EXPECT_EQ(d.messages()[0].request.text, "No hay más coincidencias.");
}

TEST_F(ListFindTest, NoCriterionSaysSo) {
  rt::TestDriver d;
  d.wait("SelectUnidad")
      .pick("?BROWSE:1", 2)
      .key(rt::KeyF3)  // before any Ctrl+F
      .answer("Aceptar", "No search criteria specified.")
      .expect("selected", "?BROWSE:1", "2")
      .key(rt::KeyCtrlF)
      .wait("vsFind")
      .press("?Cancelar")
      .answer("Aceptar", "No search criteria specified.")
      .wait("SelectUnidad")
      .expect("selected", "?BROWSE:1", "2")
      .press("?CLOSE");
  ASSERT_TRUE(d.run(lookup())) << d.error();
  EXPECT_EQ(captions(d), (std::vector<std::string>{"Error", "Error"}));
  EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);
}

// Leaving the find window without a search, whatever it remembers, searches
// nothing: "Cancelar", its close box and Esc alike.
TEST_F(ListFindTest, CancelarTheCloseBoxAndEscSearchNothing) {
  struct Way {
    const char* name;
    std::function<void(rt::TestDriver&)> leave;
  };
  const Way ways[] = {
      {"Cancelar", [](rt::TestDriver& d) { d.press("?Cancelar"); }},
      {"close box", [](rt::TestDriver& d) { d.close(); }},
      {"Esc", [](rt::TestDriver& d) { d.key(rt::KeyEsc); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    rt::TestDriver d;
    d.wait("SelectUnidad");
    find(d, "camion");
    d.expect("selected", "?BROWSE:1", "1").pick("?BROWSE:1", 2).key(rt::KeyCtrlF).wait("vsFind");
    way.leave(d);
    d.answer("Aceptar", "No search criteria specified.")
        .wait("SelectUnidad")
        .expect("selected", "?BROWSE:1", "2")
        .press("?CLOSE");
    ASSERT_TRUE(d.run(lookup())) << d.error() << "\n" << d.transcriptText();
  }
}

// "&Encontrar" and "&Siguiente" pressed by their access keys right after a
// text was typed into "Dato:" search for that text and remember it (they
// searched for the text the entry held before: "No hay más coincidencias."
// for a row that exists, and the row of the search before for a text that
// matches none).
TEST_F(ListFindTest, ItsAccessKeysSearchForTheTextJustTyped) {
  rt::TestDriver d;
  d.wait("SelectUnidad")
      .key(rt::KeyCtrlF)
      .wait("vsFind")
      .set("?Columna", "Descripción")
      .select("?Dato")
      .type("neta")
      .key(rt::KeyAlt + 'E')
      .wait("SelectUnidad")
      .expect("selected", "?BROWSE:1", "3")
      .pick("?BROWSE:1", 1)
      .key(rt::KeyCtrlF)
      .wait("vsFind")
      .expect("focus", "?Dato")
      .type("auto")
      .key(rt::KeyAlt + 'S')
      .wait("SelectUnidad")
      .expect("selected", "?BROWSE:1", "2")
      .key(rt::KeyCtrlF)
      .wait("vsFind")
      .type("zzz")
      .key(rt::KeyAlt + 'E')
      .answer("Aceptar", "No hay más coincidencias.")
      .wait("SelectUnidad")
      .expect("selected", "?BROWSE:1", "2")
      .key(rt::KeyCtrlF)
      .wait("vsFind")
      .expect("value", "?Dato", "zzz")
      .expect("value", "?Expresion", "MATCH(UNI:Descripcion,'*zzz*',17)")
      .key(rt::KeyEsc)
      .answer("Aceptar", "No search criteria specified.")
      .wait("SelectUnidad")
      .press("?CLOSE");
  ASSERT_TRUE(d.run(lookup())) << d.error() << "\n" << d.transcriptText();
}

TEST_F(ListFindTest, TheFindWindowRemembersThisListsLastChoice) {
  rt::TestDriver d;
  d.wait("SelectUnidad");
  find(d, "auto");
  d.expect("selected", "?BROWSE:1", "2")
      .key(rt::KeyCtrlF)
      .wait("vsFind")
      .expect("value", "?Columna", "Descripción")
      .expect("value", "?Dato", "auto")
      .press("?Encontrar")
      .wait("SelectUnidad")
      .expect("selected", "?BROWSE:1", "2")
      .press("?CLOSE");
  ASSERT_TRUE(d.run(lookup())) << d.error();
}

// On the vehicle list, whose first column is the id: the value entry takes
// the picture of each column chosen, so a text is taken after a find by a
// number and a number again after a find by a text.
TEST_F(ListFindTest, TheValueEntryTakesThePictureOfEachColumnChosen) {
  auto entryPicture = [](const char* expected) {
    return [expected](rt::Window& w) {
      EXPECT_EQ(w.controlDecl(w.control("?Dato")).picture, expected);
    };
  };
  rt::TestDriver d;
  d.wait("BrowseUnidades")
      .select("?Browse:1")
      .key(rt::KeyCtrlF)
      .wait("vsFind")
      .set("?Columna", "Id")
      .check(entryPicture("@n_10"))
      .set("?Dato", "2")
      .press("?Encontrar")
      .wait("BrowseUnidades")
      .expect("selected", "?Browse:1", "2")
      .key(rt::KeyCtrlF)
      .wait("vsFind")
      .expect("value", "?Columna", "Id")
      .check(entryPicture("@n_10"))
      .set("?Columna", "Descripción")
      .check(entryPicture("@s40"))
      .set("?Dato", "camioneta")
      .expect("value", "?Expresion", "MATCH(UNI:Descripcion,'*camioneta*',17)")
      .press("?Encontrar")
      .wait("BrowseUnidades")
      .expect("selected", "?Browse:1", "3")
      .key(rt::KeyCtrlF)
      .wait("vsFind")
      .check(entryPicture("@s40"))
      .set("?Columna", "Id")
      .check(entryPicture("@n_10"))
      .set("?Dato", "1")
      .press("?Encontrar")
      .wait("BrowseUnidades")
      .expect("selected", "?Browse:1", "1")
      .press("?Close");
  ASSERT_TRUE(d.run(vehicles::BrowseUnidades)) << d.error() << "\n" << d.transcriptText();
  EXPECT_TRUE(d.messages().empty()) << d.messages()[0].request.text;
}

}  // namespace
