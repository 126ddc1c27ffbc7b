// The policy form with its coverage list and the real coverage form: the
// amount as the sum of the premiums, the coverages filed under the number,
// the vehicle taken from the caller, the insurer's name, view and delete.

#include <gtest/gtest.h>

#include "classlib/relationmanager.h"
#include "insurance/polizas.h"
#include "insurance_fixture.h"

namespace {

using dict::COB;
using dict::POL;
using dict::UNI;
using insurancetest::day;
using insurancetest::dec;

constexpr const char* kCoverages = "?ListCoberturas";

class PolizasTest : public insurancetest::InsuranceTest {
 protected:
  // As a calling list does: the vehicle in its buffer, the policy (for a
  // change, view or delete) read by its number.
  static std::function<void()> form(int request, const char* unit, int id = 0) {
    return [=] {
      UNI.CODIGO = unit;
      if (id) {
        POL.ID = id;
        cl::FileManager& fm = cl::access(dict::polizas);
        fm.Open();
        ASSERT_EQ(fm.TryFetch(POL.keyId), cl::LevelBenign);
        fm.Close();
      } else {
        POL.clear();
      }
      cl::RequestCode = request;
      insurance::UpdatePolizas();
    };
  }

  // A coverage added through the coverage form.
  static rt::TestDriver& addCoverage(rt::TestDriver& d, const char* kind, const char* premium) {
    return d.press("?InsertCobertura")
        .wait("UpdateCoberturas")
        .expect("caption", "Altas")
        .set("?COB:COBERTURA", kind)
        .set("?COB:PRIMA", premium)
        .press("?OK")
        .wait("UpdatePolizas");
  }

  rt::Decimal storedAmount(int id) {
    POL.ID = id;
    EXPECT_TRUE(fetch(dict::polizas, POL.keyId));
    return POL.IMPORTE.get();
  }
};

TEST_F(PolizasTest, NewPolicysAmountFollowsTheCoveragesAddedAndDeleted) {
  rt::TestDriver d;
  d.wait("UpdatePolizas")
      .expect("caption", "Altas")
      .expect("value", "?POL:IMPORTE", "0.00")
      .expect("rows", kCoverages, "0")
      .expect("value", "?InsertCobertura", "Agregar")
      .set("?POL:ASEGURADORA", "ASE01")
      .expect("value", "?ASE:NOMBRE", "Seguros Atlas")
      .set("?POL:NUMERO", "P-9")
      .set("?POL:FORMAPAGO", "SEMESTRAL");
  addCoverage(d, "ROBO TOTAL", "100");
  d.expect("value", "?POL:IMPORTE", "100.00");
  addCoverage(d, "RESPONSABILIDAD CIVIL", "250.50");
  d.expect("value", "?POL:IMPORTE", "350.50")
      .expect("rows", kCoverages, "2")
      .pick(kCoverages, 1)
      .press("?DeleteCobertura")
      .answer("Sí", "¿ Está seguro que desea eliminar el registro seleccionado?")
      .expect("rows", kCoverages, "1")
      .expect("value", "?POL:IMPORTE", "250.50")
      .press("?OK");
  ASSERT_TRUE(d.run(form(cl::InsertRecord, "U02"))) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);
  ASSERT_EQ(count("mq000052.tps", "polizas"), 1);
  EXPECT_EQ(count("mq000052.tps", "polizas",
                  "UNIDAD = 'U02' AND NUMERO = 'P-9' AND ASEGURADORA = 'ASE01' AND "
                  "FORMAPAGO = 'SEMESTRAL' AND IMPORTE = 25050"),
            1);
  EXPECT_EQ(count("mq000010.tps", "coberturas", "POLIZA = 'P-9'"), 1);
}

