// Printing to a real print queue: a private CUPS scheduler with a PDF
// printer (testutil/printscheduler.h), reached through the toolkit's own
// printer dialog as a user reaches it. The dialog offers the queue; a
// one-document printout, a report of three pages and a range of its pages
// come out of the queue with the pages, the paper and the texts of the
// preview's own PDF; a queue that cannot take the job and a print system
// that is gone say so in a message and leave the preview open.
//
// These tests run together in one program (the ctest entry print_queue),
// which starts one scheduler for all of them.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QSpinBox>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "charts/graficos.h"
#include "classlib/inimanager.h"
#include "classlib/printer.h"
#include "classlib/printqueue.h"
#include "classlib/procframe.h"
#include "dictionary/operations.h"
#include "dictionary/people.h"
#include "dictionary/vehicles.h"
#include "dictionary/workorders.h"
#include "fuel/reportecargas.h"
#include "fuel/reporteformacarga.h"
#include "runtime/datetime.h"
#include "runtime/desktop.h"
#include "runtime/testdriver.h"
#include "shell/globals.h"
#include "testutil/files.h"
#include "testutil/formtest.h"
#include "testutil/printscheduler.h"
#include "workorders/reporteformaot.h"

namespace {

using namespace dict;
using rt::Decimal;
using testutil::command;

// A user at the printer dialog: picks the queue and, when asked to, a range
// of pages, then presses Print (or Cancel). What the dialog offered is
// kept.
struct DialogUser {
  std::string queue;
  int from = 0, to = 0;
  bool print = true;
  std::function<void()> beforePrint;  // what happens while the dialog is open
  std::vector<std::string> offered;
  std::string chosen;
  bool shown = false;
  std::string trouble;

  void operator()(QPrintDialog& d) {
    shown = true;
    // A dialog left open would hold the test: a step that cannot be taken
    // cancels it.
    trouble = answer(d);
    if (!trouble.empty() && d.isVisible()) d.reject();
  }

  // What kept the user from answering as asked; "" when nothing did.
  std::string answer(QPrintDialog& d) {
    auto* printers = d.findChild<QComboBox*>("printers");
    auto* buttons = d.findChild<QDialogButtonBox*>();
    if (!printers || !buttons) return "no printer list or buttons in the dialog";
    for (int i = 0; i < printers->count(); ++i)
      offered.push_back(printers->itemText(i).toStdString());
    const int at = printers->findText(QString::fromStdString(queue));
    if (at >= 0) printers->setCurrentIndex(at);
    chosen = printers->currentText().toStdString();
    if (from > 0) {
      auto* range = d.findChild<QAbstractButton*>("printRange");
      auto* first = d.findChild<QSpinBox*>("from");
      auto* last = d.findChild<QSpinBox*>("to");
      if (!range || !first || !last) return "no page range in the dialog";
      range->click();
      first->setValue(from);
      last->setValue(to);
    }
    if (beforePrint) beforePrint();
    QPushButton* b = buttons->button(print ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel);
    if (!b || !b->isEnabled()) return "no button to press";
    b->click();
    return d.isVisible() ? "the dialog stayed open after " + b->text().toStdString() : "";
  }
};

// What a PDF holds, page by page: its paper in points and its text, each
// line's words one blank apart.
struct PdfPage {
  std::string size;
  std::string text;
};

std::vector<PdfPage> pagesOf(const std::string& pdf) {
  std::vector<PdfPage> pages;
  std::istringstream info(command("pdfinfo -f 1 -l 9999 '" + pdf + "' 2>/dev/null"));
  for (std::string line; std::getline(info, line);) {
    // "Page    1 size: 612 x 792 pts (letter)"
    std::istringstream words(line);
    std::string page, size, w, x, h;
    int n = 0;
    if (words >> page >> n >> size >> w >> x >> h && page == "Page" && size == "size:")
      pages.push_back({w + " x " + h, {}});
  }
  // pdftotext ends each page with a form feed.
  const std::string text = command("pdftotext -layout '" + pdf + "' - 2>/dev/null");
  std::size_t page = 0;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line) && page < pages.size();) {
    for (std::size_t ff; (ff = line.find('\f')) != std::string::npos; line.erase(0, ff + 1)) ++page;
    std::istringstream words(line);
    std::string w, joined;
    while (words >> w) joined += (joined.empty() ? "" : " ") + w;
    if (!joined.empty() && page < pages.size()) pages[page].text += joined + "\n";
  }
  return pages;
}

