// The chart menu by the user's chart rights, and the annual chart windows:
// the default year, the twelve monthly amounts of a year, the redraw on the
// year's arrows, the picture's name, the JPG file, the clipboard and the
// printer.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QPrinter>
#include <filesystem>

#include "charts/graficos.h"
#include "charts/menugraficos.h"
#include "classlib/printer.h"
#include "dictionary/operations.h"
#include "expenses/expenses_fixture.h"
#include "platform/chart.h"

namespace {

using expensestest::day;

TEST(ChartPictureName, EndingsAreKeptAppendedOrRefused) {
  struct Case {
    const char* chosen;
    const char* saved;
  };
  const Case cases[] = {
      {"/tmp/grafico", "/tmp/grafico.jpg"},
      {"/tmp/grafico.jpg", "/tmp/grafico.jpg"},
      {"/tmp/Grafico.JpG  ", "/tmp/Grafico.JpG"},
      {"/tmp/grafico.png", ""},
      {"/tmp/grafico.jpeg", "/tmp/grafico.jpeg.jpg"},
      {"/tmp/a.b/grafico.", "/tmp/a.b/grafico..jpg"},
  };
  for (const Case& c : cases) EXPECT_EQ(charts::pictureName(c.chosen), c.saved) << c.chosen;
}

class ChartsTest : public expensestest::ExpensesTest {
 protected:
  void TearDown() override {
    cl::setPrinterDialogResponder(oldPrinter_);
    ExpensesTest::TearDown();
  }
  static std::vector<double> values() {
    const pf::ChartState* s = pf::chartState(10);
    return s ? s->values : std::vector<double>{};
  }
  static std::string title() {
    const pf::ChartState* s = pf::chartState(10);
    return s ? s->title : "<none>";
  }
  cl::PrinterDialogResponder oldPrinter_;
};

// The earliest record gives the year; a year's amounts add up by month,
// 31 December in the twelfth, and a later year's first record ends the
// pass; the arrows redraw.
TEST_F(ChartsTest, ExpensesChartAddsUpTheChosenYearByMonth) {
  expense(day(2013, 6, 1), "U01", "ACR01", "PEAJE", "5");
  expense(day(2014, 1, 10), "U01", "ACR01", "PEAJE", "100.25");
  expense(day(2014, 1, 31), "U02", "ACR02", "PEAJE", "-0.25");
  expense(day(2014, 3, 15), "U01", "ACR01", "PEAJE", "40");
  expense(day(2014, 12, 31), "U01", "ACR01", "PEAJE", "12");
  expense(day(2015, 1, 1), "U01", "ACR01", "PEAJE", "999");
  std::vector<double> first, second;
  std::string firstTitle;
  rt::TestDriver d;
  d.wait("graficoAnualGastosDiversos")
      .expect("caption", "Gastos diversos")
      .expect("value", "?LOC:ANO:2", "2013")
      .check([&](rt::Window&) {
        first = values();
        firstTitle = title();
      })
      .set("?LOC:ANO:2", "2014")
      .press("?BUTTON1")
      .press("?BUTTON1")
      .check([&](rt::Window&) { second = values(); })
      .expect("value", "?LOC:AVISO", "")
      .check([](rt::Window& w) { w.screenSpin(w.control("?LOC:ANO:2"), 1); })
      .expect("value", "?LOC:ANO:2", "2015")
      .check([](rt::Window&) { EXPECT_EQ(title(), "Gastos diversos 2015"); })
      .close();
  ASSERT_TRUE(d.run(charts::graficoAnualGastosDiversos)) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(firstTitle, "Gastos diversos 2013");
  ASSERT_EQ(first.size(), 12u);
  EXPECT_EQ(first[5], 5);
  ASSERT_EQ(second.size(), 12u);
  const std::vector<double> want = {100, 0, 40, 0, 0, 0, 0, 0, 0, 0, 0, 12};
  for (std::size_t m = 0; m < 12; ++m) EXPECT_DOUBLE_EQ(second[m], want[m]) << m + 1;
  EXPECT_EQ(pf::chartState(10)->labels.size(), 12u);
  EXPECT_EQ(pf::chartState(10)->labels[1], "Feb");
}

// A record without a date comes first: it makes the year 0, in which it
// counts nowhere, and a real year passes over it.
TEST_F(ChartsTest, ARecordWithoutADateGivesYearZeroAndCountsInNoMonth) {
  expense(0, "U01", "ACR01", "PEAJE", "70");
  expense(day(2014, 5, 5), "U01", "ACR01", "PEAJE", "30");
  rt::TestDriver d;
  d.wait("graficoAnualGastosDiversos")
      .expect("value", "?LOC:ANO:2", "0")
      .check([](rt::Window&) { EXPECT_EQ(values(), std::vector<double>(12, 0.0)); })
      .set("?LOC:ANO:2", "2014")
      .press("?BUTTON1")
      .check([](rt::Window&) {
        std::vector<double> want(12, 0.0);
        want[4] = 30;
        EXPECT_EQ(values(), want);
      })
      .close();
  ASSERT_TRUE(d.run(charts::graficoAnualGastosDiversos)) << d.error() << "\n" << d.transcriptText();
}

// An empty table charts year 0; the claims chart does not redraw on the
// arrows, only on the draw button.
TEST_F(ChartsTest, EmptyTableChartsYearZeroAndClaimsRedrawOnlyOnTheButton) {
  rt::TestDriver d;
  d.wait("GraficoSiniestrosAnual")
      .expect("caption", "Gráfico anual de siniestros")
      .expect("value", "?LOC:ANO:2", "0")
      .check([](rt::Window& w) {
        EXPECT_EQ(title(), "Siniestros 0");
        EXPECT_EQ(values(), std::vector<double>(12, 0.0));
        w.screenSpin(w.control("?LOC:ANO:2"), 1);
      })
      .expect("value", "?LOC:ANO:2", "1")
      .check([](rt::Window&) { EXPECT_EQ(title(), "Siniestros 0"); })
      .press("?BUTTON1")
      .check([](rt::Window&) { EXPECT_EQ(title(), "Siniestros 1"); })
      .close();
  ASSERT_TRUE(d.run(charts::GraficoSiniestrosAnual)) << d.error() << "\n" << d.transcriptText();
}

// The picture is 800 x 600 under the name chosen with ".jpg" appended; a
// PNG name is refused; the copy reaches the clipboard; the print goes
// through the printer dialog.
TEST_F(ChartsTest, SavesCopiesAndPrintsTheChart) {
  add(dict::cargas, [] {
    dict::CAR.FECHA = day(2014, 2, 3);
    dict::CAR.UNIDAD = "U01";
    dict::CAR.IMPORTE = expensestest::dec("500");
  });
  std::vector<std::string> answers = {path("grafico"), path("grafico.png")};
  pf::setFileDialogResponder([&answers](const pf::FileDialogRequest& r) {
    EXPECT_EQ(r.title, "Guardar como");
    std::optional<std::string> a = answers.front();
    answers.erase(answers.begin());
    return a;
  });
  const std::string pdf = path("grafico.pdf");
  oldPrinter_ = cl::setPrinterDialogResponder([pdf](QPrinter& p) {
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setOutputFileName(QString::fromStdString(pdf));
    return true;
  });
  rt::TestDriver d;
  d.wait("graficoAnualCargas")
      .expect("caption", "Consumo general de combustible")
      .check([](rt::Window&) { EXPECT_EQ(title(), "Consumo anual de combustible 2014"); })
      .press("?GRABAR")
      .answer("Aceptar", "Gráfico guardado")
      .press("?GRABAR")
      .answer("Aceptar", "Tipo de archivo no válido: " + path("grafico.png"))
      .press("?COPIAR")
      .answer("Aceptar", "El gráfico ha sido copiado al portapapeles")
      .press("?IMPRIMIR")
      .close();
  ASSERT_TRUE(d.run(charts::graficoAnualCargas)) << d.error() << "\n" << d.transcriptText();
  const QImage saved(QString::fromStdString(path("grafico.jpg")), "JPG");
  EXPECT_EQ(saved.width(), 800);
  EXPECT_EQ(saved.height(), 600);
  EXPECT_FALSE(std::filesystem::exists(path("grafico.png")));
  EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(800, 600));
  EXPECT_GT(std::filesystem::file_size(pdf), 1000u);
}