// A coverage is filed under the policy's number: until the policy has one
// the coverage buttons wait, so that no coverage is stored without it.
TEST_F(PolizasTest, CoverageButtonsWaitForThePolicysNumber) {
  const char* const buttons[] = {"?InsertCobertura", "?ChangeCobertura", "?DeleteCobertura"};
  rt::TestDriver d;
  d.wait("UpdatePolizas");
  for (const char* b : buttons) d.expect("disabled", b);
  d.select(kCoverages).key(rt::KeyInsert).set("?POL:NUMERO", "P-9").expect("enabled", buttons[0]);
  addCoverage(d, "ROBO TOTAL", "100");
  for (const char* b : buttons) d.expect("enabled", b);
  d.set("?POL:NUMERO", "");
  for (const char* b : buttons) d.expect("disabled", b);
  d.set("?POL:NUMERO", "P-9").press("?OK");
  ASSERT_TRUE(d.run(form(cl::InsertRecord, "U02"))) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(count("mq000010.tps", "coberturas"), 1);
  EXPECT_EQ(count("mq000010.tps", "coberturas", "POLIZA = 'P-9'"), 1);
}

// Policies of two vehicles under one number share their coverages; a new
// number empties the list (the old coverages stay under the old number).
TEST_F(PolizasTest, CoveragesFollowTheNumberOnScreen) {
  policy("U01", "ASE01", "P-1", day(2024, 1, 1), day(2024, 12, 31), "0");
  policy("U02", "ASE02", "P-1", day(2024, 1, 1), day(2024, 12, 31), "0");
  coverage("P-1", "ROBO TOTAL", "80.25");
  coverage("P-1", "DAÑOS MATERIALES", "19.75");
  coverage("P-2", "ROBO TOTAL", "7");
  rt::TestDriver d;
  d.wait("UpdatePolizas")
      .expect("caption", "Modificaciones")
      .expect("rows", kCoverages, "2")
      .expect("value", "?POL:IMPORTE", "100.00")
      .set("?POL:NUMERO", "P-3")
      .expect("rows", kCoverages, "0")
      .expect("value", "?POL:IMPORTE", "0.00")
      .set("?POL:NUMERO", "P-2")
      .expect("rows", kCoverages, "1")
      .expect("value", "?POL:IMPORTE", "7.00")
      .press("?OK");
  ASSERT_TRUE(d.run(form(cl::ChangeRecord, "U02", 2))) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(storedAmount(2), dec("7.00"));
  EXPECT_EQ(count("mq000010.tps", "coberturas", "POLIZA = 'P-1'"), 2);

  rt::TestDriver other;
  other.wait("UpdatePolizas")
      .expect("value", "?POL:IMPORTE", "100.00")
      .press("?CANCEL")
      .answer("Sí", "¿Desea Ud.cancelar?");
  ASSERT_TRUE(other.run(form(cl::ChangeRecord, "U01", 1))) << other.error();
}

// A coverage is stored as soon as its form is accepted: leaving the policy
// without saving still leaves the stored amount equal to the premiums.
TEST_F(PolizasTest, StoredAmountFollowsACoverageAddedToAPolicyThatIsThenNotSaved) {
  policy("U01", "ASE01", "P-1", day(2024, 1, 1), day(2024, 12, 31), "10.00");
  coverage("P-1", "ROBO TOTAL", "10");
  rt::TestDriver d;
  d.wait("UpdatePolizas");
  addCoverage(d, "DAÑOS MATERIALES", "5.50");
  d.expect("value", "?POL:IMPORTE", "15.50").press("?CANCEL").answer("Sí", "¿Desea Ud.cancelar?");
  ASSERT_TRUE(d.run(form(cl::ChangeRecord, "U01", 1))) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(storedAmount(1), dec("15.50"));
}

