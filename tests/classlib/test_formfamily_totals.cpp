// The form family's amounts: a worked-out amount that does not fit its
// field, a document's totals stored with its lines in one transaction, and
// totals stored after the fact that a held file leaves unwritten.

#include <gtest/gtest.h>

#include <memory>

#include "test_form_fixture.h"
#include "testutil/holder.h"

namespace {

// A document whose total adds up its lines' amounts, quantity by price.
struct Doc : rt::Record {
  Doc() : rt::Record("DOC") {}
  rt::LongField ID{this, "ID"};
  rt::StringField NOMBRE{this, "NOMBRE", 20};
  rt::DecimalField TOTAL{this, "TOTAL", 5, 2};
  rt::Key KeyId{this, "KeyId", ID, ft::kPrimaryAuto};
};
struct Line : rt::Record {
  Line() : rt::Record("LIN") {}
  rt::LongField ID{this, "ID"};
  rt::LongField DOC{this, "DOC"};
  rt::DecimalField CANTIDAD{this, "CANTIDAD", 5, 2};
  rt::DecimalField PRECIO{this, "PRECIO", 5, 2};
  rt::DecimalField IMPORTE{this, "IMPORTE", 5, 2};
  rt::Key KeyId{this, "KeyId", ID, ft::kPrimaryAuto};
  rt::Key KeyDoc{this, "KeyDoc", DOC, ft::kDup};
};
Doc DOC;
Line LIN;
rt::TableDef docs = ft::table("docs", "docs.tps", DOC);
rt::TableDef lines = ft::table("lines", "lines.tps", LIN);

const char* const kTooLarge = "El importe excede el tamaño del campo";
const char* const kCancel = "¿Desea Ud.cancelar?";

cl::HistoryRecord& lineHistory() {
  static cl::HistoryRecord h;
  return h;
}

rt::WindowDecl lineDecl() {
  rt::WindowDecl d;
  d.procedure = "UpdateLines";
  d.caption = "Línea";
  d.controls = {
      rt::entry("?LIN:CANTIDAD", "&Cantidad:", "@n6.2", LIN.CANTIDAD),
      rt::entry("?LIN:PRECIO", "&Precio:", "@n6.2", LIN.PRECIO),
      rt::entry("?LIN:IMPORTE", "Importe:", "@n6.2", LIN.IMPORTE).readOnly().skip(),
      rt::button("?OK", "Aceptar"),
      rt::button("?CANCEL", "Cancelar"),
  };
  return d;
}

// The line form: its amount is quantity by price, as the form works it out.
class LineForm : public cl::FormWindow {
 public:
  LineForm() : FormWindow("UpdateLines", lineDecl(), cl::access(lines), lineHistory(), {}) {}

 protected:
  void PrimeDefaults() override { LIN.DOC = DOC.ID.get(); }
  int TakeAccepted() override {
    const int c = field();
    if (c == control("?LIN:CANTIDAD") || c == control("?LIN:PRECIO")) {
      LIN.IMPORTE = LIN.CANTIDAD.get() * LIN.PRECIO.get();
      window().display();
    }
    return FormWindow::TakeAccepted();
  }
};

// The same line form with its amount in a local of its own, set by plain
// assignment and shown in a read-only entry.
struct LineLocals : rt::Record {
  LineLocals() : rt::Record("LOC") {}
  rt::DecimalField IMPORTE{this, "IMPORTE", 5, 2};
};

rt::WindowDecl localLineDecl(LineLocals& LOC) {
  rt::WindowDecl d = lineDecl();
  d.controls[2] = rt::entry("?LOC:IMPORTE", "Importe:", "@n6.2", LOC.IMPORTE).readOnly().skip();
  return d;
}

struct LocalLineFormLocals {
  LineLocals LOC;
};

class LocalLineForm : private LocalLineFormLocals, public cl::FormWindow {
 public:
  LocalLineForm()
      : FormWindow("UpdateLines", localLineDecl(LOC), cl::access(lines), lineHistory(), {}) {}

