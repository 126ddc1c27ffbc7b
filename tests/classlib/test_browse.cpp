// The browse manager in a real window, driven as a user would: pages read
// through the view, scrolling, stripes, locators, tabs, the header sort, the
// buttons with the form they call and the refresh after it, select mode.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "classlib/browse.h"
#include "classlib/locator.h"
#include "classlib/scrollstep.h"
#include "classlib/sortheader.h"
#include "classlib/windowmanager.h"
#include "managers_fixture.h"
#include "runtime/testdriver.h"
#include "runtime/view.h"
#include "testutil/qtapp.h"

namespace {

// The tests here fill a table of these loads, open a window whose list shows it, and compare the
// rows, buttons and buffers with what a user would get. BrowseTest owns the one buffer of this
// type, and the file manager, the list and the form callbacks all work on it: a callback sets
// fields here and then calls Insert or Update. A typical test adds loads, builds a ProbeList, sets
// its options, queues steps on a TestDriver and calls run() last. The queued lambdas therefore
// execute later, while the window is open, and whatever they capture by reference must live until
// run() returns.
struct Load : rt::Record {
  Load() : rt::Record("CAR") {}
  rt::LongField FOLIO{this, "FOLIO"};
  rt::StringField UNIDAD{this, "UNIDAD", 10};
  // Goes into the list's rows without a heading or a picture, so the select test can see that a
  // value not shown still comes back with the chosen row.
  rt::CStringField NOTA{this, "NOTA", 31};
  rt::DecimalField IMPORTE{this, "IMPORTE", 9, 2};
  rt::StringField EXTRA{this, "EXTRA", 10};  // no list shows it
  // The number is given automatically on an insert through the manager: the forms in these tests
  // leave FOLIO alone, and after six loads the next one gets 7.
  rt::Key KeyFolio{this, "KeyFolio", FOLIO, mt::kPrimaryAuto};
  // Duplicates are allowed because addLoads repeats three units. The order ignores case, so "b1"
  // falls between "A1" and "C1".
  rt::Key KeyUnidad{this, "KeyUnidad", UNIDAD, mt::kDup};
};

// Background given to the odd screen rows. It must differ from -1, which is what a cell without a
// stripe reports.
constexpr std::int64_t kStripe = 0xE7F2D5;

// The list window the tests drive: a list over the loads joined with their
// vehicle, two tabs (by folio, by unit), an incremental locator on the
// folio and a step locator on the unit, every action button, a sort header.
class ProbeList : public cl::WindowManager {
 public:
  // Keeps references to the records and managers, so they must outlive the list. Nothing is
  // attached to the browse yet; that waits for Init, which leaves the test time to set the public
  // options.
  ProbeList(Load& car, mt::Vehicle& uni, cl::FileManager& cargas, cl::FileManager& unidades)
      : WindowManager(decl()), car_(car), uni_(uni), brw(cargas), unidades_(unidades) {}

  // Static because the constructor calls it to build the base class, before any member of
  // ProbeList exists.
  static rt::WindowDecl decl() {
    rt::WindowDecl d;
    d.procedure = "BrowseProbe";
    d.caption = "Cargas";
    // control() and the driver's steps find the controls by these names. The two tabs stand in the
    // same order as the two sort orders added in Init: the first tab goes by folio, the second by
    // unit.
    d.controls = {
        rt::list("?List").immediate(),
        rt::entry("?Locator", "&Localizar:", "@s10"),
        rt::sheet("?Sheet"),
        rt::tab("?Tab:1", "Por folio").in("?Sheet"),
        rt::tab("?Tab:2", "Por unidad").in("?Sheet"),
        rt::button("?Select", "&Elegir"),
        rt::button("?Insert", "&Agregar"),
        rt::button("?Change", "&Cambiar"),
        rt::button("?Delete", "&Eliminar"),
        rt::button("?View", "&Ver"),
        rt::button("?Print", "&Imprimir"),
        rt::button("?Close", "Volver"),
    };
    return d;
  }

  // Runs the base first and passes a nonzero answer back before anything is attached. Then come
  // the browse, a sort order for each tab, the columns, the buttons and the procedures. Options
  // such as pageRows, filter and hidden are read here, so a test has to set them before the window
  // runs.
  int Init() override {
    int rc = WindowManager::Init();
    if (rc) return rc;
    // The global request is taken into the member and zeroed, so that a window opened later does
    // not take this list's request for its own.
    request = cl::RequestCode;
    cl::RequestCode = 0;
    firstField = control("?List");
    AddResponseButton("?Close", cl::RequestCancelled);
    AddItem(header);
    // Dereferences cargasDef, which is null until configure() sets it; run() does that before the
    // window starts.
    brw.Init(*this, control("?List"), &cl::relate(*cargasDef));
    // Looks up the vehicle whose CODIGO is the load's UNIDAD. A load without such a vehicle stays
    // in the list with a blank description.
    brw.AddJoin(unidades_, uni_.KeyCodigo, car_.UNIDAD);
    brw.pageRows = pageRows;
    brw.oddBackground = kStripe;
    brw.sheetControl = control("?Sheet");
    // Each sort order is followed by its own locator and filter. The filter is given once for each
    // order so that both tabs show the same set of rows.
    brw.AddSortOrder(&folioStep, &car_.KeyFolio);
    folioLocator.Init(control("?Locator"), car_.FOLIO);
    brw.AddLocator(&folioLocator);
    if (!filter.empty()) brw.SetFilter(filter);
    brw.AddSortOrder(&unitStep, &car_.KeyUnidad);
    // Control 0 means this locator has no entry to show its text in, unlike the folio locator,
    // which writes to ?Locator.
    unitLocator.Init(0, car_.UNIDAD);
    brw.AddLocator(&unitLocator);
    if (!filter.empty()) brw.SetFilter(filter);
    // The order of these calls numbers the columns. clickHeader and sortMark count from 1, while
    // the cells of a row count from 0: the amount is column 4 for a click and cell 3 in a row.
    brw.AddField(car_.FOLIO, {"Folio", 40, "@n_10", 'R', 2});
    brw.AddField(car_.UNIDAD, {"Unidad", 40, "@s10", 'L', 2});
    brw.AddField(uni_.DESCRIPCION, {"Descripción", 80, "@s30", 'L', 2});
    brw.AddField(car_.IMPORTE, {"Importe", 50, "@n-11.2", 'R', 2});
    brw.AddField(car_.NOTA);
    brw.selectControl = control("?Select");
    // A list opened only to view gets no insert, change or delete button, so the Insert key has
    // nothing to press.
    if (request != cl::ViewRecord) {
      brw.insertControl = control("?Insert");
      brw.changeControl = control("?Change");
      brw.deleteControl = control("?Delete");
    }
    brw.viewControl = control("?View");
    brw.printControl = control("?Print");
    // These numbers pick the callbacks registered just below: 1 receives the insert, change,
    // delete and view requests, 2 prints.
    brw.askProcedure = 1;
    brw.printProcedure = 2;
    // RequestCode is read inside the lambda, at the time of the call, so the form gets the request
    // of the button just pressed and not the value at Init.
    AddProcedure(1, [this] { form(cl::RequestCode); });
    // Takes the folio from the record buffer, so the tests also prove that the selected record was
    // read into it before the procedure ran.
    AddProcedure(2, [this] { printed.push_back(car_.FOLIO.get()); });
    header.Init(brw);
    SetAlerts();
    // Done after the buttons were handed to the browse: they are hidden from the user but stay
    // attached, which the hidden-button test relies on.
    for (const std::string& id : hidden) window().hide(control(id));
    return cl::LevelBenign;
  }

  // The "form" the list calls: what the test sets; it answers 2 when none.
  std::function<void(int)> form = [](int) { cl::ResponseCode = cl::RequestCancelled; };
  // Has to be set before Run, as Init dereferences it.
  rt::TableDef* cargasDef = nullptr;
  int pageRows = 5;
  // Left empty, SetFilter is not called at all and the list shows every load.
  std::string filter;
  std::vector<std::string> hidden;  // buttons hidden when the window opens
  std::vector<int> printed;

