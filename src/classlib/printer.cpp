#include "classlib/printer.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTimer>
#include <algorithm>

#include "classlib/printqueue.h"
#include "runtime/message.h"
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

bool askDialog(QPrinter& printer, int pages, QWidget* parent) {
  QPrintDialog dialog(&printer, parent);
  dialog.setMinMax(1, pages);
  if (watcher()) QTimer::singleShot(0, &dialog, [&dialog] { watcher()(dialog); });
  return dialog.exec() == QDialog::Accepted;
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

std::string quoted(const QString& name) { return "\"" + name.toStdString() + "\""; }

// Why the queue cannot take the job now; empty when it can.
std::string queueRefuses(const QString& name) {
  const QueueState q = queueState(name.toStdString());
  const std::string why = q.detail.empty() ? std::string() : " (" + q.detail + ")";
  const std::string nothing = ". No se envió nada a imprimir.";
  switch (q.kind) {
    case QueueState::Kind::Ready:
      return {};
    case QueueState::Kind::Stopped:
      return "La impresora " + quoted(name) + " está detenida" + why + nothing;
    case QueueState::Kind::Rejecting:
      return "La impresora " + quoted(name) + " no acepta trabajos" + why + nothing;
    case QueueState::Kind::Missing:
      return "La impresora " + quoted(name) + " no existe en el sistema de impresión" + nothing;
    case QueueState::Kind::Unreachable:
      break;
  }
  return "El sistema de impresión no responde" + why + nothing;
}

// Draws the pages from..last; false with *error set when the printer
// could not take them.
bool paintPages(QPrinter& printer, const ReportDocument& doc, int from, int last,
                std::string* error) {
  QPainter painter;
  if (!painter.begin(&printer)) {
    *error = "No se pudo iniciar la impresión";
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
      *error += " en el archivo " + printer.outputFileName().toStdString();
    return false;
  }
  // Thousandths of an inch to printer dots; smaller paper chosen in the
  // dialog takes the page shrunk to fit.
  const ReportPage first = doc.pages.front();
  QRectF room = printer.paperRect(QPrinter::DevicePixel);
  double scale = printer.resolution() / 1000.0;
  scale = std::min({scale, room.width() / first.width, room.height() / first.height});
  for (int i = from; i <= last; ++i) {
    if (i > from && !printer.newPage()) {
      printer.abort();
      painter.end();
      *error = "No se pudo imprimir la página " + std::to_string(i);
      return false;
    }
    paintPage(painter, doc.pages[static_cast<std::size_t>(i - 1)], scale);
  }
  if (!painter.end()) {
    *error = "No se pudo terminar la impresión";
    return false;
  }
  return true;
}

PrintResult print(const ReportDocument& doc, QWidget* parent, std::string* error) {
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
  const int pages = static_cast<int>(doc.pages.size());
  printer.setFromTo(1, pages);
  rt::DialogAnswer scripted;
  if (responder()) {
    if (!responder()(printer)) return PrintResult::Cancelled;
  } else if (!watcher() &&
             rt::driverAnswers({rt::DialogRequest::Kind::Printer, doc.jobName}, &scripted)) {
    // A script can only cancel the printer dialog.
    return PrintResult::Cancelled;
  } else if (!askDialog(printer, pages, parent)) {
    return PrintResult::Cancelled;
  }
  keepPaper(printer, paper);
  int from = 1, last = pages;
  if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
    from = std::max(1, printer.fromPage());
    last = std::min(last, std::max(from, printer.toPage()));
  }
  const bool queue = printer.outputFormat() == QPrinter::NativeFormat;
  const QString name = printer.printerName();
  int before = 0;
  if (queue) {
    *error = queueRefuses(name);
    if (!error->empty()) return PrintResult::Failed;
    before = lastJob(name.toStdString());
  }
  if (!paintPages(printer, doc, from, last, error)) return PrintResult::Failed;
  if (!queue) return PrintResult::Printed;
  // The toolkit sends the job as it ends the painting and keeps the print
  // system's answer to itself: the answer is still the last one on this
  // thread, and the queue's jobs tell whether one arrived.
  const std::string answer = lastPrintSystemError();
  const SentJob job = jobAfter(name.toStdString(), printer.docName().toStdString(), before);
  if (job.id == 0) {
    const std::string why = !answer.empty() ? answer : job.detail;
    *error = "La impresora " + quoted(name) + " no recibió el trabajo" +
             (why.empty() ? std::string() : " (" + why + ")") + ". No se imprimió nada.";
    return PrintResult::Failed;
  }
  if (job.ended) {
    *error = "El sistema de impresión canceló el trabajo " + std::to_string(job.id) +
             " de la impresora " + quoted(name) + ". No se imprimió nada.";
    return PrintResult::Failed;
  }
  return PrintResult::Printed;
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
  std::string why;
  const PrintResult r = print(doc, parent, &why);
  if (r == PrintResult::Failed) rt::message(why, "Error", rt::MessageIcon::Exclamation);
  if (error) *error = why;
  return r;
}

}  // namespace cl