// A new policy left without saving is not stored; its coverage, stored by
// its own form, stays under the number.
TEST_F(PolizasTest, AbandonedNewPolicyIsNotStored) {
  rt::TestDriver d;
  d.wait("UpdatePolizas").set("?POL:NUMERO", "P-8");
  addCoverage(d, "ROBO TOTAL", "9");
  d.press("?CANCEL").answer("Sí", "¿Desea Ud.cancelar?");
  ASSERT_TRUE(d.run(form(cl::InsertRecord, "U01"))) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);
  EXPECT_EQ(count("mq000052.tps", "polizas"), 0);
  EXPECT_EQ(count("mq000010.tps", "coberturas", "POLIZA = 'P-8'"), 1);
}

TEST_F(PolizasTest, InsurerOfAnotherKindShowsNoNameAndViewOnlyCloses) {
  policy("U01", "TAL01", "P-1", day(2024, 6, 1), day(2024, 1, 1), "0");
  coverage("P-1", "ROBO TOTAL", "10");
  rt::TestDriver d;
  d.wait("UpdatePolizas")
      .expect("caption", "Consulta")
      .expect("value", "?POL:ASEGURADORA", "TAL01")
      .expect("value", "?ASE:NOMBRE", "")
      .expect("value", "?POL:VENCE", "01/01/2024")
      .expect("readonly", "?POL:NUMERO")
      .expect("readonly", "?POL:INICIA")
      .expect("disabled", "?CALENDAR")
      .expect("disabled", "?POL:FORMAPAGO")
      .expect("disabled", "?InsertCobertura")
      .expect("disabled", "?ChangeCobertura")
      .expect("disabled", "?DeleteCobertura")
      .activate(kCoverages, 1)
      .press("?OK");
  ASSERT_TRUE(d.run(form(cl::ViewRecord, "U01", 1))) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);
  EXPECT_EQ(storedAmount(1), dec("0.00"));
}

// Policies of one number share its coverages: deleting one of them keeps
// the coverages (and the other's amount); they go with the last one, also
// when it goes with its vehicle.
TEST_F(PolizasTest, CoveragesOfANumberGoWithItsLastPolicy) {
  policy("U01", "ASE01", "P-1", day(2024, 1, 1), day(2024, 12, 31), "13");
  policy("U02", "ASE01", "P-1", day(2024, 1, 1), day(2024, 12, 31), "13");
  policy("U02", "ASE01", "P-1", day(2024, 1, 1), day(2024, 12, 31), "13");
  coverage("P-1", "ROBO TOTAL", "10");
  coverage("P-1", "DAÑOS MATERIALES", "3");
  coverage("P-7", "ROBO TOTAL", "3");
  rt::TestDriver d;
  d.answer("Sí", "¿ Está seguro que desea eliminar el registro seleccionado?");
  ASSERT_TRUE(d.run(form(cl::DeleteRecord, "U01", 1))) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);
  EXPECT_EQ(count("mq000052.tps", "polizas"), 2);
  EXPECT_EQ(count("mq000010.tps", "coberturas", "POLIZA = 'P-1'"), 2);
  EXPECT_EQ(storedAmount(2), dec("13.00"));
  // U02 holds the two others: its delete takes them, and the coverages
  // with the last one.
  cl::RelationManager& units = cl::relate(dict::unidades);
  ASSERT_EQ(units.Open(), cl::LevelBenign);
  UNI.CODIGO = "U02";
  ASSERT_EQ(cl::access(dict::unidades).TryFetch(UNI.KeyCodigo), cl::LevelBenign);
  EXPECT_EQ(units.Delete(false), cl::LevelBenign);
  units.Close();
  EXPECT_EQ(count("mq000052.tps", "polizas"), 0);
  EXPECT_EQ(count("mq000010.tps", "coberturas", "POLIZA = 'P-1'"), 0);
  EXPECT_EQ(count("mq000010.tps", "coberturas"), 1);
}