  Load& car_;
  mt::Vehicle& uni_;
  cl::SortHeader header;
  cl::BrowseManager brw;
  cl::IncrementalLocator folioLocator;
  cl::StepLocator unitLocator;
  cl::LongScrollStep folioStep;
  cl::StringScrollStep unitStep;

 private:
  cl::FileManager& unidades_;
};

// Fixture with both tables open, three vehicles stored and no loads. Each test adds the loads it
// needs, since the expected folios and amounts depend on how many there are.
class BrowseTest : public mt::ManagersTest {
 protected:
  void SetUp() override {
    // The Qt application has to exist before a window can be opened.
    testutil::app();
    ManagersTest::SetUp();
    uni = &add(unidades);
    car = &add(cargas);
    ASSERT_EQ(uni->Open(), cl::LevelBenign);
    ASSERT_EQ(car->Open(), cl::LevelBenign);
    // Gives the vehicles the descriptions "Unidad A1", "Unidad B1" and "Unidad C1", which the
    // joined column shows.
    for (const char* code : {"A1", "B1", "C1"}) {
      ASSERT_EQ(uni->PrimeRecord(), cl::LevelBenign);
      veh.CODIGO = code;
      veh.DESCRIPCION = std::string("Unidad ") + code;
      ASSERT_EQ(uni->Insert(), cl::LevelBenign);
    }
    // Both codes are globals that outlive a test. A request left over from the previous one would
    // be picked up by Init and open the list in another mode.
    cl::RequestCode = 0;
    cl::ResponseCode = 0;
  }

  void TearDown() override {
    car->Close();
    uni->Close();
    ManagersTest::TearDown();
  }

  // Loads with folios 1..n (after those there are); unit cycles C1, b1, A1;
  // amount 10 * (n - folio + 1). Written in one transaction.
  void addLoads(int n) {
    // "b1" is in lower case on purpose: it must still find vehicle B1 and sort between the others.
    const char* units[] = {"C1", "b1", "A1"};
    ASSERT_EQ(car->ensureOpen(), cl::LevelBenign);
    rt::TableFile* h = car->handle();
    ASSERT_TRUE(rt::beginTransaction({h}).ok());
    for (int i = 1; i <= n; ++i) {
      load.clear();
      load.FOLIO = i;
      // Folios 1, 4, 7... get C1, folios 2, 5, 8... get b1 and folios 3, 6, 9... get A1. The
      // expected rows throughout the tests follow from this cycle.
      load.UNIDAD = units[(i - 1) % 3];
      load.NOTA = "nota " + std::to_string(i);
      // Amounts fall as folios rise: with n = 6, folio 1 has 60.00 and folio 6 has 10.00. Sorting
      // by amount thus gives the folios backwards, which tells it apart from the folio order.
      load.IMPORTE = rt::Decimal(10 * (n - i + 1));
      // Written through the table's handle with the folio set above, not through the manager's
      // insert. add() answers nonzero when the row was written.
      ASSERT_NE(h->add(), 0);
    }
    ASSERT_TRUE(rt::commitTransaction().ok());
    // Leaves the buffer empty, so a test does not start with the values of the last load written.
    load.clear();
  }

  void configure(ProbeList& p) { p.cargasDef = &cargas; }

  // Runs the list with the steps given to the driver.
  bool run(rt::TestDriver& d, ProbeList& p) {
    configure(p);
    // The window runs inside the driver, which plays the queued steps in it. What Run returns is
    // put in ResponseCode, where the tests look for the outcome.
    return d.run([&p] { cl::ResponseCode = p.Run(); });
  }

  // The shown column `col` of every row, joined by ",".
  static std::string column(rt::Window& w, std::size_t col = 0) {
    std::string out;
    bool first = true;
    for (const rt::ListRow& r : w.listRows(w.control("?List"))) {
      if (!first) out += ",";
      first = false;
      // A row too short to have the column gives "?", so a missing cell is told apart from an
      // empty one. An empty list gives an empty string.
      out += col < r.size() ? r[col].text : "?";
    }
    return out;
  }
  // Counts from 1, and 0 means no row is selected; code that uses it as an index into listRows
  // subtracts 1.
  static int selected(rt::Window& w) { return w.selectedRow(w.control("?List")); }

  // The two records are declared before the table definitions because those take their addresses,
  // and members are built in the order of declaration.
  Load load;
  mt::Vehicle veh;
  rt::TableDef cargas = mt::table("cargas", "cargas.tps", &load);
  rt::TableDef unidades = mt::table("unidades", "unidades.tps", &veh);
  // Null until SetUp has registered the tables with the base fixture.
  cl::FileManager* car = nullptr;
  cl::FileManager* uni = nullptr;
  mt::Responder answers;
};

// Change, delete, view and print need a row and follow the row count, while insert stays enabled
// on an empty list because that is how the first row gets in.
TEST_F(BrowseTest, ButtonsFollowTheRows) {
  struct Case {
    int loads;
    bool rowsEnabled;
  };
  for (Case c : {Case{0, false}, Case{2, true}}) {
    SCOPED_TRACE(c.loads);
    // Loads stay in the table between the cases. The first adds none, so the second case's 2 is
    // also the total.
    addLoads(c.loads);
    ProbeList p(load, veh, *car, *uni);
    rt::TestDriver d;
    const char* state = c.rowsEnabled ? "enabled" : "disabled";
    d.wait("BrowseProbe")
        .expect("rows", "?List", std::to_string(c.loads))
        .expect("enabled", "?Insert")
        .expect(state, "?Change")
        .expect(state, "?Delete")
        .expect(state, "?View")
        .expect(state, "?Print")
        .expect("hidden", "?Select")  // not selecting
        .press("?Close");
    ASSERT_TRUE(run(d, p)) << d.error();
    // The close button was registered with RequestCancelled, and that is the answer Run hands
    // back.
    EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);
  }
}

TEST_F(BrowseTest, PagesAreReadThroughTheViewAndScrolled) {
  addLoads(30);
  ProbeList p(load, veh, *car, *uni);
  rt::TestDriver d;
  // Steps and the folios the page shows after each, with the selected row.
  struct Step {
    int key;
    const char* folios;
    int selected;
  };
  // Key 0 checks the page as it opened, with no key pressed. With 30 loads and 5 rows to a page,
  // End shows 26 to 30 with the last row selected. Page Up goes back a whole page to 21 to 25 and
  // keeps row 5, and Up then moves only the selection, to row 4.
  const Step steps[] = {
      {0, "1,2,3,4,5", 1},
      {rt::KeyPageDown, "6,7,8,9,10", 1},
      {rt::KeyDown, "6,7,8,9,10", 2},
      {rt::KeyEnd, "26,27,28,29,30", 5},
      {rt::KeyDown, "26,27,28,29,30", 5},  // past the last row: nothing moves
      {rt::KeyPageUp, "21,22,23,24,25", 5},
      {rt::KeyUp, "21,22,23,24,25", 4},
      {rt::KeyHome, "1,2,3,4,5", 1},
      {rt::KeyUp, "1,2,3,4,5", 1},
  };
  d.wait("BrowseProbe");
  for (const Step& s : steps) {
    if (s.key) d.key(s.key);
    // The lambda runs long after this loop has ended. The reference stays valid because it refers
    // to an element of the steps array, which lives until the test returns.
    d.check([&s](rt::Window& w) {
      EXPECT_EQ(column(w), s.folios) << rt::keyName(s.key);
      EXPECT_EQ(selected(w), s.selected) << rt::keyName(s.key);
    });
  }
  // Scrolling past the page's last row moves the page by one row.
  d.key(rt::KeyEnd).key(rt::KeyPageUp).check([](rt::Window& w) {
    w.setSelectedRow(w.control("?List"), 5);
  });
  // The page is 21 to 25 with folio 25 selected. One Down brings in 26 at the bottom, drops 21 at
  // the top and leaves the selection on screen row 5.
  d.key(rt::KeyDown).check([](rt::Window& w) {
    EXPECT_EQ(column(w), "22,23,24,25,26");
    EXPECT_EQ(selected(w), 5);
  });
  d.press("?Close");
  ASSERT_TRUE(run(d, p)) << d.error();
}

