// The grouped efficiency reports, run through their progress window and
// preview, read back from the files they write.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "classlib/inimanager.h"
#include "dictionary/operations.h"
#include "dictionary/people.h"
#include "dictionary/vehicles.h"
#include "fuel/report_fixture.h"
#include "fuel/reporterendimiento.h"
#include "runtime/datetime.h"
#include "runtime/decimal.h"
#include "runtime/desktop.h"
#include "runtime/testdriver.h"
#include "shell/globals.h"
#include "testutil/formtest.h"

namespace {

using dict::CAR;
using fueltest::command;
using fueltest::occurrences;
using fueltest::slurp;
using rt::Decimal;

// The filter the efficiency filter window builds with no other criterion.
const char* const kFullTank = "CAR:TanqueLleno ";

// The numbers of the lines that hold a label, one list per line.
std::vector<std::vector<Decimal>> figuresOf(const std::string& text, const std::string& label) {
  std::vector<std::vector<Decimal>> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) {
    std::size_t at = l.find(label);
    if (at == std::string::npos) continue;
    // Every blank-separated token of digits and commas with a decimal point.
    std::istringstream rest(l.substr(at + label.size()));
    std::vector<Decimal> figures;
    for (std::string s; rest >> s;) {
      std::erase(s, ',');
      if (s.find('.') == std::string::npos || s.front() < '0' || s.front() > '9') continue;
      if (auto d = Decimal::parse(s)) figures.push_back(*d);
    }
    out.push_back(figures);
  }
  return out;
}

struct Load {
  const char* unidad;
  const char* estacion;
  const char* combustible;
  int day;
  const char* cantidad;
  const char* importe;
  const char* kilometraje;
  const char* rendimiento;
  bool lleno;
};

using Report = void (*)(std::string);

class ReporteRendimientoTest : public fueltest::ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    outName_ = "out.txt";
  }
  void load(const Load& l) {
    add(dict::cargas, [&] {
      CAR.UNIDAD = l.unidad;
      CAR.ESTACION = l.estacion;
      CAR.COMBUSTIBLE = l.combustible;
      CAR.FECHA = *rt::dateFromYmd(2024, 3, l.day);
      CAR.CANTIDAD = *Decimal::parse(l.cantidad);
      CAR.PRECIO_UNITARIO = *Decimal::parse("22.50");
      CAR.IMPORTE = *Decimal::parse(l.importe);
      CAR.KILOMETRAJE_ACTUAL = *Decimal::parse(l.kilometraje);
      CAR.RENDIMIENTO = *Decimal::parse(l.rendimiento);
      CAR.TANQUELLENO = l.lleno ? 1 : 0;
    });
  }
  // Recorded out of date order within each vehicle, station and fuel; the
  // last load was not a full tank.
  void sample() {
    load({"U01", "G01", "MAGNA", 5, "40.00", "900.00", "12500", "8.50", true});
    load({"U02", "G02", "DIESEL", 3, "10.50", "236.25", "30100", "6.10", true});
    load({"U01", "G02", "MAGNA", 2, "20.00", "450.00", "12100", "7.25", true});
    load({"U02", "G01", "DIESEL", 4, "100.00", "2250.00", "30900", "5.40", true});
    load({"U01", "G01", "PREMIUM", 4, "5.25", "118.13", "12300", "9.75", true});
    load({"U01", "G01", "MAGNA", 3, "33.33", "749.93", "99999", "4.44", false});
  }

  // Runs a report and writes its preview to the output chosen (PDF,
  // Texto); the file's text, or "" when the driver did not go through.
  std::string print(Report report, const std::string& filter, const std::string& output,
                    const std::string& file) {
    std::string error;
    bool ok = ReportTest::print([&] { report(filter); }, output, file, &error);
    EXPECT_TRUE(ok) << error;
    EXPECT_EQ(messages_, 0u);
    if (!ok) return {};
    if (output == "PDF") return command("pdftotext -layout '" + path(file) + "' -");
    return slurp(path(file));
  }
};

