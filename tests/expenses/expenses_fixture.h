#pragma once
// The expense area's fixture: the insurance fixture's vehicles, companies
// and code lists, two creditors, three expense types, and expenses stored
// as the form stores them.

#include "insurance/insurance_fixture.h"

namespace expensestest {

using insurancetest::after;
using insurancetest::day;
using insurancetest::dec;

class ExpensesTest : public insurancetest::InsuranceTest {
 protected:
  void SetUp() override {
    InsuranceTest::SetUp();
    company("ACR01", "Papelería Central", "ACREEDOR");
    company("ACR02", "Casetas del Norte", "ACREEDOR");
    for (const char* t : {"CASETAS", "LAVADO"}) code(3300, t);
  }

  void expense(rt::DayNumber date, const char* unit, const char* creditor, const char* type,
               const char* amount, const char* what = "", const char* invoice = "") {
    add(dict::gasdiv, [=] {
      dict::GDI.FECHA = date;
      dict::GDI.UNIDAD = unit;
      dict::GDI.ACREEDOR = creditor;
      dict::GDI.TIPO = type;
      dict::GDI.IMPORTE = dec(amount);
      dict::GDI.CONCEPTO = what;
      dict::GDI.FACTURA = invoice;
    });
  }
};

}  // namespace expensestest