TEST_F(BrowseTest, PagingReadsOnlyAroundThePage) {
  addLoads(3000);
  ProbeList p(load, veh, *car, *uni);
  rt::TestDriver d;
  long long before = 0;
  // Total of rows the view has fetched so far. It is asked again at each check, and only while the
  // window is open.
  auto fetched = [&p] { return p.brw.view().view()->rowsFetched(); };
  // The count starts after the first page was filled, so only the moves that follow are measured.
  d.wait("BrowseProbe").check([&](rt::Window&) { before = fetched(); });
  // Each typed digit is a search of its own: the selection goes through folios 1, 15 and 150
  // before it reaches 1500. With the three keys that makes seven moves.
  d.key(rt::KeyEnd).key(rt::KeyPageUp).key(rt::KeyHome).type("1500").check([&](rt::Window& w) {
    const auto& rows = w.listRows(w.control("?List"));
    EXPECT_EQ(rows[static_cast<std::size_t>(selected(w) - 1)][0].text, "1500");
    // Seven moves over 3,000 rows read a few pages each, never the table.
    EXPECT_LT(fetched() - before, 1500);
  });
  d.press("?Close");
  ASSERT_TRUE(run(d, p)) << d.error();
}

TEST_F(BrowseTest, StripesFollowTheScreenPositions) {
  addLoads(8);
  ProbeList p(load, veh, *car, *uni);
  rt::TestDriver d;
  // Gives one letter for each screen row: "o" with the stripe, "-" without a background, "?" for
  // any other colour. Five rows should give "o-o-o".
  auto stripes = [](rt::Window& w) {
    std::string out;
    for (const rt::ListRow& r : w.listRows(w.control("?List"))) {
      bool odd = r[0].background == kStripe;
      for (const rt::ListCell& c : r) {
        EXPECT_EQ(c.background, r[0].background);  // every column alike
        // Also checks that the stripe leaves the text colour and the two selection colours unset,
        // which is -1.
        EXPECT_EQ(c.color, -1);
        EXPECT_EQ(c.selectedColor, -1);
        EXPECT_EQ(c.selectedBackground, -1);
      }
      out += odd ? "o" : (r[0].background == -1 ? "-" : "?");
    }
    return out;
  };
  d.wait("BrowseProbe")
      .check([&](rt::Window& w) { EXPECT_EQ(stripes(w), "o-o-o"); })
      .key(rt::KeyEnd)
      .key(rt::KeyHome)
      .check([](rt::Window& w) { w.setSelectedRow(w.control("?List"), 5); })
      .key(rt::KeyDown)
      .check([&](rt::Window& w) {
        // The page has scrolled down by one row, so folio 2 now stands first and carries the
        // stripe that folio 1 had. A stripe tied to the record would give "-o-o-" here.
        EXPECT_EQ(column(w), "2,3,4,5,6");
        EXPECT_EQ(stripes(w), "o-o-o");
      })
      .press("?Close");
  ASSERT_TRUE(run(d, p)) << d.error();
}

