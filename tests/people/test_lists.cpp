// The company list and the lookups of companies, staff, drivers and
// vehicles, run as the user would.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "classlib/procframe.h"
#include "dictionary/people.h"
#include "dictionary/vehicles.h"
#include "people/browsecias.h"
#include "people/registerpeople.h"
#include "people/selectchofer.h"
#include "people/selectcompania.h"
#include "people/selectpersonas.h"
#include "runtime/testdriver.h"
#include "runtime/uiscript.h"
#include "testutil/formtest.h"
#include "testutil/lists.h"
#include "vehicles/selectunidad.h"

namespace {

using dict::CHO;
using dict::COM;
using dict::PERS;
using dict::UNI;

// Checks what the lists show, how a row gets chosen, and what is left in the record buffers and in
// cl::ResponseCode afterwards. A test stores rows, sets the buffer as a caller would, queues steps
// on a rt::TestDriver and then runs the procedure. Lookups usually run through select(), which
// makes the request SelectRecord just before the call. The buffers COM, PERS, CHO and UNI are
// global and work both ways: they bring in the code or number to open on and carry out the choice,
// so leftovers from storing rows can move the opening position.
class ListsTest : public testutil::FormTest {
 protected:
  // COM still holds the last company added, so a test that depends on where a lookup opens clears
  // the buffer first. The kind decides which company lookup will show the row.
  void addCompany(const char* code, const char* name, const char* kind) {
    add(dict::companias, [&] {
      COM.CODIGO = code;
      COM.NOMBRE = name;
      COM.TIPO = kind;
    });
  }

  // Columns count from 0 here and the texts come back joined by commas. In BrowseCias column 0 is
  // the record's number and column 1 its code, while in SelectCompania the code is column 0.
  static std::string column(rt::Window& w, const char* list, std::size_t col) {
    return testutil::listColumn(w, list, col);
  }

  // The request is set inside the returned function, so it takes effect when the driver starts the
  // lookup and not when the test builds the call.
  static std::function<void()> select(std::function<void()> lookup) {
    return [lookup] {
      cl::RequestCode = cl::SelectRecord;
      lookup();
    };
  }

  long long companies() const { return rows("mq000011.tps", "companias"); }
};

// --- The company list -------------------------------------------------------------

TEST_F(ListsTest, CompanyListButtonsFollowTheRows) {
  // The order of the two cases matters: the first runs on an empty table, and the company added
  // for the second stays in it. Insert and Close are usable in both, while Change, Delete and View
  // need a row.
  struct Case {
    bool rows;
    const char* state;
  };
  for (Case c : {Case{false, "disabled"}, Case{true, "enabled"}}) {
    SCOPED_TRACE(c.state);
    if (c.rows) addCompany("A01", "Agencia Uno", "AGENCIA");
    rt::TestDriver d;
    d.wait("BrowseCias")
        .expect("caption", "Compañías")
        .expect("enabled", "?Insert:3")
        .expect("enabled", "?Close")
        .expect(c.state, "?Change:3")
        .expect(c.state, "?Delete:3")
        .expect(c.state, "?View:2")
        .check([](rt::Window& w) {
          EXPECT_EQ(w.prop(w.control("?Browse:1"), rt::Prop::Color).toInt(), 0xFFFFFF);
        })
        .press("?Close");
    ASSERT_TRUE(d.run(people::BrowseCias)) << d.error();
    EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);
  }
}

