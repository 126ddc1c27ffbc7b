// Printing to a real print queue: a private CUPS scheduler with a PDF
// printer (testutil/printscheduler.h), reached through the toolkit's own
// printer dialog as a user reaches it.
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
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <regex>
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

  testutil::PrintScheduler* scheduler_ = nullptr;
  DialogUser user_;
  std::string out_ = "vista.pdf";
  pf::FileDialogResponder oldDialog_;
  cl::PrinterDialogWatcher oldWatcher_;
  bool hooked_ = false;
};

// The dialog offers the private queue, chosen already as the print
// system's default; cancelling it sends nothing and the preview stays.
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

}  // namespace