TEST_F(BrowseTest, LocatorsMoveToTheFirstRowNotLessThanTheValue) {
  addLoads(30);
  struct Case {
    int tab;
    const char* typed;
    const char* first;    // first column of the selected row
    const char* locator;  // what the locator entry shows
  };
  const Case cases[] = {
      {1, "12", "12", "12"}, {1, "7", "7", "7"},
      {1, "99", "30", "99"},  // past the end: the last row
      {2, "b", "b1", ""},     // units ignore case
      {2, "Z", "C1", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // A new list for each case, so that the locator starts with no text left from the one before.
    ProbeList p(load, veh, *car, *uni);
    rt::TestDriver d;
    d.wait("BrowseProbe");
    // Pressing the tab moves the focus away from the list; selecting it again sends the typed text
    // to the list.
    if (c.tab == 2) d.press("?Tab:2").select("?List");
    d.type(c.typed).check([&c](rt::Window& w) {
      // The first tab locates by folio in cell 0, the second by unit in cell 1. Typing "b" there
      // passes both A1 rows and stops at the first "b1".
      int col = c.tab == 2 ? 1 : 0;
      const auto& rows = w.listRows(w.control("?List"));
      ASSERT_GT(selected(w), 0);
      EXPECT_EQ(rows[static_cast<std::size_t>(selected(w) - 1)][static_cast<std::size_t>(col)].text,
                c.first);
      // Only the folio locator was given an entry, so there is nothing to read for the unit tab.
      if (c.tab == 1) {
        EXPECT_EQ(w.screenText(w.control("?Locator")), c.locator);
      }
    });
    d.press("?Close");
    ASSERT_TRUE(run(d, p)) << d.error();
  }
}

// Backspace shortens the text from "23" to "2" and searches again. The selection goes back to
// folio 2, so it does not simply stay on the row found by the longer text.
TEST_F(BrowseTest, IncrementalLocatorTakesBackspace) {
  addLoads(30);
  ProbeList p(load, veh, *car, *uni);
  rt::TestDriver d;
  d.wait("BrowseProbe")
      .type("23")
      .key(rt::KeyBackspace)
      .check([](rt::Window& w) {
        EXPECT_EQ(w.screenText(w.control("?Locator")), "2");
        const auto& rows = w.listRows(w.control("?List"));
        EXPECT_EQ(rows[static_cast<std::size_t>(selected(w) - 1)][0].text, "2");
      })
      .press("?Close");
  ASSERT_TRUE(run(d, p)) << d.error();
}

// Each tab its order, the heading of its key's column with the ascending
// arrow, as the list opens and when the tab changes.
TEST_F(BrowseTest, TabsChooseTheOrder) {
  addLoads(6);
  ProbeList p(load, veh, *car, *uni);
  p.pageRows = 6;
  rt::TestDriver d;
  // The pair holds the column, counted from 1, and whether the order is descending; (2, false) is
  // the unit column going up.
  auto arrow = [](rt::Window& w) { return w.sortMark(w.control("?List")); };
  d.wait("BrowseProbe")
      .check([&](rt::Window& w) {
        EXPECT_EQ(column(w), "1,2,3,4,5,6");
        EXPECT_EQ(arrow(w), std::make_pair(1, false));
      })
      .press("?Tab:2")
      .check([&](rt::Window& w) {
        // By unit, without regard to case; equal units in record order.
        EXPECT_EQ(column(w, 1), "A1,A1,b1,b1,C1,C1");
        // Loads 3 and 6 have A1, 2 and 5 have b1, 1 and 4 have C1; within a unit the lower folio
        // comes first.
        EXPECT_EQ(column(w), "3,6,2,5,1,4");
        EXPECT_EQ(arrow(w), std::make_pair(2, false));
      })
      .press("?Tab:1")
      .check([&](rt::Window& w) { EXPECT_EQ(arrow(w), std::make_pair(1, false)); })
      .press("?Close");
  ASSERT_TRUE(run(d, p)) << d.error();
}

TEST_F(BrowseTest, HeaderSortsAscendingThenDescendingAndTheTabClearsIt) {
  addLoads(6);
  ProbeList p(load, veh, *car, *uni);
  p.pageRows = 6;
  rt::TestDriver d;
  // Makes a step that clicks the heading of a column, counted from 1, and reports the driver's
  // reason if the click fails.
  auto click = [](int column) {
    return [column](rt::Window& w) {
      std::string err;
      EXPECT_TRUE(w.clickHeader(w.control("?List"), column, &err)) << err;
    };
  };
  // A first click on a column sorts it up and a second click sorts it down; another column starts
  // going up again. Going down by description gives C1, B1, A1, that is 1,4 then 2,5 then 3,6: the
  // groups turn round, but the folios within each still rise.
  d.wait("BrowseProbe")
      .check(click(4))  // Importe
      .check([](rt::Window& w) { EXPECT_EQ(column(w), "6,5,4,3,2,1"); })
      .check(click(4))
      .check([](rt::Window& w) { EXPECT_EQ(column(w), "1,2,3,4,5,6"); })
      .check(click(2))  // Unidad: ascending again for a new column
      .check([](rt::Window& w) { EXPECT_EQ(column(w), "3,6,2,5,1,4"); })
      .check(click(3))  // a joined column: ascending, then descending
      .check(click(3))
      .check([](rt::Window& w) { EXPECT_EQ(column(w), "1,4,2,5,3,6"); })
      .check(click(4))
      .check([&p](rt::Window& w) {
        EXPECT_EQ(column(w), "6,5,4,3,2,1");
        // The text holds the field alone, with no sign of a descending order: column 4 was last
        // left going down, yet clicking it after another column starts upwards.
        EXPECT_EQ(p.header.sortText(), "CAR:IMPORTE");
      })
      .press("?Tab:2")
      .press("?Tab:1")
      .check([&p](rt::Window& w) {
        EXPECT_EQ(column(w), "1,2,3,4,5,6");
        // Changing tabs drops the heading's sort, and -1 means no column is sorted by its heading.
        // Coming back to the first tab therefore gives the plain folio order.
        EXPECT_EQ(p.header.sortColumn(), -1);
      })
      .press("?Close");
  ASSERT_TRUE(run(d, p)) << d.error();
}

// A joined column's order: ties in the tab's order, within the list's
// filter, through its pages, its locator and its find.
TEST_F(BrowseTest, AJoinedColumnSortsWithinTheFilterThroughPagesLocatorAndFind) {
  // Descriptions that order otherwise than the codes, without regard to case.
  for (auto [code, name] : {std::pair{"A1", "Zorro"}, {"B1", "alce"}, {"C1", "Buey"}}) {
    // Reads the vehicle by its code into the shared buffer before changing the description, so
    // that Update writes to the record just fetched.
    veh.CODIGO = code;
    ASSERT_EQ(uni->TryFetch(veh.KeyCodigo), cl::LevelBenign);
    veh.DESCRIPCION = name;
    ASSERT_EQ(uni->Update(), cl::LevelBenign);
  }
  addLoads(10);  // units C1, b1, A1, ...; folio 10's amount (10.00) is filtered out
  ProbeList p(load, veh, *car, *uni);
  p.pageRows = 3;
  p.filter = "CAR:IMPORTE > 10";
  auto click = [](rt::Window& w) {
    std::string err;
    EXPECT_TRUE(w.clickHeader(w.control("?List"), 3, &err)) << err;
  };
  auto shows = [](const char* folios) {
    return [folios](rt::Window& w) { EXPECT_EQ(column(w), folios); };
  };
  std::vector<int> found;
  rt::TestDriver d;
  // Nine loads pass the filter, and with three rows to a page each page holds one vehicle: "alce"
  // has 2,5,8, "Buey" has 1,4,7 and "Zorro" has 3,6,9. A second click turns the pages round, while
  // the folios within each still rise.
  d.wait("BrowseProbe")
      .check(click)
      .check(shows("2,5,8"))
      .key(rt::KeyPageDown)
      .check(shows("1,4,7"))
      .key(rt::KeyPageDown)
      .check(shows("3,6,9"))
      .key(rt::KeyPageUp)
      .check(shows("1,4,7"))
      .key(rt::KeyHome)
      // The locator searches the description.
      .type("bu")
      .check([](rt::Window& w) {
        ASSERT_GT(selected(w), 0);
        const auto& rows = w.listRows(w.control("?List"));
        // "bu" finds "Buey" whatever the case, and the first of its loads is folio 1.
        EXPECT_EQ(rows[static_cast<std::size_t>(selected(w) - 1)][0].text, "1");
      })
      .check([&](rt::Window&) {
        // Walks every row from the top, each SearchNext leaving its record in the load buffer. The
        // folios collected are compared after the run, and must come in the order the pages
        // showed, without folio 10.
        ASSERT_EQ(p.brw.SearchFromTop(), cl::LevelBenign);
        while (p.brw.SearchNext() == cl::LevelBenign) found.push_back(load.FOLIO.get());
      })
      .check(click)
      .check(shows("3,6,9"))
      .key(rt::KeyEnd)
      .check(shows("2,5,8"))
      .key(rt::KeyPageUp)
      .check(shows("1,4,7"))
      .press("?Close");
  ASSERT_TRUE(run(d, p)) << d.error();
  EXPECT_EQ(found, (std::vector<int>{2, 5, 8, 1, 4, 7, 3, 6, 9}));
}

// Equal descriptions of different vehicles ("beta" and "Beta") tie: their
// loads come in the tab's own order, by folio or by unit, both ways.
TEST_F(BrowseTest, EqualJoinedValuesOfDifferentRecordsTieInTheTabsOrder) {
  for (auto [code, name] : {std::pair{"A1", "beta"}, {"B1", "alce"}, {"C1", "Beta"}}) {
    veh.CODIGO = code;
    ASSERT_EQ(uni->TryFetch(veh.KeyCodigo), cl::LevelBenign);
    veh.DESCRIPCION = name;
    ASSERT_EQ(uni->Update(), cl::LevelBenign);
  }
  addLoads(6);  // units C1, b1, A1, C1, b1, A1
  ProbeList p(load, veh, *car, *uni);
  p.pageRows = 6;
  auto click = [](rt::Window& w) {
    std::string err;
    EXPECT_TRUE(w.clickHeader(w.control("?List"), 3, &err)) << err;
  };
  auto shows = [](const char* folios) {
    return [folios](rt::Window& w) { EXPECT_EQ(column(w), folios); };
  };
  rt::TestDriver d;
  // "alce" has loads 2 and 5. The two equal descriptions share 1 and 4 (C1) with 3 and 6 (A1). On
  // the folio tab they mix as 1,3,4,6; on the unit tab A1 goes before C1, giving 3,6,1,4. Going
  // down moves "alce" to the end but leaves the tied loads in the same order.
  d.wait("BrowseProbe")
      .check(click)
      .check(shows("2,5,1,3,4,6"))
      .check(click)
      .check(shows("1,3,4,6,2,5"))
      .press("?Tab:2")
      .check(click)
      .check(shows("2,5,3,6,1,4"))
      .check(click)
      .check(shows("3,6,1,4,2,5"))
      .press("?Close");
  ASSERT_TRUE(run(d, p)) << d.error();
}

// Typed text selects the row it locates in the order the heading gives:
// the first amount not below it going up, not above it going down.
TEST_F(BrowseTest, LocatorFollowsTheHeaderSort) {
  addLoads(6);  // amounts 60.00 down to 10.00
  struct Case {
    int clicks;
    const char* typed;
    const char* shown;  // the page before typing
    const char* selected;
  };
  // Going up, "35" passes 10.00, 20.00 and 30.00 and stops at 40.00. Going down, it passes 60.00,
  // 50.00 and 40.00 and stops at 30.00. For "5" going down no amount is low enough, so the last
  // row is taken.
  const Case cases[] = {
      {1, "35", "10.00,20.00,30.00", "40.00"}, {1, "40", "10.00,20.00,30.00", "40.00"},
      {2, "35", "60.00,50.00,40.00", "30.00"}, {2, "40", "60.00,50.00,40.00", "40.00"},
      {2, "5", "60.00,50.00,40.00", "10.00"},  // past the end: the last row
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.clicks) + " click(s), " + c.typed);
    ProbeList p(load, veh, *car, *uni);
    p.pageRows = 3;
    rt::TestDriver d;
    d.wait("BrowseProbe");
    // One click gives the ascending order, two the descending one.
    for (int i = 0; i < c.clicks; ++i)
      d.check([](rt::Window& w) {
        std::string err;
        EXPECT_TRUE(w.clickHeader(w.control("?List"), 4, &err)) << err;
      });
    d.check([&c](rt::Window& w) { EXPECT_EQ(column(w, 3), c.shown); })
        .type(c.typed)
        .check([&c](rt::Window& w) {
          const auto& rows = w.listRows(w.control("?List"));
          ASSERT_GT(selected(w), 0);
          EXPECT_EQ(rows[static_cast<std::size_t>(selected(w) - 1)][3].text, c.selected);
        })
        .press("?Close");
    ASSERT_TRUE(run(d, p)) << d.error();
  }
}

