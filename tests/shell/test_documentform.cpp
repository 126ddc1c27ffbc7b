// The document family: a document whose line form writes each line with
// the document's totals in one transaction, its list set up by request and
// dressed in every one, and its line form run by name or by the document.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "classlib/test_lines_fixture.h"
#include "shell/documentform.h"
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

struct Sums : rt::Record {
  Sums() : rt::Record("LOC") {}
  rt::DecimalField SUMA{this, "SUMA", 11, 2};
};
Sums LOC;

// The line form: its amount is quantity by price, as the form works it out.
class LineForm : public shell::LineForm {
 public:
  explicit LineForm(shell::DocumentForm* doc)
      : shell::LineForm("UpdateLines", lineDecl(), cl::access(lineTable), lineHistory(), {},
                        LIN.DOC, DOC.ID, doc) {}

 protected:
  int TakeAccepted() override {
    const int c = field();
    if (c == control("?LIN:CANTIDAD") || c == control("?LIN:PRECIO")) {
      LIN.IMPORTE = LIN.CANTIDAD.get() * LIN.PRECIO.get();
      window().display();
    }
    return shell::LineForm::TakeAccepted();
  }
};

void runLine() {
  LineForm f(nullptr);
  cl::ResponseCode = f.Run();
}

void runLineOf(shell::DocumentForm& doc) {
  LineForm f(&doc);
  cl::ResponseCode = f.Run();
}

rt::WindowDecl docDecl() {
  rt::WindowDecl d;
  d.procedure = "UpdateDocs";
  d.caption = "Documento";
  d.controls = {
      rt::entry("?DOC:NOMBRE", "&Nombre:", "@s20", DOC.NOMBRE),
      rt::list("?ListLineas").immediate(),
      rt::button("?InsertLineas", "&Agregar"),
      rt::button("?ChangeLineas", "&Cambiar").beside(),
      rt::button("?DeleteLineas", "&Eliminar").beside(),
      rt::entry("?DOC:TOTAL", "Total:", "@n6.2", DOC.TOTAL).readOnly().skip(),
      rt::button("?Copiar", "Co&piar"),
      rt::button("?OK", "Aceptar"),
      rt::button("?CANCEL", "Cancelar"),
  };
  return d;
}

shell::DocumentSettings docLines(bool linesOnChange) {
  shell::DocumentSettings s;
  s.link = &DOC.ID;
  s.linesOnChange = linesOnChange;
  s.lines = {{"?ListLineas",
              "Lineas",
              &lineTable,
              &LIN.KeyDoc,
              {&LIN.IMPORTE, &LOC.SUMA},
              runLineOf,
              "Cantidad|@n6.2|lin:Cantidad|Precio|@n6.2|lin:Precio|Importe|@n6.2|lin:Importe|"}};
  return s;
}

// The prices of the lines ?Copiar copies into the document, each of one
// unit (as an imported order's).
const std::vector<const char*>* copiedLines = nullptr;

// The document form: one list of lines, whose sum is its total.
class DocForm : public shell::DocumentForm {
 public:
  explicit DocForm(bool linesOnChange = true)
      : DocumentForm("UpdateDocs", docDecl(), cl::access(docTable), docHistory(), {},
                     docLines(linesOnChange)) {}

