// The insurance queries: the flat lists by date with their totals, the
// two-level lists under vehicles and insurers, and the policy query that
// runs the policy form through its keys.

#include <gtest/gtest.h>

#include <QTreeWidget>
#include <algorithm>
#include <utility>

#include "insurance/consultas.h"
#include "insurance_fixture.h"
#include "runtime/qtwindow.h"

namespace {

using insurancetest::day;

constexpr const char* kList = "?Browse:1";
constexpr const char* kLower = "?Browse:2";

class ConsultasTest : public insurancetest::InsuranceTest {};

// Every payment, one of no vehicle included, and a negative amount, count
// in the total; a filter that matches nothing gives 0.00.
TEST_F(ConsultasTest, PaymentsByDateWithTheTotalOfTheWholeFilteredView) {
  payment(day(2024, 3, 2), "U01", "P-1", "Prima", "1000");
  payment(day(2024, 3, 1), "U99", "P-9", "Deducible", "-20.50");
  payment(day(2024, 3, 3), "U02", "P-2", "Prima", "0.25");
  rt::TestDriver d;
  d.wait("consultaPagoSeguroFecha")
      .expect("caption", "Pagos de seguros")
      .expect("rows", kList, "3")
      .expect("row", kList, "1: 01/03/2024 | U99 |  | P-9 | Deducible | -20.50")
      .expect("value", "?LOC:TOTAL", "979.75")
      .press("?Close");
  ASSERT_TRUE(d.run([] { insurance::consultaPagoSeguroFecha(""); })) << d.error();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);

  tax(day(2024, 3, 1), "U01", "TENENCIA", "10");
  rt::TestDriver none;
  none.wait("consultaPagosImpustosFecha")
      .expect("rows", kList, "0")
      .expect("value", "?LOC:TOTAL", "0.00")
      .press("?Close");
  ASSERT_TRUE(none.run([] { insurance::consultaPagosImpustosFecha("pim:Fecha = 1"); }))
      << none.error();
}

// The lower list follows the upper row; a vehicle without payments shows
// none and 0.00; a payment of no listed vehicle is never shown.
TEST_F(ConsultasTest, TaxPaymentsUnderTheSelectedVehicle) {
  tax(day(2024, 3, 1), "U01", "TENENCIA", "10.10");
  tax(day(2024, 3, 2), "U01", "REFRENDO", "-0.10");
  tax(day(2024, 3, 3), "U01", "REFRENDO", "99");
  tax(day(2024, 3, 4), "U99", "TENENCIA", "500");
  rt::TestDriver d;
  d.wait("consultaPagosImpuestosUnidad")
      .expect("caption", "Pagos de impuestos por unidad")
      .expect("rows", kList, "2")
      .expect("selected", kList, "1")
      .expect("rows", kLower, "2")
      .expect("value", "?LOC:TOTAL", "10.00")
      .pick(kList, 2)
      .expect("rows", kLower, "0")
      .expect("value", "?LOC:TOTAL", "0.00")
      .press("?Close");
  ASSERT_TRUE(d.run([] { insurance::consultaPagosImpuestosUnidad("pim:Importe < 50", ""); }))
      << d.error() << "\n"
      << d.transcriptText();
}

TEST_F(ConsultasTest, PoliciesUnderAVehicleKeepThoseOfAMissingInsurer) {
  policy("U02", "ASE01", "P-1", day(2024, 1, 1), day(2024, 12, 31), "100");
  policy("U02", "GONE", "P-2", day(2024, 1, 1), day(2024, 6, 30), "50.50");
  rt::TestDriver d;
  d.wait("consultaPolizasUnidad")
      .expect("caption", "Pólizas de seguros")
      .expect("rows", kList, "1")
      .expect("rows", kLower, "2")
      .expect("value", "?LOC:TOTAL", "150.50")
      .check([](rt::Window& w) {
        const auto& rows = w.listRows(w.control(kLower));
        ASSERT_EQ(rows.size(), 2u);
        std::vector<std::string> insurers = {rows[0][0].text, rows[1][0].text};
        std::sort(insurers.begin(), insurers.end());
        EXPECT_EQ(insurers, (std::vector<std::string>{"", "Seguros Atlas"}));
      })
      .check([](rt::Window& w) {
        // The dates' headings stand centred over their right-aligned dates.
        auto* tree = qobject_cast<QTreeWidget*>(rt::qtControlWidget(w, w.control(kLower)));
        ASSERT_NE(tree, nullptr);
        const std::pair<const char*, Qt::Alignment> want[] = {
            {"Aseguradora", Qt::AlignLeft},   {"Número", Qt::AlignLeft},
            {"Inicia", Qt::AlignHCenter},     {"Vence", Qt::AlignHCenter},
            {"Forma de pago", Qt::AlignLeft}, {"Importe", Qt::AlignRight}};
        ASSERT_EQ(tree->columnCount(), 6);
        for (int i = 0; i < 6; ++i) {
          EXPECT_EQ(tree->headerItem()->text(i).toStdString(), want[i].first);
          EXPECT_EQ(Qt::Alignment(tree->headerItem()->textAlignment(i)) & Qt::AlignHorizontal_Mask,
                    want[i].second)
              << want[i].first;
        }
        ASSERT_GE(tree->topLevelItemCount(), 1);
        EXPECT_EQ(Qt::Alignment(tree->topLevelItem(0)->textAlignment(2)) & Qt::AlignHorizontal_Mask,
                  Qt::AlignRight);
      })
      .press("?Close");
  ASSERT_TRUE(d.run([] { insurance::consultaPolizasUnidad("", " UNI:CODIGO = 'U02'"); }))
      << d.error() << "\n"
      << d.transcriptText();
}

