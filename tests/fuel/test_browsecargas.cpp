// The fuel-load list with the real fuel-load form: buttons, stripes, the
// folio locator, the header sort, find over joined columns, and the refresh
// after an insert and a delete.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "dictionary/codelists.h"
#include "dictionary/operations.h"
#include "dictionary/people.h"
#include "dictionary/shelltables.h"
#include "dictionary/vehicles.h"
#include "fuel/browsecargasgasolina.h"
#include "runtime/datetime.h"
#include "runtime/testdriver.h"
#include "shell/globals.h"
#include "testutil/formtest.h"
#include "testutil/holder.h"

namespace {

using dict::CAR;
using dict::COM;
using dict::UNI;
using rt::Decimal;

// The fixture stores vehicles, stations, a fuel and the defaults row, and the tests add as many
// loads as they need before running fuel::BrowseCargasGasolina under a scripted driver. Checks
// read the list through column() and selectedCell(), whose column numbers count from 0, while
// driver steps and heading clicks count from 1. The expected values lean on the fixed pattern of
// addLoads, whose loads appear in the list with folios 1, 2, 3 and so on. One test goes on into
// the load form and back, and another locks the loads' file while the list is open.
constexpr const char* kList = "?Browse:1";

class BrowseCargasTest : public testutil::FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    // One day number feeds the global working date, the defaults row and the loads, so the form
    // and the list work on the same day, shown as 15/03/2024.
    workDate_ = *rt::dateFromYmd(2024, 3, 15);
    shell::GLO.FECHA = workDate_;
    // Two descriptions begin with "camion", in different case and with AUTO between them. The find
    // test needs this to show both the ignored case and the skipped row.
    const char* vehicles[][2] = {{"U01", "CAMION ROJO"}, {"U02", "AUTO"}, {"U03", "camioneta"}};
    for (auto& v : vehicles)
      add(dict::unidades, [&v] {
        UNI.CODIGO = v[0];
        UNI.DESCRIPCION = v[1];
        UNI.KILOMETRAJE = Decimal(10000);
        UNI.MEDICION = "KILOMETROS";
      });
    add(dict::companias, [] {
      COM.CODIGO = "G01";
      COM.NOMBRE = "Gasolinera Shell Centro";
      COM.TIPO = "GASOLINERA";
    });
    add(dict::companias, [] {
      COM.CODIGO = "G02";
      COM.NOMBRE = "Gasolinera Norte";
      COM.TIPO = "GASOLINERA";
    });
    add(dict::TipoCombustible, [] {
      dict::TIP2.TIPO = Decimal(1550);
      // The text matches the COMBUSTIBLE that addLoads writes into the loads.
      dict::TIP2.CONCEPTO = "DIESEL";
    });
    add(dict::default_, [this] {
      dict::DEF.UNIDADCARGA = "Litros";
      dict::DEF.FECHAACTUAL = workDate_;
    });
  }

  // Loads 1..n: vehicles U01, U02, U03 in turn; stations G01, G02 in turn;
  // amount 100 * (n - folio + 1).
  void addLoads(int n) {
    // With n = 3 the loads are U01, G01, 300, then U02, G02, 200, then U03, G01, 100. Amounts fall
    // while folios rise, so sorting by amount visibly reverses the list. The folio is not set
    // here, but the tests count on it following the order of insertion.
    const char* units[] = {"U01", "U02", "U03"};
    const char* stations[] = {"G01", "G02"};
    for (int i = 1; i <= n; ++i)
      add(dict::cargas, [&] {
        CAR.FECHA = workDate_;
        CAR.UNIDAD = units[(i - 1) % 3];
        CAR.ESTACION = stations[(i - 1) % 2];
        CAR.COMBUSTIBLE = "DIESEL";
        CAR.CANTIDAD = Decimal(10);
        CAR.IMPORTE = Decimal(100 * (n - i + 1));
      });
  }

  // Joins one column of the visible rows with commas, as in "3,2,1", so order and number of rows
  // are compared at once. An empty list gives an empty string, and a row too short for the column
  // gives "?" and not a read past its end.
  static std::string column(rt::Window& w, std::size_t col) {
    std::string out;
    for (const rt::ListRow& r : w.listRows(w.control(kList))) {
      if (!out.empty()) out += ",";
      out += col < r.size() ? r[col].text : "?";
    }
    return out;
  }
  static std::string selectedCell(rt::Window& w, std::size_t col) {
    int sel = w.selectedRow(w.control(kList));
    const auto& rows = w.listRows(w.control(kList));
    // The selected row counts from 1. With nothing selected, or a selection beyond the rows, the
    // text "(none)" makes the comparison fail readably where the index below would be out of
    // range.
    if (sel < 1 || sel > static_cast<int>(rows.size())) return "(none)";
    return rows[static_cast<std::size_t>(sel - 1)][col].text;
  }

  // Counts the rows stored in the file, not those on screen, so a delete that only cleared the
  // list would be noticed.
  long long loads() const { return rows("mq000007.tps", "cargas"); }

  rt::DayNumber workDate_ = 0;
};