class PrintQueue : public testutil::FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    scheduler_ = &testutil::PrintScheduler::shared();
    if (!scheduler_->running()) GTEST_SKIP() << scheduler_->why();
    scheduler_->use();
    cl::iniManager().Init(path("DemoMarvesta.INI"));
    shell::GLO.EMPRESA = "Transportes Núñez";
    shell::GLO.FECHA = *rt::dateFromYmd(2024, 3, 15);
    oldDialog_ = pf::setFileDialogResponder(
        [this](const pf::FileDialogRequest&) { return std::optional<std::string>(path(out_)); });
    oldWatcher_ = cl::setPrinterDialogWatcher([this](QPrintDialog& d) { user_(d); });
    hooked_ = true;
    user_.queue = scheduler_->queue;
    for (const char* code : {"U01", "U02", "U03"})
      add(unidades, [code] {
        UNI.CODIGO = code;
        UNI.DESCRIPCION = std::string("Camión ") + code;
      });
    add(companias, [] {
      COM.CODIGO = "G01";
      COM.NOMBRE = "Gasolinera Centro";
      COM.TIPO = "GASOLINERA";
    });
  }
  void TearDown() override {
    if (hooked_) {
      cl::setPrinterDialogWatcher(oldWatcher_);
      pf::setFileDialogResponder(oldDialog_);
      cl::iniManager().Kill();
    }
    FormTest::TearDown();
  }

  // `n` loads a day apart from 1 March 2024, over the three vehicles in turn.
  void loads(int n) {
    for (int i = 0; i < n; ++i)
      add(cargas, [i] {
        CAR.REFERENCIA = "FAC-" + std::to_string(100 + i);
        CAR.FECHA = *rt::dateFromYmd(2024, 3, 1) + i / 3;
        CAR.UNIDAD = i % 3 == 0 ? "U01" : i % 3 == 1 ? "U02" : "U03";
        CAR.ESTACION = "G01";
        CAR.COMBUSTIBLE = i % 2 ? "DIESEL" : "MAGNA";
        CAR.CANTIDAD = Decimal(40 + i);
        CAR.PRECIO_UNITARIO = *Decimal::parse("22.48");
        CAR.IMPORTE = *Decimal::parse("22.48") * Decimal(40 + i);
        CAR.KILOMETRAJE_ANTERIOR = Decimal(15000 + 400 * i);
        CAR.KILOMETRAJE_ACTUAL = Decimal(15400 + 400 * i);
        CAR.RECORRIDO = Decimal(400);
        CAR.RENDIMIENTO = *Decimal::parse("7.25");
      });
  }

  // A work order with lines and a note that runs over several lines.
  void workOrder() {
    add(otparent, [] {
      OTP.ID = 1;
      OTP.FOLIO = 1;
      OTP.UNIDAD = "U01";
      OTP.DESCRIPCION = "Servicio de frenos";
      OTP.PRIORIDAD = "Alta";
      OTP.TOTAL = *Decimal::parse("3480.00");
      std::string note;
      for (int i = 1; note.size() < 900; ++i)
        note += (i % 9 == 0 ? "\n" : i > 1 ? " " : "") + std::string("nota") + std::to_string(i);
      OTP.NOTAS = note;
    });
    const char* concepts[] = {"Balatas delanteras", "Rectificado de discos", "Líquido de frenos",
                              "Mano de obra"};
    for (const char* c : concepts)
      add(datosot, [c] {
        DOT.OT = 1;
        DOT.CONCEPTO = c;
        DOT.CANTIDAD = Decimal(2);
        DOT.UM = "PZA";
        DOT.PRECIO = *Decimal::parse("435.00");
        DOT.IMPORTE = *Decimal::parse("870.00");
      });
  }

  // The preview's own PDF output of the report.
  std::string previewPdf(const std::function<void()>& report, const std::string& file) {
    out_ = file;
    rt::TestDriver d;
    d.wait("PrintPreview").set("?Output", "PDF").press("?Print");
    EXPECT_TRUE(d.run(report)) << d.error() << "\n" << d.transcriptText();
    return path(file);
  }

  // Prints the report from its preview to the queue the user picks in the
  // dialog; the number of the job that arrived, 0 for none.
  int printToQueue(const std::function<void()>& report) {
    const int before = cl::lastJob(scheduler_->queue);
    rt::TestDriver d;
    d.wait("PrintPreview").press("?Print");
    EXPECT_TRUE(d.run(report)) << d.error() << "\n" << d.transcriptText();
    EXPECT_TRUE(user_.shown) << "the printer dialog did not open";
    EXPECT_EQ(user_.trouble, "");
    const int job = cl::lastJob(scheduler_->queue);
    return job > before ? job : 0;
  }

  testutil::PrintScheduler* scheduler_ = nullptr;
  DialogUser user_;
  std::string out_ = "vista.pdf";
  pf::FileDialogResponder oldDialog_;
  cl::PrinterDialogWatcher oldWatcher_;
  bool hooked_ = false;
};