// Sorted by expiry; only "Ver" and "Volver" show; the Delete key deletes
// after the question, Insert adds through the form, and a new policy that
// the filter does not take is not listed.
TEST_F(ConsultasTest, PolicyQueryRunsTheFormThroughItsKeys) {
  policy("U01", "ASE01", "P-1", day(2024, 1, 1), day(2024, 12, 31), "100");
  policy("U99", "ASE02", "P-2", day(2024, 1, 1), day(2024, 6, 30), "50");
  policy("U02", "ASE02", "P-3", day(2024, 1, 1), day(2024, 9, 30), "70");
  rt::TestDriver d;
  d.wait("BrowseConsultaPolizas")
      .expect("value", "?Tab:1", "Por Vencimiento")
      .expect("rows", kList, "3")
      .expect("row", kList,
              "1: U99 |  | ASE02 | Aseguradora del Golfo | P-2 | 01/01/2024 | 30/06/2024 | "
              "ANUAL | 50.00")
      .expect("visible", "?View")
      .expect("hidden", "?Insert")
      .expect("hidden", "?Change")
      .expect("hidden", "?Delete")
      .press("?View")
      .wait("UpdatePolizas")
      .expect("caption", "Consulta")
      .press("?OK")
      .wait("BrowseConsultaPolizas")
      .pick(kList, 1)
      .key(rt::KeyCtrlEnter)
      .wait("UpdatePolizas")
      .expect("caption", "Modificaciones")
      .set("?POL:NUMERO", "P-2B")
      .press("?OK")
      .wait("BrowseConsultaPolizas")
      .pick(kList, 3)
      .key(rt::KeyDelete)
      .answer("Sí", "¿ Está seguro que desea eliminar el registro seleccionado?")
      .expect("rows", kList, "2")
      .key(rt::KeyInsert)
      .wait("UpdatePolizas")
      .expect("caption", "Altas")
      .set("?POL:NUMERO", "NUEVA")
      .set("?POL:VENCE", "01/01/2030")
      // Sorted by expiry: the vehicle is asked for, and required; a code
      // of no vehicle opens the vehicle lookup.
      .expect("visible", "?POL:UNIDAD")
      .press("?OK")
      .answer("Aceptar", "Elija la unidad de la póliza.")
      .expect("focus", "?POL:UNIDAD")
      .set("?POL:UNIDAD", "X99")
      .wait("SelectUnidad")
      .press("?CLOSE")
      .wait("UpdatePolizas")
      .expect("value", "?POL:UNIDAD", "")
      .expect("focus", "?POL:UNIDAD")
      .set("?POL:UNIDAD", "X98")
      .wait("SelectUnidad")
      .pick("?BROWSE:1", 2)
      .press("?SELECT:2")
      .wait("UpdatePolizas")
      .expect("value", "?POL:UNIDAD", "U02")
      .press("?OK")
      .wait("BrowseConsultaPolizas")
      .expect("rows", kList, "2")
      .press("?Close");
  ASSERT_TRUE(d.run([] { insurance::BrowseConsultaPolizas("Vencimiento", "pol:vence < 83000"); }))
      << d.error() << "\n"
      << d.transcriptText();
  // The changed policy keeps its vehicle although no vehicle has its code.
  EXPECT_EQ(count("mq000052.tps", "polizas", "NUMERO = 'P-2B' AND UNIDAD = 'U99'"), 1);
  EXPECT_EQ(count("mq000052.tps", "polizas", "NUMERO = 'P-1'"), 0);
  EXPECT_EQ(count("mq000052.tps", "polizas", "NUMERO = 'NUEVA' AND UNIDAD = 'U02'"), 1);
}

// Sorted by vehicle, a new policy is for the selected row's vehicle, and
// the form asks for none.
TEST_F(ConsultasTest, PolicyAddedFromTheQuerySortedByVehicleTakesTheSelectedOne) {
  policy("U01", "ASE01", "P-1", day(2024, 1, 1), day(2024, 12, 31), "100");
  policy("U02", "ASE02", "P-3", day(2024, 1, 1), day(2024, 9, 30), "70");
  rt::TestDriver d;
  d.wait("BrowseConsultaPolizas")
      .header(kList, 1)
      .pick(kList, 2)
      .expect("row", kList,
              "2: U02 | Camioneta | ASE02 | Aseguradora del Golfo | P-3 | 01/01/2024 | "
              "30/09/2024 | ANUAL | 70.00")
      .key(rt::KeyInsert)
      .wait("UpdatePolizas")
      .expect("hidden", "?POL:UNIDAD")
      .set("?POL:NUMERO", "P-4")
      .press("?OK")
      .wait("BrowseConsultaPolizas")
      .press("?Close");
  ASSERT_TRUE(d.run([] { insurance::BrowseConsultaPolizas("Vencimiento", ""); }))
      << d.error() << "\n"
      << d.transcriptText();
  EXPECT_EQ(count("mq000052.tps", "polizas", "NUMERO = 'P-4' AND UNIDAD = 'U02'"), 1);
}

}  // namespace