 protected:
  int TakeAccepted() override {
    const int c = field();
    if (c == control("?LIN:CANTIDAD") || c == control("?LIN:PRECIO")) {
      LOC.IMPORTE = LIN.CANTIDAD.get() * LIN.PRECIO.get();
      window().display();
    }
    return FormWindow::TakeAccepted();
  }
};

void runLine() {
  LineForm f;
  cl::ResponseCode = f.Run();
}

cl::HistoryRecord& docHistory() {
  static cl::HistoryRecord h;
  return h;
}

rt::WindowDecl docDecl() {
  rt::WindowDecl d;
  d.procedure = "UpdateDocs";
  d.caption = "Documento";
  d.controls = {
      rt::entry("?DOC:NOMBRE", "&Nombre:", "@s20", DOC.NOMBRE),
      rt::entry("?DOC:TOTAL", "Total:", "@n6.2", DOC.TOTAL).readOnly().skip(),
      rt::button("?Agregar", "&Agregar"),
      rt::button("?Borrar", "&Borrar"),
      rt::button("?Totales", "&Totales"),
      rt::button("?Copiar", "Co&piar"),
      rt::button("?OK", "Aceptar"),
      rt::button("?CANCEL", "Cancelar"),
  };
  return d;
}

// The document form: its line form adds a line, and deletes the first one.
class DocForm : public cl::FormWindow {
 public:
  DocForm() : FormWindow("UpdateDocs", docDecl(), cl::access(docs), docHistory(), {}) {}

  // Stores totals after the fact (as a document's import of lines does).
  std::function<void()> totals;
  // The prices of the lines ?Copiar copies in, each of one unit.
  const std::vector<const char*>* copied = nullptr;

 protected:
  int OpenTables() override {
    OpenTable(cl::relate(lines), false);
    return FormWindow::OpenTables();
  }
  void SetupControls() override {
    AddProcedure(1, runLine);
    KeepTotals({1}, [] {
      cl::FileManager& fm = cl::access(lines);
      rt::Decimal sum;
      LIN.DOC = DOC.ID.get();
      fm.SetOrderFrom(LIN.KeyDoc);
      int rc;
      while ((rc = fm.TryNext()) == cl::LevelBenign && LIN.DOC.get() == DOC.ID.get())
        sum = sum + LIN.IMPORTE.get();
      if (rc != cl::LevelBenign && rc != cl::LevelNotify) return false;
      DOC.TOTAL = sum;
      return true;
    });
  }
  int TakeAccepted() override {
    const int c = field();
    if (c == control("?Agregar")) {
      RunProcedure(1, cl::InsertRecord);
      Reset(true);
      return cl::LevelBenign;
    }
    if (c == control("?Borrar")) {
      cl::FileManager& fm = cl::access(lines);
      LIN.DOC = DOC.ID.get();
      fm.SetOrderFrom(LIN.KeyDoc);
      if (fm.TryNext() == cl::LevelBenign) RunProcedure(1, cl::DeleteRecord);
      Reset(true);
      return cl::LevelBenign;
    }
    if (c == control("?Totales")) {
      StoreTotals(totals);
      return cl::LevelBenign;
    }
    if (c == control("?Copiar")) {
      WriteLines(
          {&cl::access(lines)},
          [this] {
            cl::FileManager& fm = cl::access(lines);
            for (const char* price : *copied) {
              if (fm.PrimeRecord() != cl::LevelBenign) return false;
              LIN.DOC = DOC.ID.get();
              LIN.CANTIDAD = rt::Decimal(1);
              LIN.PRECIO = *rt::Decimal::parse(price);
              LIN.IMPORTE = LIN.PRECIO.get();
              if (fm.Insert() != cl::LevelBenign) return false;
            }
            return true;
          },
          control("?DOC:NOMBRE"));
      return cl::LevelBenign;
    }
    return FormWindow::TakeAccepted();
  }
};

class FormTotalsTest : public ft::FormFixture {
 protected:
  void SetUp() override {
    FormFixture::SetUp();
    for (rt::TableDef* t : {&docs, &lines}) {
      cl::addTable(*t);
      cl::relate(*t).Init();
    }
    docHistory().values.clear();
    lineHistory().values.clear();
    add(docs, [] { DOC.NOMBRE = "Doc"; });
    cl::FileManager& fm = cl::access(lines);  // the file, with no line yet
    fm.Open();
    fm.TryNext();
    fm.Close();
  }
  void TearDown() override {
    rt::setLockWait(2000);
    FormFixture::TearDown();
  }

  // Runs the document form on the stored document.
  int runDoc(rt::TestDriver& d, std::function<void()> totals = {},
             const std::vector<const char*>* copied = nullptr) {
    int response = 0;
    const bool ok = d.run([&] {
      cl::FileManager& fm = cl::access(docs);
      fm.Open();
      DOC.ID = 1;
      fm.TryFetch(DOC.KeyId);
      cl::RequestCode = cl::ChangeRecord;
      DocForm f;
      f.totals = std::move(totals);
      f.copied = copied;
      response = f.Run();
      fm.Close();
    });
    EXPECT_TRUE(ok) << d.error() << "\n" << d.transcriptText();
    return response;
  }