// The codes sort without regard to case: a01, G01, T01. A plain byte order would put a01 last. The
// first column shows the order of storing, so T01 has 1 and a01 has 2.
TEST_F(ListsTest, CompanyListShowsItsColumnsInCodeOrderWithStripes) {
  addCompany("T01", "Taller Norte", "TALLER");
  addCompany("a01", "Agencia Uno", "AGENCIA");
  addCompany("G01", "Gasolinera Centro", "GASOLINERA");
  rt::TestDriver d;
  d.wait("BrowseCias")
      .expect("row", "?Browse:1", "1: 2 | a01 | Agencia Uno | AGENCIA")
      .expect("row", "?Browse:1", "3: 1 | T01 | Taller Norte | TALLER")
      .check([](rt::Window& w) {
        // The stripe falls on rows 1 and 3, and row 2 has -1, no colour of its own. Row 3 is
        // tested in its last column to show that the stripe crosses the whole row.
        const auto& rows = w.listRows(w.control("?Browse:1"));
        ASSERT_EQ(rows.size(), 3u);
        EXPECT_EQ(rows[0][0].background, 0xE7F2D5);
        EXPECT_EQ(rows[1][0].background, -1);
        EXPECT_EQ(rows[2][3].background, 0xE7F2D5);
      })
      .type("g")  // the one-keystroke locator, without regard to case
      .expect("selected", "?Browse:1", "2")
      .check([](rt::Window& w) {
        // Headers count from 1, unlike the columns read by column(), so header 3 is the name and
        // header 4 the kind. With these rows, code, name and kind all give a01, G01, T01. Only the
        // second click on header 4, which reverses the order, changes what is seen.
        std::string err;
        EXPECT_TRUE(w.clickHeader(w.control("?Browse:1"), 3, &err)) << err;  // by name
      })
      .check([this](rt::Window& w) { EXPECT_EQ(column(w, "?Browse:1", 1), "a01,G01,T01"); })
      .check([](rt::Window& w) { w.clickHeader(w.control("?Browse:1"), 4); })  // by kind
      .check([this](rt::Window& w) { EXPECT_EQ(column(w, "?Browse:1", 1), "a01,G01,T01"); })
      .check([](rt::Window& w) { w.clickHeader(w.control("?Browse:1"), 4); })
      .check([this](rt::Window& w) { EXPECT_EQ(column(w, "?Browse:1", 1), "T01,G01,a01"); })
      .press("?Close");
  ASSERT_TRUE(d.run(people::BrowseCias)) << d.error();
}

// After the insert the codes are A01, M01, T01 and the new row is the selected one, so row 3 has
// to be picked before deleting. The button and the Delete key ask the same question, and "No"
// leaves all three rows.
TEST_F(ListsTest, CompanyListAddsAndDeletesThroughTheForm) {
  addCompany("A01", "Agencia Uno", "AGENCIA");
  addCompany("T01", "Taller Norte", "TALLER");
  // This contact belongs to T01, the company deleted below, so its table must be empty at the end.
  add(dict::contactos, [] {
    dict::CNT.CIA = "T01";
    dict::CNT.NOMBRE = "Tomás";
  });
  rt::TestDriver d;
  d.wait("BrowseCias")
      .press("?Insert:3")
      .wait("UpdateCompanias")
      .set("?COM:CODIGO", "M01")
      .set("?COM:NOMBRE", "Mecánica Sur")
      .press("?OK")
      .wait("BrowseCias")
      .expect("rows", "?Browse:1", "3")
      .check([](rt::Window& w) {
        const auto& rows = w.listRows(w.control("?Browse:1"));
        int sel = w.selectedRow(w.control("?Browse:1"));
        // Rows count from 1, so the index is sel - 1. Without this check a selection of 0 would
        // turn into a huge size_t index. A failed ASSERT leaves only this lambda, and the queued
        // steps go on.
        ASSERT_GT(sel, 0);
        EXPECT_EQ(rows[static_cast<std::size_t>(sel - 1)][1].text, "M01");
      })
      .pick("?Browse:1", 3)  // T01
      .press("?Delete:3")
      .answer("No", "¿ Está seguro que desea eliminar el registro seleccionado?")
      .expect("rows", "?Browse:1", "3")
      .key(rt::KeyDelete)
      .answer("Sí", "¿ Está seguro que desea eliminar el registro seleccionado?")
      .expect("rows", "?Browse:1", "2")
      .check([this](rt::Window& w) { EXPECT_EQ(column(w, "?Browse:1", 1), "A01,M01"); })
      .press("?Close");
  ASSERT_TRUE(d.run(people::BrowseCias)) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(companies(), 2);
  EXPECT_EQ(rows("mq000014.tps", "contactos"), 0) << "the company's contacts go with it";
}

TEST_F(ListsTest, CompanyListOpensOnlyOnce) {
  rt::TestDriver d;
  d.wait("BrowseCias")
      .check([](rt::Window&) {
        // This call runs inside a step of the list that is already open. It returns with
        // RequestCancelled and adds no window, so the stack still holds one.
        people::BrowseCias();  // the open one comes forward instead
        EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);
        EXPECT_EQ(rt::Window::stack().size(), 1u);
      })
      .press("?Close");
  ASSERT_TRUE(d.run(people::BrowseCias)) << d.error();
  // Closing the list takes its name out of the register. An entry left there would make the next
  // call behave as if the list were still open.
  EXPECT_EQ(cl::OpenProcedures().find("BrowseCias"), nullptr);
}