// The dialog offers the private queue among the printers a user can
// choose; cancelling it sends nothing and the preview stays.
TEST_F(PrintQueue, TheDialogOffersTheQueueAndCancelSendsNothing) {
  loads(3);
  const int before = cl::lastJob(scheduler_->queue);
  user_.print = false;
  rt::TestDriver d;
  d.wait("PrintPreview")
      .press("?Print")
      .expect("caption", "Vista previa - Cargas de combustible por unidad")
      .press("?Close");
  ASSERT_TRUE(d.run([] { fuel::ReporteCargasUnidad(""); })) << d.error() << "\n"
                                                            << d.transcriptText();
  ASSERT_TRUE(user_.shown) << "the printer dialog did not open";
  EXPECT_EQ(user_.trouble, "");
  EXPECT_NE(std::find(user_.offered.begin(), user_.offered.end(), scheduler_->queue),
            user_.offered.end())
      << testing::PrintToString(user_.offered);
  EXPECT_EQ(user_.chosen, scheduler_->queue);
  EXPECT_TRUE(d.messages().empty());
  EXPECT_EQ(cl::lastJob(scheduler_->queue), before);
}

struct Job {
  const char* name;
  std::function<void()> report;
  int from, to;                    // the pages asked for in the dialog; 0: all
  int pages;                       // the pages the preview holds
  std::vector<std::string> shows;  // texts the printed pages hold
};

// Each job comes out of the queue, completed, with the pages the dialog
// asked for, each on the preview's paper with the preview's text. The
// dialog used to put the queue's default paper (A4) in place of the
// report's letter paper, and the queue printed the page shrunk onto it.
TEST_F(PrintQueue, EachJobComesOutAsThePreviewsPdf) {
  if (!scheduler_->writesPdf())
    GTEST_SKIP() << "cups-pdf writes its PDF files only under a scheduler started as root";
  loads(110);
  workOrder();
  const Job jobs[] = {
      {"the printout of a fuel load",
       [] {
         CAR.FOLIO = 1;
         cl::RequestCode = cl::ProcessRecord;
         fuel::reporteFormaCarga();
       },
       0,
       0,
       1,
       {"Carga de combustible", "FAC-100", "Camión U01", "Gasolinera Centro"}},
      {"the printout of a work order",
       [] {
         OTP.ID = 1;
         workorders::reporteFormaOT("Taller Central");
       },
       0,
       0,
       1,
       {"Orden de trabajo", "Taller Central", "Rectificado de discos", "nota1", "nota90"}},
      {"the fuel report by vehicle",
       [] { fuel::ReporteCargasUnidad(""); },
       0,
       0,
       3,
       {"Cargas de combustible por unidad", "Camión U02", "Sumas totales:"}},
      {"pages 2-3 of it", [] { fuel::ReporteCargasUnidad(""); }, 2, 3, 3, {"Sumas totales:"}},
  };
  int n = 0;
  for (const Job& j : jobs) {
    SCOPED_TRACE(j.name);
    const std::vector<PdfPage> shown =
        pagesOf(previewPdf(j.report, "vista" + std::to_string(++n) + ".pdf"));
    ASSERT_EQ(static_cast<int>(shown.size()), j.pages);
    user_ = DialogUser();
    user_.queue = scheduler_->queue;
    user_.from = j.from;
    user_.to = j.to;
    const auto start = std::chrono::steady_clock::now();
    const int job = printToQueue(j.report);
    ASSERT_NE(job, 0) << "no job arrived";
    ASSERT_EQ(scheduler_->waitJob(job), IPP_JSTATE_COMPLETED);
    const std::string out = scheduler_->output(job);
    ASSERT_FALSE(out.empty()) << "no PDF for job " << job << " in "
                              << testutil::PrintScheduler::outputFolder();
    const std::vector<PdfPage> printed = pagesOf(out);
    std::filesystem::remove(out);
    std::printf("  %s: job %d printed in %lld ms\n", j.name, job,
                static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                           std::chrono::steady_clock::now() - start)
                                           .count()));
    const int from = j.from ? j.from : 1, to = j.to ? j.to : j.pages;
    ASSERT_EQ(static_cast<int>(printed.size()), to - from + 1);
    std::string all;
    for (const PdfPage& p : printed) all += p.text;
    for (const std::string& t : j.shows)
      EXPECT_NE(all.find(t), std::string::npos) << t << "\n" << all;
    for (int p = from; p <= to; ++p) {
      SCOPED_TRACE("page " + std::to_string(p));
      const PdfPage& want = shown[static_cast<std::size_t>(p - 1)];
      const PdfPage& got = printed[static_cast<std::size_t>(p - from)];
      EXPECT_EQ(got.size, want.size);
      EXPECT_EQ(got.text, want.text);
    }
  }
}