  // The stored document and its lines: "name total count".
  std::string stored() const {
    const std::string file = dir_ + "/docs.tps";
    sqlite3* db = nullptr;
    std::string out;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT NOMBRE, TOTAL FROM docs", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
      out = std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) + " " +
            std::to_string(sqlite3_column_int64(st, 1));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out + " " +
           std::to_string(
               testutil::countRows(dir_ + "/lines.tps", "lines", "\"$placeholder\" = 0"));
  }

  // Adds a line of quantity by price in the line form.
  static void line(rt::TestDriver& d, const char* quantity, const char* price) {
    d.press("?Agregar")
        .wait("UpdateLines")
        .set("?LIN:CANTIDAD", quantity)
        .set("?LIN:PRECIO", price)
        .press("?OK");
  }
};

// An amount the form works out that does not fit its field refuses the
// entry whose acceptance made it, and OK while it is left stops on that
// entry again: nothing is stored until the amount fits.
TEST_F(FormTotalsTest, AnAmountTooLargeRefusesTheEntryThatMadeIt) {
  rt::TestDriver d;
  d.wait("UpdateLines")
      .set("?LIN:CANTIDAD", "100")
      .set("?LIN:PRECIO", "10")
      .answer("Aceptar", kTooLarge)
      .expect("focus", "?LIN:PRECIO")
      .press("?OK")
      .answer("Aceptar", kTooLarge)
      .expect("focus", "?LIN:PRECIO")
      .check([this](rt::Window&) { EXPECT_EQ(stored(), "Doc 0 0"); })
      .set("?LIN:PRECIO", "5")
      .press("?OK");
  EXPECT_TRUE(d.run([] {
    cl::RequestCode = cl::InsertRecord;
    runLine();
  })) << d.error();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);
  EXPECT_EQ(testutil::countRows(dir_ + "/lines.tps", "lines", "IMPORTE = 50000"), 1);
}

// The same for an amount in a local of the form set by plain assignment:
// 100 x 10 does not fit its 999.99 and refuses the price, and OK while it
// is left; nothing is stored until it fits.
TEST_F(FormTotalsTest, AnAmountTooLargeInALocalRefusesTheEntryThatMadeIt) {
  rt::TestDriver d;
  d.wait("UpdateLines")
      .set("?LIN:CANTIDAD", "100")
      .set("?LIN:PRECIO", "10")
      .answer("Aceptar", kTooLarge)
      .expect("focus", "?LIN:PRECIO")
      .press("?OK")
      .answer("Aceptar", kTooLarge)
      .expect("focus", "?LIN:PRECIO")
      .check([this](rt::Window&) { EXPECT_EQ(stored(), "Doc 0 0"); })
      .set("?LIN:PRECIO", "5")
      .expect("value", "?LOC:IMPORTE", "500.00")
      .press("?OK");
  EXPECT_TRUE(d.run([] {
    cl::RequestCode = cl::InsertRecord;
    LocalLineForm f;
    cl::ResponseCode = f.Run();
  })) << d.error()
      << "\n"
      << d.transcriptText();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);
  EXPECT_EQ(testutil::countRows(dir_ + "/lines.tps", "lines", "PRECIO = 500"), 1);
}

// Lines the document's own form copies in (an imported order) go with the
// document's total or not at all: lines whose total would not fit are none
// of them stored, the document is left as it was and the focus goes to
// the entry named; lines that fit are stored with their total.
TEST_F(FormTotalsTest, CopiedLinesWhoseTotalDoesNotFitStoreNothing) {
  std::vector<const char*> copied = {"600", "500"};
  rt::TestDriver d;
  d.wait("UpdateDocs")
      .set("?DOC:NOMBRE", "Copia")
      .press("?Copiar")
      .answer("Aceptar", kTooLarge)
      .expect("focus", "?DOC:NOMBRE")
      .expect("value", "?DOC:TOTAL", "0.00")
      .expect("value", "?DOC:NOMBRE", "Copia")
      .check([&](rt::Window&) {
        EXPECT_EQ(stored(), "Doc 0 0");
        EXPECT_EQ(testutil::countRows(dir_ + "/lines.tps", "lines"), 0) << "not even a placeholder";
        copied = {"600", "300"};
      })
      .press("?Copiar")
      .check([this](rt::Window&) { EXPECT_EQ(stored(), "Doc 90000 2"); })
      .expect("value", "?DOC:TOTAL", "900.00")
      .press("?CANCEL")
      .answer("Sí", kCancel);
  EXPECT_EQ(runDoc(d, {}, &copied), cl::RequestCancelled);
  EXPECT_EQ(stored(), "Doc 90000 2");
}

