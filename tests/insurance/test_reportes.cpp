// The grouped insurance reports through their preview to the text writer:
// groups, subtotals and totals, the joined names, the rows a filter and a
// key leave out, and the run that finds nothing.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "insurance/reportes.h"
#include "insurance_fixture.h"
#include "testutil/files.h"

namespace {

using insurancetest::after;
using insurancetest::day;
using testutil::occurrences;

class ReportesTest : public insurancetest::InsuranceTest {};

// Two vehicles: each subtotal covers its own rows, the total both; a
// negative amount lowers them.
TEST_F(ReportesTest, TaxPaymentsByVehicleWithSubtotalsAndTotal) {
  tax(day(2024, 3, 1), "U02", "TENENCIA", "300", "Segundo pago");
  tax(day(2024, 3, 2), "U01", "REFRENDO", "100.25");
  tax(day(2024, 3, 3), "U01", "REFRENDO", "-0.25");
  const std::string text =
      printed([] { insurance::reportePagosImpuestosUnidad(""); }, "impuestos.txt");
  EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);
  EXPECT_NE(text.find("Pagos de impuestos por unidad"), std::string::npos) << text;
  EXPECT_EQ(occurrences(text, "Unidad:"), 2) << text;
  EXPECT_EQ(occurrences(text, "Subtotal:"), 2) << text;
  const std::size_t u01 = text.find("Camión de reparto"), u02 = text.find("Camioneta");
  ASSERT_LT(u01, u02) << text;
  EXPECT_EQ(after(text.substr(u01), "Subtotal:"), "100.00") << text;
  EXPECT_EQ(after(text.substr(u02), "Subtotal:"), "300.00") << text;
  EXPECT_EQ(after(text, "Total:"), "400.00") << text;
  EXPECT_NE(text.find("Segundo pago"), std::string::npos) << text;
}

// A note prints line by line in its column, the rows after it below its
// last line (before, its lines ran together: "Pagado en cajaRecibo 77").
TEST_F(ReportesTest, ATaxPaymentsNotePrintsLineByLine) {
  tax(day(2024, 3, 1), "U01", "REFRENDO", "100", "Pagado en caja\nRecibo 77");
  tax(day(2024, 3, 2), "U01", "TENENCIA", "200", "Otro");
  const std::string text = printed([] { insurance::reportePagosImpuestosUnidad(""); }, "notas.txt");
  EXPECT_EQ(text.find("cajaRecibo"), std::string::npos) << text;
  std::vector<std::string> lines;
  std::stringstream ss(text);
  for (std::string l; std::getline(ss, l);) lines.push_back(l);
  std::size_t at = 0;
  while (at < lines.size() && lines[at].find("Pagado en caja") == std::string::npos) ++at;
  ASSERT_LT(at + 2, lines.size()) << text;
  EXPECT_NE(lines[at].find("01/03/2024"), std::string::npos) << text;
  EXPECT_NE(lines[at + 1].find("Recibo 77"), std::string::npos) << text;
  EXPECT_NE(lines[at + 2].find("02/03/2024"), std::string::npos) << text;
}

// Groups without sums; the insurer from the payment's policy number; a
// payment of no policy or vehicle prints blank names and still counts.
TEST_F(ReportesTest, InsurancePaymentsByVehicleHaveOnlyTheClosingTotal) {
  policy("U01", "ASE02", "P-1", day(2024, 1, 1), day(2024, 12, 31), "0");
  payment(day(2024, 3, 1), "U01", "P-1", "Prima", "1000");
  payment(day(2024, 3, 2), "", "P-X", "Deducible", "50");
  payment(day(2024, 3, 3), "U77", "P-1", "Prima", "5");
  const std::string text = printed([] { insurance::reportePagosSegurosUnidad(""); }, "seguros.txt");
  EXPECT_EQ(occurrences(text, "Unidad:"), 3) << text;
  EXPECT_EQ(occurrences(text, "Subtotal:"), 0) << text;
  EXPECT_EQ(occurrences(text, "Aseguradora del Golfo"), 2) << text;
  EXPECT_LT(text.find("P-X"), text.find("Camión de reparto")) << "a blank vehicle comes first";
  EXPECT_EQ(after(text, "Total:"), "1,055.00") << text;
  EXPECT_EQ(after(text, "Página:"), "1") << text;
}

TEST_F(ReportesTest, PaymentsByDateKeepToTheFilter) {
  payment(day(2024, 3, 1), "U01", "P-1", "Prima", "10");
  payment(day(2024, 3, 2), "U02", "P-2", "Prima", "20");
  const std::string text =
      printed([] { insurance::reportePagosSegurosFecha(" pse:Unidad = 'U02'"); }, "fecha.txt");
  EXPECT_EQ(text.find("01/03/2024"), std::string::npos) << text;
  EXPECT_NE(text.find("Camioneta"), std::string::npos) << text;
  EXPECT_EQ(after(text, "Total:"), "20.00") << text;
}

// A group per expiry date, no sums; a policy without an expiry (one the
// expiry's key leaves out) prints first, under a blank date.
TEST_F(ReportesTest, PoliciesByExpiryPrintThoseWithoutOneFirstUnderABlankDate) {
  policy("U01", "ASE01", "P-1", day(2024, 1, 1), day(2024, 12, 31), "100");
  policy("U02", "ASE02", "P-2", day(2024, 1, 1), day(2024, 6, 30), "50");
  policy("U02", "ASE02", "P-3", day(2024, 1, 1), day(2024, 6, 30), "50");
  policy("U01", "ASE01", "P-4", day(2024, 1, 1), 0, "70");
  const std::string text = printed([] { insurance::ReportePolizasVencimiento(""); }, "vence.txt");
  EXPECT_EQ(occurrences(text, "Vencimiento:"), 3) << text;
  EXPECT_LT(text.find("30/06/2024"), text.find("31/12/2024")) << text;
  ASSERT_NE(text.find("P-4"), std::string::npos) << text;
  EXPECT_LT(text.find("P-4"), text.find("30/06/2024")) << text;
  EXPECT_EQ(text.find("Total:"), std::string::npos) << text;
  EXPECT_NE(text.find("Aseguradora del Golfo"), std::string::npos) << text;

  const std::string byVehicle =
      printed([] { insurance::ReportePolizasUnidades(""); }, "unidades.txt");
  EXPECT_NE(byVehicle.find("P-4"), std::string::npos) << byVehicle;
  EXPECT_EQ(occurrences(byVehicle, "Unidad:"), 2) << byVehicle;
}

TEST_F(ReportesTest, AReportThatFindsNothingOpensNoPreview) {
  policy("U01", "ASE01", "P-1", day(2024, 1, 1), day(2024, 12, 31), "100");
  testutil::expectNoPreview(
      [] { insurance::ReportePolizasAseguradora(" pol:aseguradora = 'NADIE     '"); });
  testutil::expectNoPreview([] { insurance::reportePagosImpuestosFecha(""); });
}

}  // namespace
