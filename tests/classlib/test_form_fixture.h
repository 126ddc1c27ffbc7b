/*
 * Supplies the tables, the form and the fixture that form tests share. Three global records act as
 * buffers for three table definitions, and the form's controls are bound to the fields of PRB, so
 * the form, the file managers and the tests all work on the same objects. The fixture builds a
 * fresh folder, adds the tables and stores four places; a test then adds or loads items and passes
 * a scripted TestDriver to run(), which sets the request, runs the form and returns its response.
 * Because the buffers and lists are global, set-up and tear-down must reset what a test leaves
 * behind.
 */
#pragma once
// Small tables and a small form for the window-manager, form-family and
// drop-combo tests, in a working folder of their own.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <string>

#include "classlib/errors.h"
#include "classlib/filedrop.h"
#include "classlib/formfamily.h"
#include "classlib/registry.h"
#include "runtime/tablefile.h"
#include "runtime/testdriver.h"
#include "testutil/files.h"
#include "testutil/qtapp.h"
#include "testutil/sqlfile.h"

namespace ft {

constexpr unsigned kPrimaryAuto =
    rt::Key::Primary | rt::Key::Opt | rt::Key::NoCase | rt::Key::AutoNumber;
// With no Dup flag a filled value must be unique, while Opt lets several records leave it blank.
constexpr unsigned kUniqueOpt = rt::Key::Opt | rt::Key::NoCase;
constexpr unsigned kDup = rt::Key::Dup | rt::Key::NoCase;

struct Item : rt::Record {
  Item() : rt::Record("PRB") {}
  rt::LongField ID{this, "ID"};
  rt::StringField CODIGO{this, "CODIGO", 10};
  rt::StringField NOMBRE{this, "NOMBRE", 30};
  rt::StringField LUGAR{this, "LUGAR", 30};
  rt::DateField FECHA{this, "FECHA"};
  rt::MemoField NOTAS{this, "NOTAS", 200};
  rt::Key KeyId{this, "KeyId", ID, kPrimaryAuto};
  rt::Key KeyCodigo{this, "KeyCodigo", CODIGO, kUniqueOpt};
};

struct Place : rt::Record {
  Place() : rt::Record("LUG") {}
  rt::LongField ID{this, "ID"};
  rt::StringField NOMBRE{this, "NOMBRE", 30};
  rt::LongField TIPO{this, "TIPO"};
  rt::Key KeyId{this, "KeyId", ID, kPrimaryAuto};
  rt::Key KeyNombre{this, "KeyNombre", NOMBRE, kDup};
};

struct Colours : rt::Record {
  Colours() : rt::Record("CSI") {}
  rt::LongField ID{this, "ID"};
  rt::LongField FONDOVENTANA{this, "FONDOVENTANA"};
  rt::LongField TAB1{this, "TAB1"};
  rt::LongField TAB2{this, "TAB2"};
  rt::LongField TAB3{this, "TAB3"};
  rt::LongField TAB4{this, "TAB4"};
  rt::LongField TAB5{this, "TAB5"};
  rt::LongField TAB6{this, "TAB6"};
  rt::LongField TAB7{this, "TAB7"};
  rt::LongField TAB8{this, "TAB8"};
  rt::ByteField NOCOLORS{this, "NOCOLORS"};
  rt::Key KeyId{this, "KeyId", ID, kPrimaryAuto};
};

// Inline variables give one object for the whole program, so a field set in a test is the very
// field the form shows and the manager stores.
inline Item PRB;
inline Place LUG;
inline Colours CSI;

// The definition keeps a pointer to the record, so the record must outlive it.
inline rt::TableDef table(const char* label, const char* file, rt::Record& rec) {
  rt::TableDef d;
  d.label = label;
  d.fileName = file;
  d.record = &rec;
  return d;
}

inline rt::TableDef items = table("items", "items.tps", PRB);
inline rt::TableDef places = table("places", "places.tps", LUG);
inline rt::TableDef colorsis = table("colorsis", "COLORSIS", CSI);

inline cl::HistoryRecord& history() {
  // One history shared by the forms of a test: a record completed in one form can be recalled in
  // the next. SetUp empties its values.
  static cl::HistoryRecord h;
  return h;
}

// Controls of the test form: five tabs, an identity entry, a required code,
// a name, a drop combo of places, a date with its calendar button, notes.
inline rt::WindowDecl formDecl() {
  rt::WindowDecl d;
  d.procedure = "UpdateItems";
  d.caption = "Items";
  d.controls = {
      rt::sheet("?Sheet"),
      rt::tab("?Tab:1", "Uno").in("?Sheet"),
      rt::entry("?PRB:ID", "Id:", "@n_10", PRB.ID).in("?Tab:1"),
      rt::entry("?PRB:CODIGO", "&Código:", "@s10", PRB.CODIGO).in("?Tab:1").required(),
      rt::entry("?PRB:NOMBRE", "&Nombre:", "@s30", PRB.NOMBRE).in("?Tab:1"),
      rt::dropCombo("?PRB:LUGAR", "&Lugar:", "@s30", PRB.LUGAR).in("?Tab:1"),
      rt::entry("?PRB:FECHA", "&Fecha:", "@d6", PRB.FECHA).in("?Tab:1"),
      rt::button("?CALENDAR", "...").in("?Tab:1").beside(),
      rt::textBox("?PRB:NOTAS", "No&tas:", PRB.NOTAS).in("?Tab:1"),
      rt::tab("?Tab:2", "Dos").in("?Sheet"),
      rt::tab("?Tab:3", "Tres").in("?Sheet"),
      rt::tab("?Tab:4", "Cuatro").in("?Sheet"),
      rt::tab("?Tab:5", "Cinco").in("?Sheet"),
      rt::button("?OK", "Aceptar"),
      rt::button("?CANCEL", "Cancelar"),
  };
  return d;
}

class ItemForm : public cl::FormWindow {
 public:
  explicit ItemForm(cl::FormSettings s)
      : FormWindow("UpdateItems", formDecl(), cl::access(ft::items), history(), std::move(s)) {}