// --- The company lookup -----------------------------------------------------------

TEST_F(ListsTest, CompanyLookupListsOneKindUnderItsCaption) {
  addCompany("G02", "Gasolinera Dos", "GASOLINERA");
  addCompany("T01", "Taller Norte", "TALLER");
  addCompany("G01", "Gasolinera Uno", "GASOLINERA");
  addCompany("X01", "Sin tipo", "");
  // The kind number chooses both the caption and the rows: 1 lists GASOLINERA and 4 lists TALLER.
  // The number 9 gets the general caption and lists the company stored with no kind, X01. An empty
  // codes text means no rows, and then ?Select:2 is disabled.
  struct Case {
    int kind;
    const char* caption;
    const char* codes;
  };
  const Case cases[] = {
      {1, "Elija una estación", "G01,G02"}, {2, "Elija una aseguradora", ""},
      {3, "Elija una agencia", ""},         {4, "Elija un taller", "T01"},
      {5, "Elija un acreedor", ""},         {9, "Seleccione una empresa", "X01"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // Removes X01, the last company stored, and whatever the previous round left, so every kind
    // opens without a starting code.
    COM.clear();
    rt::TestDriver d;
    d.wait("SelectCompania")
        .expect("caption", c.caption)
        .check([&](rt::Window& w) { EXPECT_EQ(column(w, "?Browse:1", 0), c.codes); })
        .expect(*c.codes ? "enabled" : "disabled", "?Select:2")
        .press("?Close");
    // The lambda holds c by reference, which works because run() finishes before the loop moves to
    // the next case.
    ASSERT_TRUE(d.run(select([&c] { people::SelectCompania(c.kind); }))) << d.error();
    EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);
  }
}

TEST_F(ListsTest, CompanyLookupAnswersTheChoiceOrGivesTheBufferBack) {
  addCompany("G01", "Gasolinera Uno", "GASOLINERA");
  addCompany("G02", "Gasolinera Dos", "GASOLINERA");
  addCompany("G03", "Gasolinera Tres", "GASOLINERA");
  struct Case {
    const char* typed;  // what the caller left in COM:CODIGO
    int selectedAtOpen;
    int pick;  // 0: "Volver"
    const char* code;
    const char* name;
    int response;
  };
  // "G015" sorts after G01 and before G02, so the list opens on row 2, and leaving with "Volver"
  // gives "G015" back unchanged. "G02" is found exactly, also row 2, and an empty code opens on
  // row 1.
  const Case cases[] = {
      {"G02", 2, 3, "G03", "Gasolinera Tres", cl::RequestCompleted},
      {"G015", 2, 0, "G015", "del llamador", cl::RequestCancelled},  // opens on the next code
      {"", 1, 1, "G01", "Gasolinera Uno", cl::RequestCompleted},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    COM.clear();
    COM.CODIGO = c.typed;
    // The name and the city are markers. A choice replaces the name with that of the chosen row
    // and a cancel leaves it, while the city stays in both cases because the lookup does not fetch
    // it into the buffer.
    COM.NOMBRE = "del llamador";
    COM.CIUDAD = "Ciudad del llamador";
    rt::TestDriver d;
    d.wait("SelectCompania").expect("selected", "?Browse:1", std::to_string(c.selectedAtOpen));
    if (c.pick)
      d.activate("?Browse:1", c.pick);  // a double click chooses
    else
      d.press("?Close");
    ASSERT_TRUE(d.run(select([] { people::SelectCompania(1); }))) << d.error();
    EXPECT_EQ(cl::ResponseCode, c.response);
    EXPECT_EQ(COM.CODIGO.get(), c.code);
    EXPECT_EQ(COM.NOMBRE.get(), c.name);
    EXPECT_EQ(COM.CIUDAD.get(), "Ciudad del llamador") << "not a field the lookup keeps";
    if (c.response == cl::RequestCompleted) {
      EXPECT_EQ(COM.TIPO.get(), "GASOLINERA");
    }
  }
}

