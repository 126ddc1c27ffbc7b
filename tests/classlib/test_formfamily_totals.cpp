// The form family's amounts: a worked-out amount that does not fit its
// field, and totals stored after the fact that a held file leaves
// unwritten. (A document's totals stored with its lines: the document
// family, tests/shell/test_documentform.cpp.)

#include <gtest/gtest.h>

#include <memory>

#include "test_lines_fixture.h"
#include "testutil/holder.h"

namespace {

using ft::DOC;
using ft::docHistory;
using ft::docTable;
using ft::kCancel;
using ft::kTooLarge;
using ft::LIN;
using ft::lineDecl;
using ft::lineHistory;
using ft::lineTable;

// The line form: its amount is quantity by price, as the form works it out.
class LineForm : public cl::FormWindow {
 public:
  LineForm() : FormWindow("UpdateLines", lineDecl(), cl::access(lineTable), lineHistory(), {}) {}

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
      : FormWindow("UpdateLines", localLineDecl(LOC), cl::access(lineTable), lineHistory(), {}) {}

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

rt::WindowDecl docDecl() {
  rt::WindowDecl d;
  d.procedure = "UpdateDocs";
  d.caption = "Documento";
  d.controls = {
      rt::entry("?DOC:NOMBRE", "&Nombre:", "@s20", DOC.NOMBRE),
      rt::entry("?DOC:TOTAL", "Total:", "@n6.2", DOC.TOTAL).readOnly().skip(),
      rt::button("?Totales", "&Totales"),
      rt::button("?OK", "Aceptar"),
      rt::button("?CANCEL", "Cancelar"),
  };
  return d;
}

// The document form: totals stored after the fact.
class DocForm : public cl::FormWindow {
 public:
  DocForm() : FormWindow("UpdateDocs", docDecl(), cl::access(docTable), docHistory(), {}) {}

  // Stores totals after the fact (as a document's import of lines does).
  std::function<void()> totals;

 protected:
  int OpenTables() override {
    OpenTable(cl::relate(lineTable), false);
    return FormWindow::OpenTables();
  }
  int TakeAccepted() override {
    const int c = field();
    if (c == control("?Totales")) {
      StoreTotals(totals);
      return cl::LevelBenign;
    }
    return FormWindow::TakeAccepted();
  }
};

class FormTotalsTest : public ft::LinesFixture {
 protected:
  // Runs the document form on the stored document.
  int runDoc(rt::TestDriver& d, std::function<void()> totals = {}) {
    int response = 0;
    const bool ok = d.run([&] {
      cl::FileManager& fm = cl::access(docTable);
      fm.Open();
      DOC.ID = 1;
      fm.TryFetch(DOC.KeyId);
      cl::RequestCode = cl::ChangeRecord;
      DocForm f;
      f.totals = std::move(totals);
      response = f.Run();
      fm.Close();
    });
    EXPECT_TRUE(ok) << d.error() << "\n" << d.transcriptText();
    return response;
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
