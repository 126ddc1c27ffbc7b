/*
 * Plays the form of a single oil load through scripts and then looks in the tables for what it
 * left there. A test builds its script, often from the usual load that fill types in, and runs it
 * against the procedure from form, which sets the request first. Afterwards the load count, the
 * stock of the oil and the ledger are compared. The rule behind most tests is that a load of a
 * catalogued oil, its stock movement and its ledger row are stored together or not at all. Several
 * tests change or lock the tables while the form is open, as another station would.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>

#include "classlib/procframe.h"
#include "oils/updateaceites.h"
#include "oils_fixture.h"
#include "runtime/testdriver.h"

namespace {

using dict::ACE;
using oilstest::dec;

// The two helpers split the work: form prepares the call as the list would, and fill types a
// complete load that a test can then change.
class UpdateaceitesTest : public oilstest::OilsTest {
 protected:
  // Runs the form as the list does: a new load primed first.
  static std::function<void()> form(int request) {
    // Nothing happens when form is called: the priming and the request wait until the driver runs
    // the returned function.
    return [request] {
      // Only a new load is primed. For a view, the test itself must have fetched the load into the
      // record before the run.
      if (request == cl::InsertRecord) primeLoad();
      cl::RequestCode = request;
      oils::Updateaceites();
    };
  }

  // A new load of 2.5 litres of ACE-15W40 on U01 at 40.00.
  static rt::TestDriver& fill(rt::TestDriver& d) {
    // Returns the driver so that a test can go on with the chain. Quantity and price give an
    // amount of 100.00, and a field set again afterwards takes the later value.
    return d.wait("Updateaceites")
        .set("?ACE:CONCEPTO", "Cambio de aceite")
        .set("?ACE:UNIDAD", "U01")
        .set("?ACE:CODIGO", "ACE-15W40")
        .set("?ACE:TIPO", "MOTOR")
        .set("?ACE:CANTIDAD", "2.5")
        .set("?ACE:UM", "LITROS")
        .set("?ACE:PRECIOUNITARIO", "40");
  }
};

TEST_F(UpdateaceitesTest, NewLoadPostsItsQuantityOutOfStockWithOneLedgerRow) {
  rt::TestDriver d;
  // The amount follows each accepted quantity or price: 2.5 without a price is 0.00, and with the
  // price of 40 it is 100.00. The names of vehicle and oil appear as soon as their codes are set.
  d.wait("Updateaceites")
      .expect("caption", "Altas")
      .expect("value", "?ACE:FECHA", "14/03/2024")
      .set("?ACE:UNIDAD", "U01")
      .expect("value", "?UNI:DESCRIPCION", "Camión de reparto")
      .set("?ACE:CODIGO", "ACE-15W40")
      .expect("value", "?REF:DESCRIPCION", "Aceite de motor 15W40")
      .set("?ACE:CANTIDAD", "2.5")
      .expect("value", "?ACE:IMPORTE", "0.00")
      .set("?ACE:PRECIOUNITARIO", "40")
      .expect("value", "?ACE:IMPORTE", "100.00")
      .set("?ACE:UM", "GALONES AMERICANOS DE 3.78 LITROS")
      .check([this](rt::Window&) {
        // The odometer moves at another station while the form is open.
        ASSERT_TRUE(
            exec("mq000064.tps", "UPDATE unidades SET KILOMETRAJE = 10250 WHERE CODIGO = 'U01'"));
      })
      .press("?OK");
  ASSERT_TRUE(d.run(form(cl::InsertRecord))) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);

  ASSERT_EQ(loads(), 1);
  // The record is read again from the table, so what is compared is what was stored and not what
  // the form left in memory.
  ACE.ID = 1;
  ASSERT_TRUE(fetch(dict::aceites, ACE.KeyId));
  EXPECT_EQ(ACE.IMPORTE.get(), dec("100.00"));
  // The odometer is the one the vehicle has when OK is pressed, not the one it had when the form
  // opened.
  EXPECT_EQ(ACE.KILOMETRAJE.get(), rt::Decimal(10250));
  // The typed unit is longer than the field and is cut to its 20 characters.
  EXPECT_EQ(ACE.UM.get(), "GALONES AMERICANOS D");
  // The oil began with 10.00 on hand: 2.50 went out and 7.50 is left.
  EXPECT_EQ(stock("ACE-15W40"), (std::pair<std::string, std::string>{"2.50", "7.50"}));
  // The row names the load by its number and carries the quantity out, the quantity left, the
  // price and the amount.
  EXPECT_EQ(ledger(), std::vector<std::string>{std::to_string(oilstest::day(2024, 3, 14)) +
                                               "|CARGA DE ACEITE 1|ACE-15W40|0.00|2.50|7.50|"
                                               "40.00|100.00"});
}

TEST_F(UpdateaceitesTest, TypedAmountStandsUntilQuantityOrPriceIsAcceptedAgain) {
  rt::TestDriver d;
  // The amount is typed after quantity and price, so 95.50 replaces the calculated 100.00, and OK
  // does not calculate it again.
  fill(d).set("?ACE:IMPORTE", "95.50").expect("value", "?ACE:IMPORTE", "95.50").press("?OK");
  ASSERT_TRUE(d.run(form(cl::InsertRecord))) << d.error() << "\n" << d.transcriptText();
  ASSERT_EQ(ledger().size(), 1u);
  // The ledger takes the typed amount as well, next to the unchanged price.
  EXPECT_NE(ledger()[0].find("|40.00|95.50"), std::string::npos) << ledger()[0];
}

// A part with 1.00 on hand, a part that is no part and no part at all: the
// load is saved in every case, the stock moves only for a catalogued part.
TEST_F(UpdateaceitesTest, StockMayFallBelowZeroAndAnUnknownOilPostsNothing) {
  struct Case {
    const char* code;
    std::size_t rows;
  };
  for (Case c : {Case{"ACE-ATF", 1}, Case{"NO-EXISTE", 1}, Case{"", 1}}) {
    rt::TestDriver d;
    // No vehicle is chosen either, and the load is still accepted.
    d.wait("Updateaceites").set("?ACE:CODIGO", c.code).set("?ACE:CANTIDAD", "3").press("?OK");
    ASSERT_TRUE(d.run(form(cl::InsertRecord))) << c.code << d.error() << "\n" << d.transcriptText();
    EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted) << c.code;
    // Neither the shortage nor the unknown code may bring up a message.
    EXPECT_TRUE(d.messages().empty()) << c.code;
  }
  EXPECT_EQ(loads(), 3);
  // 1.00 on hand less 3.00 is -2.00: the stock is not held at zero.
  EXPECT_EQ(stock("ACE-ATF"), (std::pair<std::string, std::string>{"3.00", "-2.00"}));
  // Three loads but one ledger row: the unknown code and the blank one post nothing.
  ASSERT_EQ(ledger().size(), 1u);
  EXPECT_NE(ledger()[0].find("|ACE-ATF|0.00|3.00|-2.00|"), std::string::npos) << ledger()[0];
}

// The load's vehicle or oil deleted at another station while the form is
// open: OK says which is gone and stores nothing, the stock stays.
TEST_F(UpdateaceitesTest, AVehicleOrOilDeletedMeanwhileRefusesTheLoad) {
  // The codes to choose, the row deleted behind the form's back, and the message that must name
  // it.
  struct Case {
    const char* unit;
    const char* oil;
    const char* file;
    const char* sql;
    const char* said;
  };
  // The tables are shared by both rounds, so the second uses U01 and ACE-15W40, which the first
  // left in place. A code that was there when chosen and is gone at OK is refused, unlike one that
  // was unknown from the start.
  for (Case c : {Case{"U02", "ACE-ATF", "mq000064.tps", "DELETE FROM unidades WHERE CODIGO = 'U02'",
                      "La unidad U02 no existe"},
                 Case{"U01", "ACE-15W40", "mq000054.tps",
                      "DELETE FROM refacciones WHERE CODIGO = 'ACE-15W40'",
                      "La refacción ACE-15W40 no existe"}}) {
    SCOPED_TRACE(c.said);
    rt::TestDriver d;
    // The usual load is typed first and then gets this round's vehicle and oil; the row is deleted
    // only after both were accepted.
    fill(d)
        .set("?ACE:UNIDAD", c.unit)
        .set("?ACE:CODIGO", c.oil)
        .check([this, c](rt::Window&) { ASSERT_TRUE(exec(c.file, c.sql)); })
        .press("?OK")
        .answer("Aceptar", c.said)
        .wait("Updateaceites")
        .press("?CANCEL")
        .answer("Sí", "¿Desea Ud.cancelar?");
    ASSERT_TRUE(d.run(form(cl::InsertRecord))) << d.error() << "\n" << d.transcriptText();
    EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);
    // The form stayed open after the refusal, and the cancel then gave up the number reserved for
    // the load.
    EXPECT_EQ(loads(), 0);
    EXPECT_TRUE(ledger().empty());
  }
  // ACE-ATF is the oil to check: in its round just the vehicle was deleted, while ACE-15W40 is
  // gone from the catalogue by now.
  EXPECT_EQ(stock("ACE-ATF"), (std::pair<std::string, std::string>{"0.00", "1.00"}));
}

// A load without an oil (a level check) is saved with any quantity; one that
// names an oil takes it out of stock and is refused at OK with 0 or less,
// keeping the focus on the quantity, until it is above zero.
TEST_F(UpdateaceitesTest, OnlyALoadOfAnOilNeedsAQuantityAboveZero) {
  // A refused quantity is corrected to 2 within the same form, so each round ends with a saved
  // load.
  struct Case {
    const char* code;
    const char* quantity;
    bool refused;
  };
  const Case cases[] = {{"", "0", false},
                        {"", "-1", false},
                        {"ACE-15W40", "0", true},
                        {"ACE-15W40", "-1", true},
                        {"ACE-15W40", "1", false}};
  // Counts the saved loads and is also the ID of the latest, as each round stores exactly one,
  // starting at 1.
  long long saved = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.code) + " " + c.quantity);
    rt::TestDriver d;
    d.wait("Updateaceites")
        .set("?ACE:UNIDAD", "U01")
        .set("?ACE:CODIGO", c.code)
        .set("?ACE:CANTIDAD", c.quantity)
        .press("?OK");
    // The extra steps join the script only where a refusal is expected; elsewhere an unexpected
    // message would have no answer.
    if (c.refused)
      d.answer("Aceptar", "Valor no válido")
          .expect("focus", "?ACE:CANTIDAD")
          .set("?ACE:CANTIDAD", "2")
          .press("?OK");
    ASSERT_TRUE(d.run(form(cl::InsertRecord))) << d.error() << "\n" << d.transcriptText();
    EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);
    ++saved;
    ACE.ID = static_cast<std::int32_t>(saved);
    ASSERT_TRUE(fetch(dict::aceites, ACE.KeyId));
    // A load without an oil keeps even its -1 as typed, and a refused one holds the 2 that
    // replaced the bad value.
    EXPECT_EQ(ACE.CANTIDAD.get(), dec(c.refused ? "2" : c.quantity));
  }
  EXPECT_EQ(loads(), saved);
  // Every posting took the oil out: 2 + 2 + 1 of its 10.
  EXPECT_EQ(stock("ACE-15W40"), (std::pair<std::string, std::string>{"5.00", "5.00"}));
  // One row for each load that named an oil; the two without one posted nothing.
  EXPECT_EQ(ledger().size(), 3u);
}

// The load cannot be stored (another station removed the row that holds its
// number): the stock posted before it is undone, on each OK.
TEST_F(UpdateaceitesTest, FailedInsertOfTheLoadLeavesTheStockAsItWas) {
  // The cancel at the end meets an error too, because the reserved row that it tries to delete is
  // already gone.
  rt::TestDriver d;
  fill(d)
      .check([this](rt::Window&) {
        // The form holds its number through a placeholder row. Deleting that row by its rowid
        // leaves the insert at OK with nothing to fill.
        cl::FileManager& fm = cl::access(dict::aceites);
        ASSERT_TRUE(fm.hasPlaceholder());
        ASSERT_TRUE(exec("mq000002.tps",
                         "DELETE FROM aceites WHERE rowid = " + std::to_string(fm.placeholder())));
      })
      .press("?OK")
      .answer("Aceptar", "Un error fue experimentado durante la creación del registro")
      .expect("value", "?REF:DESCRIPCION", "Aceite de motor 15W40")
      .press("?OK")
      .answer("Aceptar", "Un error fue experimentado durante la creación del registro")
      .press("?CANCEL")
      .answer("Sí", "¿Desea Ud.cancelar?")
      .answer("Aceptar", "fue experimentado al borrar");
  ASSERT_TRUE(d.run(form(cl::InsertRecord))) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);
  EXPECT_EQ(loads(), 0);
  // OK was pressed twice and failed twice, so a posting left behind by either would show in these
  // figures.
  EXPECT_EQ(stock("ACE-15W40"), (std::pair<std::string, std::string>{"0.00", "10.00"}));
  EXPECT_TRUE(ledger().empty());
}

// Another station holds the ledger while OK is pressed: nothing is posted;
// the second OK posts the load once.
TEST_F(UpdateaceitesTest, RefusedOkPostsNothingAndTheNextOkPostsOnce) {
  ledger();  // the ledger's file exists: an empty file is no table file
  sqlite3* other = nullptr;
  // A second connection to the ledger's file plays the other station.
  ASSERT_EQ(sqlite3_open(path("mq000030.tps").c_str(), &other), SQLITE_OK);
  rt::TestDriver d;
  fill(d)
      .check([other](rt::Window&) {
        // An exclusive transaction keeps other connections from starting theirs, so the form
        // cannot begin its own when OK is pressed.
        ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
      })
      .press("?OK")
      .answer("Aceptar", "al intentar enmarcar una transacción")
      .check([this, other](rt::Window&) {
        // The lock is released before the figures are read, as the ledger is in the locked file.
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
        EXPECT_EQ(stock("ACE-15W40"), (std::pair<std::string, std::string>{"0.00", "10.00"}));
        EXPECT_TRUE(ledger().empty());
      })
      .check([](rt::Window& w) {
        // Two OKs are queued at once: the first saves the load, and the second must not post it
        // again.
        w.post(rt::EventAccepted, w.control("?OK"));
        w.post(rt::EventAccepted, w.control("?OK"));
      });
  // The result is kept and checked after the connection is closed, since a failing ASSERT would
  // leave the test before that.
  const bool ran = d.run(form(cl::InsertRecord));
  sqlite3_close(other);
  ASSERT_TRUE(ran) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);
  EXPECT_EQ(loads(), 1);
  EXPECT_EQ(stock("ACE-15W40"), (std::pair<std::string, std::string>{"2.50", "7.50"}));
  EXPECT_EQ(ledger().size(), 1u);
}

TEST_F(UpdateaceitesTest, ViewShowsTheLoadLockedAndOkWritesNothing) {
  addLoad({oilstest::day(2024, 3, 1), "U02", "ACE-ATF", "TRANSMISION", "1.5", "20", "30"});
  // The view shows the load that is in the record, so it is fetched before the form runs.
  ACE.ID = 1;
  ASSERT_TRUE(fetch(dict::aceites, ACE.KeyId));
  rt::TestDriver d;
  d.wait("Updateaceites")
      .expect("caption", "Consulta")
      .expect("value", "?UNI:DESCRIPCION", "Camioneta")
      .expect("value", "?REF:DESCRIPCION", "Aceite de transmisión")
      .expect("value", "?ACE:IMPORTE", "30.00");
  // Fields for typing turn read-only, while the calendar button and the lists below are disabled.
  for (const char* id : {"?ACE:CONCEPTO", "?ACE:FECHA", "?ACE:UNIDAD", "?ACE:CANTIDAD",
                         "?ACE:PRECIOUNITARIO", "?ACE:IMPORTE"})
    d.expect("readonly", id);
  for (const char* id : {"?CALENDAR", "?ACE:CODIGO", "?ACE:TIPO", "?ACE:UM"})
    d.expect("disabled", id);
  d.press("?OK");
  ASSERT_TRUE(d.run(form(cl::ViewRecord))) << d.error() << "\n" << d.transcriptText();
  // OK on a view ends as cancelled, as nothing was changed.
  EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);
  EXPECT_EQ(loads(), 1);
  // The load was put straight into the table, so the stock was not moved by it, nor by the view.
  EXPECT_EQ(stock("ACE-ATF"), (std::pair<std::string, std::string>{"0.00", "1.00"}));
}

TEST_F(UpdateaceitesTest, CancelAsksAndYesGivesTheReservedNumberUp) {
  rt::TestDriver d;
  // Answering No returns to the form with the typed text still there; only Sí closes it.
  d.wait("Updateaceites")
      .set("?ACE:CONCEPTO", "Rellenado")
      .press("?CANCEL")
      .answer("No", "¿Desea Ud.cancelar?")
      .expect("value", "?ACE:CONCEPTO", "Rellenado")
      .press("?CANCEL")
      .answer("Sí", "¿Desea Ud.cancelar?");
  ASSERT_TRUE(d.run(form(cl::InsertRecord))) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);
  // The row reserved when the form opened must be gone as well.
  EXPECT_EQ(loads(), 0);
  EXPECT_TRUE(ledger().empty());
}

TEST_F(UpdateaceitesTest, PickersOfferOilsTypesAndUnitsAndEnterNeverPressesOk) {
  rt::TestDriver d;
  // Enter on the OK button moves the focus to the cancel button and does not save, which the count
  // of loads at the end confirms.
  d.wait("Updateaceites")
      .check([](rt::Window& w) {
        const auto& oils = w.listRows(w.control("?ACE:CODIGO"));
        ASSERT_EQ(oils.size(), 2u) << "only the parts marked as oil";
        EXPECT_EQ(oils[0][0].text, "ACE-15W40");
        // The picker is striped like the lists: the first row is coloured and the second is not.
        EXPECT_EQ(oils[0][0].background, cl::kStripeColour);
        EXPECT_EQ(oils[1][0].background, -1);
        const auto& types = w.listRows(w.control("?ACE:TIPO"));
        ASSERT_EQ(types.size(), 2u);
        EXPECT_EQ(types[1][0].text, "TRANSMISION");
        EXPECT_EQ(w.listRows(w.control("?ACE:UM")).size(), 2u);
        EXPECT_EQ(w.listRows(w.control("?ACE:UNIDAD")).size(), 2u);
      })
      .select("?OK")
      .key(rt::KeyEnter)
      .expect("focus", "?CANCEL")
      .select("?ACE:CONCEPTO")
      .check([](rt::Window& w) {
        // The colour of the field that has the focus is read while the focus is on it.
        EXPECT_EQ(w.prop(w.control("?ACE:CONCEPTO"), rt::Prop::Color).toInt(), cl::kFocusColour);
      })
      .press("?CANCEL");  // nothing was typed: it closes at once
  ASSERT_TRUE(d.run(form(cl::InsertRecord))) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(loads(), 0);
}

// The form shows every prompt of its controls and its two buttons.
TEST_F(UpdateaceitesTest, ShowsEveryPromptAndButton) {
  rt::TestDriver d;
  // The dump puts the window's controls into the transcript, which is searched below. The typed
  // fields make the cancel ask, hence the answer.
  fill(d).dump().press("?CANCEL").answer("Sí");
  ASSERT_TRUE(d.run(form(cl::InsertRecord))) << d.error() << "\n" << d.transcriptText();
  for (const char* text : {"Concepto:", "Fecha:", "Unidad:", "Aceite:", "Tipo:", "Cantidad:", "UM:",
                           "Precio:", "Importe:", "Aceptar", "Ignorar"})
    EXPECT_NE(d.transcriptText().find(text), std::string::npos) << text;
}

}  // namespace