// A queue that cannot take the job: the message says why, the preview
// stays open to print elsewhere, and no job arrives. The toolkit hands a
// refused job to the print system and ends as if it had printed: the
// preview used to close as printed.
TEST_F(PrintQueue, AQueueThatCannotTakeTheJobSaysSoAndThePreviewStays) {
  loads(3);
  using Command = std::vector<std::string>;
  const std::string q = scheduler_->queue;
  struct Case {
    const char* name;
    Command breakIt, mendIt;
    std::string says;
  } cases[] = {
      {"stopped",
       {"cupsdisable", "-r", "Sin papel", q},
       {"cupsenable", q},
       "La impresora \"vzpdf\" está detenida (Sin papel). No se envió nada a imprimir."},
      {"rejecting jobs",
       {"cupsreject", "-r", "En mantenimiento", q},
       {"cupsaccept", q},
       "La impresora \"vzpdf\" no acepta trabajos (En mantenimiento). No se envió nada a "
       "imprimir."},
      // The queue's policy takes no job: the print system refuses the job
      // as the toolkit sends it.
      {"refusing the job",
       {"lpadmin", "-p", q, "-o", "printer-op-policy=nojobs"},
       {"lpadmin", "-p", q, "-o", "printer-op-policy=default"},
       "La impresora \"vzpdf\" no recibió el trabajo (Forbidden). No se imprimió nada."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(scheduler_->run(c.breakIt));
    const int before = cl::lastJob(q);
    user_ = DialogUser();
    user_.queue = q;
    rt::TestDriver d;
    d.wait("PrintPreview")
        .press("?Print")
        .answer("Aceptar", c.says, "Error")
        .expect("caption", "Vista previa - Cargas de combustible por unidad")
        .press("?Close");
    const bool ran = d.run([] { fuel::ReporteCargasUnidad(""); });
    EXPECT_EQ(cl::lastJob(q), before) << "a job arrived";
    // A job held by the stopped queue would print once it runs again.
    scheduler_->run({"cancel", "-a", q});
    EXPECT_TRUE(scheduler_->run(c.mendIt));
    ASSERT_TRUE(ran) << d.error() << "\n" << d.transcriptText() << user_.trouble;
    EXPECT_TRUE(user_.shown);
    EXPECT_EQ(user_.chosen, q);
    EXPECT_EQ(user_.trouble, "");
  }
}

// The print system goes away while the dialog is open: the message says
// so and the preview stays.
TEST_F(PrintQueue, APrintSystemThatIsGoneSaysSoAndThePreviewStays) {
  loads(3);
  testutil::PrintScheduler gone;
  ASSERT_TRUE(gone.running()) << gone.why();
  gone.use();
  user_.queue = gone.queue;
  user_.beforePrint = [&gone] { gone.stop(); };
  rt::TestDriver d;
  d.wait("PrintPreview")
      .press("?Print")
      .answer("Aceptar", "El sistema de impresión no responde", "Error")
      .expect("caption", "Vista previa - Cargas de combustible por unidad")
      .press("?Close");
  const bool ran = d.run([] { fuel::ReporteCargasUnidad(""); });
  scheduler_->use();
  ASSERT_TRUE(ran) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(user_.chosen, gone.queue);
  EXPECT_EQ(user_.trouble, "");
}

// The chart's print button goes the same way: it used to show nothing when
// the chart did not print.
TEST_F(PrintQueue, AChartPrintedToAStoppedQueueSaysSo) {
  const std::string q = scheduler_->queue;
  ASSERT_TRUE(scheduler_->run({"cupsdisable", q}));
  const int before = cl::lastJob(q);
  rt::TestDriver d;
  d.wait("graficoAnualCargas")
      .press("?IMPRIMIR")
      .answer("Aceptar", "La impresora \"vzpdf\" está detenida", "Error")
      .expect("caption", "Consumo general de combustible")
      .close();
  const bool ran = d.run(charts::graficoAnualCargas);
  EXPECT_TRUE(scheduler_->run({"cupsenable", q}));
  ASSERT_TRUE(ran) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(user_.chosen, q);
  EXPECT_EQ(cl::lastJob(q), before);
}

}  // namespace
