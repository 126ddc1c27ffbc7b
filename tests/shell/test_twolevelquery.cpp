// The two-level query family on a member of its own: people above, the
// work orders assigned to each below (a numeric link), with the sum of
// their totals and a stand-in form.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dictionary/people.h"
#include "dictionary/vehicles.h"
#include "dictionary/workorders.h"
#include "runtime/decimal.h"
#include "runtime/testdriver.h"
#include "shell/session.h"
#include "shell/twolevelquery.h"
#include "testutil/formtest.h"

namespace {

using dict::OTP;
using dict::PERS;

constexpr int kOption = 10;

struct LocRecord : rt::Record {
  LocRecord() : rt::Record("LOC") {}
  rt::DecimalField TOTAL{this, "TOTAL", 11, 2};
};

// What the stand-in form saw each time it ran.
struct Call {
  int request;
  long long assigned;
};
std::vector<Call> calls;
bool upperSortHeader = false;

// The upper list: people by a numeric link (an optional key below), or
// vehicles by a text link whose key below holds blank codes too.
struct Upper {
  rt::TableDef* table;
  rt::Key* key;
  rt::Field* link;
  rt::Key* lowerKey;
  rt::Field* shown;
};
const Upper kPeople{&dict::personas, &PERS.KeyId, &PERS.ID, &OTP.KeyAsignar, &PERS.NOMBRE};
const Upper kVehicles{&dict::unidades, &dict::UNI.KeyCodigo, &dict::UNI.CODIGO, &OTP.KeyUnidad,
                      &dict::UNI.CODIGO};
const Upper* upperList = &kPeople;

// Saves a new order of 10.00, as a form completes an insert.
void form() {
  calls.push_back({cl::RequestCode, OTP.ASIGNADO.get()});
  if (cl::RequestCode == cl::InsertRecord) {
    OTP.TOTAL = rt::Decimal(10);
    cl::ResponseCode = cl::access(dict::otparent).Insert() == cl::LevelBenign
                           ? cl::RequestCompleted
                           : cl::RequestCancelled;
    return;
  }
  cl::ResponseCode = cl::RequestCancelled;
}

rt::WindowDecl declaration(LocRecord& LOC) {
  rt::WindowDecl d;
  d.procedure = "consultaPrueba";
  d.caption = "Ordenes de trabajo";
  d.dialog = false;
  d.controls = {rt::list("?Upper").immediate(),
                rt::list("?Lower").immediate(),
                rt::button("?View", "&Ver"),
                rt::button("?Insert", "&Agregar").beside(),
                rt::button("?Change", "&Cambiar").beside(),
                rt::button("?Delete", "&Borrar").beside(),
                rt::entry("?LOC:TOTAL", "Total:", "@n-14.2", LOC.TOTAL).readOnly().skip(),
                rt::button("?Close", "Cerrar")};
  return d;
}

shell::TwoLevelSettings querySettings(LocRecord& LOC) {
  shell::TwoLevelSettings s;
  s.viewButton = "?View";
  s.insertButton = "?Insert";
  s.changeButton = "?Change";
  s.deleteButton = "?Delete";
  s.upperTable = upperList->table;
  s.upperKey = upperList->key;
  s.upperLink = upperList->link;
  s.lowerTable = &dict::otparent;
  s.lowerKey = upperList->lowerKey;
  s.sums = {{&OTP.TOTAL, &LOC.TOTAL}};
  s.form = form;
  s.option = kOption;
  s.actionKeys = true;
  s.upperSortHeader = upperSortHeader;
  return s;
}

struct Locals {
  LocRecord LOC;
};

class Consulta : private Locals, public shell::TwoLevelQuery {
 public:
  explicit Consulta(std::string master)
      : TwoLevelQuery("consultaPrueba", declaration(LOC), querySettings(LOC), "",
                      std::move(master)) {}

 protected:
  void SetupUpper(shell::ListBrowse& b) override {
    b.AddField(*upperList->shown, {"Nombre", 120, "@s40", 'L', 2});
    if (upperList->link != upperList->shown) b.AddField(*upperList->link);
  }
  void SetupLower(shell::ListBrowse& b) override {
    b.AddField(OTP.FOLIO, {"Folio", 45, "@n_10", 'R', 2});
    b.AddField(OTP.TOTAL, {"Total", 48, "@n12.2", 'R', 2});
    b.AddField(OTP.ASIGNADO);
  }
};

void consulta(const std::string& master) {
  Consulta w(master);
  cl::ResponseCode = w.Run();
}

class TwoLevelQueryTest : public testutil::FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    shell::ResetSession();
    shell::IsAdministrator = 1;
    calls.clear();
    upperSortHeader = false;
    upperList = &kPeople;
    for (const char* name : {"Ana", "Beto"}) add(dict::personas, [name] { PERS.NOMBRE = name; });
    int folio = 0;
    for (const char* total : {"100.00", "250.50", "0.00"})
      add(dict::otparent, [&] {
        OTP.FOLIO = ++folio;
        OTP.ASIGNADO = 1;
        OTP.TOTAL = *rt::Decimal::parse(total);
      });
    // Assigned to nobody: below no person, also while no person is listed.
    add(dict::otparent, [&] {
      OTP.FOLIO = ++folio;
      OTP.TOTAL = rt::Decimal(5);
    });
  }
  void TearDown() override {
    shell::ResetSession();
    FormTest::TearDown();
  }
  static std::string total(rt::Window& w) { return w.screenText(w.control("?LOC:TOTAL")); }
};