  cl::FileDropCombo lugar;
  std::function<void(ItemForm&)> setup;  // the test's own set-up

 protected:
  // The places table is opened here as well because the drop combo reads it, and the form's own
  // opening knows only the items table.
  int OpenTables() override {
    OpenTable(cl::relate(places), false);
    return FormWindow::OpenTables();
  }
  void SetupControls() override {
    // Init ties the combo to its control, field and table, so it comes before the sort order and
    // the fields are added.
    lugar.Init(*this, control("?PRB:LUGAR"), PRB.LUGAR, cl::access(places));
    lugar.AddSortOrder(LUG.KeyNombre);
    lugar.AddField(LUG.NOMBRE, "Nombre", "@s30", 100);
    lugar.AddUpdateField(LUG.NOMBRE, PRB.LUGAR);
    AddCalendar("?CALENDAR", PRB.FECHA, "?PRB:FECHA");
    // Runs last, so a test can change controls that are already set up. The check is needed
    // because calling an empty std::function throws.
    if (setup) setup(*this);
  }
};

class FormFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    testutil::app();
    dir_ = testutil::newFolder("vz_forms");
    rt::setWorkingFolder(dir_);
    // The hook captures this fixture, so the earlier one is kept and put back in TearDown before
    // the fixture is destroyed.
    oldEnd_ = cl::errors().setEndHook([this](int id) { ended_.push_back(id); });
    for (rt::TableDef* t : {&items, &places, &colorsis}) {
      cl::addTable(*t);
      cl::relate(*t).Init();
    }
    // The history, the list of open procedures and the two codes outlive a test, so they are reset
    // here.
    history().values.clear();
    cl::OpenProcedures().clear();
    cl::RequestCode = cl::ResponseCode = 0;
    for (const char* p : {"Norte", "Centro", "Sur", "Centenario"})
      add(places, [p] {
        LUG.NOMBRE = p;
        LUG.TIPO = 1;
      });
  }

  void TearDown() override {
    // Managers are dropped before the folder is removed, so that the files are not deleted under
    // them. A fatal message that a test provoked fails it through ended_.
    cl::killAll();
    cl::errors().setEndHook(oldEnd_);
    rt::setWorkingFolder("");
    std::filesystem::remove_all(dir_);
    EXPECT_TRUE(ended_.empty());
    EXPECT_EQ(cl::errors().procedureDepth(), 0u);
  }

  void add(rt::TableDef& t, const std::function<void()>& fill) {
    cl::FileManager& fm = cl::access(t);
    ASSERT_EQ(fm.Open(), cl::LevelBenign);
    ASSERT_EQ(fm.PrimeRecord(), cl::LevelBenign);
    // Filling comes between priming and inserting, so the values land in the buffer that already
    // carries the new number.
    fill();
    ASSERT_EQ(fm.Insert(), cl::LevelBenign);
    fm.Close();
  }

  // Reads item `code` into the buffer, as a list would before a change.
  void load(const char* code) {
    cl::FileManager& fm = cl::access(items);
    fm.Open();
    // The key value goes in before the fetch. The record read stays in the buffer after Close,
    // ready for a change or delete request.
    PRB.CODIGO = code;
    ASSERT_EQ(fm.TryFetch(PRB.KeyCodigo), cl::LevelBenign);
    fm.Close();
  }

  // The default condition "1" is true for every row, so it counts the whole table.
  long long count(const char* file, const char* table, const std::string& where = "1") const {
    return testutil::countRows(dir_ + "/" + file, table, where);
  }

  // Runs SQL on the items' file as another program would.
  int sqlExec(const std::string& sql) const {
    sqlite3* db = nullptr;
    // Opened without the create flag, so a missing file gives an error code instead of a new empty
    // database. The handle is closed on failure too, as SQLite may allocate one even then.
    int rc = sqlite3_open_v2((dir_ + "/items.tps").c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return rc;
  }

  // Runs the test form with a request and settings; returns the response.
  int run(rt::TestDriver& d, int request, cl::FormSettings s = {},
          std::function<void(ItemForm&)> setup = {}) {
    // Stays 0 if the script stops before the form returns; the driver's error and transcript are
    // then reported below.
    int response = 0;
    bool ok = d.run([&] {
      // Set inside the driven call, right before the form is built, so that the form finds this
      // request.
      cl::RequestCode = request;
      ItemForm f(std::move(s));
      f.setup = std::move(setup);
      response = f.Run();
    });
    EXPECT_TRUE(ok) << d.error() << "\n" << d.transcriptText();
    return response;
  }

  std::string dir_;
  std::vector<int> ended_;
  cl::ErrorManager::EndHook oldEnd_;
};

}  // namespace ft