// A find answers the same through the files (the text tested in SQL, the
// rows listed through an index, the joined records that match looked up
// first) as row by row: the same first row from the top and after the
// selected row, the same none.
TEST_F(BrowseTest, FindsAnswerAlikeThroughTheFilesAndRowByRow) {
  // The names differ in accents as well as in case, because the finds must ignore case but not
  // accents: "camion*" matches "camioneta" and not "Camión Núñez".
  for (auto [code, name] :
       {std::pair{"A1", "Camión Núñez"}, {"B1", "camioneta"}, {"C1", "Ñandú"}}) {
    veh.CODIGO = code;
    ASSERT_EQ(uni->TryFetch(veh.KeyCodigo), cl::LevelBenign);
    veh.DESCRIPCION = name;
    ASSERT_EQ(uni->Update(), cl::LevelBenign);
  }
  // More loads than a search tests in SQL before it reads an index: units
  // C1, b1, A1, ...; then a load of a unit that does not exist and one
  // without a note.
  addLoads(5000);
  {
    rt::TableFile* h = car->handle();
    ASSERT_TRUE(rt::beginTransaction({h}).ok());
    load.clear();
    load.FOLIO = 5001;
    // No vehicle has this code, so the joined description of this load is blank.
    load.UNIDAD = "Z9";
    load.NOTA = "Última carga";
    ASSERT_NE(h->add(), 0);
    load.clear();
    // NOTA stays blank after the clear, which makes this the only load that an empty pattern
    // matches.
    load.FOLIO = 5002;
    load.UNIDAD = "a1";
    ASSERT_NE(h->add(), 0);
    ASSERT_TRUE(rt::commitTransaction().ok());
  }
  struct Case {
    const char* what;
    const char* expression;
    int after;  // the selected folio the find starts after; 0: from the top
    int found;  // 0: none
  };
  // The expected folios follow from the cycle of units. After folio 4000 the next A1 load is 4002,
  // the next multiple of 3. "NOTA 1*" after folio 20 skips 21 to 99 and stops at "nota 100". "**"
  // matches blank text as well, so on the joined column it accepts folio 5001, which has no
  // vehicle.
  const Case cases[] = {
      {"own indexed column", "MATCH(CAR:Unidad,'*b1*',17)", 0, 2},
      {"own indexed column, after the selected", "MATCH(CAR:Unidad,'*b1*',17)", 2, 5},
      {"own indexed column, lower case", "MATCH(CAR:Unidad,'a?',17)", 4000, 4002},
      {"own indexed column, only past the rows tested in SQL", "MATCH(CAR:Unidad,'*z9*',17)", 0,
       5001},
      {"own indexed column, nothing", "MATCH(CAR:Unidad,'*x*',17)", 0, 0},
      {"own indexed column, after the last", "MATCH(CAR:Unidad,'*Z9*',17)", 5001, 0},
      {"own column, wildcard at the start", "MATCH(CAR:Nota,'*a 4999',17)", 0, 4999},
      {"own column, wildcard at the end", "MATCH(CAR:Nota,'NOTA 1*',17)", 20, 100},
      {"own column, accented and in another case", "MATCH(CAR:Nota,'*ÚLTIMA*',17)", 0, 5001},
      {"own column, unaccented", "MATCH(CAR:Nota,'*ultima*',17)", 0, 0},
      {"own column, blank text", "MATCH(CAR:Nota,'**',17)", 7, 8},
      {"own column, only a blank value", "MATCH(CAR:Nota,'',17)", 0, 5002},
      {"joined column, accented, another case", "MATCH(UNI:Descripcion,'*NÚÑEZ*',17)", 0, 3},
      {"joined column, wildcard at the end", "MATCH(UNI:Descripcion,'camion*',17)", 2, 5},
      {"joined column, wildcard at the start", "MATCH(UNI:Descripcion,'*ñandú',17)", 4, 7},
      {"joined column, nothing", "MATCH(UNI:Descripcion,'*zorro*',17)", 0, 0},
      {"joined column, blank text", "MATCH(UNI:Descripcion,'**',17)", 5000, 5001},
      {"joined column, none past the last", "MATCH(UNI:Descripcion,'*camioneta*',17)", 5000, 0},
  };
  // Within a filter's text range too (its rows read in SQL with the find).
  const Case filtered[] = {
      {"own column within the filter", "MATCH(CAR:Nota,'nota 1*',17)", 0, 11},
      {"own indexed column within the filter", "MATCH(CAR:Unidad,'*1',17)", 4001, 4004},
      {"joined column outside the filter", "MATCH(UNI:Descripcion,'*ñandú*',17)", 0, 0},
      {"joined column within the filter", "MATCH(UNI:Descripcion,'camioneta',17)", 4997, 5000},
  };
  // Opens one list with the given filter and, within a single check, runs each case twice, first
  // through the files and then row by row. Both passes are held to the same expected folio, which
  // is how they are shown to agree.
  auto finds = [&](const std::string& filter, const Case* from, const Case* to) {
    ProbeList p(load, veh, *car, *uni);
    p.filter = filter;
    rt::TestDriver d;
    d.wait("BrowseProbe").check([&](rt::Window&) {
      for (const Case* c = from; c != to; ++c)
        for (bool inFiles : {true, false}) {
          SCOPED_TRACE(std::string(c->what) + (inFiles ? ", in the files" : ", row by row"));
          cl::BrowseManager& b = p.brw;
          // Switches between the two ways of searching; nothing else changes from one pass to the
          // other.
          b.searchInFiles = inFiles;
          if (c->after) {
            // Puts the selection on the starting folio through the first tab's locator. The check
            // that follows makes sure it got there, since a find after the selected row means
            // nothing from another row.
            ASSERT_EQ(b.Locate(std::to_string(c->after)), cl::LevelBenign);
            ASSERT_EQ(b.valueOf(b.selected(), load.FOLIO).toInt(), c->after);
          }
          // Compiled against the browse's own bindings, so the names in the text resolve to its
          // fields and to those of the joined vehicle.
          rt::ExprResult e = rt::Expression::compile(c->expression, b.SearchBindings());
          ASSERT_TRUE(e) << e.error().message;
          const long long before = b.view().view()->rowsFetched();
          // The second argument chooses the start: true looks after the selected row, false from
          // the top.
          const int rc = b.Search(e.expression(), c->after != 0);
          const long long read = b.view().view()->rowsFetched() - before;
          if (!c->found) {
            // LevelNotify is the answer when no row matches.
            EXPECT_EQ(rc, cl::LevelNotify);
          } else {
            ASSERT_EQ(rc, cl::LevelBenign);
            EXPECT_EQ(b.valueOf(b.selected(), load.FOLIO).toInt(), c->found);
          }
          // The files pass over the rows that cannot match.
          if (inFiles && !c->found) {
            // Checked when nothing is found, the case in which a search row by row has to read to
            // the end, here some 5,000 rows.
            EXPECT_LT(read, 50);
          }
        }
    });
    d.press("?Close");
    ASSERT_TRUE(run(d, p)) << d.error();
  };
  finds("", std::begin(cases), std::end(cases));
  // The filter leaves only the b1 loads: 2, 5, 8, 11... So "nota 1*" first matches at folio 11 and
  // not at 1, and "ñandú", the name of C1, is not found at all.
  finds("CAR:UNIDAD = 'B1'", std::begin(filtered), std::end(filtered));
}

