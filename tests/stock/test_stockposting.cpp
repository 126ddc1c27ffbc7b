/*
 * Posts stock movements and opening balances to test tables and checks the part's counters, its
 * stock and the ledger rows that result. A test typically builds a movement, hands it to
 * PostStock, then reads the part back with stock() and the rows with ledger(). Both helpers read
 * through the shared record buffers REF and KAR, so a call replaces what the buffer held before.
 * Messages go to a responder that records them, which lets a test tell a quiet refusal from one
 * the user sees. The last two tests cover the checks made before posting, which must leave the
 * form's buffer as it was.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classlib/registry.h"
#include "dictionary/catalogues.h"
#include "dictionary/purchasing.h"
#include "runtime/datetime.h"
#include "runtime/message.h"
#include "stock/stockposting.h"
#include "testutil/formtest.h"

namespace {

using dict::KAR;
using dict::REF;
using rt::Decimal;
using stock::Posting;
using stock::PostStock;
using stock::StockMovement;
using Direction = StockMovement::Direction;

// The parse result is dereferenced unchecked, so the text must be a valid decimal.
Decimal dec(const char* s) { return *Decimal::parse(s); }

// What a part and its last ledger row hold, as text.
struct Stock {
  // Amounts are kept as text with two decimals, so a comparison also covers the rounding and a
  // failure prints readable values.
  std::string entradas, salidas, existencia;
};
struct Row {
  rt::DayNumber fecha;
  std::string concepto, refaccion, entrada, salida, existencia, costo, importe;
};

class StockPostingTest : public testutil::FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    shown_.clear();
    texts_.clear();
    // The responder answers OK in place of the user and keeps caption and text. It captures this
    // fixture, so TearDown must put the old one back before the fixture goes.
    old_ = rt::setMessageResponder([this](const rt::MessageRequest& r) {
      shown_.push_back(r.caption);
      texts_.push_back(r.text);
      return rt::ButtonOk;
    });
    addPart("ACE-15W40", "4.00", "1.00");
  }
  void TearDown() override {
    rt::setMessageResponder(old_);
    FormTest::TearDown();
  }

  // Entries are 2.00 for any part added here. For the default part, 4.00 on hand is not 2.00 less
  // 1.00, so a stock recomputed from these two counters alone would fail the checks.
  void addPart(const char* code, const char* stock, const char* issued) {
    add(dict::refacciones, [&] {
      REF.CODIGO = code;
      REF.DESCRIPCION = "Aceite de motor";
      REF.EXISTENCIA = dec(stock);
      REF.SALIDAS = dec(issued);
      REF.ENTRADAS = dec("2.00");
    });
  }

  // Fetches the part by its code and leaves it in REF, so a test can go on to read other fields of
  // the same record. If the fetch fails, the test is marked as failed and the values returned are
  // whatever the buffer holds.
  Stock stock(const char* code) {
    REF.CODIGO = code;
    EXPECT_TRUE(fetch(dict::refacciones, REF.KeyCodigo));
    return {REF.ENTRADAS.get().toString(2), REF.SALIDAS.get().toString(2),
            REF.EXISTENCIA.get().toString(2)};
  }

  // Reads the ledger in KeyId order, which is the order of posting and not of date, so back() is
  // the newest row. The loop ends at the first result that is not LevelBenign.
  std::vector<Row> ledger() {
    std::vector<Row> out;
    cl::FileManager& kar = cl::access(dict::kardex);
    kar.Open();
    kar.SetOrder(KAR.KeyId);
    while (kar.TryNext() == cl::LevelBenign)
      out.push_back({KAR.FECHA.get(), KAR.CONCEPTO.get(), KAR.REFACCION.get(),
                     KAR.ENTRADA.get().toString(2), KAR.SALIDA.get().toString(2),
                     KAR.EXISTENCIA.get().toString(2), KAR.COSTO.get().toString(2),
                     KAR.IMPORTE.get().toString(2)});
    kar.Close();
    return out;
  }

  // Leaves the amount unset, so that PostStock works it out from quantity and cost unless the test
  // gives one.
  static StockMovement movement(Direction d, const char* qty, const char* cost) {
    StockMovement m;
    m.part = "ACE-15W40";
    m.direction = d;
    m.quantity = dec(qty);
    m.cost = dec(cost);
    m.date = *rt::dateFromYmd(2024, 5, 2);
    m.concepto = "CARGA DE ACEITE 7";
    return m;
  }

  std::vector<std::string> shown_, texts_;
  rt::MessageResponder old_;
};

struct Case {
  const char* name;
  Direction direction;
  const char* quantity;
  const char* cost;
  const char* amount;  // nullptr: quantity x cost
  Stock after;         // from 2.00 entered, 1.00 issued, 4.00 on hand
  const char* rowIn;
  const char* rowOut;
  const char* rowAmount;
};

// The fixture is set up anew for each Case, so the expected values count from the same starting
// part and an empty ledger.
class StockPostingMoves : public StockPostingTest, public ::testing::WithParamInterface<Case> {};

TEST_P(StockPostingMoves, WritesTheCountersTheStockAndOneLedgerRow) {
  const Case& c = GetParam();
  StockMovement m = movement(c.direction, c.quantity, c.cost);
  // A given amount replaces quantity x cost in the ledger, while the cost is still recorded as it
  // was: AmountGiven expects a cost of 40.00 beside an amount of 95.00, not 100.00.
  if (c.amount) m.amount = dec(c.amount);
  EXPECT_EQ(PostStock(m), Posting::Posted);

  Stock s = stock("ACE-15W40");
  EXPECT_EQ(s.entradas, c.after.entradas);
  EXPECT_EQ(s.salidas, c.after.salidas);
  EXPECT_EQ(s.existencia, c.after.existencia);
  std::vector<Row> rows = ledger();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].fecha, *rt::dateFromYmd(2024, 5, 2));
  EXPECT_EQ(rows[0].concepto, "CARGA DE ACEITE 7");
  EXPECT_EQ(rows[0].refaccion, "ACE-15W40");
  EXPECT_EQ(rows[0].entrada, c.rowIn);
  EXPECT_EQ(rows[0].salida, c.rowOut);
  // The row carries the stock after the movement, the same figure the part now holds.
  EXPECT_EQ(rows[0].existencia, c.after.existencia);
  EXPECT_EQ(rows[0].costo, dec(c.cost).toString(2));
  EXPECT_EQ(rows[0].importe, c.rowAmount);
  EXPECT_TRUE(shown_.empty());
}

INSTANTIATE_TEST_SUITE_P(Movements, StockPostingMoves,
                         ::testing::Values(Case{"Entry",
                                                Direction::Entry,
                                                "5",
                                                "12.50",
                                                nullptr,
                                                {"7.00", "1.00", "9.00"},
                                                "5.00",
                                                "0.00",
                                                "62.50"},
                                           Case{"Exit",
                                                Direction::Exit,
                                                "2.5",
                                                "40",
                                                nullptr,
                                                {"2.00", "3.50", "1.50"},
                                                "0.00",
                                                "2.50",
                                                "100.00"},
                                           Case{"ExitBelowZero",
                                                Direction::Exit,
                                                "10",
                                                "3",
                                                nullptr,
                                                {"2.00", "11.00", "-6.00"},
                                                "0.00",
                                                "10.00",
                                                "30.00"},
                                           Case{"AmountGiven",
                                                Direction::Exit,
                                                "2.5",
                                                "40",
                                                "95.00",
                                                {"2.00", "3.50", "1.50"},
                                                "0.00",
                                                "2.50",
                                                "95.00"},
                                           Case{"AmountRounded",
                                                Direction::Exit,
                                                "1.5",
                                                "0.33",
                                                nullptr,
                                                {"2.00", "2.50", "2.50"},
                                                "0.00",
                                                "1.50",
                                                "0.50"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A movement's type text gives its direction: exactly "ENTRADA" (trailing
// blanks aside) is an entry and raises the stock, any other text an exit
// that lowers it.
TEST_F(StockPostingTest, OnlyEntradaAsWrittenIsAnEntry) {
  struct Case {
    const char* type;
    Direction direction;
    const char* stock;  // from 4.00, a movement of 1
  };
  // The cases share one part, so each stock builds on the case before: 4, then 5, 6, 5, 4, 3, 2,
  // 1. Reordering them or adding one in the middle changes the figures after it.
  const Case cases[] = {
      {"ENTRADA", Direction::Entry, "5.00"}, {"ENTRADA ", Direction::Entry, "6.00"},
      {"entrada", Direction::Exit, "5.00"},  {"SALIDA", Direction::Exit, "4.00"},
      {"", Direction::Exit, "3.00"},         {" ENTRADA", Direction::Exit, "2.00"},
      {"ENTRADAS", Direction::Exit, "1.00"}};
  for (const Case& c : cases) {
    SCOPED_TRACE('"' + std::string(c.type) + '"');
    // The fixture's stock() does not hide the namespace here, because a name before :: is looked
    // up only among namespaces and types.
    EXPECT_EQ(stock::DirectionOf(c.type), c.direction);
    EXPECT_EQ(PostStock(movement(stock::DirectionOf(c.type), "1", "10")), Posting::Posted);
    EXPECT_EQ(stock("ACE-15W40").existencia, c.stock);
  }
}

// A movement of no part, or of a code of no part, posts nothing, quietly;
// one of a part the form found that is gone now (another station deleted
// it) is refused, saying so, and writes nothing.
TEST_F(StockPostingTest, BlankPartPostsNothingAndAPartGoneIsRefused) {
  struct Case {
    const char* code;
    bool found;
    Posting posting;
  };
  // A blank code is quiet whatever found says. For a code that is not on file, found decides:
  // false means the form never had the part, true means it has vanished since.
  for (Case c :
       {Case{"", false, Posting::NoSuchPart}, Case{"", true, Posting::NoSuchPart},
        Case{"NO-EXISTE", false, Posting::NoSuchPart}, Case{"NO-EXISTE", true, Posting::Failed}}) {
    SCOPED_TRACE(std::string(c.code) + (c.found ? " found" : ""));
    // Cleared for each case, so that the count below is of this case's messages.
    texts_.clear();
    StockMovement m = movement(Direction::Exit, "1", "1");
    m.part = c.code;
    m.found = c.found;
    EXPECT_EQ(PostStock(m), c.posting);
    if (c.posting == Posting::Failed) {
      ASSERT_EQ(texts_.size(), 1u);
      EXPECT_NE(texts_[0].find("La refacción NO-EXISTE no existe"), std::string::npos);
    } else {
      EXPECT_TRUE(texts_.empty());
    }
  }
  EXPECT_EQ(stock("ACE-15W40").existencia, "4.00");
  EXPECT_TRUE(ledger().empty());
}

TEST_F(StockPostingTest, ConceptIsCutToFortyCharactersAndRowsKeepThePostingOrder) {
  StockMovement m = movement(Direction::Exit, "1", "1");
  m.concepto = std::string(41, 'X');
  ASSERT_EQ(PostStock(m), Posting::Posted);
  m.concepto = "SEGUNDA";
  // If the ledger came back by date, this second row would be first and the checks on rows[0]
  // would fail.
  m.date -= 10;  // dated earlier, posted later
  ASSERT_EQ(PostStock(m), Posting::Posted);
  std::vector<Row> rows = ledger();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].concepto, std::string(40, 'X'));
  EXPECT_EQ(rows[0].existencia, "3.00");
  EXPECT_EQ(rows[1].existencia, "2.00");
}

// Another station changed the stock after this one showed the part (the
// file keeps cents): the posting reads it inside its transaction and counts
// both.
TEST_F(StockPostingTest, StockChangedByAnotherStationIsNotLost) {
  // Loads the old stock of 4.00 into REF before the table is changed behind it. The update sets
  // 1.50 on hand and 3.50 issued, so an exit of 1 must give 0.50 and 4.50; working from the stale
  // buffer would give 3.00 and 2.00.
  REF.CODIGO = "ACE-15W40";
  ASSERT_TRUE(fetch(dict::refacciones, REF.KeyCodigo));
  ASSERT_TRUE(exec("mq000054.tps",
                   "UPDATE refacciones SET EXISTENCIA = 150, SALIDAS = 350 WHERE CODIGO = "
                   "'ACE-15W40'"));
  ASSERT_EQ(PostStock(movement(Direction::Exit, "1", "1")), Posting::Posted);
  Stock s = stock("ACE-15W40");
  EXPECT_EQ(s.existencia, "0.50");
  EXPECT_EQ(s.salidas, "4.50");
  EXPECT_EQ(ledger().at(0).existencia, "0.50");
}

TEST_F(StockPostingTest, CallersRollbackUndoesThePostingAndItsCommitKeepsIt) {
  cl::FileManager& ref = cl::access(dict::refacciones);
  cl::FileManager& kar = cl::access(dict::kardex);
  {
    // The caller's transaction covers both files that PostStock writes. PostStock must work inside
    // it without ending it, so that the caller can still undo the part and the ledger row
    // together.
    cl::Transaction tx({&ref, &kar});
    ASSERT_EQ(tx.status(), cl::LevelBenign);
    ASSERT_EQ(PostStock(movement(Direction::Exit, "1", "1")), Posting::Posted);
    EXPECT_TRUE(tx.active());  // still the caller's
    tx.Rollback();
  }
  EXPECT_EQ(stock("ACE-15W40").existencia, "4.00");
  EXPECT_TRUE(ledger().empty());
  {
    // The rolled back posting left 4.00, so this one, once committed, brings the stock to 3.00
    // with a single row in the ledger.
    cl::Transaction tx({&ref, &kar});
    ASSERT_EQ(PostStock(movement(Direction::Exit, "1", "1")), Posting::Posted);
    ASSERT_EQ(tx.Commit(), cl::LevelBenign);
  }
  EXPECT_EQ(stock("ACE-15W40").existencia, "3.00");
  EXPECT_EQ(ledger().size(), 1u);
}

// A value that does not fit its field is refused once the part was already
// written: the part's write is undone with it.
TEST_F(StockPostingTest, FailureAfterThePartsWriteLeavesNothing) {
  StockMovement m = movement(Direction::Exit, "1", "1");
  m.amount = dec("10000000000");  // 11 digits: not an amount of the ledger
  EXPECT_EQ(PostStock(m), Posting::Failed);
  // One message for the failure, not one for each file involved.
  EXPECT_EQ(shown_, std::vector<std::string>{"Registro no fue Actualizado"});
  Stock s = stock("ACE-15W40");
  EXPECT_EQ(s.existencia, "4.00");
  EXPECT_EQ(s.salidas, "1.00");
  EXPECT_TRUE(ledger().empty());

  shown_.clear();
  // 4.00 + 9,999,999 is 10,000,003.00, past the largest stock of 9,999,999.99. Here it is the part
  // that cannot take the value, where above it was the ledger row.
  m = movement(Direction::Entry, "9999999", "1");  // the stock would pass 9 digits
  EXPECT_EQ(PostStock(m), Posting::Failed);
  EXPECT_EQ(shown_.size(), 1u);
  EXPECT_EQ(stock("ACE-15W40").existencia, "4.00");
  EXPECT_TRUE(ledger().empty());
}

// A new period: each part's stock becomes its opening stock, its entries
// and exits start again from 0, its stock stays, and one ledger row records
// the opening at the part's cost, a stock of 0 or below included.
TEST_F(StockPostingTest, AnOpeningBalanceStartsThePartsCountersAgain) {
  addPart("CERO", "0.00", "5.00");
  addPart("NEGATIVA", "-3.00", "7.00");
  const rt::DayNumber date = *rt::dateFromYmd(2024, 6, 1);
  struct Case {
    const char* code;
    const char* opening;
    const char* amount;  // at a cost of 2.50
  };
  // The amount is the opening stock times the cost and keeps its sign: -3.00 x 2.50 = -7.50.
  const Case cases[] = {
      {"ACE-15W40", "4.00", "10.00"}, {"CERO", "0.00", "0.00"}, {"NEGATIVA", "-3.00", "-7.50"}};
  cl::FileManager& ref = cl::access(dict::refacciones);
  cl::FileManager& kar = cl::access(dict::kardex);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    REF.CODIGO = c.code;
    ASSERT_TRUE(fetch(dict::refacciones, REF.KeyCodigo));
    cl::Transaction tx({&ref, &kar});
    ASSERT_EQ(tx.status(), cl::LevelBenign);
    REF.CODIGO = c.code;
    // The part is read again inside the transaction, so the opening starts from the stock as it
    // stands there and not from the earlier fetch.
    ASSERT_EQ(ref.TryFetch(REF.KeyCodigo), cl::LevelBenign);
    // Set after the fetch, which would overwrite it. PostOpeningBalance is given only the date;
    // the part and its cost come from the REF buffer.
    REF.COSTO = dec("2.50");
    ASSERT_TRUE(stock::PostOpeningBalance(date));
    ASSERT_EQ(tx.Commit(), cl::LevelBenign);
    EXPECT_EQ(stock(c.code).entradas, "0.00");
    EXPECT_EQ(stock(c.code).salidas, "0.00");
    EXPECT_EQ(stock(c.code).existencia, c.opening);
    // REF still holds the part that stock() fetched on the line before, so this is the stored
    // value and not the one left by the posting.
    EXPECT_EQ(REF.INICIAL.get().toString(2), c.opening);
    // A copy, because the vector that ledger() returns is gone at the end of this statement.
    const Row last = ledger().back();
    EXPECT_EQ(last.fecha, date);
    EXPECT_EQ(last.concepto, "EXISTENCIA INICIAL");
    EXPECT_EQ(last.refaccion, c.code);
    // The opening goes in the ledger's entry column, even at zero or below, although the part's
    // own entries counter starts again from 0.
    EXPECT_EQ(last.entrada, c.opening);
    EXPECT_EQ(last.salida, "0.00");
    EXPECT_EQ(last.existencia, c.opening);
    EXPECT_EQ(last.costo, "2.50");
    EXPECT_EQ(last.importe, c.amount);
  }
  EXPECT_EQ(ledger().size(), 3u);
  EXPECT_TRUE(shown_.empty());
}

// Whether a movement still fits the part's stored counters and stock and
// its ledger row, with what the document's other lines post of the part:
// the check a form makes where the quantity or the part is typed.
TEST_F(StockPostingTest, AMovementFitsThePartsCountersOrIsToldApart) {
  // With the counters and the stock at 9,999,998.00 and a limit of 9,999,999.99, there is room for
  // exactly 1.99 more in either direction's counter.
  add(dict::refacciones, [] {
    REF.CODIGO = "LLENA";
    REF.ENTRADAS = dec("9999998.00");
    REF.SALIDAS = dec("9999998.00");
    REF.EXISTENCIA = dec("9999998.00");
  });
  add(dict::refacciones, [] {
    REF.CODIGO = "NEGATIVA";
    REF.EXISTENCIA = dec("-9999998.00");
  });
  struct Case {
    const char* part;
    Direction direction;
    const char* quantity;
    const char* cost;
    // The quantity that the document's other lines post of the same part. It counts with the
    // movement's own: 1 fits LLENA alone, but 1 + 1 reaches 10,000,000.00 and does not.
    const char* besides;
    bool fits;
  };
  // The limits are tried from both sides. For the ledger's amount, 1.99 x 500,000,000 =
  // 995,000,000.00 fits and 2 x 500,000,000 = 1,000,000,000.00 does not. The code is matched in
  // any case, as "llena" shows, and a blank or unknown part fits at any quantity tried here.
  const Case cases[] = {
      {"llena", Direction::Entry, "1.99", "1", "0", true},  // to 9,999,999.99
      {"LLENA", Direction::Entry, "2", "1", "0", false},    // entries and stock pass 9 digits
      {"LLENA", Direction::Exit, "1.99", "1", "0", true},
      {"LLENA", Direction::Exit, "2", "1", "0", false},     // exits pass them
      {"LLENA", Direction::Entry, "1", "1", "1", false},    // with the document's other lines
      {"NEGATIVA", Direction::Exit, "2", "1", "0", false},  // the stock below -9,999,999.99
      {"NEGATIVA", Direction::Entry, "2", "1", "0", true},
      {"ACE-15W40", Direction::Exit, "2", "500000000", "0", false},  // the ledger's amount
      {"ACE-15W40", Direction::Exit, "1.99", "500000000", "0", true},
      {"", Direction::Entry, "99999999", "1", "0", true},           // nothing is posted
      {"NO-EXISTE", Direction::Entry, "99999999", "1", "0", true},  // nor here
  };
  // A marker that is no part's code. It is set once, before the loop, so it must survive every
  // call to Fits even though the check needs the part's stored record.
  REF.CODIGO = "EN PANTALLA";
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.part) + " " + c.quantity + " + " + c.besides);
    StockMovement m = movement(c.direction, c.quantity, c.cost);
    m.part = c.part;
    EXPECT_EQ(stock::Fits(m, dec(c.besides)), c.fits);
    EXPECT_EQ(REF.CODIGO.get(), "EN PANTALLA");  // the form's buffer is as it was
  }
  // Fits only answers; telling the user is left to the caller.
  EXPECT_TRUE(shown_.empty());
}

// What a document's other lines post of a part: its lines of the part in
// any case, neither the line being typed nor another document's.
TEST_F(StockPostingTest, OtherLinesAddUpTheDocumentsLinesOfThePart) {
  using dict::COCH;
  struct Line {
    int document;
    const char* part;
    const char* quantity;
  };
  // The positions of the lines as they are added, so that a test can name one of them as the line
  // being typed.
  std::vector<rt::Position> at;
  // Document 1 has 2.50 + 1.00 + 4.00 = 7.50 of the part. The line of OTRA and the one of document
  // 2 are there to be left out.
  for (Line l :
       {Line{1, "ACE-15W40", "2.50"}, Line{1, "ace-15w40", "1.00"}, Line{1, "OTRA", "7.00"},
        Line{2, "ACE-15W40", "9.00"}, Line{1, "ACE-15W40", "4.00"}}) {
    add(dict::comprasChild, [&] {
      COCH.COMPRA = l.document;
      COCH.REFACCION = l.part;
      COCH.CANTIDAD = dec(l.quantity);
    });
    // Taken straight after the add, while the file still stands on the new record.
    at.push_back(cl::access(dict::comprasChild).position());
  }
  cl::FileManager& lines = cl::access(dict::comprasChild);
  ASSERT_EQ(lines.Open(), cl::LevelBenign);
  // Another marker: OtherLines reads the lines through this file's buffer and must put back what
  // the form had in it.
  COCH.REFACCION = "EN PANTALLA";
  // Asks for document 1 with the code in yet another mix of case. The position given is the line
  // to leave out.
  auto others = [&](rt::Position except) {
    return stock::OtherLines(lines, COCH.KeyCompra, rt::Value(1LL), COCH.REFACCION, "Ace-15W40",
                             COCH.CANTIDAD, except)
        .toString(2);
  };
  // Position 0 is no line, so nothing is left out. With at[4], the line of 4.00, the sum falls to
  // 3.50.
  EXPECT_EQ(others(0), "7.50");
  EXPECT_EQ(others(at[4]), "3.50");
  EXPECT_EQ(COCH.REFACCION.get(), "EN PANTALLA");
  lines.Close();
}

}  // namespace
