#pragma once
// The purchase-order tests' fixture: a working folder with an administrator
// logged in, the company, the working date and the defaults row, creditors
// and a workshop, people, spare parts, the tyre code lists and the order
// statuses; and helpers that store orders and their lines.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "classlib/inimanager.h"
#include "dictionary/catalogues.h"
#include "dictionary/codelists.h"
#include "dictionary/people.h"
#include "dictionary/purchasing.h"
#include "dictionary/shelltables.h"
#include "runtime/datetime.h"
#include "runtime/decimal.h"
#include "runtime/desktop.h"
#include "runtime/testdriver.h"
#include "runtime/window.h"
#include "shell/globals.h"
#include "shell/session.h"
#include "testutil/files.h"
#include "testutil/formtest.h"
#include "testutil/lists.h"
#include "testutil/printfixture.h"

namespace octest {

using rt::Decimal;

inline Decimal dec(const char* s) { return *Decimal::parse(s); }
inline rt::DayNumber day(int y, int m, int d) { return *rt::dateFromYmd(y, m, d); }

class OrderTest : public testutil::FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    // Another program's lock is waited for briefly: no test here waits for it.
    rt::setLockWait(200);
    shell::ResetSession();
    shell::IsAdministrator = 1;
    shell::GLO.EMPRESA = "Transportes del Norte";
    shell::GLO.FECHA = day(2014, 3, 1);
    for (const char* n : {"Juan Pérez", "Ana López"})
      add(dict::personas, [n] { dict::PERS.NOMBRE = n; });
    company("A02", "Refacciones Beta", "ACREEDOR");
    company("A01", "Llantera Alfa", "ACREEDOR");
    company("T01", "Taller Sur", "TALLER");
    refaccion("R001", "Filtro de aceite", "PIEZA");
    refaccion("R002", "Banda de distribución", "JUEGO");
    codes(1800, {"Michelin", "Firestone"});
    codes(2000, {"295/80R22.5", "11R22.5"});
    codes(2200, {"Tracción", "Direccional"});
    codes(3200, {"PENDIENTE", "AUTORIZADA", "SURTIDA"});
    add(dict::default_, [] {
      dict::DEF.FECHAACTUAL = day(2014, 3, 1);
      dict::DEF.TASAIVA = dec("16.00");
      dict::DEF.UNIDADCARGA = "Litros";
    });
  }

  void TearDown() override {
    shell::ResetSession();
    rt::setLockWait(2000);
    FormTest::TearDown();
  }

  void company(const char* code, const char* name, const char* kind) {
    add(dict::companias, [=] {
      dict::COM.CODIGO = code;
      dict::COM.NOMBRE = name;
      dict::COM.TIPO = kind;
      dict::COM.CIUDAD = "Monterrey";
      dict::COM.C_P = 64000;
      dict::COM.DIRECCION = "Av. Juárez 100";
    });
  }
  void refaccion(const char* code, const char* text, const char* um) {
    add(dict::refacciones, [=] {
      dict::REF.CODIGO = code;
      dict::REF.DESCRIPCION = text;
      dict::REF.UNIDAD_DE_MEDIDA = um;
    });
  }
  void codes(int list, std::initializer_list<const char*> entries) {
    for (const char* e : entries)
      add(dict::chtablas, [=] {
        dict::CHT.TIPO = Decimal(list);
        dict::CHT.CONCEPTO = e;
      });
  }

  // Stores an order (`more` sets further fields); returns its folio.
  long order(const char* acreedor, const char* total, const std::function<void()>& more = {}) {
    add(dict::ordComParent, [&] {
      dict::OCO.ACREEDOR = acreedor;
      dict::OCO.SOLICITA = 1;
      dict::OCO.TOTAL = dec(total);
      dict::OCO.ESTATUS = "PENDIENTE";
      dict::OCO.FECHA = day(2014, 1, 15);
      if (more) more();
    });
    return dict::OCO.FOLIO.get();
  }
  void partLine(long folio, const char* code, const char* qty, const char* price,
                const char* amount) {
    add(dict::ordComChild, [=] {
      dict::ORR.ORDEN = folio;
      dict::ORR.REFACCION = code;
      dict::ORR.CANTIDAD = dec(qty);
      dict::ORR.PRECIOUNITARIO = dec(price);
      dict::ORR.IMPORTE = dec(amount);
    });
  }
  void tyreLine(long folio, const char* marca, const char* medida, const char* qty,
                const char* cost, const char* amount) {
    add(dict::llantasOC, [=] {
      dict::LLO.FOLIOORDEN = folio;
      dict::LLO.MARCA = marca;
      dict::LLO.MEDIDA = medida;
      dict::LLO.TIPO = "Tracción";
      dict::LLO.CANTIDAD = dec(qty);
      dict::LLO.COSTO = dec(cost);
      dict::LLO.IMPORTE = dec(amount);
    });
  }

  // The stored order of that folio into the buffer; false when none.
  bool stored(long folio) {
    dict::OCO.FOLIO = folio;
    return fetch(dict::ordComParent, dict::OCO.KeyFolio);
  }

  long long orders() const { return rows("mq000039.tps", "ordComParent"); }
  long long linesOf(long folio) const {
    return rows("mq000038.tps", "ordComChild", "ORDEN = " + std::to_string(folio)) +
           rows("mq000033.tps", "llantasOC", "FOLIOORDEN = " + std::to_string(folio));
  }

  // A list's column, its rows joined by ",".
  static std::string column(rt::Window& w, const char* list, std::size_t col) {
    return testutil::listColumn(w, list, col);
  }
};

// Reports, printouts and spreadsheets.
class PrintTest : public testutil::PrintFixture<OrderTest> {};

}  // namespace octest
