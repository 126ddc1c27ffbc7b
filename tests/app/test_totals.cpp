// Every amount a form works out from its entries or its lines is refused
// at the entry or the line that makes it too large for its field, and
// nothing of it is stored.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "dictionary/catalogues.h"
#include "dictionary/operations.h"
#include "dictionary/people.h"
#include "dictionary/purchasing.h"
#include "dictionary/workorders.h"
#include "runtime/decimal.h"
#include "runtime/testdriver.h"
#include "windows_fixture.h"

namespace apptest {
namespace {

const char* const kTooLarge = "El importe excede el tamaño del campo";
const char* const kCancel = "¿Desea Ud.cancelar?";
const char* const kBillion = "999,999,999.99";

using Typed = std::vector<std::pair<const char*, const char*>>;

// A new record whose entries make a total too large: the last entry typed
// is refused, and the form ends only cancelled.
TEST_F(WindowsTest, ATotalTooLargeRefusesTheEntryThatMadeIt) {
  struct Form {
    const char* form;
    Typed typed;  // the last one makes the total too large
    bool asksToCancel = true;
    std::function<void()> stored = {};  // a stored record to change, in its buffer
  };
  const Form forms[] = {
      {"UpdateUnidades",
       {{"?UNI:PRECIO_COMPRA", kBillion}, {"?UNI:IMPUESTO_COMPRA", kBillion}},
       false},
      // Other charges fit their entry, and the total of a large order not.
      {"updateOT",
       {{"?OTP:OTROSCARGOS", "9,999,999.99"}},
       true,
       [this] {
         const rt::Decimal big = *rt::Decimal::parse("999999000.00");
         add(dict::otparent, [&] {
           dict::OTP.TOTALMANOOBRA = big;
           dict::OTP.SUBTOTAL = big;
           dict::OTP.TOTAL = big;
         });
         const std::int32_t id = dict::OTP.ID.get();
         add(dict::ordenManoObra, [&] {
           dict::OMO.ORDEN = id;
           dict::OMO.IMPORTE = big;
         });
         dict::OTP.ID = id;
         ASSERT_TRUE(fetch(dict::otparent, dict::OTP.KeyId));
       }},
      {"UpdateCompras", {{"?COMP:PORCIMPUESTOS", "10"}, {"?COMP:DESCUENTO", kBillion}}},
      {"UpdateReparaciones",
       {{"?REP:PORCENTAJEIMPUESTO", "10"}, {"?REP:IMPORTECARGOEXTRA", kBillion}}},
      {"Updateensarefa", {{"?ENS:CANTIDAD", "100000"}, {"?ENS:COSTO", "99999"}}},
  };
  for (const Form& f : forms) {
    SCOPED_TRACE(f.form);
    if (f.stored) f.stored();
    rt::TestDriver d;
    d.wait(f.form);
    for (const auto& [control, text] : f.typed) d.set(control, text);
    d.answer("Aceptar", kTooLarge).expect("focus", f.typed.back().first).press("?CANCEL");
    if (f.asksToCancel) d.answer("Sí", kCancel);
    ASSERT_TRUE(d.run([&] {
      rt::callProcedure(f.form, f.stored ? cl::ChangeRecord : cl::InsertRecord);
    })) << d.error()
        << "\n"
        << d.transcriptText();
    EXPECT_NE(cl::ResponseCode, cl::RequestCompleted);
  }
}

// A document's line that would make its total too large is refused in the
// line form, on its amount, and the document keeps the total it had: a
// new document's second line of 600,000,000.00, a line of 1,000.00 added
// to a stored order of 999,999,000.00, a line whose tax at the rate on
// screen makes the total too large.
TEST_F(WindowsTest, ALineThatWouldMakeItsDocumentsTotalTooLargeIsRefusedInItsForm) {
  struct Document {
    const char* form;
    std::function<void()> stored;  // a stored document to change, in its buffer
    Typed header;                  // typed before the lines
    const char* insert;
    const char* lineForm;
    Typed line;  // its amount last
    const char* total;
    const char* shown;  // the total after the refusal
    int lines = 2;      // typed, the last one refused
  };
  const char* const amount = "600,000,000.00";
  const Document documents[] = {
      {"updateOT",
       {},
       {},
       "?InsertManoObra",
       "UpdateManoObraOrden",
       {{"?OMO:DESCRIPCION", "Soldadura"}, {"?OMO:IMPORTE", amount}},
       "?OTP:TOTALMANOOBRA",
       amount},
      {"updateOrdenCompra",
       [this] {
         const rt::Decimal big = *rt::Decimal::parse("999999000.00");
         add(dict::ordComParent, [&] {
           dict::OCO.SUMAREFACCIONES = big;
           dict::OCO.SUBTOTAL = big;
           dict::OCO.TOTAL = big;
         });
         const std::int32_t folio = dict::OCO.FOLIO.get();
         add(dict::ordComChild, [&] {
           dict::ORR.ORDEN = folio;
           dict::ORR.CANTIDAD = rt::Decimal(1);
           dict::ORR.PRECIOUNITARIO = big;
           dict::ORR.IMPORTE = big;
         });
         dict::OCO.FOLIO = folio;
         ASSERT_TRUE(fetch(dict::ordComParent, dict::OCO.KeyFolio));
       },
       {},
       "?InsertRefaccion",
       "UpdateRefaccionOrden",
       {{"?ORR:CANTIDAD", "1"}, {"?ORR:PRECIOUNITARIO", "1,000.00"}},
       "?OCO:SUMAREFACCIONES",
       "999,999,000.00"},
      // The amount fits the document as stored, and not at the rate typed.
      {"UpdateCompras",
       {},
       {{"?COMP:PORCIMPUESTOS", "999.99"}},
       "?InsertRefacciones",
       "UpdateRefaccionCompra",
       {{"?COCH:CANTIDAD", "1"}, {"?COCH:PRECIOUNITARIO", "99,999,999.99"}},
       "?COMP:SUMAREFACCIONES",
       "0.00",
       1},
      {"UpdateReparaciones",
       {},
       {},
       "?InsertManoObra",
       "UpdateManoObraReparacion",
       {{"?MOR:DESCRIPCION", "Soldadura"}, {"?MOR:IMPORTE", amount}},
       "?REP:TOTALMANOOBRA",
       amount},
      {"UpdatePolizas",
       {},
       {{"?POL:NUMERO", "P-600"}},
       "?InsertCobertura",
       "UpdateCoberturas",
       {{"?COB:PRIMA", amount}},
       "?POL:IMPORTE",
       amount},
  };
  for (const Document& doc : documents) {
    SCOPED_TRACE(doc.form);
    if (doc.stored) doc.stored();
    rt::TestDriver d;
    d.wait(doc.form);
    for (const auto& [control, text] : doc.header) d.set(control, text);
    for (int n = doc.stored ? doc.lines : 1; n <= doc.lines; ++n) {
      if (n > 1 && !doc.stored) d.wait(doc.form);
      d.press(doc.insert).wait(doc.lineForm);
      for (const auto& [control, text] : doc.line) d.set(control, text);
      d.press("?OK");
    }
    d.answer("Aceptar", kTooLarge)
        .expect("focus", doc.line.back().first)
        .press("?CANCEL")
        .answer("Sí", kCancel)
        .wait(doc.form)
        .expect("value", doc.total, doc.shown)
        .press("?CANCEL");
    if (!doc.stored) d.answer("Sí", kCancel);
    ASSERT_TRUE(d.run([&] {
      rt::callProcedure(doc.form, doc.stored ? cl::ChangeRecord : cl::InsertRecord);
    })) << d.error()
        << "\n"
        << d.transcriptText();
    EXPECT_NE(cl::ResponseCode, cl::RequestCompleted);
  }
}

// A quantity that would take a part's stored entries, exits or stock past
// their fields (9,999,999.99) is refused where it is typed, in every form
// whose movement or line posts to the stock, and nothing is stored.
TEST_F(WindowsTest, AQuantityTheStockCannotTakeIsRefusedWhereItIsTyped) {
  const rt::Decimal full = *rt::Decimal::parse("9999999.00");
  add(dict::refacciones, [&] {
    dict::REF.CODIGO = "R-LLENA";
    dict::REF.DESCRIPCION = "Aceite a granel";
    dict::REF.ACEITE = 1;
    dict::REF.ENTRADAS = full;
    dict::REF.SALIDAS = full;
    dict::REF.EXISTENCIA = full;
  });
  add(dict::personas, [] { dict::PERS.NOMBRE = "Ana López"; });
  struct Form {
    const char* form;
    Typed header;
    const char* insert;  // the line list's button; nullptr: the form is the movement
    const char* lineForm;
    Typed typed;  // the quantity last
    rt::TableDef* written;
    Typed first = {};  // a line of the document accepted before
  };
  const Form forms[] = {
      {"Updateensarefa",
       {},
       nullptr,
       nullptr,
       {{"?ENS:REFACCION", "R-LLENA"}, {"?ENS:CANTIDAD", "1"}},
       &dict::ensarefa},
      {"UpdateCompras",
       {},
       "?InsertRefacciones",
       "UpdateRefaccionCompra",
       {{"?COCH:REFACCION", "R-LLENA"}, {"?COCH:CANTIDAD", "1"}},
       &dict::comprasChild},
      {"UpdateReparaciones",
       {{"?REP:ASIGNADO", "1"}},
       "?InsertRefacciones",
       "UpdateRefaccionReparacion",
       {{"?RERE:CODIGO", "R-LLENA"}, {"?RERE:CANTIDAD", "1"}},
       &dict::refRepara},
      {"Updateaceites",
       {},
       nullptr,
       nullptr,
       {{"?ACE:CODIGO", "R-LLENA"}, {"?ACE:CANTIDAD", "1"}},
       &dict::aceites},
      // Each line fits alone; the document's two lines of the part do not.
      {"UpdateCompras",
       {},
       "?InsertRefacciones",
       "UpdateRefaccionCompra",
       {{"?COCH:REFACCION", "r-llena"}, {"?COCH:CANTIDAD", "0.5"}},
       &dict::comprasChild,
       {{"?COCH:REFACCION", "R-LLENA"}, {"?COCH:CANTIDAD", "0.5"}}},
      {"UpdateReparaciones",
       {{"?REP:ASIGNADO", "1"}},
       "?InsertRefacciones",
       "UpdateRefaccionReparacion",
       {{"?RERE:CODIGO", "R-LLENA"}, {"?RERE:CANTIDAD", "0.5"}},
       &dict::refRepara,
       {{"?RERE:CODIGO", "R-LLENA"}, {"?RERE:CANTIDAD", "0.5"}}},
  };
  for (const Form& f : forms) {
    SCOPED_TRACE(f.form);
    rt::TestDriver d;
    d.wait(f.form);
    for (const auto& [control, text] : f.header) d.set(control, text);
    if (!f.first.empty()) {
      d.press(f.insert).wait(f.lineForm);
      for (const auto& [control, text] : f.first) d.set(control, text);
      d.press("?OK").wait(f.form);
    }
    if (f.insert) d.press(f.insert).wait(f.lineForm);
    for (const auto& [control, text] : f.typed) d.set(control, text);
    d.answer("Aceptar", kTooLarge)
        .expect("focus", f.typed.back().first)
        .press("?CANCEL")
        .answer("Sí", kCancel);
    if (f.insert) {
      d.wait(f.form).press("?CANCEL");
      if (!f.header.empty()) d.answer("Sí", kCancel);
    }
    EXPECT_TRUE(d.run([&] { rt::callProcedure(f.form, cl::InsertRecord); })) << d.error() << "\n"
                                                                             << d.transcriptText();
    EXPECT_EQ(rows(f.written->fileName, f.written->label), 0);
  }
  EXPECT_EQ(rows(dict::kardex.fileName, dict::kardex.label), 0);
  dict::REF.CODIGO = "R-LLENA";
  ASSERT_TRUE(fetch(dict::refacciones, dict::REF.KeyCodigo));
  for (const rt::DecimalField* f : {&dict::REF.ENTRADAS, &dict::REF.SALIDAS, &dict::REF.EXISTENCIA})
    EXPECT_EQ(f->get(), full) << f->name();
}

// An order imported into a purchase or a repair whose lines would make the
// document's total too large (900,000,000.00 at 16 %), or a part's stored
// entries or exits (9,999,999.99), is refused at its folio and nothing is
// copied: the document stays as it was.
TEST_F(WindowsTest, AnImportedOrderThatWouldMakeTheTotalTooLargeIsRefusedAtItsFolio) {
  const rt::Decimal big = *rt::Decimal::parse("900000000.00");
  add(dict::ordComParent, [&] {
    dict::OCO.FOLIO = 5;
    dict::OCO.ACREEDOR = "G01";
    dict::OCO.SUBTOTAL = big;
  });
  const std::int32_t order = dict::OCO.FOLIO.get();
  add(dict::ordComChild, [&] {
    dict::ORR.ORDEN = order;
    dict::ORR.REFACCION = "R-001";
    dict::ORR.CANTIDAD = rt::Decimal(1);
    dict::ORR.PRECIOUNITARIO = big;
    dict::ORR.IMPORTE = big;
  });
  add(dict::otparent, [] {
    dict::OTP.FOLIO = 57;
    dict::OTP.UNIDAD = "A01";
    dict::OTP.TASAIMPUESTOS = rt::Decimal(16);
  });
  const std::int32_t workOrder = dict::OTP.ID.get();
  add(dict::ordenManoObra, [&] {
    dict::OMO.ORDEN = workOrder;
    dict::OMO.DESCRIPCION = "Reconstrucción";
    dict::OMO.IMPORTE = big;
  });
  // A part whose entries and exits are full, in an order of each kind.
  add(dict::refacciones, [] {
    dict::REF.CODIGO = "R-LLENA";
    dict::REF.ENTRADAS = *rt::Decimal::parse("9999999.00");
    dict::REF.SALIDAS = *rt::Decimal::parse("9999999.00");
  });
  add(dict::ordComParent, [] { dict::OCO.FOLIO = 6; });
  const std::int32_t fullOrder = dict::OCO.FOLIO.get();
  add(dict::ordComChild, [&] {
    dict::ORR.ORDEN = fullOrder;
    dict::ORR.REFACCION = "R-LLENA";
    dict::ORR.CANTIDAD = rt::Decimal(1);
  });
  add(dict::otparent, [] { dict::OTP.FOLIO = 58; });
  const std::int32_t fullWorkOrder = dict::OTP.ID.get();
  add(dict::otrefa, [&] {
    dict::OTR.ORDEN = fullWorkOrder;
    dict::OTR.REFACCION = "R-LLENA";
    dict::OTR.CANTIDAD = rt::Decimal(1);
  });
  struct Import {
    const char* form;
    Typed typed;  // the order's folio last
    const char* shown;
    std::vector<rt::TableDef*> lines;
  };
  const Import imports[] = {
      {"UpdateCompras",
       {{"?COMP:PORCIMPUESTOS", "16"}, {"?COMP:ORDENCOMPRA", "5"}},
       "?COM:NOMBRE",
       {&dict::comprasChild, &dict::llantasCompra}},
      {"UpdateReparaciones",
       {{"?REP:ORDEN", "57"}},
       "?REP:UNIDAD",
       {&dict::moRepara, &dict::refRepara, &dict::llantasRepara}},
      {"UpdateCompras", {{"?COMP:ORDENCOMPRA", "6"}}, "?COM:NOMBRE", {&dict::comprasChild}},
      {"UpdateReparaciones", {{"?REP:ORDEN", "58"}}, "?REP:UNIDAD", {&dict::refRepara}},
  };
  for (const Import& i : imports) {
    SCOPED_TRACE(i.form);
    rt::TestDriver d;
    d.wait(i.form);
    for (const auto& [control, text] : i.typed) d.set(control, text);
    d.answer("Aceptar", kTooLarge)
        .expect("focus", i.typed.back().first)
        .expect("enabled", i.typed.back().first)
        .expect("value", i.shown, "")
        .press("?CANCEL")
        .answer("Sí", kCancel);
    EXPECT_TRUE(d.run([&] { rt::callProcedure(i.form, cl::InsertRecord); })) << d.error() << "\n"
                                                                             << d.transcriptText();
    for (rt::TableDef* t : i.lines) EXPECT_EQ(rows(t->fileName, t->label), 0) << t->label;
  }
}

}  // namespace
}  // namespace apptest
