#include "classlib/printer.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <algorithm>

namespace cl {

namespace {

PrinterDialogResponder& responder() {
  static PrinterDialogResponder r;
  return r;
}

}  // namespace

PrinterDialogResponder setPrinterDialogResponder(PrinterDialogResponder r) {
  PrinterDialogResponder old = std::move(responder());
  responder() = std::move(r);
  return old;
}

PrintResult printDocument(const ReportDocument& doc, QWidget* parent, std::string* error) {
  if (doc.pages.empty()) return PrintResult::Cancelled;
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(QString::fromStdString(doc.jobName));
  printer.setPageOrientation(doc.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
  printer.setFullPage(true);
  printer.setFromTo(1, static_cast<int>(doc.pages.size()));
  if (responder()) {
    if (!responder()(printer)) return PrintResult::Cancelled;
  } else {
    QPrintDialog dialog(&printer, parent);
    dialog.setMinMax(1, static_cast<int>(doc.pages.size()));
    if (dialog.exec() != QDialog::Accepted) return PrintResult::Cancelled;
  }
  int first = 1, last = static_cast<int>(doc.pages.size());
  if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
    first = std::max(1, printer.fromPage());
    last = std::min(last, std::max(first, printer.toPage()));
  }
  QPainter painter;
  if (!painter.begin(&printer)) {
    if (error) *error = "No se pudo iniciar la impresión";
    return PrintResult::Failed;
  }
  // Thousandths of an inch to printer dots.
  double scale = printer.resolution() / 1000.0;
  for (int i = first; i <= last; ++i) {
    if (i > first && !printer.newPage()) {
      painter.end();
      if (error) *error = "No se pudo imprimir la página " + std::to_string(i);
      return PrintResult::Failed;
    }
    paintPage(painter, doc.pages[static_cast<std::size_t>(i - 1)], scale);
  }
  painter.end();
  return PrintResult::Printed;
}

}  // namespace cl
