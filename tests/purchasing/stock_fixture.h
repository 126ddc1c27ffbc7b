#pragma once
// The stock tests' fixture: the purchase-order fixture's folder, company and
// parts, with helpers that store parts with their stock figures and kardex
// rows.

#include <string>

#include "orders_fixture.h"

namespace stocktest {

using octest::day;
using octest::dec;

class StockTest : public octest::PrintTest {
 protected:
  // Only the parts each test stores.
  void SetUp() override {
    PrintTest::SetUp();
    ASSERT_TRUE(exec("mq000054.tps", "DELETE FROM refacciones"));
  }

  // A part with its cost and stock: initial, entries, exits, stock.
  void part(const char* code, const char* text, const char* cost, const char* inicial,
            const char* entradas, const char* salidas, const char* existencia,
            const char* um = "PIEZA") {
    add(dict::refacciones, [=] {
      dict::REF.CODIGO = code;
      dict::REF.DESCRIPCION = text;
      dict::REF.UNIDAD_DE_MEDIDA = um;
      dict::REF.COSTO = dec(cost);
      dict::REF.INICIAL = dec(inicial);
      dict::REF.ENTRADAS = dec(entradas);
      dict::REF.SALIDAS = dec(salidas);
      dict::REF.EXISTENCIA = dec(existencia);
    });
  }
  // A kardex row: in, out, the balance after it, cost and amount.
  void movement(const char* code, rt::DayNumber date, const char* concepto, const char* entrada,
                const char* salida, const char* existencia, const char* costo,
                const char* importe) {
    add(dict::kardex, [=] {
      dict::KAR.REFACCION = code;
      dict::KAR.FECHA = date;
      dict::KAR.CONCEPTO = concepto;
      dict::KAR.ENTRADA = dec(entrada);
      dict::KAR.SALIDA = dec(salida);
      dict::KAR.EXISTENCIA = dec(existencia);
      dict::KAR.COSTO = dec(costo);
      dict::KAR.IMPORTE = dec(importe);
    });
  }
};

}  // namespace stocktest
