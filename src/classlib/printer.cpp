#include "classlib/printer.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTimer>
#include <algorithm>

#include "runtime/testdriver.h"

namespace cl {

namespace {

PrinterDialogResponder& responder() {
  static PrinterDialogResponder r;
  return r;
}

PrinterDialogWatcher& watcher() {
  static PrinterDialogWatcher w;
  return w;
}

// The dialog hands a queue its own default paper in place of the one the
// pages were laid out on, whether or not the user looked at the paper.
// The pages' paper comes back, unless another one than the queue's default
// was chosen or the queue has no such paper.
void keepPaper(QPrinter& printer, const QPageSize& paper) {
  if (printer.outputFormat() != QPrinter::NativeFormat) return;
  const QPageSize chosen = printer.pageLayout().pageSize();
  const QPrinterInfo queue(printer);
  if (chosen.isEquivalentTo(paper) || !chosen.isEquivalentTo(queue.defaultPageSize())) return;
  const QList<QPageSize> sizes = queue.supportedPageSizes();
  auto same = std::find_if(sizes.begin(), sizes.end(),
                           [&](const QPageSize& s) { return s.id() == paper.id(); });
  if (same == sizes.end())
    same = std::find_if(sizes.begin(), sizes.end(),
                        [&](const QPageSize& s) { return s.isEquivalentTo(paper); });
  if (same != sizes.end()) printer.setPageSize(*same);
}

}  // namespace

PrinterDialogResponder setPrinterDialogResponder(PrinterDialogResponder r) {
  PrinterDialogResponder old = std::move(responder());
  responder() = std::move(r);
  return old;
}

PrinterDialogWatcher setPrinterDialogWatcher(PrinterDialogWatcher w) {
  PrinterDialogWatcher old = std::move(watcher());
  watcher() = std::move(w);
  return old;
}

PrintResult printDocument(const ReportDocument& doc, QWidget* parent, std::string* error) {
  if (doc.pages.empty()) return PrintResult::Cancelled;
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(QString::fromStdString(doc.jobName));
  // The paper the pages were laid out on (letter), as held in portrait.
  const ReportPage first = doc.pages.front();
  const QPageSize paper(QSizeF(std::min(first.width, first.height) / 1000.0,
                               std::max(first.width, first.height) / 1000.0),
                        QPageSize::Inch);
  printer.setPageSize(paper);
  printer.setPageOrientation(doc.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
  printer.setFullPage(true);
  printer.setFromTo(1, static_cast<int>(doc.pages.size()));
  rt::DialogAnswer scripted;
  if (responder()) {
    if (!responder()(printer)) return PrintResult::Cancelled;
  } else if (!watcher() &&
             rt::driverAnswers({rt::DialogRequest::Kind::Printer, doc.jobName}, &scripted)) {
    // A script can only cancel the printer dialog.
    return PrintResult::Cancelled;
  } else {
    QPrintDialog dialog(&printer, parent);
    dialog.setMinMax(1, static_cast<int>(doc.pages.size()));
    if (watcher()) QTimer::singleShot(0, &dialog, [&dialog] { watcher()(dialog); });
    if (dialog.exec() != QDialog::Accepted) return PrintResult::Cancelled;
  }
  keepPaper(printer, paper);
  int from = 1, last = static_cast<int>(doc.pages.size());
  if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
    from = std::max(1, printer.fromPage());
    last = std::min(last, std::max(from, printer.toPage()));
  }
  QPainter painter;
  if (!painter.begin(&printer)) {
    if (error) *error = "No se pudo iniciar la impresión";
    return PrintResult::Failed;
  }
  // Thousandths of an inch to printer dots; smaller paper chosen in the
  // dialog takes the page shrunk to fit.
  QRectF room = printer.paperRect(QPrinter::DevicePixel);
  double scale = printer.resolution() / 1000.0;
  scale = std::min({scale, room.width() / first.width, room.height() / first.height});
  for (int i = from; i <= last; ++i) {
    if (i > from && !printer.newPage()) {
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