// A coverage added, changed or deleted from one policy of a shared number
// gives every policy of that number the new sum, whichever form stored it.
TEST_F(PolizasTest, EveryPolicyOfANumberKeepsTheSumOfItsCoverages) {
  policy("U01", "ASE01", "P-1", day(2024, 1, 1), day(2024, 12, 31), "10");
  policy("U02", "ASE01", "P-1", day(2024, 1, 1), day(2024, 12, 31), "10");
  policy("U02", "ASE01", "P-2", day(2024, 1, 1), day(2024, 12, 31), "7");
  coverage("P-1", "ROBO TOTAL", "10");
  coverage("P-2", "ROBO TOTAL", "7");
  {
    rt::TestDriver d;
    d.wait("UpdatePolizas");
    addCoverage(d, "DAÑOS MATERIALES", "5.50")
        .expect("value", "?POL:IMPORTE", "15.50")
        .press("?CANCEL")
        .answer("Sí", "¿Desea Ud.cancelar?");
    ASSERT_TRUE(d.run(form(cl::ChangeRecord, "U01", 1))) << d.error() << "\n" << d.transcriptText();
  }
  EXPECT_EQ(storedAmount(1), dec("15.50"));
  EXPECT_EQ(storedAmount(2), dec("15.50"));
  EXPECT_EQ(storedAmount(3), dec("7.00"));
  {
    // A new policy of the same number, from its coverage list.
    rt::TestDriver d;
    d.wait("UpdatePolizas").set("?POL:NUMERO", "P-1");
    d.pick(kCoverages, 1)
        .press("?DeleteCobertura")
        .answer("Sí", "¿ Está seguro que desea eliminar el registro seleccionado?")
        .expect("value", "?POL:IMPORTE", "5.50")
        .press("?OK");
    ASSERT_TRUE(d.run(form(cl::InsertRecord, "U02"))) << d.error() << "\n" << d.transcriptText();
  }
  EXPECT_EQ(storedAmount(1), dec("5.50"));
  EXPECT_EQ(storedAmount(2), dec("5.50"));
  EXPECT_EQ(storedAmount(3), dec("7.00"));
  EXPECT_EQ(storedAmount(4), dec("5.50"));
}

TEST_F(PolizasTest, PaymentFormKeepsItsFirst19CharactersAndAReversedPeriodIsSaved) {
  rt::TestDriver d;
  d.wait("UpdatePolizas")
      .set("?POL:NUMERO", "P-5")
      .set("?POL:INICIA", "01/06/2024")
      .set("?POL:VENCE", "01/01/2024")
      .set("?POL:FORMAPAGO", "PAGOS MENSUALES SIN INTERES")
      .press("?OK");
  ASSERT_TRUE(d.run(form(cl::InsertRecord, "U01"))) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(count("mq000052.tps", "polizas",
                  "FORMAPAGO = 'PAGOS MENSUALES SIN' AND UNIDAD = 'U01' AND VENCE < INICIA"),
            1);
}

// The coverage form: a deductible of 12.5 shows as 12.50 and a changed
// premium changes the policy's amount at once.
TEST_F(PolizasTest, ChangedPremiumChangesTheAmountWhenTheCoverageFormReturns) {
  policy("U01", "ASE01", "P-1", day(2024, 1, 1), day(2024, 12, 31), "10");
  coverage("P-1", "ROBO TOTAL", "10");
  rt::TestDriver d;
  d.wait("UpdatePolizas")
      .pick(kCoverages, 1)
      .press("?ChangeCobertura")
      .wait("UpdateCoberturas")
      .expect("caption", "Modificaciones")
      .set("?COB:DEDUCIBLE", "12.5")
      .expect("value", "?COB:DEDUCIBLE", "12.50")
      .set("?COB:PRIMA", "-4")
      .press("?OK")
      .wait("UpdatePolizas")
      .expect("value", "?POL:IMPORTE", "-4.00")
      .press("?OK");
  ASSERT_TRUE(d.run(form(cl::ChangeRecord, "U01", 1))) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(storedAmount(1), dec("-4.00"));
  EXPECT_EQ(count("mq000010.tps", "coberturas", "DEDUCIBLE = 1250 AND POLIZA = 'P-1'"), 1);
}

}  // namespace