// Each line goes into the file with the document's total, worked out over
// the document as stored, before the document's own OK: what the form
// shows unsaved stays on screen only, and another station's change is
// reported and kept. A deleted line takes its amount out the same way.
TEST_F(FormTotalsTest, ALineIsStoredWithTheTotalOfTheStoredDocument) {
  rt::TestDriver d;
  d.wait("UpdateDocs").set("?DOC:NOMBRE", "Sin guardar");
  line(d, "2", "3");
  d.wait("UpdateDocs")
      .check([this](rt::Window&) { EXPECT_EQ(stored(), "Doc 600 1"); })
      .expect("value", "?DOC:TOTAL", "6.00")
      .expect("value", "?DOC:NOMBRE", "Sin guardar")
      .check([this](rt::Window&) {
        ASSERT_EQ(testutil::execSql(dir_ + "/docs.tps", "UPDATE docs SET NOMBRE = 'Otra'"), true);
      });
  line(d, "1", "4");
  d.answer("Aceptar", "otra estación")
      .wait("UpdateDocs")
      .check([this](rt::Window&) { EXPECT_EQ(stored(), "Otra 1000 2"); })
      .expect("value", "?DOC:NOMBRE", "Otra")
      .expect("value", "?DOC:TOTAL", "10.00")
      .press("?Borrar")
      .answer("Sí", "eliminar")
      .check([this](rt::Window&) { EXPECT_EQ(stored(), "Otra 400 1"); })
      .expect("value", "?DOC:TOTAL", "4.00")
      .press("?OK");
  EXPECT_EQ(runDoc(d), cl::RequestCompleted);
  EXPECT_EQ(stored(), "Otra 400 1");
}

// A line whose total would not fit the document's, or that meets the
// document's file held by another program, is refused in its own form,
// which says why and stays open; nothing of it is stored until both fit
// and the file is free.
TEST_F(FormTotalsTest, ALineThatCannotBeStoredWithTheTotalKeepsItsForm) {
  rt::setLockWait(300);
  std::unique_ptr<testutil::Holder> other;
  rt::TestDriver d;
  d.wait("UpdateDocs");
  line(d, "2", "400");
  d.wait("UpdateDocs");
  line(d, "1", "200");
  d.answer("Aceptar", kTooLarge)
      .expect("focus", "?LIN:PRECIO")
      .check([this](rt::Window&) { EXPECT_EQ(stored(), "Doc 80000 1"); })
      .set("?LIN:PRECIO", "199.99")
      .check([&](rt::Window&) {
        other = std::make_unique<testutil::Holder>(dir_ + "/docs.tps", "BEGIN IMMEDIATE");
      })
      .press("?OK")
      .answer("Aceptar", "docs", "Transacción Cancelada")
      .check([this](rt::Window& w) {
        EXPECT_EQ(w.procedure(), "UpdateLines");
        EXPECT_EQ(stored(), "Doc 80000 1");
      })
      .expect("value", "?LIN:IMPORTE", "199.99")
      .check([&](rt::Window&) { other.reset(); })
      .press("?OK")
      .wait("UpdateDocs")
      .check([this](rt::Window&) { EXPECT_EQ(stored(), "Doc 99999 2"); })
      .press("?CANCEL")
      .answer("Sí", kCancel);
  EXPECT_EQ(runDoc(d), cl::RequestCancelled);
}

// Totals stored after the fact meet the document's file held: the retry
// answered Cancelar leaves them unwritten, and Cancelar on the form then
// keeps it open while they are; once the file is free they are written as
// the form closes.
TEST_F(FormTotalsTest, TotalsLeftUnwrittenKeepTheFormOpenUntilWritten) {
  rt::setLockWait(300);
  std::unique_ptr<testutil::Holder> other;
  const char* retry = "¿Desea intentar grabarlo nuevamente?";
  const char* notSaved = "Registro no fue Actualizado";
  rt::TestDriver d;
  d.wait("UpdateDocs")
      .check([&](rt::Window&) {
        other = std::make_unique<testutil::Holder>(dir_ + "/docs.tps", "BEGIN IMMEDIATE");
      })
      .press("?Totales")
      .answer("Aceptar", "", notSaved)
      .answer("Cancelar", retry)
      .press("?CANCEL")
      .answer("Aceptar", "", notSaved)
      .answer("No", retry)
      .check([&](rt::Window& w) {
        EXPECT_EQ(w.procedure(), "UpdateDocs") << "the form stays open";
        EXPECT_EQ(stored(), "Doc 0 0");
        other.reset();
      })
      .press("?CANCEL")
      .answer("Sí", kCancel);
  EXPECT_EQ(runDoc(d, [] { DOC.TOTAL = rt::Decimal(7); }), cl::RequestCancelled);
  EXPECT_EQ(stored(), "Doc 700 0");
}

}  // namespace
