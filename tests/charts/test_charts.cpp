// The chart menu by the user's chart rights, and the annual chart windows:
// the default year, a year typed as a chart opens, the twelve monthly
// amounts of a year, the redraw on the year's arrows, the picture's name,
// the JPG file, the clipboard and the printer; the value axis and the
// chart's room in its window.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QClipboard>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QImage>
#include <QPrinter>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "charts/graficos.h"
#include "charts/menugraficos.h"
#include "classlib/printer.h"
#include "dictionary/operations.h"
#include "expenses/expenses_fixture.h"
#include "platform/chart.h"
#include "runtime/qtwindow.h"
#include "testutil/files.h"

namespace {

using expensestest::day;

// The mean difference of two pictures' channels (0 to 255); 255 when their
// sizes differ.
double meanDifference(const QImage& a, const QImage& b) {
  if (a.size() != b.size() || a.isNull()) return 255;
  const QImage x = a.convertToFormat(QImage::Format_RGB32);
  const QImage y = b.convertToFormat(QImage::Format_RGB32);
  double sum = 0;
  for (int r = 0; r < x.height(); ++r)
    for (int c = 0; c < x.width(); ++c) {
      const QRgb p = x.pixel(c, r), q = y.pixel(c, r);
      sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
             std::abs(qBlue(p) - qBlue(q));
    }
  return sum / (3.0 * x.width() * x.height());
}

// Counts (whole numbers, an empty year among them) take whole steps and
// labels without places; amounts take steps of 1, 2 or 5 times a power of
// ten and the places their step needs. Before, a count of one ran from 0.00
// to 1.00. The figures are written as the program writes amounts, with
// thousands separators (they read "500000").
TEST(ChartAxis, CountsTakeWholeStepsAndAmountsNiceOnes) {
  struct Case {
    const char* name;
    std::vector<double> values;
    double low, high, step;
    int decimals;
    std::vector<std::string> labels;  // the first and the last ones
  };
  const Case cases[] = {
      {"one count", {0, 1, 0}, 0, 1, 1, 0, {"0", "1"}},
      {"counts", {3, 0, 7, 2}, 0, 7, 1, 0, {"0", "7"}},
      {"empty year", std::vector<double>(12, 0.0), 0, 1, 1, 0, {"0", "1"}},
      {"amounts", {100.25, 0, 40, 12}, 0, 120, 20, 0, {"0", "120"}},
      {"small amounts", {0.5, 0.25}, 0, 0.5, 0.1, 1, {"0.0", "0.5"}},
      {"a refund", {-30.5, 100}, -40, 100, 20, 0, {"-40", "100"}},
      {"large amounts", {12345.67, 800}, 0, 14000, 2000, 0, {"0", "14,000"}},
      {"a year of repairs", {480000, 75000.5}, 0, 500000, 100000, 0, {"0", "500,000"}},
      {"a fleet's fuel", {1.25e9, 3e8}, 0, 1.4e9, 2e8, 0, {"0", "1,400,000,000"}},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(pf::RMC_CREATECHART(0, 10, 10, 12, 950, 509, 0, 3, 0, "", ""), 1);
    pf::RMC_ADDLABELAXIS(10, 1, "A|B|C|D", 2, 0, 0, 0, 0, 0, 0, 0, c.name);
    pf::RMC_ADDDATAAXIS(10, 1, 0, 0.0, 0.0, 0, 0, 0, 0, 0, 2, "", "");
    pf::RMC_ADDBARSERIES(10, 1, c.values.data(), static_cast<int>(c.values.size()), 1, 4, 1, 0, 0,
                         0, 2, 0, 0);
    ASSERT_EQ(pf::RMC_DRAW(10), 1);
    const pf::ChartAxis a = pf::valueAxis(*pf::chartState(10));
    EXPECT_DOUBLE_EQ(a.low, c.low) << c.name;
    EXPECT_DOUBLE_EQ(a.high, c.high) << c.name;
    EXPECT_DOUBLE_EQ(a.step, c.step) << c.name;
    EXPECT_EQ(a.decimals, c.decimals) << c.name;
    const std::vector<std::string> labels = pf::axisLabels(a);
    ASSERT_FALSE(labels.empty()) << c.name;
    EXPECT_EQ(labels.front(), c.labels.front()) << c.name;
    EXPECT_EQ(labels.back(), c.labels.back()) << c.name;
    EXPECT_EQ(labels.size(), static_cast<std::size_t>(std::lround((a.high - a.low) / a.step)) + 1)
        << c.name;
  }
  pf::RMC_DELETECHART(10);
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

// The chart window's value axis reads as amounts do: "500,000", not
// "500000".
TEST_F(ChartsTest, TheChartsAxisWritesItsFiguresWithThousandsSeparators) {
  expense(day(2014, 2, 10), "U01", "ACR01", "PEAJE", "480000");
  std::vector<std::string> shown;
  rt::TestDriver d;
  d.wait("graficoAnualGastosDiversos")
      .expect("value", "?LOC:ANO:2", "2014")
      .check([&](rt::Window&) { shown = pf::shownAxisLabels(10); })
      .close();
  ASSERT_TRUE(d.run(charts::graficoAnualGastosDiversos)) << d.error() << "\n" << d.transcriptText();
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.front(), "0");
  EXPECT_EQ(shown.back(), "500,000");
  EXPECT_NE(std::find(shown.begin(), shown.end(), "200,000"), shown.end());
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

// The chart opens on its year with the year's text selected: a year typed
// at once replaces the one shown, and the chart drawn is of that year.
TEST_F(ChartsTest, AYearTypedAsAChartOpensIsTheYearItDraws) {
  struct Chart {
    const char* procedure;
    void (*run)();
    const char* draw;   // its button
    const char* title;  // of the year typed
  };
  const Chart all[] = {
      {"graficoAnualCargas", charts::graficoAnualCargas, "?OK",
       "Consumo anual de combustible 2014"},
      {"GraficoInfraccionesAnual", charts::GraficoInfraccionesAnual, "?BUTTON1",
       "Infracciones 2014"},
      {"GraficoSiniestrosAnual", charts::GraficoSiniestrosAnual, "?BUTTON1", "Siniestros 2014"},
      {"graficoAnualSeguros", charts::graficoAnualSeguros, "?BUTTON1", "Pago de seguros 2014"},
      {"graficoAnualImpuestos", charts::graficoAnualImpuestos, "?BUTTON1",
       "Pago de impuestos 2014"},
      {"graficoAnualGastosDiversos", charts::graficoAnualGastosDiversos, "?BUTTON1",
       "Gastos diversos 2014"},
      {"graficoAnualReparaciones", charts::graficoAnualReparaciones, "?BUTTON1",
       "Costo anual de reparaciones 2014"},
      {"graficoAnualAceites", charts::graficoAnualAceites, "?BUTTON1",
       "Consumo anual de aceites y otros líquidos 2014"},
      {"graficoAnualMontajes", charts::graficoAnualMontajes, "?BUTTON1",
       "Costo anual de montajes de llantas 2014"},
  };
  // The expenses chart opens on 2013, the others on year 0.
  expense(day(2013, 6, 1), "U01", "ACR01", "PEAJE", "5");
  for (const Chart& c : all) {
    SCOPED_TRACE(c.procedure);
    rt::TestDriver d;
    d.wait(c.procedure)
        .expect("focus", "?LOC:ANO:2")
        .type("2014")
        .expect("value", "?LOC:ANO:2", "2014")
        .press(c.draw)
        .expect("value", "?LOC:ANO:2", "2014")
        .check([&](rt::Window&) { EXPECT_EQ(title(), c.title); })
        .close();
    ASSERT_TRUE(d.run(c.run)) << d.error() << "\n" << d.transcriptText();
  }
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
  QImage picture;
  rt::TestDriver d;
  d.wait("graficoAnualCargas")
      .expect("caption", "Consumo general de combustible")
      .check([&](rt::Window& w) {
        EXPECT_EQ(title(), "Consumo anual de combustible 2014");
        picture = pf::chartPicture(10);
        // The chart fills its panel; its buttons are those of the rest of
        // the program: a text and an icon, of one height.
        QWidget* panel = rt::qtControlWidget(w, w.control("?PANEL1"));
        ASSERT_TRUE(panel);
        const auto* view = panel->findChild<QGraphicsView*>();
        ASSERT_TRUE(view);
        EXPECT_EQ(view->geometry(), panel->rect());
        const auto* draw = qobject_cast<QAbstractButton*>(rt::qtControlWidget(w, w.control("?OK")));
        ASSERT_TRUE(draw);
        for (const char* id : {"?OK", "?GRABAR", "?COPIAR", "?IMPRIMIR"}) {
          const auto* b = qobject_cast<QAbstractButton*>(rt::qtControlWidget(w, w.control(id)));
          ASSERT_TRUE(b) << id;
          EXPECT_FALSE(b->text().isEmpty()) << id;
          EXPECT_FALSE(b->icon().isNull()) << id;
          EXPECT_EQ(b->height(), draw->height()) << id;
        }
      })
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
  // The file, the clipboard and the printed page take one picture, which
  // draws the bar of February.
  ASSERT_EQ(picture.size(), QSize(800, 600));
  int bar = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) bar += picture.pixel(x, y) == qRgb(70, 110, 180);
  EXPECT_GT(bar, 800 * 600 / 50);
  EXPECT_LT(meanDifference(saved, picture), 3.0);  // a JPG's loss
  EXPECT_EQ(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32),
            picture.convertToFormat(QImage::Format_RGB32));
  testutil::command("pdfimages -png '" + pdf + "' '" + path("printed") + "'");
  const QImage printed(QString::fromStdString(path("printed-000.png")));
  EXPECT_LT(meanDifference(printed, picture), 3.0) << printed.width() << " x " << printed.height();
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