// A script calls the lookup by name as its callers do: a code in the buffer
// first, request 4 and the kind.
TEST_F(ListsTest, AScriptCallsTheCompanyLookupAsItsCallersDo) {
  addCompany("T01", "Taller Norte", "TALLER");
  addCompany("T05", "Taller Centro", "TALLER");
  addCompany("T09", "Taller Sur", "TALLER");
  addCompany("G01", "Gasolinera Uno", "GASOLINERA");
  // The script names the procedure as text, so the names must be registered before runUiScript
  // meets the call line.
  people::RegisterPeopleProcedures();
  struct Case {
    const char* choice;  // the line that leaves the lookup
    const char* code;
    int response;
  };
  // Of the three TALLER companies T05 is row 2, where the lookup opens. Closing keeps T05 in the
  // buffer, and activating row 3 brings T09.
  const Case cases[] = {{"press ?Close", "T05", cl::RequestCancelled},
                        {"activate ?Browse:1 3", "T09", cl::RequestCompleted}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.choice);
    COM.clear();
    const std::string out = path("transcript.txt"), script = path("lookup.txt");
    // The stream is a temporary that is destroyed at the end of this statement. That flushes and
    // closes the file before runUiScript reads it.
    std::ofstream(script) << "let COM:CODIGO T05\n"
                             "call SelectCompania 4 4\n"
                             "wait SelectCompania\n"
                             "expect caption Elija un taller\n"
                             "expect label ?Close Volver\n"
                             "expect selected ?Browse:1 2\n"
                          << c.choice << "\n"
                          << "expect field COM:CODIGO " << c.code << "\n"
                          << "transcript " << out << "\n";
    EXPECT_EQ(rt::runUiScript(script), 0);
    EXPECT_EQ(COM.CODIGO.get(), c.code);
    EXPECT_EQ(cl::ResponseCode, c.response);
    std::ifstream in(out);
    // The inner parentheses keep this from being read as a function declaration, and the empty
    // braces stand for the end of the stream.
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    // The three lines must follow one another, which shows that the code was in the buffer before
    // the lookup opened. The transcript writes the value in quotes although the script has it
    // bare.
    EXPECT_NE(text.find("let COM:CODIGO \"T05\"\ncall SelectCompania 4 4\nopen SelectCompania"),
              std::string::npos)
        << text;
  }
}

TEST_F(ListsTest, LookupOpensBesideAnOpenListOfTheSameTable) {
  // The entry alone stands for a list already open under this name; no other window exists. The
  // test has to remove it itself at the end, or it would remain registered for the tests that
  // follow.
  addCompany("G01", "Gasolinera Uno", "GASOLINERA");
  // Opened to select, the lookup neither checks nor registers its name.
  cl::OpenProcedures().add("SelectCompania", cl::currentThread());
  rt::TestDriver l;
  l.wait("SelectCompania").expect("rows", "?Browse:1", "1").press("?Select:2");
  ASSERT_TRUE(l.run(select([] { people::SelectCompania(1); }))) << l.error();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);
  EXPECT_NE(cl::OpenProcedures().find("SelectCompania"), nullptr) << "the other one's entry stays";
  cl::OpenProcedures().remove("SelectCompania");
}

// --- Staff, drivers, vehicles -----------------------------------------------------

TEST_F(ListsTest, StaffLookupChoosesAndOffersOnlyItsChoiceInThePopup) {
  // Numbers are given in the order of storing: Ana 1, Beto 2, Carla 3. Clearing PERS then drops
  // Carla, so the number 2 set by hand is what opens the list on Beto.
  for (const char* name : {"Ana", "Beto", "Carla"})
    add(dict::personas, [name] { PERS.NOMBRE = name; });
  PERS.clear();
  PERS.ID = 2;
  rt::TestDriver d;
  d.wait("SelectPersonas")
      .expect("caption", "Elija un empleado")
      .expect("selected", "?Browse:1", "2")
      .expect("row", "?Browse:1", "2: 2 | Beto")
      .expect("hidden", "?Insert:3")
      .check([](rt::Window& w) { w.screenListMouse(w.control("?Browse:1"), rt::KeyMouseRight); })
      .popup("&Elegir");
  ASSERT_TRUE(d.run(select(people::SelectPersonas))) << d.error();
  // The closing quote right after "&Elegir" matters: the match would fail if the popup text in the
  // transcript went on with further entries.
  EXPECT_NE(d.transcriptText().find("popup \"&Elegir\" ->"), std::string::npos)
      << d.transcriptText();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);
  EXPECT_EQ(PERS.ID.get(), 2);
  EXPECT_EQ(PERS.NOMBRE.get(), "Beto");
}