TEST_F(BrowseTest, FormRequestsAndTheRefreshAfterThem) {
  addLoads(6);
  ProbeList p(load, veh, *car, *uni);
  p.pageRows = 4;
  cl::RelationManager& rel = cl::relate(cargas);
  std::vector<int> requests;
  // Stands in for the update form: it works on the record the list left in the buffer and reports
  // through ResponseCode, turning to cancelled if the write failed.
  p.form = [&](int request) {
    requests.push_back(request);
    cl::ResponseCode = cl::RequestCompleted;
    switch (request) {
      // FOLIO is not set here, as the number was already given when the list prepared the new
      // record.
      case cl::InsertRecord:
        load.UNIDAD = "A1";
        load.IMPORTE = rt::Decimal(5);
        if (car->Insert() != cl::LevelBenign) cl::ResponseCode = cl::RequestCancelled;
        break;
      case cl::ChangeRecord:
        load.UNIDAD = "a0";  // first by unit now
        if (car->Update() != cl::LevelBenign) cl::ResponseCode = cl::RequestCancelled;
        break;
      case cl::DeleteRecord:
        if (rel.Delete(false) != cl::LevelBenign) cl::ResponseCode = cl::RequestCancelled;
        break;
      default:
        cl::ResponseCode = cl::RequestCancelled;
    }
  };
  rt::TestDriver d;
  // Deleting folio 5 from the page 4,5,6,7 leaves three rows, so folio 3 comes in at the top to
  // fill it and folio 6, the next one, is selected in row 3. By unit the three A1 loads are then
  // 3, 6 and 7; the third is changed to "a0", sorts before "A1" and takes the selection with it to
  // row 1.
  d.wait("BrowseProbe")
      .pick("?List", 3)
      .key(rt::KeyInsert)  // a new load, folio 7, selected; the page stays full
      .check([](rt::Window& w) {
        EXPECT_EQ(column(w), "4,5,6,7");
        EXPECT_EQ(selected(w), 4);
      })
      .pick("?List", 2)
      .press("?Delete")  // folio 5 goes; the next row takes its screen row
      .check([](rt::Window& w) {
        EXPECT_EQ(column(w), "3,4,6,7");
        EXPECT_EQ(selected(w), 3);
      })
      .press("?Tab:2")
      .check([](rt::Window& w) { EXPECT_EQ(column(w, 1), "A1,A1,A1,b1"); })
      .pick("?List", 3)
      .key(rt::KeyCtrlEnter)  // changed to "a0": the row moves to the top
      .check([](rt::Window& w) {
        EXPECT_EQ(column(w, 1).substr(0, 2), "a0");
        EXPECT_EQ(selected(w), 1);
      })
      .key(rt::KeyShiftEnter)  // view: the form answers 2, rows reread in place
      .check([](rt::Window& w) { EXPECT_EQ(selected(w), 1); })
      .press("?Close");
  ASSERT_TRUE(run(d, p)) << d.error();
  // The requests in the order made: insert, delete, change and view.
  EXPECT_EQ(requests, (std::vector<int>{1, 3, 2, 6}));
  // Six loads, one inserted and one deleted.
  EXPECT_EQ(rows("cargas.tps", "cargas"), 6);
}

// The form lowers the amount of folio 2 to 1.00, below the filter's 20, and reports success. The
// refresh must drop the row even though its record still exists, and the selection stays on screen
// row 2, now folio 3.
TEST_F(BrowseTest, ChangedRowLeavesWhenTheFilterRefusesIt) {
  addLoads(6);
  ProbeList p(load, veh, *car, *uni);
  p.filter = "CAR:IMPORTE >= 20";
  p.form = [&](int) {
    load.IMPORTE = rt::Decimal(1);
    cl::ResponseCode =
        car->Update() == cl::LevelBenign ? cl::RequestCompleted : cl::RequestCancelled;
  };
  rt::TestDriver d;
  d.wait("BrowseProbe")
      .check([](rt::Window& w) { EXPECT_EQ(column(w), "1,2,3,4,5"); })
      .pick("?List", 2)
      .press("?Change")
      .check([](rt::Window& w) {
        EXPECT_EQ(column(w), "1,3,4,5");  // folio 6 (10.00) is filtered out too
        EXPECT_EQ(selected(w), 2);
      })
      .press("?Close");
  ASSERT_TRUE(run(d, p)) << d.error();
}

TEST_F(BrowseTest, CancelledInsertLeavesNoPlaceholder) {
  addLoads(3);
  ProbeList p(load, veh, *car, *uni);
  p.form = [&](int) {
    // The form's cancel deletes the number it was given.
    cl::relate(cargas).CancelAutoNumber();
    cl::ResponseCode = cl::RequestCancelled;
  };
  rt::TestDriver d;
  d.wait("BrowseProbe")
      .pick("?List", 2)
      .press("?Insert")
      .check([](rt::Window& w) {
        EXPECT_EQ(column(w), "1,2,3");
        EXPECT_EQ(selected(w), 2);
      })
      .press("?Close");
  ASSERT_TRUE(run(d, p)) << d.error();
  // Counts the records in the table itself and not the rows of the list, so a placeholder left
  // behind would show up here.
  EXPECT_EQ(rows("cargas.tps", "cargas"), 3);
}

// A form can ask for another insert by setting NavigationRequest before it returns. The list then
// prepares a new record and calls it again, so one press of the button adds three loads.
TEST_F(BrowseTest, FormCalledAgainWhileItAsksForAnotherInsert) {
  ProbeList p(load, veh, *car, *uni);
  int calls = 0;
  p.form = [&](int request) {
    EXPECT_EQ(request, cl::InsertRecord);
    load.UNIDAD = "B1";
    car->Insert();
    cl::ResponseCode = cl::RequestCompleted;
    // Asks again after the first and second calls but not after the third, which ends the series.
    if (++calls < 3) cl::NavigationRequest = cl::InsertRecord;
  };
  rt::TestDriver d;
  d.wait("BrowseProbe")
      .press("?Insert")
      .check([](rt::Window& w) { EXPECT_EQ(column(w), "1,2,3"); })
      .press("?Close");
  ASSERT_TRUE(run(d, p)) << d.error();
  EXPECT_EQ(calls, 3);
  // The list has used up the request; a value left here would reach whatever reads the global
  // next.
  EXPECT_EQ(cl::NavigationRequest, 0);
}

TEST_F(BrowseTest, VanishedRecordIsReportedAndItsRowLeaves) {
  addLoads(4);
  ProbeList p(load, veh, *car, *uni);
  bool called = false;
  p.form = [&](int) { called = true; };
  rt::TestDriver d;
  d.wait("BrowseProbe")
      .pick("?List", 2)
      .check([this](rt::Window&) {
        // Deleted with SQL, past the file manager, so the list still shows folio 2 when Print is
        // pressed. Reading the record fails, the message comes up and the row leaves.
        ASSERT_TRUE(exec("cargas.tps", "DELETE FROM cargas WHERE FOLIO = 2"));
      })
      .press("?Print")
      .answer("Aceptar", "cargas")
      .check([](rt::Window& w) { EXPECT_EQ(column(w), "1,3,4"); })
      .press("?Close");
  ASSERT_TRUE(run(d, p)) << d.error();
  EXPECT_FALSE(called);
  // The print procedure must not run at all, as there is no record in the buffer for it to work
  // on.
  EXPECT_TRUE(p.printed.empty());
  ASSERT_FALSE(d.messages().empty());
  EXPECT_EQ(d.messages()[0].request.caption, "Error de Retribución");
}

TEST_F(BrowseTest, PrintRunsTheSecondProcedureOnTheSelectedRecord) {
  addLoads(4);
  ProbeList p(load, veh, *car, *uni);
  rt::TestDriver d;
  d.wait("BrowseProbe").pick("?List", 3).press("?Print").press("?Close");
  ASSERT_TRUE(run(d, p)) << d.error();
  EXPECT_EQ(p.printed, std::vector<int>{3});
}