TEST_F(TwoLevelQueryTest, TheLowerListAndItsSumFollowTheUpperRowAndTheForm) {
  rt::TestDriver d;
  d.wait("consultaPrueba")
      .expect("rows", "?Upper", "2")
      .expect("rows", "?Lower", "3")
      .check([](rt::Window& w) { EXPECT_EQ(total(w), "350.50"); })
      .pick("?Upper", 2)
      .expect("rows", "?Lower", "0")
      .check([](rt::Window& w) { EXPECT_EQ(total(w), "0.00"); })
      .pick("?Upper", 1)
      .expect("rows", "?Lower", "3")
      .press("?Insert")
      .wait("consultaPrueba")
      .expect("rows", "?Lower", "4")
      .check([](rt::Window& w) { EXPECT_EQ(total(w), "360.50"); })
      .press("?Close");
  ASSERT_TRUE(d.run([] { consulta(""); })) << d.error();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].request, cl::InsertRecord);
  // The new order belongs to the selected person.
  EXPECT_EQ(calls[0].assigned, 1);
}

// Without the rights of the option the lower list only views, by button,
// keys and popup alike; opened to view, it only views whatever the rights.
TEST_F(TwoLevelQueryTest, ChangesNeedTheRightsOfTheOption) {
  struct Case {
    const char* what;
    bool administrator;
    bool add, change, remove;
    int request;
  };
  const Case cases[] = {{"view only", false, false, false, false, 0},
                        {"add only", false, true, false, false, 0},
                        {"all rights", false, true, true, true, 0},
                        {"opened to view", true, true, true, true, cl::ViewRecord}};
  for (const Case& c : cases) {
    shell::ResetSession();
    shell::IsAdministrator = c.administrator;
    shell::CanView[kOption] = 1;
    shell::CanAdd[kOption] = c.add;
    shell::CanChange[kOption] = c.change;
    shell::CanDelete[kOption] = c.remove;
    calls.clear();
    const bool adds = c.add && c.request != cl::ViewRecord;
    const bool changes = c.change && c.request != cl::ViewRecord;
    const bool deletes = c.remove && c.request != cl::ViewRecord;
    auto state = [](bool on) { return on ? "enabled" : "disabled"; };
    rt::TestDriver d;
    d.wait("consultaPrueba")
        .expect(state(adds), "?Insert")
        .expect(state(changes), "?Change")
        .expect(state(deletes), "?Delete")
        .expect("enabled", "?View")
        .pick("?Lower", 1)
        .key(rt::KeyCtrlEnter)
        .press("?View")
        .press("?Close");
    ASSERT_TRUE(d.run([&c] {
      cl::RequestCode = c.request;
      consulta("");
    })) << c.what
        << ": " << d.error();
    std::vector<int> requests;
    for (const Call& call : calls) requests.push_back(call.request);
    std::vector<int> expected;
    if (changes) expected.push_back(cl::ChangeRecord);
    if (c.request != cl::ViewRecord) expected.push_back(cl::ViewRecord);
    EXPECT_EQ(requests, expected) << c.what;
  }
}

// The upper list sorts by its headings only when its member asks; the lower
// list then follows the row selected in the new order.
TEST_F(TwoLevelQueryTest, TheUpperListSortsByItsHeadingsWhenAsked) {
  for (bool sorts : {false, true}) {
    upperSortHeader = sorts;
    rt::TestDriver d;
    d.wait("consultaPrueba")
        .header("?Upper", 1)
        .header("?Upper", 1)
        .expect("row", "?Upper", sorts ? "1: Beto" : "1: Ana")
        .pick("?Upper", 1)
        .expect("rows", "?Lower", sorts ? "0" : "3")
        .press("?Close");
    ASSERT_TRUE(d.run([] { consulta(""); })) << d.error();
  }
}

// Also where the lower key holds the rows of no upper row (orders of no
// vehicle: a blank code).
TEST_F(TwoLevelQueryTest, AnEmptyUpperListShowsNoRowsAndAddsNone) {
  for (const Upper* u : {&kPeople, &kVehicles}) {
    SCOPED_TRACE(u == &kPeople ? "people" : "vehicles");
    upperList = u;
    rt::TestDriver d;
    d.wait("consultaPrueba")
        .expect("rows", "?Upper", "0")
        .expect("rows", "?Lower", "0")
        .check([](rt::Window& w) { EXPECT_EQ(total(w), "0.00"); })
        .expect("disabled", "?Insert")
        .select("?Lower")
        .key(rt::KeyInsert)
        .press("?Close");
    ASSERT_TRUE(d.run([u] { consulta(u == &kPeople ? "PERS:ID = 99" : "UNI:CODIGO = 'NADA'"); }))
        << d.error();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(rows("mq000043.tps", "otparent"), 4);
  }
}

}  // namespace
