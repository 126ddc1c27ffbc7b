// The work-order arithmetic: line amounts and header amounts round half
// away from zero to the places of the field that receives them.

#include <gtest/gtest.h>

#include "dictionary/workorders.h"
#include "runtime/decimal.h"
#include "workorders/amounts.h"

namespace {

using dict::OTP;
using rt::Decimal;

// Checks the arithmetic of work orders on the global record buffers, with no window and no stored
// record. A line's quantity and price go through SetLineAmount into an amount field, and a
// header's parts go through ComputeHeaderAmounts, which writes subtotal, taxes and total back into
// the same buffer. Results are compared as texts with two places, so a wrong rounding shows in the
// last digit.
Decimal dec(const char* s) { return *Decimal::parse(s); }

TEST(LineAmount, RoundsHalvesAwayFromZeroToTheAmountsPlaces) {
  struct Case {
    const char *qty, *price, *amount;
  };
  for (const Case& c :
       {Case{"0.50", "0.05", "0.03"}, Case{"-0.50", "0.05", "-0.03"}, Case{"2", "12.50", "25.00"},
        Case{"1.25", "3.33", "4.16"}, Case{"3", "0.00", "0.00"}, Case{"1.5", "-2.25", "-3.38"}}) {
    // 99 is the answer to none of the cases, so an amount left unwritten cannot pass.
    dict::OTR.IMPORTE = dec("99");
    EXPECT_TRUE(workorders::SetLineAmount(dict::OTR.IMPORTE, dec(c.qty), dec(c.price)));
    // 0.50 x 0.05 is 0.025 and gives 0.03; 1.5 x -2.25 is -3.375 and gives -3.38, away from zero
    // on the negative side too.
    EXPECT_EQ(dict::OTR.IMPORTE.get().toString(2), c.amount) << c.qty << " x " << c.price;
  }
}

TEST(LineAmount, AProductTooLargeForTheFieldLeavesTheAmountAndSaysSo) {
  dict::OTR.IMPORTE = dec("1.00");
  // The product, 19999999.98, does not fit the field: the call returns false and the 1.00 stored
  // before it must survive.
  EXPECT_FALSE(workorders::SetLineAmount(dict::OTR.IMPORTE, dec("9999999.99"), dec("2.00")));
  EXPECT_EQ(dict::OTR.IMPORTE.get().toString(2), "1.00");
}

TEST(HeaderAmounts, SubtotalTaxesAndTotal) {
  struct Case {
    const char *spare, *labour, *services, *tyres, *charges, *discount, *rate;
    const char *subtotal, *taxes, *total;
  };
  for (const Case& c : {
           Case{"600.00", "200.00", "150.00", "50.00", "50.00", "100.00", "16.00", "1000.00",
                "152.00", "1102.00"},
           Case{"1000.00", "0", "0", "0", "50.00", "100.00", "0.00", "1000.00", "0.00", "950.00"},
           Case{"10.00", "0", "0", "0", "0", "0", "15.25", "10.00", "1.53", "11.53"},
           Case{"10.00", "0", "0", "0", "0", "30.00", "10.00", "10.00", "-2.00", "-22.00"},
       }) {
    OTP.clear();
    OTP.TOTALREFACCIONES = dec(c.spare);
    OTP.TOTALMANOOBRA = dec(c.labour);
    OTP.TOTALSERVICIOS = dec(c.services);
    OTP.LLANTAS = dec(c.tyres);
    OTP.OTROSCARGOS = dec(c.charges);
    OTP.DESCUENTO = dec(c.discount);
    OTP.TASAIMPUESTOS = dec(c.rate);
    // First case: 600 + 200 + 150 + 50 is the subtotal of 1000. Charges and discount stay out of
    // it but move the taxed base to 1000 + 50 - 100 = 950, so taxes are 152 and the total 1102. A
    // discount above the subtotal makes both negative: 10 - 30 = -20, taxes -2, total -22.
    workorders::ComputeHeaderAmounts(OTP);
    EXPECT_EQ(OTP.SUBTOTAL.get().toString(2), c.subtotal);
    EXPECT_EQ(OTP.IMPUESTOS.get().toString(2), c.taxes) << c.rate;
    EXPECT_EQ(OTP.TOTAL.get().toString(2), c.total);
  }
}

}  // namespace