// A list asked to clear its buffers leaves no row's values in them while
// it has no rows: when it opens empty, and when its last row is deleted.
TEST_F(BrowseTest, AnEmptyListClearsItsTableAndJoinBuffersWhenAsked) {
  addLoads(1);
  // The first filter refuses the only load, whose amount is 10.00, so the list opens empty. The
  // second pass has no filter and deletes that load, so it has to come last.
  for (const char* filter : {"CAR:IMPORTE > 100", ""}) {
    ProbeList p(load, veh, *car, *uni);
    p.filter = filter;
    p.brw.clearWhenEmpty = true;
    p.form = [&](int) {
      cl::ResponseCode = cl::relate(cargas).Delete(false) == cl::LevelBenign ? cl::RequestCompleted
                                                                             : cl::RequestCancelled;
    };
    // Values left in both buffers beforehand, so that finding them blank later shows that the list
    // cleared them.
    load.NOTA = "antes";
    veh.DESCRIPCION = "antes";
    rt::TestDriver d;
    d.wait("BrowseProbe");
    // Without a filter the list opens on the load and fills both buffers from it, joined vehicle
    // included. That is checked before the delete empties the list.
    if (*filter == 0) {
      d.check([this](rt::Window&) {
         EXPECT_EQ(load.NOTA.get(), "nota 1");
         EXPECT_EQ(veh.DESCRIPCION.get(), "Unidad C1");
       }).press("?Delete");
    }
    d.check([this, filter](rt::Window& w) {
       EXPECT_EQ(column(w), "") << filter;
       EXPECT_TRUE(load.NOTA.isBlank()) << filter;
       EXPECT_TRUE(load.FOLIO.get() == 0) << filter;
       EXPECT_TRUE(veh.DESCRIPCION.isBlank()) << filter;
     }).press("?Close");
    ASSERT_TRUE(run(d, p)) << filter << d.error();
  }
  EXPECT_EQ(rows("cargas.tps", "cargas"), 0);
}

TEST_F(BrowseTest, ViewRequestAttachesNoUpdateButtons) {
  addLoads(2);
  ProbeList p(load, veh, *car, *uni);
  bool called = false;
  p.form = [&](int) { called = true; };
  // Set after the fixture's reset and taken by Init, which then attaches no update buttons.
  cl::RequestCode = cl::ViewRecord;
  rt::TestDriver d;
  d.wait("BrowseProbe")
      .key(rt::KeyInsert)
      .press("?View")  // RunProcedure answers 2 for a list opened to view
      .press("?Close");
  ASSERT_TRUE(run(d, p)) << d.error();
  EXPECT_FALSE(called);
}