TEST_F(BrowseCargasTest, EmptyListOffersOnlyAgregar) {
  rt::TestDriver d;
  d.wait("BrowseCargasGasolina")
      .expect("caption", "Cargas de combustible")
      .expect("rows", kList, "0")
      .expect("enabled", "?Insert:3")
      .expect("disabled", "?Change:3")
      .expect("disabled", "?Delete:3")
      .expect("disabled", "?View:2")
      .expect("disabled", "?Print")
      .check([](rt::Window& w) {
        // The print button keeps its design.
        EXPECT_EQ(w.prop(w.control("?Print"), rt::Prop::Text).toText(), "&Imprimir");
      })
      .press("?Close");
  ASSERT_TRUE(d.run(fuel::BrowseCargasGasolina)) << d.error();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);
}

TEST_F(BrowseCargasTest, RowsShowTheJoinedNamesStripedWhiteAndGreen) {
  addLoads(3);
  rt::TestDriver d;
  d.wait("BrowseCargasGasolina")
      .expect("enabled", "?Change:3")
      .expect("enabled", "?Print")
      .expect("row", kList,
              "1: 1 | 15/03/2024 | U01 | CAMION ROJO | G01 | Gasolinera Shell Centro | DIESEL | "
              "10.00 | 0.00 | 300.00")
      .check([](rt::Window& w) {
        const auto& rows = w.listRows(w.control(kList));
        ASSERT_EQ(rows.size(), 3u);
        // Colours go by position, with green on the odd rows. The inner loop checks all cells of a
        // row, since the background is held cell by cell.
        const std::int64_t want[] = {0xE7F2D5, 0xFFFFFF, 0xE7F2D5};
        for (std::size_t i = 0; i < 3; ++i)
          for (const rt::ListCell& c : rows[i]) {
            EXPECT_EQ(c.background, want[i]) << "row " << i + 1;
            EXPECT_EQ(c.color, -1);
          }
      })
      .press("?Close");
  ASSERT_TRUE(d.run(fuel::BrowseCargasGasolina)) << d.error();
}

TEST_F(BrowseCargasTest, TypedFolioLocatesAndShowsInTheLocator) {
  // Fifteen loads let the typed digits be told apart: a locator that took only the first digit
  // would stop on folio 1, and one that took only the last on folio 2.
  addLoads(15);
  rt::TestDriver d;
  d.wait("BrowseCargasGasolina")
      .type("12")
      .check([](rt::Window& w) {
        EXPECT_EQ(selectedCell(w, 0), "12");
        EXPECT_EQ(w.screenText(w.control("?CAR:FOLIO")), "12");
      })
      .press("?Close");
  ASSERT_TRUE(d.run(fuel::BrowseCargasGasolina)) << d.error();
}

TEST_F(BrowseCargasTest, ImporteHeaderSortsUpThenDownAndTheStripesFollow) {
  addLoads(3);
  rt::TestDriver d;
  auto click = [](rt::Window& w) {
    std::string err;
    // Heading 10 counts from 1 and is the amount, the same column that selectedCell reads as 9.
    EXPECT_TRUE(w.clickHeader(w.control(kList), 10, &err)) << err;
  };
  // The amounts by folio are 300, 200 and 100, so the first click, upwards, gives folios 3,2,1 and
  // the second, downwards, gives 1,2,3.
  d.wait("BrowseCargasGasolina")
      .check(click)
      .check([](rt::Window& w) {
        EXPECT_EQ(column(w, 0), "3,2,1");
        EXPECT_EQ(w.listRows(w.control(kList))[1][0].background, 0xFFFFFF);
        EXPECT_EQ(w.listRows(w.control(kList))[2][0].background, 0xE7F2D5);
      })
      .check(click)
      .check([](rt::Window& w) { EXPECT_EQ(column(w, 0), "1,2,3"); })
      .press("?Close");
  ASSERT_TRUE(d.run(fuel::BrowseCargasGasolina)) << d.error();
  // The next opening is in folio order again.
  rt::TestDriver again;
  again.wait("BrowseCargasGasolina")
      .check([](rt::Window& w) { EXPECT_EQ(column(w, 0), "1,2,3"); })
      .press("?Close");
  ASSERT_TRUE(again.run(fuel::BrowseCargasGasolina)) << again.error();
}

TEST_F(BrowseCargasTest, FindSearchesTheJoinedColumnsIgnoringCase) {
  addLoads(3);
  // "camion" finds row 1, and F3 passes AUTO and stops on row 3. One more F3 finds nothing
  // further, reports it and leaves the selection there. Rows 1 and 3 both belong to the Shell
  // station, so the new search for "shell" must leave row 3 and return to the first match.
  rt::TestDriver d;
  d.wait("BrowseCargasGasolina")
      .key(rt::KeyCtrlF)
      .wait("vsFind")
      .set("?Columna", "Descripción")
      .set("?Dato", "camion")
      .press("?Encontrar")
      .wait("BrowseCargasGasolina")
      .expect("selected", kList, "1")
      .key(rt::KeyF3)
      .expect("selected", kList, "3")
      .key(rt::KeyF3)
      .answer("Aceptar", "No hay más coincidencias.")
      .expect("selected", kList, "3")
      .key(rt::KeyCtrlF)
      .wait("vsFind")
      .set("?Columna", "Nombre")
      .set("?Dato", "shell")
      .press("?Encontrar")
      .wait("BrowseCargasGasolina")
      .expect("selected", kList, "1")
      .key(rt::KeyCtrlF)
      .wait("vsFind")
      .set("?Columna", "Importe")
      .set("?Dato", "200.00")  // a number column: the whole shown value
      .press("?Encontrar")
      .wait("BrowseCargasGasolina")
      .expect("selected", kList, "2")
      .press("?Close");
  ASSERT_TRUE(d.run(fuel::BrowseCargasGasolina)) << d.error();
  ASSERT_EQ(captions(d), std::vector<std::string>{"Find"});
  EXPECT_EQ(d.messages()[0].request.icon, rt::MessageIcon::Information);
}