// A picture that cannot be written (its folder is missing) or a copy that
// does not reach the clipboard (the chart is gone) says so; before, both
// said they were done.
TEST_F(ChartsTest, AFailedSaveOrCopySaysSoAndClaimsNothing) {
  const std::string missing = path("no-such-folder/grafico");
  pf::setFileDialogResponder(
      [&](const pf::FileDialogRequest&) { return std::optional<std::string>(missing); });
  rt::TestDriver d;
  d.wait("graficoAnualCargas")
      .press("?GRABAR")
      .answer("Aceptar", "No se pudo escribir el archivo " + missing + ".jpg")
      .check([](rt::Window&) { pf::RMC_DELETECHART(10); })
      .press("?COPIAR")
      .answer("Aceptar", "No se pudo copiar el gráfico al portapapeles")
      .close();
  ASSERT_TRUE(d.run(charts::graficoAnualCargas)) << d.error() << "\n" << d.transcriptText();
  for (const auto& m : d.messages()) {
    EXPECT_NE(m.request.text, "Gráfico guardado");
    EXPECT_NE(m.request.text, "El gráfico ha sido copiado al portapapeles");
  }
  EXPECT_FALSE(std::filesystem::exists(missing + ".jpg"));
}

TEST_F(ChartsTest, MenuEnablesEachChartByItsOwnOptionsChartRight) {
  shell::ResetSession();
  shell::IsAdministrator = 0;
  shell::CanChart[12] = 1;
  shell::CanChart[27] = 1;
  shell::CanView[19] = 1;  // another right counts for nothing
  rt::TestDriver d;
  d.wait("menuGraficos")
      .expect("caption", "Gráficos")
      .expect("disabled", "?GRAFICO1")
      .expect("enabled", "?GRAFICO6")
      .expect("enabled", "?GRAFICO7")
      .expect("value", "?GRAFICO7", "Reparaciones y servicios")
      .expect("disabled", "?GRAFICO8")
      .press("?GRAFICO7")
      .wait("graficoAnualReparaciones")
      .expect("caption", "Reparaciones de unidades automotrices")
      .close()
      .wait("menuGraficos")
      .press("?BUTTON10");
  ASSERT_TRUE(d.run(charts::menuGraficos)) << d.error() << "\n" << d.transcriptText();

  shell::ResetSession();
  shell::IsAdministrator = 1;
  rt::TestDriver admin;
  admin.wait("menuGraficos")
      .expect("enabled", "?GRAFICO1")
      .expect("enabled", "?GRAFICO9")
      .press("?BUTTON10");
  ASSERT_TRUE(admin.run(charts::menuGraficos)) << admin.error();
}

}  // namespace