struct Member {
  const char* name;
  Report report;
  const char* title;
  const char* footer;
  // Texts that follow each other: group headers, the loads' amounts in
  // their order, the footers' sums.
  std::vector<const char*> inOrder;
};

const Member kMembers[] = {
    {"fecha",
     fuel::ReporteRendimientoFecha,
     "Rendimientos de combustible por fecha",
     "Sub total por fecha:",
     {"02/03/2024", "450.00", "20.00", "450.00",                 //
      "03/03/2024", "236.25", "10.50", "236.25",                 //
      "04/03/2024", "2,250.00", "118.13", "105.25", "2,368.13",  //
      "05/03/2024", "900.00", "40.00", "900.00"}},
    {"unidad",
     fuel::ReporteRendimientoUnidad,
     "Rendimientos de combustible por unidad automotriz",
     "Sub total por unidad:",
     {"Camión de reparto", "450.00", "118.13", "900.00", "65.25", "1,468.13",  //
      "Camioneta blanca", "236.25", "2,250.00", "110.50", "2,486.25"}},
    {"estacion",
     fuel::ReporteRendimientoEstacion,
     "Rendimientos de combustible por estación de combustible",
     "Sub total por estación:",
     {"Gasolinera Centro", "2,250.00", "118.13", "900.00", "145.25", "3,268.13",  //
      "Servicio Norte", "450.00", "236.25", "30.50", "686.25"}},
    {"combustible",
     fuel::ReporteRendimientoCombustible,
     "Rendimientos de combustible por tipo de combustible",
     "Sub total por combustible:",
     {"DIESEL", "236.25", "2,250.00", "110.50", "2,486.25",  //
      "MAGNA", "450.00", "900.00", "60.00", "1,350.00",      //
      "PREMIUM", "118.13", "5.25", "118.13"}},
};

// Each group in date order with its own sums; the closing band adds them
// all; odometer and efficiency printed per load and never summed; the load
// without a full tank never printed.
TEST_F(ReporteRendimientoTest, EachMemberGroupsInDateOrderAndSums) {
  sample();
  for (const Member& m : kMembers) {
    SCOPED_TRACE(m.name);
    std::string text = print(m.report, kFullTank, "Texto", std::string(m.name) + ".txt");
    EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);
    EXPECT_NE(text.find(m.title), std::string::npos) << text;
    std::size_t at = 0;
    for (const char* s : m.inOrder) {
      std::size_t found = text.find(s, at);
      ASSERT_NE(found, std::string::npos) << s << "\n" << text;
      at = found + 1;
    }
    std::size_t lastFooter = text.rfind(m.footer);
    ASSERT_NE(lastFooter, std::string::npos) << text;
    EXPECT_EQ(occurrences(text, "Total:"), 1) << text;
    EXPECT_GT(text.find("Total:"), lastFooter) << "the closing band comes last\n" << text;

    // Every footer and the closing band show two sums: quantity and amount.
    auto footers = figuresOf(text, m.footer);
    auto closing = figuresOf(text, "Total:");
    ASSERT_EQ(closing.size(), 1u);
    ASSERT_EQ(closing[0].size(), 2u) << text;
    EXPECT_EQ(closing[0][0], *Decimal::parse("175.75"));
    EXPECT_EQ(closing[0][1], *Decimal::parse("3954.38"));
    Decimal quantity, amount;
    for (const auto& f : footers) {
      ASSERT_EQ(f.size(), 2u) << text;
      quantity = quantity + f[0];
      amount = amount + f[1];
    }
    EXPECT_EQ(quantity, closing[0][0]) << text;
    EXPECT_EQ(amount, closing[0][1]) << text;

    for (const char* s :
         {"12,100", "12,300", "12,500", "30,100", "30,900", "8.50", "6.10", "7.25", "5.40", "9.75"})
      EXPECT_EQ(occurrences(text, s), 1) << s << "\n" << text;
    for (const char* s : {"33.33", "749.93", "99,999", "4.44"})
      EXPECT_EQ(text.find(s), std::string::npos) << s << "\n" << text;
  }
}