TEST_F(ListsTest, DriverLookupReadsVolverAndSortsByAHeader) {
  // Stored out of order on purpose. By code the names read Mario, Adela, Zoila, and a click on the
  // second header makes them Adela, Mario, Zoila, so row 3 is C03.
  const char* drivers[][2] = {{"C03", "Zoila"}, {"C01", "Mario"}, {"C02", "Adela"}};
  for (auto& r : drivers)
    add(dict::choferes, [&r] {
      CHO.CODIGO = r[0];
      CHO.NOMBRE = r[1];
    });
  CHO.clear();
  rt::TestDriver d;
  d.wait("SelectChofer")
      .expect("caption", "Elija un chofer")
      .check([this](rt::Window& w) {
        EXPECT_EQ(column(w, "?Browse:1", 0), "C01,C02,C03");
        w.clickHeader(w.control("?Browse:1"), 2);
      })
      .check([this](rt::Window& w) { EXPECT_EQ(column(w, "?Browse:1", 1), "Adela,Mario,Zoila"); })
      .pick("?Browse:1", 3)
      .press("?Select:2");
  ASSERT_TRUE(d.run(select(people::SelectChofer))) << d.error();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);
  EXPECT_EQ(CHO.CODIGO.get(), "C03");
  EXPECT_EQ(CHO.NOMBRE.get(), "Zoila");
  // CHO was cleared before the run, so a number other than zero can only have come with the chosen
  // record.
  EXPECT_NE(CHO.ID.get(), 0);
}

TEST_F(ListsTest, VehicleLookupLeavesTheWholeRecordOfTheChoice) {
  const char* vehicles[][2] = {{"B20", "Camioneta"}, {"A10", "Tractor"}, {"C30", "Pipa"}};
  for (auto& r : vehicles)
    add(dict::unidades, [&r] {
      UNI.CODIGO = r[0];
      UNI.DESCRIPCION = r[1];
      // The mileage is the proof that the full record is loaded: UNI is cleared after storing, so
      // the 1000 checked at the end has to come from the table.
      UNI.KILOMETRAJE = rt::Decimal(1000);
    });
  UNI.clear();
  // The codes sort as A10, B20, C30. "B" comes just before B20, which makes row 2 the opening one,
  // and the key "c" then moves to C30 in row 3.
  UNI.CODIGO = "B";  // typed: no such code, the lookup opens on the next one
  rt::TestDriver d;
  d.wait("SelectUnidad")
      .expect("caption", "Elija una unidad")
      .expect("selected", "?BROWSE:1", "2")
      .expect("value", "?SELECT:2", "Elegir")
      .type("c")  // the one-keystroke locator
      .expect("selected", "?BROWSE:1", "3")
      .press("?SELECT:2");
  ASSERT_TRUE(d.run(select(vehicles::SelectUnidad))) << d.error();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);
  EXPECT_EQ(UNI.CODIGO.get(), "C30");
  EXPECT_EQ(UNI.KILOMETRAJE.get(), rt::Decimal(1000)) << "the whole record, not only the columns";
}

// SelectUnidad runs here without select(), so it acts as a plain list: Elegir is hidden, and a
// second call from inside a step adds no window. Closing answers RequestCancelled.
TEST_F(ListsTest, VehicleLookupOpenedWithoutSelectHidesElegirAndOpensOnce) {
  add(dict::unidades, [] { UNI.CODIGO = "A10"; });
  rt::TestDriver d;
  d.wait("SelectUnidad")
      .expect("hidden", "?SELECT:2")
      .check([](rt::Window&) {
        vehicles::SelectUnidad();
        EXPECT_EQ(rt::Window::stack().size(), 1u);
      })
      .press("?CLOSE");
  ASSERT_TRUE(d.run(vehicles::SelectUnidad)) << d.error();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);
}

}  // namespace