TEST_F(BrowseTest, PopupOffersTheAttachedButtons) {
  struct Case {
    int loads;
    bool editViaPopup;
    const char* items;  // as the driver's transcript shows them
    int choose;
    std::vector<int> requests;
    std::vector<int> printed;
  };
  // A "~" before an item marks it as disabled. On the empty list, choosing item 3 lands on a
  // disabled entry and nothing is requested. Without editing through the popup, print is its only
  // item, so choice 1 prints the selected folio 1.
  const Case cases[] = {
      {2, true, R"("&Agregar" "&Cambiar" "&Borrar" "&Ver" "&Imprime")", 3, {3}, {}},
      {0, true, R"("&Agregar" "~&Cambiar" "~&Borrar" "~&Ver" "~&Imprime")", 3, {}, {}},
      {2, false, R"("&Imprime")", 1, {}, {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.items);
    ASSERT_EQ(car->ensureOpen(), cl::LevelBenign);
    // Starts each case from an empty table, so that the loads added are exactly the number the
    // case gives.
    ASSERT_TRUE(exec("cargas.tps", "DELETE FROM cargas"));
    addLoads(c.loads);
    ProbeList p(load, veh, *car, *uni);
    std::vector<int> requests;
    p.form = [&](int r) {
      requests.push_back(r);
      cl::ResponseCode = cl::RequestCancelled;
    };
    rt::TestDriver d;
    d.wait("BrowseProbe")
        .check([&](rt::Window& w) {
          // Set just before the right click, since the menu offers what is allowed when it opens.
          p.brw.SetUsePopup(c.editViaPopup);
          w.screenListMouse(w.control("?List"), rt::KeyMouseRight);
        })
        .popup(c.choose)
        .check([](rt::Window&) {})
        .press("?Close");
    ASSERT_TRUE(run(d, p)) << d.error();
    // The transcript records the menu as it was offered, so this checks the items and their state
    // as well as the effect of the choice.
    EXPECT_NE(d.transcriptText().find(std::string("popup ") + c.items), std::string::npos)
        << d.transcriptText();
    EXPECT_EQ(requests, c.requests);
    EXPECT_EQ(p.printed, c.printed);
  }
}

// A list that hides its buttons still reaches them, by the double click,
// the keys and the popup; a disabled button is never reached.
TEST_F(BrowseTest, HiddenButtonsAreReachedAndDisabledOnesAreNot) {
  addLoads(2);
  struct Case {
    const char* what;
    bool disable;
    const char* popupItems;
    std::vector<int> requests;
  };
  // Each case tries the double click, Ctrl+Enter, Delete and item 4 of the popup. With the buttons
  // only hidden these give change, change, delete and view: 2, 2, 3, 6. With change and delete
  // disabled, only the view gets through.
  const Case cases[] = {
      {"hidden", false, R"("&Agregar" "&Cambiar" "&Borrar" "&Ver" "&Imprime")", {2, 2, 3, 6}},
      {"hidden and disabled", true, R"("&Agregar" "~&Cambiar" "~&Borrar" "&Ver" "&Imprime")", {6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Init takes this global as the list's own request, so it must not hold one left by the case
    // before.
    cl::RequestCode = 0;
    ProbeList p(load, veh, *car, *uni);
    p.hidden = {"?Change", "?Delete"};
    std::vector<int> requests;
    p.form = [&](int r) {
      requests.push_back(r);
      cl::ResponseCode = cl::RequestCancelled;
    };
    // The list enables its buttons at every fill: the member disables them
    // after it.
    auto disable = [&c](rt::Window& w) {
      if (!c.disable) return;
      w.disable(w.control("?Change"));
      w.disable(w.control("?Delete"));
    };
    rt::TestDriver d;
    d.wait("BrowseProbe")
        .check(disable)
        .expect("hidden", "?Change")
        .activate("?List", 1)
        .check(disable)
        .key(rt::KeyCtrlEnter)
        .check(disable)
        .key(rt::KeyDelete)
        .check(disable)
        .check([](rt::Window& w) { w.screenListMouse(w.control("?List"), rt::KeyMouseRight); })
        .popup(4)
        .check([](rt::Window&) {})
        .press("?Close");
    ASSERT_TRUE(run(d, p)) << d.error();
    EXPECT_NE(d.transcriptText().find(std::string("popup ") + c.popupItems), std::string::npos)
        << d.transcriptText();
    EXPECT_EQ(requests, c.requests);
  }
}

TEST_F(BrowseTest, SelectModeGivesBackTheChosenRowOrTheCallersBuffer) {
  addLoads(6);
  struct Case {
    int startFolio;  // what the caller put in the key field
    const char* firstRows;
    int pick;  // row picked (0: closed)
    bool doubleClick;
    int folio;  // CAR:FOLIO afterwards
    const char* unit;
    int response;
  };
  // Starting from folio 3 the page is 3,4,5, and picking row 2 gives folio 4, whose unit is C1.
  // When the list is closed without a choice, the caller must find its own "mine" again and not
  // the values of the row that was selected.
  const Case cases[] = {
      {3, "3,4,5", 2, false, 4, "C1", cl::RequestCompleted},  // opens on the caller's row
      {0, "1,2,3", 1, true, 1, "C1", cl::RequestCompleted},   // nothing typed: the top
      {3, "3,4,5", 0, false, 3, "mine", cl::RequestCancelled},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.startFolio);
    // The buffer is filled before the list is built, as a calling window would leave it: the folio
    // tells the list where to open, and the other fields show afterwards what was overwritten.
    load.clear();
    load.FOLIO = c.startFolio;
    load.UNIDAD = "mine";
    load.NOTA = "caller's";
    load.EXTRA = "kept";
    ProbeList p(load, veh, *car, *uni);
    p.pageRows = 3;
    cl::RequestCode = cl::SelectRecord;
    rt::TestDriver d;
    d.wait("BrowseProbe")
        .expect("visible", "?Select")
        .expect("enabled", "?Select")
        .check([&c](rt::Window& w) {
          // In select mode the select button is also the default one.
          EXPECT_EQ(w.prop(w.control("?Select"), rt::Prop::Default).toInt(), 1);
          EXPECT_EQ(column(w), c.firstRows);
        });
    if (c.pick && c.doubleClick)
      d.activate("?List", c.pick);
    else if (c.pick)
      d.pick("?List", c.pick).press("?Select");
    else
      d.press("?Close");
    ASSERT_TRUE(run(d, p)) << d.error();
    EXPECT_EQ(cl::ResponseCode, c.response);
    EXPECT_EQ(load.FOLIO.get(), c.folio);
    EXPECT_EQ(load.UNIDAD.get(), c.unit);
    // A field no row holds stays as the caller left it; the hidden NOTA
    // comes with the chosen row.
    EXPECT_EQ(load.EXTRA.get(), "kept");
    EXPECT_EQ(load.NOTA.get(), c.response == cl::RequestCompleted
                                   ? "nota " + std::to_string(c.folio)
                                   : std::string("caller's"));
  }
}

TEST_F(BrowseTest, ScrollStepsMapTheThumbToKeyValues) {
  cl::LongScrollStep l;
  // 200 lies halfway between 100 and 300, so it gives 50; values outside the limits are held at 0
  // and 100. Back from 25 percent: 100 plus a quarter of 200 is 150.
  l.SetLimits(rt::Value(100), rt::Value(300));
  EXPECT_EQ(l.GetPercentile(rt::Value(200)), 50);
  EXPECT_EQ(l.GetPercentile(rt::Value(50)), 0);
  EXPECT_EQ(l.GetPercentile(rt::Value(900)), 100);
  EXPECT_EQ(l.GetValue(25).toInt(), 150);
  cl::RealScrollStep r;
  r.SetLimits(rt::Value(1.5), rt::Value(2.5));
  EXPECT_EQ(r.GetPercentile(rt::Value(2.0)), 50);
  cl::StringScrollStep s;
  s.Init();
  // Case is ignored, so "a" equals the lower limit and gives 0, while "zz" lies past the upper one
  // and gives 100.
  s.SetLimits(rt::Value("A"), rt::Value("Z"));
  EXPECT_EQ(s.GetPercentile(rt::Value("a")), 0);
  EXPECT_EQ(s.GetPercentile(rt::Value("zz")), 100);
  int m = s.GetPercentile(rt::Value("M"));
  // M is near the middle of the alphabet. A range is tested, as the exact figure depends on how
  // the letters are weighed.
  EXPECT_GT(m, 40);
  EXPECT_LT(m, 55);
  // Going there and back lands on the same leading letter.
  EXPECT_EQ(s.GetValue(s.GetPercentile(rt::Value("MAR"))).toText().substr(0, 1), "M");
  cl::LongScrollStep flat;
  // Equal limits leave a range of zero to divide by; the answer must be a plain 0.
  flat.SetLimits(rt::Value(7), rt::Value(7));
  EXPECT_EQ(flat.GetPercentile(rt::Value(7)), 0);
}

TEST_F(BrowseTest, ThumbLocatesWithinTheKeyRange) {
  addLoads(100);
  ProbeList p(load, veh, *car, *uni);
  rt::TestDriver d;
  d.wait("BrowseProbe")
      .check([&p](rt::Window& w) {
        // Halfway between folios 1 and 100 is 50.5, and the row selected is 51. At 100 the thumb
        // shows the last full page.
        p.brw.ScrollThumb(50);
        const auto& rows = w.listRows(w.control("?List"));
        EXPECT_EQ(rows[static_cast<std::size_t>(selected(w) - 1)][0].text, "51");
        p.brw.ScrollThumb(100);
        EXPECT_EQ(column(w), "96,97,98,99,100");
      })
      .press("?Close");
  ASSERT_TRUE(run(d, p)) << d.error();
}

TEST_F(BrowseTest, RangeFollowsItsParentAndTotalsWalkTheFilteredRange) {
  addLoads(9);
  // The loads of the vehicle in the vehicles' buffer, with their total.
  struct Totals : cl::BrowseManager {
    // In the initializer list the name in brackets is the parameter, so the member reference is
    // bound to the caller's field and not to itself.
    Totals(cl::FileManager& f, rt::DecimalField& importe) : BrowseManager(f), importe(importe) {}
    rt::DecimalField& importe;
    rt::Decimal total;
    // Counts the recomputations, so the test can tell that the range is walked only when it
    // changes.
    int walks = 0;
    void ResetFromView() override {
      ++walks;
      total = rt::Decimal();
      // Goes back to the start of the range before reading. Each Next puts a record in the load
      // buffer, which is where the amount is taken from, and the loop ends when no row is left.
      view().Restart();
      while (Next() == cl::LevelBenign) total = total + importe.get();
    }
  };
  Totals brw(*car, load.IMPORTE);
  rt::WindowDecl decl;
  decl.procedure = "ChildProbe";
  decl.controls = {rt::list("?List").immediate(), rt::button("?Close", "Volver")};
  cl::WindowManager w(decl);
  brw.Init(w, w.control("?List"), &cl::relate(cargas));
  brw.pageRows = 10;
  brw.AddSortOrder(nullptr, &load.KeyUnidad);
  // Limits the list to the loads whose unit equals the value now in the vehicle's buffer; the
  // field is watched, not copied once.
  brw.AddRange(load.KeyUnidad, veh.CODIGO);
  brw.AddField(load.FOLIO, {"Folio", 40, "@n_10", 'R', 0});
  w.AddResponseButton("?Close", 2);
  w.firstField = w.control("?List");
  veh.CODIGO = "C1";
  rt::TestDriver d;
  d.wait("ChildProbe")
      .check([&](rt::Window& win) {
        EXPECT_EQ(column(win), "1,4,7");
        EXPECT_EQ(brw.total.toString(2), "180.00");  // 90 + 60 + 30
        veh.CODIGO = "A1";
        win.post(rt::EventUser);  // the change is noticed after any event
      })
      .check([&](rt::Window& win) {
        EXPECT_EQ(column(win), "3,6,9");
        // Folios 3, 6 and 9 have 70, 40 and 10.
        EXPECT_EQ(brw.total.toString(2), "120.00");
      })
      .press("?Close");
  ASSERT_TRUE(d.run([&w] { w.Run(); })) << d.error();
  // One walk when the window opens and one for the change to A1; the other events must not cause
  // any.
  EXPECT_EQ(brw.walks, 2);
}

}  // namespace

namespace {

// The joined text is read from the vehicles and not kept with the loads, so after a reset it
// follows a vehicle that was renamed or deleted.
TEST_F(BrowseTest, JoinedColumnsFollowTheirRecords) {
  addLoads(7);
  ProbeList p(load, veh, *car, *uni);
  p.pageRows = 7;
  rt::TestDriver d;
  d.wait("BrowseProbe")
      .check([](rt::Window& w) {
        // Units C1, b1, A1 ... each read once for the page; "b1" finds B1.
        EXPECT_EQ(column(w, 2),
                  "Unidad C1,Unidad B1,Unidad A1,Unidad C1,Unidad B1,Unidad A1,Unidad C1");
      })
      .check([this](rt::Window&) {
        veh.CODIGO = "B1";
        ASSERT_EQ(uni->TryFetch(veh.KeyCodigo), cl::LevelBenign);
        veh.DESCRIPCION = "Renombrada";
        ASSERT_EQ(uni->Update(), cl::LevelBenign);
        veh.CODIGO = "C1";
        ASSERT_EQ(uni->TryFetch(veh.KeyCodigo), cl::LevelBenign);
        // C1 is deleted while loads 1, 4 and 7 still refer to it.
        ASSERT_EQ(uni->Delete(), cl::LevelBenign);
      })
      .check([&p](rt::Window&) { p.Reset(true); })
      .check([](rt::Window& w) {
        EXPECT_EQ(column(w, 0), "1,2,3,4,5,6,7");
        // Those three loads stay in the list with an empty description, which is why the text
        // begins and ends with a comma.
        EXPECT_EQ(column(w, 2), ",Renombrada,Unidad A1,,Renombrada,Unidad A1,");
      })
      .press("?Close");
  ASSERT_TRUE(run(d, p)) << d.error();
}

}  // namespace