 protected:
  int OpenTables() override {
    OpenTable(cl::relate(lineTable), false);
    return FormWindow::OpenTables();
  }
  void SetupControls() override {
    SetupLines();
    shell::LineList& l = lines(0);
    l.AddField(LIN.CANTIDAD, {"Cantidad", 40, "@n6.2", 'R', 2});
    l.AddField(LIN.PRECIO, {"Precio", 40, "@n6.2", 'R', 2});
    l.AddField(LIN.IMPORTE, {"Importe", 40, "@n6.2", 'R', 2});
    l.AddField(LIN.ID);
  }
  void TotalsFromSums() override { DOC.TOTAL = LOC.SUMA.get(); }
  int TakeAccepted() override {
    if (field() != control("?Copiar") || !copiedLines) return DocumentForm::TakeAccepted();
    WriteLines(
        {&cl::access(lineTable)},
        [] {
          cl::FileManager& fm = cl::access(lineTable);
          for (const char* price : *copiedLines) {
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
};

class DocumentFormTest : public ft::LinesFixture {
 protected:
  // Runs the document form on the stored document.
  int runDoc(rt::TestDriver& d, int request = cl::ChangeRecord, bool linesOnChange = true) {
    int response = 0;
    const bool ok = d.run([&] {
      cl::FileManager& fm = cl::access(docTable);
      fm.Open();
      DOC.ID = 1;
      fm.TryFetch(DOC.KeyId);
      cl::RequestCode = request;
      DocForm f(linesOnChange);
      response = f.Run();
      fm.Close();
    });
    EXPECT_TRUE(ok) << d.error() << "\n" << d.transcriptText();
    return response;
  }

  // Adds a line of quantity by price in the line form.
  static void line(rt::TestDriver& d, const char* quantity, const char* price) {
    d.press("?InsertLineas")
        .wait("UpdateLines")
        .set("?LIN:CANTIDAD", quantity)
        .set("?LIN:PRECIO", price)
        .press("?OK");
  }
};

// Each line goes into the file with the document's total, worked out over
// the document as stored, before the document's own OK: what the form
// shows unsaved stays on screen only, and another station's change is
// said and kept. A deleted line takes its amount out the same way.
TEST_F(DocumentFormTest, ALineIsStoredWithTheTotalOfTheStoredDocument) {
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
      .pick("?ListLineas", 1)
      .press("?DeleteLineas")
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
TEST_F(DocumentFormTest, ALineThatCannotBeStoredWithTheTotalKeepsItsForm) {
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

// Lines the document's own form copies in (an imported order) go with the
// document's total or not at all: lines whose total would not fit are none
// of them stored, the document is left as it was and the focus goes to
// the entry named; lines that fit are stored with their total.
TEST_F(DocumentFormTest, CopiedLinesWhoseTotalDoesNotFitStoreNothing) {
  std::vector<const char*> copied = {"600", "500"};
  copiedLines = &copied;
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
  EXPECT_EQ(runDoc(d), cl::RequestCancelled);
  copiedLines = nullptr;
  EXPECT_EQ(stored(), "Doc 90000 2");
}

// Where lines are not entered (a view; a change of a document whose lines
// are entered only while it is new) its list's buttons are disabled, and
// dressed as where they are: the user saw "Cambiar" and "Eliminar" without
// icons on a repair opened for change, "Editar" and "Borrar" on a new one.
TEST_F(DocumentFormTest, TheLineButtonsAreDressedInEveryRequest) {
  cl::FileManager& fm = cl::access(lineTable);
  fm.Open();
  fm.PrimeRecord();
  LIN.DOC = 1;
  ASSERT_EQ(fm.Insert(), cl::LevelBenign);
  fm.Close();
  struct Case {
    const char* name;
    int request;
    bool linesOnChange;
    bool entered;
  };
  for (const Case& c : {Case{"change", cl::ChangeRecord, true, true},
                        Case{"change, lines only while new", cl::ChangeRecord, false, false},
                        Case{"view", cl::ViewRecord, true, false}}) {
    SCOPED_TRACE(c.name);
    rt::TestDriver d;
    d.wait("UpdateDocs");
    for (const char* b : {"?InsertLineas", "?ChangeLineas", "?DeleteLineas"})
      d.expect(c.entered ? "enabled" : "disabled", b);
    d.expect("value", "?InsertLineas", "Agregar")
        .expect("icon", "?InsertLineas", "agregar.ico")
        .expect("value", "?ChangeLineas", "Editar")
        .expect("icon", "?ChangeLineas", "editar.ico")
        .expect("value", "?DeleteLineas", "Borrar")
        .expect("icon", "?DeleteLineas", "borrar.ico")
        .press("?CANCEL");
    runDoc(d, c.request, c.linesOnChange);
  }
}

// Run by name, with no document, a line form writes its line alone; a new
// line nobody prepared belongs to the document in the buffer.
TEST_F(DocumentFormTest, ALineFormByNameWritesItsLineAlone) {
  cl::FileManager& fm = cl::access(docTable);
  fm.Open();
  DOC.ID = 1;
  ASSERT_EQ(fm.TryFetch(DOC.KeyId), cl::LevelBenign);
  fm.Close();
  rt::TestDriver d;
  d.wait("UpdateLines").set("?LIN:CANTIDAD", "2").set("?LIN:PRECIO", "3").press("?OK");
  EXPECT_TRUE(d.run([] {
    cl::RequestCode = cl::InsertRecord;
    runLine();
  })) << d.error();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);
  EXPECT_EQ(stored(), "Doc 0 1");
  EXPECT_EQ(testutil::countRows(dir_ + "/lines.tps", "lines", "DOC = 1 AND IMPORTE = 600"), 1);
}

}  // namespace