TEST_F(BrowseCargasTest, NewLoadIsShownSelectedAndADeletedOneLeaves) {
  addLoads(2);
  // The amount is not typed: the form works it out as 30 × 20 = 600.00. The new load takes folio 3
  // after the two stored ones, and the vehicle name AUTO proves that the joined columns were read
  // again. The typed 10300 lies above the vehicle's stored 10000.
  rt::TestDriver d;
  d.wait("BrowseCargasGasolina")
      .press("?Insert:3")
      .wait("UpdateCargas")
      .expect("caption", "Altas")
      .set("?CAR:UNIDAD", "U02")
      .set("?CAR:ESTACION", "G02")
      .set("?CAR:CANTIDAD", "30")
      .set("?CAR:PRECIO_UNITARIO", "20")
      .set("?CAR:KILOMETRAJE_ACTUAL", "10300")
      .press("?OK")
      .wait("BrowseCargasGasolina")
      .expect("rows", kList, "3")
      .check([](rt::Window& w) {
        EXPECT_EQ(selectedCell(w, 0), "3");
        EXPECT_EQ(selectedCell(w, 3), "AUTO");
        EXPECT_EQ(selectedCell(w, 9), "600.00");
      })
      .press("?Delete:3")
      .answer("Sí", "¿ Está seguro que desea eliminar el registro seleccionado?")
      .expect("rows", kList, "2")
      .check([](rt::Window& w) { EXPECT_EQ(column(w, 0), "1,2"); })
      .press("?Close");
  ASSERT_TRUE(d.run(fuel::BrowseCargasGasolina)) << d.error() << "\n" << d.transcriptText();
  // The insert and the delete cancel out in the file too, back to the two loads added at the
  // start.
  EXPECT_EQ(loads(), 2);
}

// A page read that meets another program's lock says so and leaves the
// list open on the rows it showed; the next key reads again.
TEST_F(BrowseCargasTest, ALockedPageKeepsTheListOpenOnItsRows) {
  // Forty loads are meant to exceed one page, so that Page Down has to read from the file.
  addLoads(40);
  rt::setLockWait(200);
  // The lock is held by an object declared outside the steps, because one step takes it and a
  // later one lets it go.
  std::unique_ptr<testutil::Holder> other;
  std::string shown;
  rt::TestDriver d;
  d.wait("BrowseCargasGasolina")
      .check([&](rt::Window& w) {
        shown = column(w, 0);
        // The lock is taken only after the first page has been shown and remembered; taken
        // earlier, it would stop the opening read instead of the paging.
        other = std::make_unique<testutil::Holder>(path("mq000007.tps"), "BEGIN EXCLUSIVE");
      })
      .key(rt::KeyPageDown)
      .answer("Aceptar", "tabla cargas", "Registro NO leido")
      .check([&](rt::Window& w) {
        EXPECT_TRUE(w.running());
        EXPECT_EQ(column(w, 0), shown);
        // Destroying the holder ends its hold on the file, so the same key pressed again can bring
        // the next page.
        other.reset();
      })
      .key(rt::KeyPageDown)
      .check([&](rt::Window& w) { EXPECT_NE(column(w, 0), shown); })
      .press("?Close");
  // The result is stored first so that the lock wait is put back to 2000 even when the run failed
  // and the ASSERT leaves the test.
  const bool ok = d.run(fuel::BrowseCargasGasolina);
  rt::setLockWait(2000);
  ASSERT_TRUE(ok) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(d.messages().size(), 1u);
}

TEST_F(BrowseCargasTest, OpenedToViewRunsNoForm) {
  addLoads(1);
  // The request is read from a global, so it has to be set before the list is opened. Pressing the
  // view button must then leave the list's own caption in place, as no form opens over it.
  cl::RequestCode = cl::ViewRecord;
  rt::TestDriver d;
  d.wait("BrowseCargasGasolina")
      .check([](rt::Window& w) {
        // Not attached, so not dressed.
        EXPECT_EQ(w.prop(w.control("?Insert:3"), rt::Prop::Text).toText(), "&Agregar");
      })
      .press("?View:2")
      .expect("caption", "Cargas de combustible")
      .press("?Close");
  ASSERT_TRUE(d.run(fuel::BrowseCargasGasolina)) << d.error();
}

}  // namespace