// One load: its group header, its line, the group footer and the closing
// band, each sum that load's quantity and amount.
TEST_F(ReporteRendimientoTest, OneLoadPrintsHeaderLineFooterAndClosing) {
  load({"U02", "G02", "DIESEL", 7, "12.34", "277.65", "31000", "6.66", true});
  struct Case {
    const char* name;
    Report report;
    const char* header;  // shown by the group header alone
    const char* footer;
  } cases[] = {
      {"fecha", fuel::ReporteRendimientoFecha, "07/03/2024", "Sub total por fecha:"},
      {"unidad", fuel::ReporteRendimientoUnidad, "Camioneta blanca", "Sub total por unidad:"},
      {"estacion", fuel::ReporteRendimientoEstacion, "Servicio Norte", "Sub total por estación:"},
      {"combustible", fuel::ReporteRendimientoCombustible, "DIESEL", "Sub total por combustible:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = print(c.report, kFullTank, "Texto", std::string(c.name) + ".txt");
    EXPECT_EQ(occurrences(text, c.header), 1) << text;
    EXPECT_EQ(occurrences(text, c.footer), 1) << text;
    EXPECT_EQ(occurrences(text, "12.34"), 3) << text;
    EXPECT_EQ(occurrences(text, "277.65"), 3) << text;
    EXPECT_EQ(occurrences(text, "31,000"), 1) << text;
    EXPECT_EQ(occurrences(text, "6.66"), 1) << text;
    std::size_t header = text.find(c.header), line = text.find("277.65"),
                footer = text.find(c.footer), closing = text.find("Total:");
    EXPECT_LT(header, line) << text;
    EXPECT_LT(line, footer) << text;
    EXPECT_LT(footer, closing) << text;
    EXPECT_NE(closing, std::string::npos) << text;
  }
}

// The PDF carries the title, the headings and the family's producer.
TEST_F(ReporteRendimientoTest, PdfShowsTitleHeadingsAndProducer) {
  sample();
  for (const Member& m : kMembers) {
    SCOPED_TRACE(m.name);
    std::string file = std::string(m.name) + ".pdf";
    std::string text = print(m.report, kFullTank, "PDF", file);
    for (const char* s :
         {"Transportes Núñez", "Fecha:", "15/03/2024", "Página:", m.title, "Cantidad", "P Unitario",
          "Importe", "Kilometraje", "Rendimiento", "3,954.38"})
      EXPECT_NE(text.find(s), std::string::npos) << s << "\n" << text;
    std::string info = command("pdfinfo '" + path(file) + "'");
    EXPECT_NE(info.find("Creator:         marvesta"), std::string::npos) << info;
    EXPECT_NE(info.find("Producer:        RendimientosReporte"), std::string::npos) << info;
    EXPECT_NE(info.find("Subject:         RendimientosReporte"), std::string::npos) << info;
    EXPECT_NE(info.find("612 x 792"), std::string::npos) << "portrait\n" << info;
  }
}

// No full-tank load, or "Cancelar": nothing printed, nothing shown,
// response 2.
TEST_F(ReporteRendimientoTest, NothingMatchedOrCancelledShowsNoPreview) {
  load({"U01", "G01", "MAGNA", 5, "40.00", "900.00", "12500", "8.50", false});
  for (const Member& m : kMembers) {
    SCOPED_TRACE(m.name);
    rt::TestDriver d;
    Report report = m.report;
    testutil::expectNoPreview([report] { report(kFullTank); }, d);
    EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);
  }
  {
    SCOPED_TRACE("Cancelar");
    rt::TestDriver d;
    d.wait("ReporteRendimientoUnidad").press("?PROGRESS:CANCEL");
    testutil::expectNoPreview([] { fuel::ReporteRendimientoUnidad(""); }, d);
    EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);
  }
  EXPECT_TRUE(dialogs_.empty());
}

}  // namespace
